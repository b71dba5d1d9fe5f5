// The user's settings: process-wide globals, read from and written to the
// registry under HKEY_CURRENT_USER\Software\Velmorin\Quorvantix
// (settings_win32.cpp, Windows builds only). Native builds have no registry:
// their tests set the globals directly or with SetDefaultSettings.
//
// Lifetime: the globals hold their defaults until the first ReadSettings at
// start-up; ReadSettings(true) puts back the stored values after a build
// (undoing what plug-ins or the nested-procedure question changed for that
// build); FreeSettings at shutdown frees the heap parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pointer_list.h"

// Below HKEY_CURRENT_USER; the plug-in host keeps its key Plug-Ins there too.
constexpr const char* SettingsRegistryKey = "Software\\Velmorin\\Quorvantix";

enum CompilerKind : int32_t {
    MSVC = 0,
    DEVCPP4 = 1,
    BCC = 2,
    DEVCPP5 = 3,
    TRBCC = 4,
};

// "MSVC", "DEVCPP4", "BCC", "DEVCPP5", "TRBCC"; null for any other kind.
const char* GetCompilerKindName(int32_t kind);
// The kind as the user knows it ("Dev-C++ 4"); null for any other kind.
const char* CompilerKindTitle(int32_t kind);

// Compiler settings.
extern char CompilerPath[296];
extern CompilerKind Compiler;
extern int DirectorySeparator;  // 0 "/", 1 "\"
extern int UseAdvancedSettings;

// Translation options.
extern char ProfanVersion[36];  // at most 32 characters
extern int UseOldAddresses;
extern int UseOldMessageMode;
extern int UseXProfanResource;
extern int UseTrueColorOn;
extern int UseFloatDiskFreeSize;
extern int SupportLocalArrays;
extern int UseNewPtrAddresses;
extern int SupportDirectStrings;
extern int UseNewEscapes;
extern int UseNewPtrAssignment;
extern int MakeAllGlobal;
extern int RemoveComments;

// The key Advanced: explicit compiler and linker, extra include and library
// folders separated by ";". The two lists are heap strings (null only before
// the first ReadSettings and after FreeSettings); whoever replaces one frees
// the old string.
struct AdvancedPathSettings {
    char CompilerPath[296];
    char LinkerPath[296];
    char* IncludePaths;
    char* LibraryPaths;
};
extern AdvancedPathSettings AdvancedCompilerPaths;

// Replaces *list by a heap copy of text (null counts as empty) and frees the
// old string.
void ReplacePathList(char** list, const char* text);

// The program's folder (the current directory at the first ReadSettings),
// base of the data, include, lib, plugins and help folders.
extern char ProgramDirectory[296];

// The user's include folders in search order, heap strings with 4 spare
// bytes each. Filled by ReadIncludePathList, emptied by FreeIncludePathList.
extern PointerList<char> IncludeSearchPaths;

// Frees every folder and node and leaves the list empty.
void FreeIncludePathList();
// Appends a copy of every non-empty part of a ";"-separated text, in order.
void AppendIncludePathsFromText(const char* text);
// Appends every non-empty line of a text file (the include.dat seed).
// False when the file cannot be opened.
bool AppendIncludePathsFromFile(const char* path);
// The registry form of the list: every folder followed by ";" ("" when the
// list is empty). New heap string; the caller frees it.
char* JoinIncludePaths();

// The four most recent project files, index 0 the newest; "" marks a free
// entry.
constexpr int RecentProjectCount = 4;
constexpr size_t RecentProjectSize = 292;
extern char RecentProjects[RecentProjectCount][RecentProjectSize];

// Puts path in front and drops the oldest entry. Nothing changes when an
// entry already equals path without regard to letter case, or when path does
// not fit an entry; the result says whether the list changed. The shell then
// rebuilds its menu and stores the list with WriteRecentProjects.
bool PushRecentProject(const char* path);
// Makes all four entries free.
void EmptyRecentProjects();

// The record in which the plug-in host hands the translation options out and
// takes them back (byte layout fixed by the plug-in interface).
struct TranslationOptions {
    char ProfanVersion[36];
    int32_t UseOldAddresses;
    int32_t UseOldMessageMode;
    int32_t RemoveComments;
    int32_t MakeAllGlobal;
    int32_t UseXProfanResource;
    int32_t UseTrueColorOn;
    int32_t UseFloatDiskFreeSize;
    int32_t SupportLocalArrays;
    int32_t SupportDirectStrings;
    int32_t UseNewPtrAddresses;
    int32_t UseNewEscapes;
    int32_t UseNewPtrAssignment;
};
static_assert(sizeof(TranslationOptions) == 84, "plug-ins rely on this layout");

struct CompilerSettings {
    char CompilerPath[296];
    int32_t Compiler;
    int32_t DirectorySeparator;
    int32_t UseAdvancedSettings;
};
static_assert(sizeof(CompilerSettings) == 308, "plug-ins rely on this layout");

// Copy the globals into a record and back, field by field; the registry is
// not touched. Texts taken from a record are cut to fit and always end in a
// NUL, whatever the plug-in left in the record.
void GetTranslationOptions(TranslationOptions* out);
void SetTranslationOptions(const TranslationOptions* in);
void GetCompilerSettings(CompilerSettings* out);
void SetCompilerSettings(const CompilerSettings* in);

// True when the number formed by the first two characters of ProfanVersion
// is at least major ("5.0" is 5, "11.0-QRVTX" is 11).
bool IsProfanVersionAtLeast(int major);

// Puts every value back to its default (what a missing registry value
// gives); the advanced lists become heap copies of "". ProgramDirectory, the
// include list and the recent projects are left alone.
void SetDefaultSettings();

// Frees the heap parts of the settings and the -d folder of the command line.
void FreeSettings();

// The values that the reads since the last ReadSettings found stored but
// could not use (of another type, too long, a compiler kind that does not
// exist), one German sentence each: which value, why, and what is used
// instead. A missing value is none of them: it has its default. The shell
// tells them (TellSettingsProblems).
extern std::vector<std::string> SettingsProblems;
// The sentence for one: the value's name and its subkey (null: the main
// key), why it cannot be used, and what is used instead.
std::string SettingProblemText(const char* subkey, const char* name, const std::string& why,
                               const std::string& usedInstead);

// Registry side (settings_win32.cpp; natively ReadSettings alone exists and
// keeps the values). Failures are never shown as boxes: reads keep the
// defaults and note what they could not use in SettingsProblems, failed
// writes are ignored.
void ReadSettings(bool reload);
void WriteSettings();
void ReadIncludePathList();
void WriteIncludePathList();
void ReadRecentProjects();
void WriteRecentProjects();
// True when SubsequentRun is missing or 0; it is then set to 1.
bool IsFirstRun();
// xy: left and top. console false: the main window (WindowPosition, default
// 150, 150); console true: the make console (MakeWindowPosition, default
// CW_USEDEFAULT twice). A position on no screen becomes CW_USEDEFAULT twice.
void ReadWindowPosition(int xy[2], bool console);
void WriteWindowPosition(const int xy[2], bool console);
// out holds at least 260 bytes; "" when the value is missing.
void ReadLastProjectPath(char* out);
void WriteLastProjectPath(const char* path);
