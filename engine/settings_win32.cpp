// The settings in the registry of the current user. Nothing here reports an
// error: a value that cannot be read keeps its default, a failed write is
// ignored.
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
    std::string path = SettingsRegistryKey;
    if (subkey) path = path + "\\" + subkey;
    HKEY key = nullptr;
    LONG status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                           nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

void CloseSettingsKey(HKEY key) {
    if (key) RegCloseKey(key);
}

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Reads a text value into out (size bytes with its NUL); false, and out
// untouched, when the value is missing, no text, or does not fit.
bool ReadText(HKEY key, const char* name, char* out, size_t size) {
    if (!key) return false;
    std::string data(size + 1, '\0');
    DWORD type = 0;
    DWORD length = static_cast<DWORD>(size);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &length) != ERROR_SUCCESS ||
        !IsTextType(type)) {
        return false;
    }
    size_t textLength = std::strlen(data.c_str());  // a value stored without its NUL ends at length
    if (textLength >= size) return false;
    std::memcpy(out, data.c_str(), textLength);
    std::memset(out + textLength, 0, size - textLength);
    return true;
}

// A text value of any length as a new heap string; null when it is missing.
char* ReadHeapText(HKEY key, const char* name) {
    if (!key) return nullptr;
    DWORD type = 0;
    DWORD length = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &length) != ERROR_SUCCESS || !IsTextType(type)) {
        return nullptr;
    }
    char* text = AllocateString(length + 8);
    DWORD read = length;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &read) != ERROR_SUCCESS) {
        FreeString(text);
        return nullptr;
    }
    return text;
}

int ReadDword(HKEY key, const char* name, int fallback) {
    if (!key) return fallback;
    DWORD type = 0;
    DWORD value = 0;
    DWORD length = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &length) != ERROR_SUCCESS ||
        type != REG_DWORD || length != sizeof value) {
        return fallback;
    }
    return static_cast<int>(value);
}

void WriteText(HKEY key, const char* name, const char* text) {
    if (!key) return;
    if (!text) text = "";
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
    char* text = ReadHeapText(key, name);
    if (!text) text = CopyString("", 1);
    if (*list) FreeString(*list);
    *list = text;
}

const char* WindowPositionName(bool console) { return console ? "MakeWindowPosition" : "WindowPosition"; }

bool IsOnScreen(int x, int y, bool console) {
    const int width = console ? 640 : 615;
    const int height = console ? 320 : 470;
    using MonitorFromRectFunction = HMONITOR(WINAPI*)(LPCRECT, DWORD);
    HMODULE user32 = GetModuleHandleA("USER32");
    auto monitorFromRect = user32 ? reinterpret_cast<MonitorFromRectFunction>(
                                        reinterpret_cast<void*>(GetProcAddress(user32, "MonitorFromRect")))
                                  : nullptr;
    if (monitorFromRect) {
        if (x > INT_MAX - width || y > INT_MAX - height) return false;
        RECT window = {x, y, x + width, y + height};
        return monitorFromRect(&window, MONITOR_DEFAULTTONULL) != nullptr;
    }
    return x < GetSystemMetrics(SM_CXSCREEN) && y < GetSystemMetrics(SM_CYSCREEN) && x >= -614 && y >= -469;
}

}  // namespace

void ReadSettings(bool reload) {
    if (!reload) {
        std::memset(ProgramDirectory, 0, sizeof ProgramDirectory);
        DWORD length = GetCurrentDirectoryA(260, ProgramDirectory);
        if (length == 0 || length >= 260) std::memset(ProgramDirectory, 0, sizeof ProgramDirectory);
    }
    SetDefaultSettings();

    HKEY main = OpenSettingsKey(nullptr, false);
    HKEY advanced = OpenSettingsKey("Advanced", false);

    if (!ReadText(main, "CompilerPath", CompilerPath, sizeof CompilerPath)) {
        // Older versions kept the path as CompPath; move it over once.
        ReadText(main, "CompPath", CompilerPath, sizeof CompilerPath);
        if (!main) main = OpenSettingsKey(nullptr, true);
        if (main) {
            RegDeleteValueA(main, "CompPath");
            WriteText(main, "CompilerPath", CompilerPath);
        }
    }
    Compiler = static_cast<CompilerKind>(ReadDword(main, "Compiler", DEVCPP4));
    ReadText(main, "ProfanVersion", ProfanVersion, sizeof ProfanVersion);
    UseOldAddresses = ReadDword(main, "UseOldAddresses", 0);
    UseOldMessageMode = ReadDword(main, "UseOldMessageMode", 0);
    UseXProfanResource = ReadDword(main, "UseXProfanResource", 0);
    UseTrueColorOn = ReadDword(main, "UseTrueColorOn", 0);
    UseFloatDiskFreeSize = ReadDword(main, "UseFloatDiskFreeSize", 0);
    SupportLocalArrays = ReadDword(main, "SupportLocalArrays", 0);
    UseNewPtrAddresses = ReadDword(main, "UseNewPtrAddresses", 0);
    SupportDirectStrings = ReadDword(main, "SupportDirectStrings", 0);
    UseNewEscapes = ReadDword(main, "UseNewEscapes", 0);
    UseNewPtrAssignment = ReadDword(main, "UseNewPtrAssignment", 0);
    MakeAllGlobal = ReadDword(main, "MakeAllGlobal", 0);
    RemoveComments = ReadDword(main, "RemoveComments", 0);
    DirectorySeparator = ReadDword(main, "DirectorySeparator", 1);
    UseAdvancedSettings = ReadDword(main, "UseAdvancedSettings", 0);

    ReadText(advanced, "CompilerPath", AdvancedCompilerPaths.CompilerPath, sizeof AdvancedCompilerPaths.CompilerPath);
    ReadText(advanced, "LinkerPath", AdvancedCompilerPaths.LinkerPath, sizeof AdvancedCompilerPaths.LinkerPath);
    ReadPathList(advanced, "IncludePaths", &AdvancedCompilerPaths.IncludePaths);
    ReadPathList(advanced, "LibraryPaths", &AdvancedCompilerPaths.LibraryPaths);

    CloseSettingsKey(advanced);
    CloseSettingsKey(main);
}

