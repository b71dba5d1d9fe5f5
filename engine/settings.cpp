/*
 * Keeps the translator's settings in global variables and moves them to and from option records,
 * path texts and a list of recent projects. Text in fixed arrays goes through the bounded copy
 * helpers, while include folders and the two advanced path lists are heap strings owned here.
 * SetDefaultSettings puts the options and compiler settings back to their starting values but
 * leaves the include folders and recent projects alone. At the end FreeSettings and
 * FreeIncludePathList each release their own share of the heap strings.
 */
#include "engine/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"

// The initial values here and for ProfanVersion are repeated in SetDefaultSettings; change both
// together.
char CompilerPath[296] = "C:\\Programme\\Dev-C++";
CompilerKind Compiler = DEVCPP4;
int DirectorySeparator = 1;
int UseAdvancedSettings;

char ProfanVersion[36] = "11.0-QRVTX";
int UseOldAddresses;
int UseOldMessageMode;
int UseXProfanResource;
int UseTrueColorOn;
int UseFloatDiskFreeSize;
int SupportLocalArrays;
int UseNewPtrAddresses;
int SupportDirectStrings;
int UseNewEscapes;
int UseNewPtrAssignment;
int MakeAllGlobal;
int RemoveComments;

AdvancedPathSettings AdvancedCompilerPaths;
char ProgramDirectory[296];
PointerList<char> IncludeSearchPaths;
char RecentProjects[RecentProjectCount][RecentProjectSize];

namespace {

// Copies at most size - 1 bytes and always terminates.
void CopyBounded(char* out, size_t size, const char* text) {
    size_t length = std::strlen(text);
    // size must be at least 1, or size - 1 wraps around. With size 36, a text of 40 bytes keeps
    // its first 35.
    if (length >= size) length = size - 1;
    std::memcpy(out, text, length);
    // Writes the terminator and also clears what a longer earlier text left behind.
    std::memset(out + length, 0, size - length);
}

// Like CopyBounded, for a source that need not be terminated (a record
// filled by a plug-in).
template <size_t N, size_t M>
void CopyFromRecord(char (&out)[N], const char (&in)[M]) {
    // The Get and Set functions below use this helper in opposite directions, so the assertion
    // holds only while the global and its record field have the same size.
    static_assert(N >= M, "the global must hold the record's text");
    size_t length = 0;
    while (length < M - 1 && in[length]) ++length;
    std::memcpy(out, in, length);
    std::memset(out + length, 0, N - length);
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = ToLowerCp1252(static_cast<unsigned char>(*a));
        unsigned char cb = ToLowerCp1252(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        // Both strings end together here; if only one had ended, its NUL would have differed from
        // the other's byte above.
        if (!ca) return true;
    }
}

// Adds a copy of length bytes from start, which need not be terminated there. An empty piece is
// dropped, and then start may even be null.
void AppendIncludePath(const char* start, size_t length) {
    if (length == 0) return;
    char* copy = AllocateString(length + 4);  // as CopyString(folder, 4) makes it
    std::memcpy(copy, start, length);
    // The list keeps this pointer; FreeIncludePathList frees the string later.
    IncludeSearchPaths.Append(copy);
}

}  // namespace

const char* GetCompilerKindName(int32_t kind) {
    static const char* const names[] = {"MSVC", "DEVCPP4", "BCC", "DEVCPP5", "TRBCC"};
    // Numbers outside the enum give null, so callers must test the result. The table is indexed by
    // the enum value: a new kind needs its entry at the matching place here and in
    // CompilerKindTitle.
    if (kind < 0 || kind > TRBCC) return nullptr;
    return names[kind];
}

const char* CompilerKindTitle(int32_t kind) {
    static const char* const titles[] = {"Visual C++", "Dev-C++ 4", "Borland C++ 5.5", "Dev-C++ 5", "Turbo C++ 2006"};
    if (kind < 0 || kind > TRBCC) return nullptr;
    return titles[kind];
}

std::vector<std::string> SettingsProblems;

// Builds the German message for one unreadable setting. A null subkey means the value lies
// directly under SettingsRegistryKey; why and usedInstead go in without a final period, since the
// sentence adds its own.
std::string SettingProblemText(const char* subkey, const char* name, const std::string& why,
                               const std::string& usedInstead) {
    std::string key = std::string("HKEY_CURRENT_USER\\") + SettingsRegistryKey;
    if (subkey) key = key + "\\" + subkey;
    return std::string("Die Einstellung ") + name + " (" + key + ") kann nicht gelesen werden: " + why +
           ". Stattdessen gilt " + usedInstead + ".";
}

