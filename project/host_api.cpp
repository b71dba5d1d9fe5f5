// The host functions of the plug-in table. They work on CurrentProject and
// the program's current settings and report no errors: without a project the
// getters return 0 (the line count -1, the plug-in data 1) and the setters do
// nothing. Texts handed in by plug-ins are cut to the fields they go into.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/ui_services.h"
#include "project/plugin_host.h"
#include "project/project.h"

// The array size counts the closing NUL, so 31 characters fit; HostGetVersion takes the size of
// its own buffer from here.
char VersionText[32] = "2.0b";
// Stays null until code elsewhere assigns it, and HostGetMainWindow passes it on unchecked, so a
// plug-in can receive a null owner.
void* PluginOwnerWindow = nullptr;

namespace {

// Which run points may call each slot, in slot order (columns: before
// translation, after translation, before make, after make, manual). Only the
// run point before translation may register functions and change options;
// only the manual view asks whether a project is loaded.
constexpr uint8_t SlotAvailability[HostApiSlotCount][PluginRunPointCount] = {
    {1, 1, 1, 1, 1},  // HostGetProjectName
    {0, 0, 1, 1, 0},  // HostGetOutputFilePath
    {1, 1, 1, 1, 0},  // HostGetOutputDirectory
    {1, 1, 1, 1, 1},  // HostGetSourceFilePath
    {1, 1, 1, 1, 1},  // HostGetMainWindow
    {1, 1, 1, 1, 1},  // HostGetCompilerKind
    {1, 1, 1, 1, 1},  // HostGetCompilerPath
    {1, 1, 1, 1, 1},  // HostGetPluginData
    {1, 1, 1, 1, 1},  // HostGetVersion
    {1, 1, 1, 1, 1},  // HostGetTranslationOptions
    {1, 1, 0, 0, 0},  // HostSetTranslationOptions
    {1, 1, 1, 1, 1},  // HostGetCompilerSettings
    {1, 1, 0, 0, 0},  // HostSetCompilerSettings
    {1, 0, 0, 0, 0},  // HostRegisterAfterTranslationCallback
    {1, 1, 1, 0, 0},  // HostRegisterAfterMakeCallback
    {1, 1, 1, 1, 1},  // HostIsAutoMakeOn
    {0, 0, 0, 0, 1},  // HostIsProjectLoaded
    {1, 1, 1, 1, 1},  // HostGetProgramDirectory
    {1, 1, 1, 0, 0},  // HostSetAutoMake
    {1, 1, 1, 1, 1},  // HostSetPluginData
    {1, 1, 1, 1, 1},  // HostGetProjectTimeStamp
    {1, 1, 1, 1, 1},  // HostGetAdvancedCompilerPath
    {1, 1, 1, 1, 1},  // HostSetAdvancedCompilerPath
    {1, 1, 1, 1, 1},  // HostGetLinkerPath
    {1, 1, 1, 1, 1},  // HostSetLinkerPath
    {1, 1, 1, 1, 1},  // HostGetIncludePaths
    {1, 1, 1, 1, 1},  // HostSetIncludePaths
    {1, 1, 1, 1, 1},  // HostGetLibraryPaths
    {1, 1, 1, 1, 1},  // HostSetLibraryPaths
    {0, 1, 1, 1, 0},  // HostGetLineCount
    {1, 1, 1, 0, 0},  // HostAbortBuild
    {1, 0, 0, 0, 0},  // HostRegisterLineHook
    {1, 0, 0, 0, 0},  // HostRegisterPreprocessor
    {1, 0, 0, 0, 0},  // HostAppendExtraText
    {1, 1, 1, 1, 1},  // HostPumpMessages
};

// No buffer size is passed, so the caller must supply room for the whole text and its NUL: "abc"
// writes four bytes and returns 3. The text itself must not be null.
int CopyOut(char* out, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length + 1);
    return static_cast<int>(length);
}

// Copies text into a settings field, cut so that the field ends in a NUL.
template <size_t N>
void CopyIn(char (&field)[N], const char* text) {
    // A null from a plug-in counts as the empty text, so a setter called with null clears its
    // field.
    if (!text) text = "";
    std::strncpy(field, text, N - 1);
    // strncpy writes no NUL when the text has N - 1 characters or more; a 36-byte field then keeps
    // 35 characters and needs this last byte set. For a shorter text it fills the rest with zeros,
    // so nothing of a longer old value remains.
    field[N - 1] = '\0';
}

// The length test comes first because an empty text has no last character to look at; it counts as
// not ending in a separator.
bool EndsInSeparator(const char* text) {
    const size_t length = std::strlen(text);
    return length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/');
}

