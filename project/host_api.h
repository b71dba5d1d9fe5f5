// The contract between the program and its plug-in DLLs: the table of host
// functions handed to every plug-in call, the plug-in types, the function
// types plug-ins register, and the records of the project file. Host and
// plug-ins include this one header; the records cross into separately built
// DLLs and into stored files, so their layouts are checked below and no
// offset is written anywhere by hand. Plain data and inline helpers only, so
// a plug-in needs nothing of the host's libraries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/plugin_calls.h"  // QVX_STDCALL, LineHookFunction
#include "engine/settings.h"      // TranslationOptions, CompilerSettings

// What a plug-in's GetPluginType returns: the run point in the low 31 bits,
// PluginHiddenFlag in bit 31.
enum PluginRunPoint : int32_t {
    RunBeforeTranslation = 0,
    RunAfterTranslation = 1,
    RunBeforeMake = 2,
    RunAfterMake = 3,
    RunManually = 4,
};
constexpr int PluginRunPointCount = 5;
constexpr uint32_t PluginHiddenFlag = 0x80000000u;

struct HostApiTable;

// Functions plug-ins register for the current build.
using PluginCallback = int(QVX_STDCALL*)(HostApiTable* api, int user);
using PreprocessorFunction = int(QVX_STDCALL*)(const char* path, HostApiTable* api);

// The slots of the table, in their contractual order (a plug-in built
// against this order finds each function at its index).
enum HostApiSlot : int {
    HostGetProjectNameSlot,
    HostGetOutputFilePathSlot,
    HostGetOutputDirectorySlot,
    HostGetSourceFilePathSlot,
    HostGetMainWindowSlot,
    HostGetCompilerKindSlot,
    HostGetCompilerPathSlot,
    HostGetPluginDataSlot,
    HostGetVersionSlot,
    HostGetTranslationOptionsSlot,
    HostSetTranslationOptionsSlot,
    HostGetCompilerSettingsSlot,
    HostSetCompilerSettingsSlot,
    HostRegisterAfterTranslationCallbackSlot,
    HostRegisterAfterMakeCallbackSlot,
    HostIsAutoMakeOnSlot,
    HostIsProjectLoadedSlot,
    HostGetProgramDirectorySlot,
    HostSetAutoMakeSlot,
    HostSetPluginDataSlot,
    HostGetProjectTimeStampSlot,
    HostGetAdvancedCompilerPathSlot,
    HostSetAdvancedCompilerPathSlot,
    HostGetLinkerPathSlot,
    HostSetLinkerPathSlot,
    HostGetIncludePathsSlot,
    HostSetIncludePathsSlot,
    HostGetLibraryPathsSlot,
    HostSetLibraryPathsSlot,
    HostGetLineCountSlot,
    HostAbortBuildSlot,
    HostRegisterLineHookSlot,
    HostRegisterPreprocessorSlot,
    HostAppendExtraTextSlot,
    HostPumpMessagesSlot,
    HostApiSlotCount
};

// The function type of each slot (window handles travel as void*).
using HostStringGetter = int(QVX_STDCALL*)(char* out);
using HostStringSetter = int(QVX_STDCALL*)(const char* text);
using HostIntGetter = int(QVX_STDCALL*)();
using HostWindowGetter = void*(QVX_STDCALL*)();
using HostPluginDataGetter = int(QVX_STDCALL*)(const char* guid, void* out);
using HostPluginDataSetter = int(QVX_STDCALL*)(const char* guid, const void* data, int dataOnly);
using HostTranslationOptionsGetter = int(QVX_STDCALL*)(TranslationOptions* out);
using HostTranslationOptionsSetter = int(QVX_STDCALL*)(const TranslationOptions* in);
using HostCompilerSettingsGetter = int(QVX_STDCALL*)(CompilerSettings* out);
using HostCompilerSettingsSetter = int(QVX_STDCALL*)(const CompilerSettings* in);
using HostCallbackRegistrar = int(QVX_STDCALL*)(PluginCallback fn, int user);
using HostIntSetter = int(QVX_STDCALL*)(int value);
using HostLineHookRegistrar = int(QVX_STDCALL*)(LineHookFunction fn);
using HostPreprocessorRegistrar = int(QVX_STDCALL*)(PreprocessorFunction fn);

struct HostApiEntry {
    int32_t available;  // 1: the calling run point may call the function
    void* function;
};

struct HostApiTable {
    int32_t size;  // always sizeof(HostApiTable)
    HostApiEntry entries[HostApiSlotCount];
};

