// The settings in the registry of the current user. Nothing here shows an
// error: a value that cannot be read keeps its default (one that is there
// but unusable is noted in SettingsProblems, for the shell to tell), a
// failed write is ignored.
#include <windows.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/file_helpers.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"

namespace {

// Opens the settings key or one of its subkeys for reading and writing;
// null when it does not exist (and create is false) or cannot be opened.
HKEY OpenSettingsKey(const char* subkey, bool create) {
    // A null subkey means the main key itself; "Recent" gives Software\Velmorin\Quorvantix\Recent.
    std::string path = SettingsRegistryKey;
    if (subkey) path = path + "\\" + subkey;
    HKEY key = nullptr;
    // Both branches ask for read and write access, because ReadSettings and IsFirstRun also write
    // through a key they opened with create false. A key the user may only read therefore yields
    // null, and its values count as missing.
    LONG status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                           nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

// Takes null, so callers can pass on whatever OpenSettingsKey returned. A key that was opened must
// be closed here exactly once.
void CloseSettingsKey(HKEY key) {
    if (key) RegCloseKey(key);
}

// REG_EXPAND_SZ is accepted as plain text: the readers here do not expand it, so %NAME% parts
// reach the settings as they stand.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Used for the wording of SettingsProblems alone; no read decides anything by these names.
const char* TypeName(DWORD type) {
    switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_DWORD_BIG_ENDIAN: return "REG_DWORD_BIG_ENDIAN";
    case REG_LINK: return "REG_LINK";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "unbekannt";
    }
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// What a read found: nothing (the default holds, nothing to tell), the
// value, or a value it could not use (noted in SettingsProblems).
enum class Stored { Missing, Read, Unusable };

// The type and size of a value; Missing without one, Unusable (noted) when
// the registry does not answer.
Stored Probe(HKEY key, const char* subkey, const char* name, DWORD& type, DWORD& length, const std::string& instead) {
    // A key that could not be opened counts as a missing value. This lets ReadSettings run through
    // all its reads on a fresh user account without checking its keys, and without noting a
    // problem for each one.
    if (!key) return Stored::Missing;
    // With a null data pointer the call reports type and size only. The callers size or check
    // their buffer with these before they fetch the data in a second call.
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &length);
    if (status == ERROR_FILE_NOT_FOUND) return Stored::Missing;
    if (status != ERROR_SUCCESS) {
        SettingsProblems.push_back(
            SettingProblemText(subkey, name, "die Registrierung meldet Fehler " + std::to_string(status), instead));
        return Stored::Unusable;
    }
    return Stored::Read;
}

// Probe for a text value: Unusable (noted) when it holds something else.
Stored ProbeText(HKEY key, const char* subkey, const char* name, DWORD& type, DWORD& length,
                 const std::string& instead) {
    const Stored stored = Probe(key, subkey, name, type, length, instead);
    // Missing and Unusable go straight back; in the latter case Probe has already noted the
    // problem, so it is not noted twice.
    if (stored != Stored::Read || IsTextType(type)) return stored;
    SettingsProblems.push_back(
        SettingProblemText(subkey, name, std::string("sie ist kein Text, sondern vom Typ ") + TypeName(type), instead));
    return Stored::Unusable;
}

// A text value into out (size bytes with its NUL); out is left as it is
// unless the value is read.
Stored ReadText(HKEY key, const char* subkey, const char* name, char* out, size_t size) {
    DWORD type = 0;
    DWORD length = 0;
    // The sentence names what out holds now as the text used instead, so out must hold its
    // NUL-terminated default before the call.
    const std::string instead = out[0] ? Quoted(out) : "der leere Text";
    const Stored stored = ProbeText(key, subkey, name, type, length, instead);
    if (stored != Stored::Read) return stored;
    // One byte more than stored, set to zero, ends the text even when the registry holds it
    // without a NUL. A value of length 0 becomes the empty text.
    std::string data(static_cast<size_t>(length) + 1, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &length) != ERROR_SUCCESS) {
        return Stored::Missing;  // gone since the probe
    }
    const size_t textLength = std::strlen(data.c_str());  // a value stored without its NUL ends at length
    // The NUL needs a place too: with size 36 a text of 35 characters fits and one of 36 is
    // refused. It is refused whole, not cut, since a shortened path would name something else.
    if (textLength >= size) {
        SettingsProblems.push_back(SettingProblemText(
            subkey, name,
            "sie ist " + std::to_string(textLength) + " Zeichen lang, es passen höchstens " + std::to_string(size - 1),
            instead));
        return Stored::Unusable;
    }
    std::memcpy(out, data.c_str(), textLength);
    // Clears up to the end of out, not just one NUL, so nothing of a longer earlier text stays
    // behind. The caller's buffer must therefore really have size bytes.
    std::memset(out + textLength, 0, size - textLength);
    return Stored::Read;
}

