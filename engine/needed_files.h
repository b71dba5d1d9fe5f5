// The run-time headers and libraries the generated program needs, recorded
// by each translator as it emits a call. Both are name tables in order of
// first registration, without duplicates.
//
// A header is stored as the operand of its include line, delimiters and all:
// "\"pfile.h\"" for a run-time header, "<math.h>" for a system header. Entries
// are never normalised, so pfile.h without quotes is another entry.
// A library is a bare file name such as "plibfile.lib".
//
// Emptied by TranslationEngine::Initialize and CleanUp only: the build reads
// them after the translation, before CleanUp.
#pragma once

#include "engine/symbol_tables.h"

extern NameList NeededHeaders;
extern int NeededHeadersCount;
void AddNeededHeader(const char* header);
char* FindNeededHeader(const char* header);
int RemoveNeededHeader(const char* header);
void ClearNeededHeaders();

extern NameList NeededLibs;
extern int NeededLibsCount;
void AddNeededLib(const char* library);
char* FindNeededLib(const char* library);
int RemoveNeededLib(const char* library);
void ClearNeededLibs();

// Before and after a translation both lists are emptied; pass 2 adds to what
// pass 1 found.
void ResetNeededFiles(ResetPoint point);