// A result of 0 can mean an empty name or no project; in the second case the buffer is not written
// at all.
int QVX_STDCALL HostGetProjectName(char* out) { return CurrentProject ? CopyOut(out, CurrentProject->name) : 0; }

// Builds the path from the settings without looking at the disk. With copying enabled the copy
// folder replaces the output folder; the folder "C:\out" and the name "demo" of a DLL project give
// "C:\out\demo.dll", the separator being added only where it is missing.
int QVX_STDCALL HostGetOutputFilePath(char* out) {
    if (!CurrentProject) return 0;
    const Project& p = *CurrentProject;
    std::string path = p.copyToEnabled ? p.copyToFolder : p.outputFolder;
    if (!EndsInSeparator(path.c_str())) path += '\\';
    path += p.name;
    // The DLL setting is tested first, so it wins when the screen saver setting is on as well.
    path += p.dllTarget ? ".dll" : p.screenSaver ? ".scr" : ".exe";
    return CopyOut(out, path.c_str());
}

int QVX_STDCALL HostGetOutputDirectory(char* out) {
    if (!CurrentProject) return 0;
    std::string folder = CurrentProject->outputFolder;
    // The last character goes without a test, which relies on a stored folder ending in its
    // separator: "C:\out\" is returned as "C:\out". The guard is needed because pop_back on an
    // empty string is undefined.
    if (!folder.empty()) folder.pop_back();
    return CopyOut(out, folder.c_str());
}

int QVX_STDCALL HostGetSourceFilePath(char* out) {
    return CurrentProject ? CopyOut(out, CurrentProject->sourcePath) : 0;
}

void* QVX_STDCALL HostGetMainWindow() { return PluginOwnerWindow; }

int QVX_STDCALL HostGetCompilerKind() { return Compiler; }

int QVX_STDCALL HostGetCompilerPath(char* out) { return CopyOut(out, CompilerPath); }

// Here 0 means success and 1 means no data. On success exactly PluginDataSize bytes are written,
// so the buffer must hold 512; on 1 it is left as it was.
int QVX_STDCALL HostGetPluginData(const char* guid, void* out) {
    if (!CurrentProject) return 1;
    PluginDataBlock* block = CurrentProject->FindPluginData(guid);
    // A block can be known by its GUID and still carry no data, so finding it is not enough.
    if (!block || !block->hasData || !block->data) return 1;
    std::memcpy(out, block->data, PluginDataSize);
    return 0;
}

int QVX_STDCALL HostGetVersion(char* out) {
    char version[sizeof VersionText];
    // The detour through a local copy of the same size guarantees a NUL for the strlen in CopyOut,
    // even if VersionText were filled to its last byte.
    CopyIn(version, VersionText);
    return CopyOut(out, version);
}

int QVX_STDCALL HostGetTranslationOptions(TranslationOptions* out) {
    GetTranslationOptions(out);
    return 0;
}

int QVX_STDCALL HostSetTranslationOptions(const TranslationOptions* in) {
    SetTranslationOptions(in);
    return 0;
}

int QVX_STDCALL HostGetCompilerSettings(CompilerSettings* out) {
    GetCompilerSettings(out);
    return 0;
}

int QVX_STDCALL HostSetCompilerSettings(const CompilerSettings* in) {
    SetCompilerSettings(in);
    return 0;
}

int QVX_STDCALL HostRegisterAfterTranslationCallback(PluginCallback fn, int user) {
    return RegisterAfterTranslationCallback(fn, user);
}

int QVX_STDCALL HostRegisterAfterMakeCallback(PluginCallback fn, int user) {
    return RegisterAfterMakeCallback(fn, user);
}

int QVX_STDCALL HostIsAutoMakeOn() { return CurrentProject && CurrentProject->autoMake ? 1 : 0; }

int QVX_STDCALL HostIsProjectLoaded() { return CurrentProject ? 1 : 0; }

int QVX_STDCALL HostGetProgramDirectory(char* out) { return CopyOut(out, ProgramDirectory); }

int QVX_STDCALL HostSetAutoMake(int on) {
    if (CurrentProject) {
        // Any non-zero value is stored as 1, so the field holds just 0 or 1 after this call.
        CurrentProject->autoMake = on ? 1 : 0;
        CurrentProject->changed = 1;
    }
    return 0;
}