// A text value of any length as a new heap string; null when it is missing
// or unusable (noted; instead says what is used then).
char* ReadHeapText(HKEY key, const char* subkey, const char* name, const std::string& instead) {
    DWORD type = 0;
    DWORD length = 0;
    if (ProbeText(key, subkey, name, type, length, instead) != Stored::Read) return nullptr;
    char* text = AllocateString(length + 8);
    // Passes the probed size, not the allocated one. A value that grew since the probe makes the
    // query fail, and the caller gets null as if it were missing.
    DWORD read = length;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &read) != ERROR_SUCCESS) {
        FreeString(text);
        return nullptr;
    }
    return text;
}

// A DWORD value; fallback when it is missing or unusable (noted, with what
// the fallback means when that is more than its number).
int ReadDword(HKEY key, const char* subkey, const char* name, int fallback, const char* meaning = nullptr) {
    DWORD type = 0;
    DWORD length = 0;
    std::string instead = std::to_string(fallback);
    if (meaning) instead = instead + " (" + meaning + ")";
    // Returns the fallback for a null key as well, so callers need not check whether the key
    // opened.
    if (Probe(key, subkey, name, type, length, instead) != Stored::Read) return fallback;
    DWORD value = 0;
    // The type and size are checked before the fetch because value has room for just four bytes.
    if (type != REG_DWORD || length != sizeof value) {
        SettingsProblems.push_back(SettingProblemText(
            subkey, name, std::string("sie ist keine Zahl vom Typ REG_DWORD, sondern vom Typ ") + TypeName(type),
            instead));
        return fallback;
    }
    length = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &length) != ERROR_SUCCESS) {
        return fallback;
    }
    // Undoes the cast in WriteDword, so negative numbers survive: -1 is stored as 0xFFFFFFFF and
    // comes back as -1.
    return static_cast<int>(value);
}

void WriteText(HKEY key, const char* name, const char* text) {
    if (!key) return;
    // An empty text is still written, as a single NUL. The value then exists, so a later read
    // finds it and does not take it for missing.
    if (!text) text = "";
    // The size counts the NUL: "abc" is stored as 4 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
}

void WriteDword(HKEY key, const char* name, int value) {
    if (!key) return;
    DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

// The advanced lists keep their old string until the new one is read.
void ReadPathList(HKEY key, const char* name, char** list) {
    char* text = ReadHeapText(key, "Advanced", name, "die leere Liste");
    // An empty list is a heap string too, never null, so the next replacement or FreeSettings can
    // free it like any other.
    if (!text) text = CopyString("", 1);
    if (*list) FreeString(*list);
    *list = text;
}

// The read and the write both take the name from here, so the two windows cannot get mixed up.
const char* WindowPositionName(bool console) { return console ? "MakeWindowPosition" : "WindowPosition"; }

bool IsOnScreen(int x, int y, bool console) {
    const int width = console ? 640 : 615;
    const int height = console ? 320 : 470;
    using MonitorFromRectFunction = HMONITOR(WINAPI*)(LPCRECT, DWORD);
    // MonitorFromRect is looked up at run time so that the program still starts on a Windows whose
    // USER32 lacks it. GetModuleHandleA adds no reference, so nothing has to be released.
    HMODULE user32 = GetModuleHandleA("USER32");
    auto monitorFromRect = user32 ? reinterpret_cast<MonitorFromRectFunction>(
                                        reinterpret_cast<void*>(GetProcAddress(user32, "MonitorFromRect")))
                                  : nullptr;
    if (monitorFromRect) {
        // Keeps x + width and y + height from overflowing. For the main window, an x above INT_MAX
        // - 615 is reported as off screen before the sum is formed.
        if (x > INT_MAX - width || y > INT_MAX - height) return false;
        RECT window = {x, y, x + width, y + height};
        // With MONITOR_DEFAULTTONULL the result is null unless the rectangle touches a monitor, so
        // a window that is only partly visible still counts as on screen.
        return monitorFromRect(&window, MONITOR_DEFAULTTONULL) != nullptr;
    }
    // Without the function only the primary screen is known. The lower bounds are one less than
    // 615 and 470: at x = -614 one column of a 615 wide window is still visible.
    return x < GetSystemMetrics(SM_CXSCREEN) && y < GetSystemMetrics(SM_CYSCREEN) && x >= -614 && y >= -469;
}

}  // namespace

