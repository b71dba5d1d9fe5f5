/*
 * Keeps two independent tables, headers and libraries, each made of a list, a count and an index
 * that are handed together to the shared table functions. Change the lists through the functions
 * here, so that the three parts stay in step.
 */
#include "engine/needed_files.h"

NameList NeededHeaders;
int NeededHeadersCount = 0;
// Private to this file, unlike the list and its count: code elsewhere that edits those directly
// cannot update the index.
static NameIndex NeededHeadersIndex;

void AddNeededHeader(const char* header) {
    AddIndexedString(NeededHeaders, NeededHeadersCount, NeededHeadersIndex, header);
}

char* FindNeededHeader(const char* header) {
    return FindIndexedString(NeededHeaders, NeededHeadersCount, NeededHeadersIndex, header);
}

int RemoveNeededHeader(const char* header) {
    return RemoveIndexedString(NeededHeaders, NeededHeadersCount, NeededHeadersIndex, header);
}

void ClearNeededHeaders() { ClearIndexedStrings(NeededHeaders, NeededHeadersCount, NeededHeadersIndex); }

NameList NeededLibs;
int NeededLibsCount = 0;
static NameIndex NeededLibsIndex;

void AddNeededLib(const char* library) { AddIndexedString(NeededLibs, NeededLibsCount, NeededLibsIndex, library); }

char* FindNeededLib(const char* library) {
    return FindIndexedString(NeededLibs, NeededLibsCount, NeededLibsIndex, library);
}

int RemoveNeededLib(const char* library) {
    return RemoveIndexedString(NeededLibs, NeededLibsCount, NeededLibsIndex, library);
}

void ClearNeededLibs() { ClearIndexedStrings(NeededLibs, NeededLibsCount, NeededLibsIndex); }

// Every point but SecondPass empties both tables, including any point added to the enum later.
void ResetNeededFiles(ResetPoint point) {
    if (point == ResetPoint::SecondPass) return;
    ClearNeededHeaders();
    ClearNeededLibs();
}