// Returns 0 when the data was stored, 1 without a project or GUID. The data must be PluginDataSize
// bytes long, and dataOnly matters only when the GUID has no block yet.
int QVX_STDCALL HostSetPluginData(const char* guid, const void* data, int dataOnly) {
    if (!CurrentProject || !guid) return 1;
    Project& project = *CurrentProject;
    PluginDataBlock* block = project.FindPluginData(guid);
    // A block that already has its buffer is overwritten in place; the steps below serve a new
    // block and one found without data.
    if (block && block->hasData && block->data) {
        std::memcpy(block->data, data, PluginDataSize);
        return 0;
    }
    if (!block) {
        block = new PluginDataBlock();
        CopyIn(block->pluginName, dataOnly ? DataOnlyPluginName : "");
        CopyIn(block->guid, guid);
        block->dataOnly = dataOnly ? 1 : 0;
        block->plugin = nullptr;
        // The list and its count are separate fields and have to change together.
        project.pluginData.Append(block);
        ++project.pluginDataCount;
    }
    // Tests a new block too, so data has to start out null there. The buffer comes from malloc and
    // must be released with free, while the block itself comes from new.
    if (!block->data) block->data = static_cast<unsigned char*>(std::malloc(PluginDataSize));
    std::memcpy(block->data, data, PluginDataSize);
    block->hasData = 1;
    project.changed = 1;
    return 0;
}

int QVX_STDCALL HostGetProjectTimeStamp() { return CurrentProject ? static_cast<int>(CurrentProject->timeStamp) : 0; }

int QVX_STDCALL HostGetAdvancedCompilerPath(char* out) { return CopyOut(out, AdvancedCompilerPaths.CompilerPath); }

int QVX_STDCALL HostSetAdvancedCompilerPath(const char* path) {
    CopyIn(AdvancedCompilerPaths.CompilerPath, path);
    return 0;
}

int QVX_STDCALL HostGetLinkerPath(char* out) { return CopyOut(out, AdvancedCompilerPaths.LinkerPath); }

int QVX_STDCALL HostSetLinkerPath(const char* path) {
    CopyIn(AdvancedCompilerPaths.LinkerPath, path);
    return 0;
}

// Serves both path lists in two steps: a null buffer asks for the size, a second call fetches the
// text. A list of 10 characters answers 12 to the first call and 10 to the second. An empty or
// null list returns 0 and writes nothing, not even a NUL.
int GetPathList(const char* list, char* out) {
    if (!list || !list[0]) return 0;
    if (!out) return static_cast<int>(std::strlen(list)) + 2;
    return CopyOut(out, list);
}

int QVX_STDCALL HostGetIncludePaths(char* out) { return GetPathList(AdvancedCompilerPaths.IncludePaths, out); }

// A null list counts as none (ReplacePathList makes it "").
int QVX_STDCALL HostSetIncludePaths(const char* paths) {
    // The address of the pointer is passed because the list is no fixed field that CopyIn could
    // fill; the function exchanges the text behind it.
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, paths);
    return 0;
}

int QVX_STDCALL HostGetLibraryPaths(char* out) { return GetPathList(AdvancedCompilerPaths.LibraryPaths, out); }

int QVX_STDCALL HostSetLibraryPaths(const char* paths) {
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, paths);
    return 0;
}

// The -1 keeps a missing project apart from a project that has counted no lines yet.
int QVX_STDCALL HostGetLineCount() { return CurrentProject ? CurrentProject->lineCount : -1; }

int QVX_STDCALL HostAbortBuild(const char* message) {
    if (!CurrentProject) return 0;
    // Without a message the abort still takes effect, and a text set earlier stays in place.
    if (message) {
        // At most 256 characters of the plug-in's text.
        char cut[257];
        std::strncpy(cut, message, 256);
        cut[256] = '\0';
        // CopyIn cuts once more if the project's field is shorter than the local copy.
        CopyIn(CurrentProject->abortMessage, cut);
    }
    // Only a request: the running step stops when it next tests the flag, as InsertIncludeFiles
    // does for each source line.
    CurrentProject->abortFlag = 1;
    return 0;
}

// The result is 0 even when nothing was registered, so a plug-in cannot tell from it.
int QVX_STDCALL HostRegisterLineHook(LineHookFunction fn) {
    if (CurrentProject && fn) {
        // The list stores untyped pointers; whoever takes the hook out must cast it back to
        // LineHookFunction before calling it.
        CurrentProject->lineHooks.Append(reinterpret_cast<void*>(fn));
        ++CurrentProject->lineHookCount;
    }
    return 0;
}
// SlotFunctions erases the types of the functions, so without this check a changed signature would
// still compile and then be called wrongly.
static_assert(std::is_same_v<decltype(&HostRegisterLineHook), HostLineHookRegistrar>,
              "plug-ins call the registrar through the table's type");

int QVX_STDCALL HostRegisterPreprocessor(PreprocessorFunction fn) {
    if (CurrentProject && fn) {
        CurrentProject->preprocessors.Append(reinterpret_cast<void*>(fn));
        ++CurrentProject->preprocessorCount;
    }
    return 0;
}