void ReadSettings(bool reload) {
    if (!reload) {
        // Taken at the first call only. The current directory can change while the program runs,
        // and a reload must not move the base of the data and include folders.
        std::memset(ProgramDirectory, 0, sizeof ProgramDirectory);
        DWORD length = GetCurrentDirectoryA(260, ProgramDirectory);
        // On success the result is the length without the NUL; for a buffer that is too small it
        // is the size needed. Hence 0 and anything from 260 up are failures, and the folder
        // becomes "".
        if (length == 0 || length >= 260) std::memset(ProgramDirectory, 0, sizeof ProgramDirectory);
    }
    // Must come before the reads: ReadText leaves its target alone when a value is missing, so on
    // a reload the value changed for the build would otherwise remain.
    SetDefaultSettings();

    HKEY main = OpenSettingsKey(nullptr, false);
    HKEY advanced = OpenSettingsKey("Advanced", false);
    // The reads of the include list, the recent projects and the last project add to this list
    // later, so it is emptied here and not by them.
    SettingsProblems.clear();

    // Older versions kept the path as CompPath; it moves over once, when
    // CompilerPath is missing. A CompilerPath that is there but unusable
    // stays as the user left it.
    if (ReadText(main, nullptr, "CompilerPath", CompilerPath, sizeof CompilerPath) == Stored::Missing) {
        // When CompPath is missing too, CompilerPath keeps its default, and that default is what
        // gets stored below.
        ReadText(main, nullptr, "CompPath", CompilerPath, sizeof CompilerPath);
        // On a fresh account this creates the settings key. From then on CompilerPath is present
        // and this branch is not taken again.
        if (!main) main = OpenSettingsKey(nullptr, true);
        if (main) {
            RegDeleteValueA(main, "CompPath");
            WriteText(main, "CompilerPath", CompilerPath);
        }
    }
    const int kind = ReadDword(main, nullptr, "Compiler", DEVCPP4, CompilerKindTitle(DEVCPP4));
    Compiler = DEVCPP4;
    // The title doubles as the range check, because it is null for an unknown kind. A stored 7 is
    // noted and Compiler stays DEVCPP4; a missing value gives the valid fallback and notes
    // nothing.
    if (CompilerKindTitle(kind)) {
        Compiler = static_cast<CompilerKind>(kind);
    } else {
        SettingsProblems.push_back(
            SettingProblemText(nullptr, "Compiler",
                               "sie hat den Wert " + std::to_string(kind) + ", bekannt sind 0 (" +
                                   CompilerKindTitle(MSVC) + ") bis 4 (" + CompilerKindTitle(TRBCC) + ")",
                               std::to_string(DEVCPP4) + " (" + CompilerKindTitle(DEVCPP4) + ")"));
    }
    ReadText(main, nullptr, "ProfanVersion", ProfanVersion, sizeof ProfanVersion);
    // clang-format off
    struct Flag { const char* name; int* global; int fallback; };
    // For these flags the fallback in the table decides, not what SetDefaultSettings put there,
    // because ReadDword's result is assigned in every case. A changed default has to be changed in
    // both places, and a new flag also needs its line in WriteSettings.
    const Flag flags[] = {
        {"UseOldAddresses", &UseOldAddresses, 0},         {"UseOldMessageMode", &UseOldMessageMode, 0},
        {"UseXProfanResource", &UseXProfanResource, 0},   {"UseTrueColorOn", &UseTrueColorOn, 0},
        {"UseFloatDiskFreeSize", &UseFloatDiskFreeSize, 0}, {"SupportLocalArrays", &SupportLocalArrays, 0},
        {"UseNewPtrAddresses", &UseNewPtrAddresses, 0},   {"SupportDirectStrings", &SupportDirectStrings, 0},
        {"UseNewEscapes", &UseNewEscapes, 0},             {"UseNewPtrAssignment", &UseNewPtrAssignment, 0},
        {"MakeAllGlobal", &MakeAllGlobal, 0},             {"RemoveComments", &RemoveComments, 0},
        {"DirectorySeparator", &DirectorySeparator, 1},   {"UseAdvancedSettings", &UseAdvancedSettings, 0},
    };
    // clang-format on
    for (const Flag& flag : flags) *flag.global = ReadDword(main, nullptr, flag.name, flag.fallback);

    // The value name is the same as in the main key; the key handle tells them apart. The subkey
    // text goes only into the problem sentence.
    ReadText(advanced, "Advanced", "CompilerPath", AdvancedCompilerPaths.CompilerPath,
             sizeof AdvancedCompilerPaths.CompilerPath);
    ReadText(advanced, "Advanced", "LinkerPath", AdvancedCompilerPaths.LinkerPath,
             sizeof AdvancedCompilerPaths.LinkerPath);
    ReadPathList(advanced, "IncludePaths", &AdvancedCompilerPaths.IncludePaths);
    ReadPathList(advanced, "LibraryPaths", &AdvancedCompilerPaths.LibraryPaths);

    CloseSettingsKey(advanced);
    CloseSettingsKey(main);
}