void ReplacePathList(char** list, const char* text) {
    // Copied before the old string is freed, so text may point into *list itself. A null text is
    // stored as an empty string.
    char* copy = CopyString(text ? text : "", 1);
    if (*list) FreeString(*list);
    *list = copy;
}

void FreeIncludePathList() {
    PointerListNode<char>* node = IncludeSearchPaths.first;
    while (node) {
        PointerListNode<char>* next = node->next;
        FreeString(node->element);
        delete node;
        node = next;
    }
    // The list object is global and stays in use, so it is put back to its empty state for later
    // appends.
    IncludeSearchPaths.first = IncludeSearchPaths.last = nullptr;
    IncludeSearchPaths.count = 0;
}

void AppendIncludePathsFromText(const char* text) {
    if (!text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        // The NUL closes a piece just as ";" does, so the last folder needs no separator.
        // "C:\a;;D:\b" appends two folders, because the empty piece between them is dropped.
        if (*p == ';' || *p == '\0') {
            AppendIncludePath(start, static_cast<size_t>(p - start));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
}

// Appends one folder per line to the existing list; false means only that the file could not be
// opened.
bool AppendIncludePathsFromFile(const char* path) {
    // Binary mode and our own line ends, so a file written on either kind of
    // system reads the same; a line of any length is kept whole.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char* line = nullptr;
    size_t length = 0;
    size_t capacity = 0;
    for (;;) {
        int c = std::fgetc(file);
        // The end of the file closes a line too, which keeps a last line that has no line feed.
        if (c == EOF || c == '\n') {
            while (length > 0 && line[length - 1] == '\r') --length;
            AppendIncludePath(line, length);
            length = 0;
            if (c == EOF) break;
            continue;
        }
        // Grows before the write: 292 bytes at first, then 584 once length reaches 291.
        if (length + 1 >= capacity) {
            capacity = capacity ? capacity * 2 : 292;
            // Held apart from line because a failed realloc leaves the old block allocated, and it
            // still has to be freed below.
            char* bigger = static_cast<char*>(std::realloc(line, capacity));
            if (!bigger) break;
            line = bigger;
        }
        line[length++] = static_cast<char>(c);
    }
    std::free(line);
    std::fclose(file);
    return true;
}

// Returns the folders as one new heap string, each followed by ";", which the caller must free.
// AppendIncludePathsFromText reads it back without an extra entry, since it drops the empty piece
// after the last ";".
char* JoinIncludePaths() {
    // One byte for the terminator, then each folder's length plus its ";". "C:\a" and "D:\b" need
    // 1 + 5 + 5 = 11 bytes.
    size_t size = 1;
    PointerListIterator<char> measure(IncludeSearchPaths);
    while (const char* folder = measure.Next()) size += std::strlen(folder) + 1;
    char* text = AllocateString(size);
    char* end = text;
    PointerListIterator<char> it(IncludeSearchPaths);
    while (const char* folder = it.Next()) {
        size_t length = std::strlen(folder);
        std::memcpy(end, folder, length);
        end += length;
        *end++ = ';';
    }
    return text;
}

bool PushRecentProject(const char* path) {
    // A path must fit with its terminator; a longer one is refused rather than cut, as a shortened
    // path would name another file.
    if (!path || std::strlen(path) >= RecentProjectSize) return false;
    for (const char* entry : RecentProjects) {
        // A path already listed, in whatever case, keeps its place: it is not moved to the front.
        if (EqualsIgnoringCase(entry, path)) return false;
    }
    // Runs from the end so that each entry is copied on before it is overwritten; the oldest one
    // drops out.
    for (int i = RecentProjectCount - 1; i > 0; --i) {
        std::memcpy(RecentProjects[i], RecentProjects[i - 1], RecentProjectSize);
    }
    CopyBounded(RecentProjects[0], RecentProjectSize, path);
    return true;
}

void EmptyRecentProjects() { std::memset(RecentProjects, 0, sizeof RecentProjects); }

void GetTranslationOptions(TranslationOptions* out) {
    // Bytes of the record that are not assigned below go out as zero.
    std::memset(out, 0, sizeof *out);
    CopyFromRecord(out->ProfanVersion, ProfanVersion);
    out->UseOldAddresses = UseOldAddresses;
    out->UseOldMessageMode = UseOldMessageMode;
    out->RemoveComments = RemoveComments;
    out->MakeAllGlobal = MakeAllGlobal;
    out->UseXProfanResource = UseXProfanResource;
    out->UseTrueColorOn = UseTrueColorOn;
    out->UseFloatDiskFreeSize = UseFloatDiskFreeSize;
    out->SupportLocalArrays = SupportLocalArrays;
    out->SupportDirectStrings = SupportDirectStrings;
    out->UseNewPtrAddresses = UseNewPtrAddresses;
    out->UseNewEscapes = UseNewEscapes;
    out->UseNewPtrAssignment = UseNewPtrAssignment;
}

// Takes back the same fields that GetTranslationOptions fills; a new option needs a line in both
// and a default in SetDefaultSettings.
void SetTranslationOptions(const TranslationOptions* in) {
    CopyFromRecord(ProfanVersion, in->ProfanVersion);
    UseOldAddresses = in->UseOldAddresses;
    UseOldMessageMode = in->UseOldMessageMode;
    RemoveComments = in->RemoveComments;
    MakeAllGlobal = in->MakeAllGlobal;
    UseXProfanResource = in->UseXProfanResource;
    UseTrueColorOn = in->UseTrueColorOn;
    UseFloatDiskFreeSize = in->UseFloatDiskFreeSize;
    SupportLocalArrays = in->SupportLocalArrays;
    SupportDirectStrings = in->SupportDirectStrings;
    UseNewPtrAddresses = in->UseNewPtrAddresses;
    UseNewEscapes = in->UseNewEscapes;
    UseNewPtrAssignment = in->UseNewPtrAssignment;
}

void GetCompilerSettings(CompilerSettings* out) {
    std::memset(out, 0, sizeof *out);
    CopyFromRecord(out->CompilerPath, CompilerPath);
    out->Compiler = Compiler;
    out->DirectorySeparator = DirectorySeparator;
    // Only the switch travels in this record; the paths in AdvancedCompilerPaths do not.
    out->UseAdvancedSettings = UseAdvancedSettings;
}

void SetCompilerSettings(const CompilerSettings* in) {
    CopyFromRecord(CompilerPath, in->CompilerPath);
    Compiler = static_cast<CompilerKind>(in->Compiler);
    DirectorySeparator = in->DirectorySeparator;
    UseAdvancedSettings = in->UseAdvancedSettings;
}

bool IsProfanVersionAtLeast(int major) {
    // Two characters are enough because atoi stops at the first non-digit: "11.0-QRVTX" gives 11,
    // "9.1" gives "9." and so 9. An empty version gives 0.
    char firstTwo[3] = {ProfanVersion[0], ProfanVersion[0] ? ProfanVersion[1] : '\0', '\0'};
    return std::atoi(firstTwo) >= major;
}

void SetDefaultSettings() {
    CopyBounded(CompilerPath, sizeof CompilerPath, "C:\\Programme\\Dev-C++");
    Compiler = DEVCPP4;
    DirectorySeparator = 1;
    UseAdvancedSettings = 0;
    CopyBounded(ProfanVersion, sizeof ProfanVersion, "11.0-QRVTX");
    UseOldAddresses = UseOldMessageMode = UseXProfanResource = UseTrueColorOn = 0;
    UseFloatDiskFreeSize = SupportLocalArrays = UseNewPtrAddresses = 0;
    SupportDirectStrings = UseNewEscapes = UseNewPtrAssignment = 0;
    MakeAllGlobal = RemoveComments = 0;
    std::memset(AdvancedCompilerPaths.CompilerPath, 0, sizeof AdvancedCompilerPaths.CompilerPath);
    std::memset(AdvancedCompilerPaths.LinkerPath, 0, sizeof AdvancedCompilerPaths.LinkerPath);
    // Stores an allocated empty string, not null, and frees the previous list.
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "");
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, "");
}

void FreeSettings() {
    if (AdvancedCompilerPaths.IncludePaths) FreeString(AdvancedCompilerPaths.IncludePaths);
    if (AdvancedCompilerPaths.LibraryPaths) FreeString(AdvancedCompilerPaths.LibraryPaths);
    // Cleared so that a second call frees nothing twice and ReplacePathList can fill the lists
    // again.
    AdvancedCompilerPaths.IncludePaths = nullptr;
    AdvancedCompilerPaths.LibraryPaths = nullptr;
    // This string belongs to the command line options but is released here with the settings.
    if (TheCommandLineOptions.copyToFolder) FreeString(TheCommandLineOptions.copyToFolder);
    TheCommandLineOptions.copyToFolder = nullptr;
}