// The function of a slot, or null when the view the table was prepared for
// does not offer it: plug-ins test every slot before a call.
template <typename Function>
Function HostFunction(const HostApiTable* api, HostApiSlot slot) {
    if (!api || slot < 0 || slot >= HostApiSlotCount || !api->entries[slot].available) return nullptr;
    return reinterpret_cast<Function>(api->entries[slot].function);
}

// The window message with which plug-in code outside RunPlugin asks the main
// window for the table (prepared for RunManually); the result is its address.
constexpr unsigned GetHostApiMessage = 0x0400 + 101;

// The host's message service, sent to its main window (HostGetMainWindow):
// a plug-in tells the user something through it instead of a box of its
// own, so that an unattended run (-silent, -close) gets a line on standard
// error and waits for nobody. The table above keeps its contractual layout;
// a host without the service answers 0, and the plug-in shows its own box.
//   wParam HostMessageShow, lParam a HostMessage: the host's box (in an
//     unattended run the line, a question answered No); the result is
//     HostAnswerYes for OK or Yes, HostAnswerNo for No.
//   wParam HostMessageAskUser, lParam 0: HostAnswerYes when a user is there
//     to answer, HostAnswerNo in an unattended run.
constexpr unsigned HostMessageMessage = 0x0400 + 102;
constexpr uintptr_t HostMessageShow = 0;
constexpr uintptr_t HostMessageAskUser = 1;
constexpr intptr_t HostAnswerYes = 1;
constexpr intptr_t HostAnswerNo = 2;

enum HostMessageKind : int32_t {
    HostMessageNote = 0,  // "Hinweis" and the like: a warning icon, OK
    HostMessageWarning = 1,
    HostMessageError = 2,
    HostMessageQuestion = 3,  // Yes and No
};

struct HostMessage {
    int32_t size;  // sizeof(HostMessage)
    HostMessageKind kind;
    const char* title;  // the box's title, the plug-in's name where it has no other
    const char* text;
};

// The seven exports of a plug-in, by their undecorated names.
using PluginGetNameExport = int(QVX_STDCALL*)(char* out);
using PluginGetGuidExport = int(QVX_STDCALL*)(char* out);
using PluginGetTypeExport = int(QVX_STDCALL*)();
using PluginGetPriorityExport = int(QVX_STDCALL*)();
using PluginAboutBoxExport = int(QVX_STDCALL*)(void* owner);
using PluginChangeSettingsExport = int(QVX_STDCALL*)(void* owner, void* block);
using PluginRunExport = int(QVX_STDCALL*)(HostApiTable* api);

constexpr size_t PluginNameSize = 36;  // a display name has at most 35 characters
constexpr size_t PluginGuidSize = 72;
constexpr size_t PluginDataSize = 512;
constexpr const char* DataOnlyPluginName = "[DataOnly]";

// The project file: the header, then the paths as fixed fields, the block
// count and the block records.
#pragma pack(push, 1)
struct ProjectFileHeader {
    char magic[4];  // 'Q' 'V' 'X' 0
    uint8_t majorVersion;
    uint8_t minorVersion;
    char name[128];
    uint8_t autoMake;
    uint8_t screenSaver;
    uint8_t skipSyntaxCheck;
    uint8_t reserved1;
    uint8_t sourceRelative;
    uint8_t outputRelative;
    uint8_t copyToEnabled;
    uint8_t reserved2[4];
    uint8_t reserved3;
};

// A PluginDataBlock as stored; PluginDataSize data bytes follow when hasData
// is non-zero.
struct PluginDataRecord {
    char pluginName[PluginNameSize];
    char guid[PluginGuidSize];
    int32_t hasData;
};
#pragma pack(pop)

constexpr size_t ProjectFilePathField = 260;
constexpr uint8_t ProjectFileMajorVersion = 1;
constexpr uint8_t ProjectFileMinorVersion = 3;

static_assert(sizeof(ProjectFileHeader) == 146, "stored project files rely on this layout");
static_assert(offsetof(ProjectFileHeader, autoMake) == 134, "stored project files rely on this layout");
static_assert(sizeof(PluginDataRecord) == 112, "stored project files rely on this layout");
#if defined(__i386__)
// The 32-bit plug-ins of the field were built against these sizes.
static_assert(sizeof(HostApiEntry) == 8, "32-bit plug-ins rely on this layout");
static_assert(sizeof(HostApiTable) == 284, "32-bit plug-ins rely on this layout");
static_assert(offsetof(HostApiTable, entries) == 4, "32-bit plug-ins rely on this layout");
#endif