// Stores the globals as they are at this moment. Called between a change made for one build and
// ReadSettings(true), it would make that change permanent.
void WriteSettings() {
    HKEY main = OpenSettingsKey(nullptr, true);
    HKEY advanced = OpenSettingsKey("Advanced", true);
    // Holds one path for each compiler kind, under the kind's name. A call writes the entry of the
    // current kind, for example BCC, and leaves the others as they were.
    HKEY compilerPaths = OpenSettingsKey("CompilerPaths", true);

    WriteText(main, "CompilerPath", CompilerPath);
    WriteText(main, "ProfanVersion", ProfanVersion);
    WriteDword(main, "Compiler", Compiler);
    WriteDword(main, "UseOldAddresses", UseOldAddresses);
    WriteDword(main, "UseOldMessageMode", UseOldMessageMode);
    WriteDword(main, "UseXProfanResource", UseXProfanResource);
    WriteDword(main, "UseTrueColorOn", UseTrueColorOn);
    WriteDword(main, "UseFloatDiskFreeSize", UseFloatDiskFreeSize);
    WriteDword(main, "SupportLocalArrays", SupportLocalArrays);
    WriteDword(main, "UseNewPtrAddresses", UseNewPtrAddresses);
    WriteDword(main, "SupportDirectStrings", SupportDirectStrings);
    WriteDword(main, "UseNewEscapes", UseNewEscapes);
    WriteDword(main, "UseNewPtrAssignment", UseNewPtrAssignment);
    WriteDword(main, "DirectorySeparator", DirectorySeparator);
    WriteDword(main, "UseAdvancedSettings", UseAdvancedSettings);
    WriteDword(main, "MakeAllGlobal", MakeAllGlobal);
    WriteDword(main, "RemoveComments", RemoveComments);

    WriteText(advanced, "CompilerPath", AdvancedCompilerPaths.CompilerPath);
    WriteText(advanced, "LinkerPath", AdvancedCompilerPaths.LinkerPath);
    WriteText(advanced, "IncludePaths", AdvancedCompilerPaths.IncludePaths);
    WriteText(advanced, "LibraryPaths", AdvancedCompilerPaths.LibraryPaths);

    // A kind without a name lands in the key's unnamed value.
    WriteText(compilerPaths, GetCompilerKindName(Compiler), CompilerPath);

    CloseSettingsKey(compilerPaths);
    CloseSettingsKey(advanced);
    CloseSettingsKey(main);
}

// Needs ProgramDirectory, so ReadSettings(false) has to run first.
void ReadIncludePathList() {
    FreeIncludePathList();
    HKEY main = OpenSettingsKey(nullptr, false);
    char* stored = ReadHeapText(main, nullptr, "IncludePathList", "die Liste aus data\\include.dat");
    CloseSettingsKey(main);
    std::string seed = std::string(ProgramDirectory) + "\\data\\include.dat";
    // An empty stored text counts as no list. JoinIncludePaths gives "" for an empty list, so a
    // user who removed every folder gets the seed again if the file is still there.
    if (stored && stored[0]) {
        // The user's own list exists: the seed of the installation has done its work.
        AppendIncludePathsFromText(stored);
        // The seed goes only once a stored list has been found. On the first start it is read and
        // kept, so it is still available if the list never reaches the registry.
        if (PathExists(seed.c_str(), false)) DeleteFileA(seed.c_str());
    } else {
        // A missing seed is no error: the list just stays empty.
        AppendIncludePathsFromFile(seed.c_str());
    }
    if (stored) FreeString(stored);
}