int QVX_STDCALL HostAppendExtraText(const char* text) {
    if (!CurrentProject || !text) return 0;
    char*& extra = CurrentProject->extraText;
    const size_t old = extra ? std::strlen(extra) : 0;
    const size_t added = std::strlen(text);
    // realloc on a null pointer allocates afresh, so the first text needs no case of its own. Five
    // old and three added characters ask for 9 bytes.
    char* grown = static_cast<char*>(std::realloc(extra, old + added + 1));
    // On failure the old block stays valid and extraText still points to it, because the result
    // went into a separate variable; only the new text is dropped.
    if (!grown) return 0;
    // Starts on the old NUL and brings the new one along.
    std::memcpy(grown + old, text, added + 1);
    extra = grown;
    return 0;
}

// Messages are handled at least once, even for zero or a negative time. A longer wait is split
// into sleeps of at least 10 ms with a pump after each, so the program stays responsive; 25 ms
// take at most three rounds and can overrun slightly.
int QVX_STDCALL HostPumpMessages(int ms) {
    PumpMessages();
    if (ms <= 0) return 0;
    // The steady clock is used because a change of the system time would stretch or shorten the
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PumpMessages();
    }
    return 0;
}

// In slot order.
void* const SlotFunctions[HostApiSlotCount] = {
    reinterpret_cast<void*>(HostGetProjectName),
    reinterpret_cast<void*>(HostGetOutputFilePath),
    reinterpret_cast<void*>(HostGetOutputDirectory),
    reinterpret_cast<void*>(HostGetSourceFilePath),
    reinterpret_cast<void*>(HostGetMainWindow),
    reinterpret_cast<void*>(HostGetCompilerKind),
    reinterpret_cast<void*>(HostGetCompilerPath),
    reinterpret_cast<void*>(HostGetPluginData),
    reinterpret_cast<void*>(HostGetVersion),
    reinterpret_cast<void*>(HostGetTranslationOptions),
    reinterpret_cast<void*>(HostSetTranslationOptions),
    reinterpret_cast<void*>(HostGetCompilerSettings),
    reinterpret_cast<void*>(HostSetCompilerSettings),
    reinterpret_cast<void*>(HostRegisterAfterTranslationCallback),
    reinterpret_cast<void*>(HostRegisterAfterMakeCallback),
    reinterpret_cast<void*>(HostIsAutoMakeOn),
    reinterpret_cast<void*>(HostIsProjectLoaded),
    reinterpret_cast<void*>(HostGetProgramDirectory),
    reinterpret_cast<void*>(HostSetAutoMake),
    reinterpret_cast<void*>(HostSetPluginData),
    reinterpret_cast<void*>(HostGetProjectTimeStamp),
    reinterpret_cast<void*>(HostGetAdvancedCompilerPath),
    reinterpret_cast<void*>(HostSetAdvancedCompilerPath),
    reinterpret_cast<void*>(HostGetLinkerPath),
    reinterpret_cast<void*>(HostSetLinkerPath),
    reinterpret_cast<void*>(HostGetIncludePaths),
    reinterpret_cast<void*>(HostSetIncludePaths),
    reinterpret_cast<void*>(HostGetLibraryPaths),
    reinterpret_cast<void*>(HostSetLibraryPaths),
    reinterpret_cast<void*>(HostGetLineCount),
    reinterpret_cast<void*>(HostAbortBuild),
    reinterpret_cast<void*>(HostRegisterLineHook),
    reinterpret_cast<void*>(HostRegisterPreprocessor),
    reinterpret_cast<void*>(HostAppendExtraText),
    reinterpret_cast<void*>(HostPumpMessages),
};

// One table for each run point, with static lifetime: the pointer handed out stays valid, and
// preparing one view leaves the others unchanged.
HostApiTable Tables[PluginRunPointCount];

}  // namespace

// Accepts 0 to 4 and returns null otherwise. PluginHiddenFlag must be removed from a plug-in's
// type first, since with bit 31 set the value is negative here. The table is filled anew on each
// call, which undoes changes made to it.
HostApiTable* PrepareHostApiTable(int runPoint) {
    if (runPoint < 0 || runPoint >= PluginRunPointCount) return nullptr;
    HostApiTable& table = Tables[runPoint];
    table.size = static_cast<int32_t>(sizeof(HostApiTable));
    for (int slot = 0; slot < HostApiSlotCount; ++slot) {
        // The row is the slot and the column the run point: HostGetLineCount has 0 in column 0 and
        // is therefore closed before translation. Both arrays must follow the order of
        // HostApiSlot.
        table.entries[slot].available = SlotAvailability[slot][runPoint];
        // The address is entered even for a closed slot; HostFunction turns that into null by
        // testing the available field, and a plug-in reading the table directly must test it too.
        table.entries[slot].function = SlotFunctions[slot];
    }
    return &table;
}