void WriteSettings() {
    HKEY main = OpenSettingsKey(nullptr, true);
    HKEY advanced = OpenSettingsKey("Advanced", true);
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

void ReadIncludePathList() {
    FreeIncludePathList();
    HKEY main = OpenSettingsKey(nullptr, false);
    char* stored = ReadHeapText(main, "IncludePathList");
    CloseSettingsKey(main);
    std::string seed = std::string(ProgramDirectory) + "\\data\\include.dat";
    if (stored && stored[0]) {
        // The user's own list exists: the seed of the installation has done its work.
        AppendIncludePathsFromText(stored);
        if (PathExists(seed.c_str(), false)) DeleteFileA(seed.c_str());
    } else {
        AppendIncludePathsFromFile(seed.c_str());
    }
    if (stored) FreeString(stored);
}

void WriteIncludePathList() {
    HKEY main = OpenSettingsKey(nullptr, true);
    char* text = JoinIncludePaths();
    WriteText(main, "IncludePathList", text);
    FreeString(text);
    CloseSettingsKey(main);
}

void ReadRecentProjects() {
    HKEY recent = OpenSettingsKey("Recent", false);
    for (int i = 0; i < RecentProjectCount; ++i) {
        char name[] = "Project1";
        name[7] = static_cast<char>('1' + i);
        if (!ReadText(recent, name, RecentProjects[i], RecentProjectSize)) {
            std::memset(RecentProjects[i], 0, RecentProjectSize);
        }
    }
    CloseSettingsKey(recent);
}

void WriteRecentProjects() {
    HKEY recent = OpenSettingsKey("Recent", true);
    for (int i = 0; i < RecentProjectCount; ++i) {
        char name[] = "Project1";
        name[7] = static_cast<char>('1' + i);
        WriteText(recent, name, RecentProjects[i]);
    }
    CloseSettingsKey(recent);
}

bool IsFirstRun() {
    HKEY main = OpenSettingsKey(nullptr, false);
    bool first = ReadDword(main, "SubsequentRun", 0) == 0;
    if (first) {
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
        if (RegQueryValueExA(main, WindowPositionName(console), nullptr, &type, reinterpret_cast<BYTE*>(stored),
                             &length) == ERROR_SUCCESS &&
            type == REG_BINARY && length == sizeof stored) {
            xy[0] = stored[0];
            xy[1] = stored[1];
        }
        CloseSettingsKey(main);
    }
    if (!IsOnScreen(xy[0], xy[1], console)) xy[0] = xy[1] = CW_USEDEFAULT;
}

void WriteWindowPosition(const int xy[2], bool console) {
    HKEY main = OpenSettingsKey(nullptr, true);
    if (!main) return;
    int32_t stored[2] = {xy[0], xy[1]};
    RegSetValueExA(main, WindowPositionName(console), 0, REG_BINARY, reinterpret_cast<const BYTE*>(stored),
                   sizeof stored);
    CloseSettingsKey(main);
}

void ReadLastProjectPath(char* out) {
    HKEY main = OpenSettingsKey(nullptr, false);
    if (!ReadText(main, "LastProjectPath", out, 260)) out[0] = '\0';
    CloseSettingsKey(main);
}

void WriteLastProjectPath(const char* path) {
    HKEY main = OpenSettingsKey(nullptr, true);
    WriteText(main, "LastProjectPath", path);
    CloseSettingsKey(main);
}