void WriteIncludePathList() {
    HKEY main = OpenSettingsKey(nullptr, true);
    char* text = JoinIncludePaths();
    // The text ends in ";", which does no harm on reading: "C:\a;C:\b;" has an empty last part,
    // and AppendIncludePathsFromText skips it.
    WriteText(main, "IncludePathList", text);
    FreeString(text);
    CloseSettingsKey(main);
}

void ReadRecentProjects() {
    HKEY recent = OpenSettingsKey("Recent", false);
    for (int i = 0; i < RecentProjectCount; ++i) {
        char name[] = "Project1";
        // Index 7 is the digit: i = 2 gives "Project3". With a single digit this holds for up to
        // nine entries.
        name[7] = static_cast<char>('1' + i);
        // ReadText does not touch the entry when its value is missing, so without this an old
        // project would stay in the list.
        std::memset(RecentProjects[i], 0, RecentProjectSize);
        ReadText(recent, "Recent", name, RecentProjects[i], RecentProjectSize);
    }
    CloseSettingsKey(recent);
}

void WriteRecentProjects() {
    HKEY recent = OpenSettingsKey("Recent", true);
    for (int i = 0; i < RecentProjectCount; ++i) {
        char name[] = "Project1";
        name[7] = static_cast<char>('1' + i);
        // Free entries are written as "" and not skipped, so that EmptyRecentProjects also takes
        // effect in the registry.
        WriteText(recent, name, RecentProjects[i]);
    }
    CloseSettingsKey(recent);
}

// Asking changes the answer: the first call sets the mark, and later ones return false. Call it
// once per start and keep the result. If the mark cannot be written, the next start counts as the
// first again.
bool IsFirstRun() {
    HKEY main = OpenSettingsKey(nullptr, false);
    // A SubsequentRun of another type also reads as 0. It is noted, counts as a first run, and is
    // replaced by a proper number below.
    bool first = ReadDword(main, nullptr, "SubsequentRun", 0) == 0;
    if (first) {
        // Usually ReadSettings has created the key by now; this covers a call made before it.
        if (!main) main = OpenSettingsKey(nullptr, true);
        WriteDword(main, "SubsequentRun", 1);
    }
    CloseSettingsKey(main);
    return first;
}

void ReadWindowPosition(int xy[2], bool console) {
    xy[0] = xy[1] = console ? CW_USEDEFAULT : 150;
    HKEY main = OpenSettingsKey(nullptr, false);
    if (main) {
        int32_t stored[2];
        DWORD type = 0;
        DWORD length = sizeof stored;
        // Reads into a local pair, so xy keeps its defaults unless exactly eight bytes of
        // REG_BINARY arrive. Unlike the other reads, a bad value here is not noted in
        // SettingsProblems.
        if (RegQueryValueExA(main, WindowPositionName(console), nullptr, &type, reinterpret_cast<BYTE*>(stored),
                             &length) == ERROR_SUCCESS &&
            type == REG_BINARY && length == sizeof stored) {
            xy[0] = stored[0];
            xy[1] = stored[1];
        }
        CloseSettingsKey(main);
    }
    // Checks the default as well as a stored position, for example one on a monitor since removed.
    // CW_USEDEFAULT itself lies on no screen and simply stays what it is.
    if (!IsOnScreen(xy[0], xy[1], console)) xy[0] = xy[1] = CW_USEDEFAULT;
}

void WriteWindowPosition(const int xy[2], bool console) {
    HKEY main = OpenSettingsKey(nullptr, true);
    if (!main) return;
    // Two 32-bit numbers, left then top; ReadWindowPosition accepts no other size.
    int32_t stored[2] = {xy[0], xy[1]};
    RegSetValueExA(main, WindowPositionName(console), 0, REG_BINARY, reinterpret_cast<const BYTE*>(stored),
                   sizeof stored);
    CloseSettingsKey(main);
}

void ReadLastProjectPath(char* out) {
    HKEY main = OpenSettingsKey(nullptr, false);
    // Has to come before ReadText, which looks at out for its problem sentence and leaves it
    // unchanged when nothing usable is stored.
    out[0] = '\0';
    ReadText(main, nullptr, "LastProjectPath", out, 260);
    CloseSettingsKey(main);
}

void WriteLastProjectPath(const char* path) {
    HKEY main = OpenSettingsKey(nullptr, true);
    // A null path is stored as "", which reads back like a missing one.
    WriteText(main, "LastProjectPath", path);
    CloseSettingsKey(main);
}
