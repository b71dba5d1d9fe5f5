// The settings against the real registry of the current user. Every test
// starts from a profile without our key.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/settings.h"

namespace settings_win32_test {

namespace {

const char* const Key = "Software\\Velmorin\\Quorvantix";

// The delete takes the subkeys Advanced, CompilerPaths and Recent along with the values. Its
// result is not checked, because a key that does not exist is already the wanted state.
void DeleteSettingsKey() { RegDeleteTreeA(HKEY_CURRENT_USER, Key); }

// A null subkey stands for the key itself; "Recent" gives the key's path with "\Recent" behind it.
std::string SubkeyPath(const char* subkey) { return subkey ? std::string(Key) + "\\" + subkey : Key; }

// Creates the key, and any missing key above it, or opens the one that is there. ASSERT_EQ needs a
// function that returns void, and on failure it leaves only this helper: the calling test runs on.
void PutText(const char* subkey, const char* name, const char* text) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes the closing zero, so "2" is stored as two bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::strlen(text) + 1);
    RegCloseKey(key);
}

void PutDword(const char* name, DWORD value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Stores eight bytes, x in front of y, each in the byte order of the machine.
void PutBinary(const char* name, int32_t x, int32_t y) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    int32_t data[2] = {x, y};
    RegSetValueExA(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(data), sizeof data);
    RegCloseKey(key);
}

// The stored value as text ("<missing>" when absent, "<type N>" when no text).
std::string GetText(const char* subkey, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return "<missing>";
    }
    char data[4096] = {};
    DWORD type = 0;
    // One byte less than the zeroed buffer, so a text stored without its closing zero still ends
    // inside it. A value of more than 4095 bytes makes the query fail and comes back as
    // "<missing>".
    DWORD size = sizeof data - 1;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<missing>";
    // Keeps a value of the wrong type apart from an absent one: a DWORD, type 4, gives "<type 4>".
    if (type != REG_SZ) return "<type " + std::to_string(type) + ">";
    return data;
}

// The stored DWORD, or -1 when missing or of another type.
long long GetDword(const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Key, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The wider return type keeps -1 free as an answer: a stored 0xFFFFFFFF comes back as
    // 4294967295.
    return status == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

// Copies each folder into a string of its own, so the result stays valid when the list is read
// again or freed.
std::vector<std::string> IncludePaths() {
    std::vector<std::string> folders;
    PointerListIterator<char> it(IncludeSearchPaths);
    while (const char* folder = it.Next()) folders.push_back(folder);
    return folders;
}

std::string CurrentDirectory() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// The option flags with their registry names.
// clang-format off
struct Flag { const char* name; int* global; };
// Pointers to the globals, so one loop can set or check them all. EveryValueSurvivesWriteAndRead
// numbers the flags by their place in this table and must walk it in the same order each time.
const Flag Flags[] = {
    {"UseOldAddresses", &UseOldAddresses},
    {"UseOldMessageMode", &UseOldMessageMode},
    {"UseXProfanResource", &UseXProfanResource},
    {"UseTrueColorOn", &UseTrueColorOn},
    {"UseFloatDiskFreeSize", &UseFloatDiskFreeSize},
    {"SupportLocalArrays", &SupportLocalArrays},
    {"UseNewPtrAddresses", &UseNewPtrAddresses},
    {"SupportDirectStrings", &SupportDirectStrings},
    {"UseNewEscapes", &UseNewEscapes},
    {"UseNewPtrAssignment", &UseNewPtrAssignment},
    {"MakeAllGlobal", &MakeAllGlobal},
    {"RemoveComments", &RemoveComments},
    {"DirectorySeparator", &DirectorySeparator},
    {"UseAdvancedSettings", &UseAdvancedSettings},
};
// clang-format on

// Every global set to something no default is.
void Scribble() {
    std::strcpy(CompilerPath, "junk");
    std::strcpy(ProfanVersion, "junk");
    // 77 is neither a default nor a value a test expects to read back, so a setting that
    // ReadSettings leaves alone shows up, here and in the flags.
    Compiler = static_cast<CompilerKind>(77);
    for (const Flag& flag : Flags) *flag.global = 77;
    std::strcpy(AdvancedCompilerPaths.CompilerPath, "junk");
    std::strcpy(AdvancedCompilerPaths.LinkerPath, "junk");
    // The two lists are pointers to text, not buffers like the fields above, so they are exchanged
    // through ReplacePathList instead of being copied into.
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "junk");
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, "junk");
}

// The settings and the include list are globals that outlive a test, so both the registry key and
// the memory are put back around each one. Whatever the current user has stored under Key is
// erased by a run.
class RegistrySettings : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        FreeIncludePathList();
    }
    void TearDown() override {
        DeleteSettingsKey();
        FreeIncludePathList();
        FreeSettings();
        // Comes after FreeSettings, so the next test finds the defaults and not what this one left
        // in the globals.
        SetDefaultSettings();
    }
};

TEST_F(RegistrySettings, AFreshProfileGetsEveryDefault) {
    Scribble();
    std::strcpy(ProgramDirectory, "junk");
    // With false this is the first read, which also replaces ProgramDirectory by the current
    // directory. A read with true leaves it alone, as AReloadUndoesChangesMadeOnlyInMemory checks.
    ReadSettings(false);

    EXPECT_EQ(ProgramDirectory, CurrentDirectory());
    EXPECT_STREQ(CompilerPath, "C:\\Programme\\Dev-C++");
    EXPECT_EQ(Compiler, DEVCPP4);
    EXPECT_STREQ(ProfanVersion, "11.0-QRVTX");
    for (const Flag& flag : Flags) {
        // DirectorySeparator is the one flag that is on by default.
        int expected = std::strcmp(flag.name, "DirectorySeparator") == 0 ? 1 : 0;
        EXPECT_EQ(*flag.global, expected) << flag.name;
    }
    EXPECT_STREQ(AdvancedCompilerPaths.CompilerPath, "");
    EXPECT_STREQ(AdvancedCompilerPaths.LinkerPath, "");
    // An empty list is an empty text, not a null pointer. The ASSERT ends the test here if that
    // rule is broken.
    ASSERT_NE(AdvancedCompilerPaths.IncludePaths, nullptr);
    EXPECT_STREQ(AdvancedCompilerPaths.IncludePaths, "");
    ASSERT_NE(AdvancedCompilerPaths.LibraryPaths, nullptr);
    EXPECT_STREQ(AdvancedCompilerPaths.LibraryPaths, "");

    // The compiler path is stored at once; nothing else is.
    EXPECT_EQ(GetText(nullptr, "CompilerPath"), "C:\\Programme\\Dev-C++");
    EXPECT_EQ(GetDword("Compiler"), -1);

    int main[2], console[2];
    ReadWindowPosition(main, false);
    ReadWindowPosition(console, true);
    // Without a stored position the main window gets a fixed place, while the console leaves the
    // choice to Windows.
    EXPECT_EQ(main[0], 150);
    EXPECT_EQ(main[1], 150);
    EXPECT_EQ(console[0], CW_USEDEFAULT);
    EXPECT_EQ(console[1], CW_USEDEFAULT);

    char last[260];
    // Junk in the buffer shows that a missing value clears it instead of leaving it as it was. The
    // same goes for the recent project below.
    std::strcpy(last, "junk");
    ReadLastProjectPath(last);
    EXPECT_STREQ(last, "");

    std::strcpy(RecentProjects[2], "junk");
    ReadRecentProjects();
    for (const char* entry : RecentProjects) EXPECT_STREQ(entry, "");
}

TEST_F(RegistrySettings, FirstRunIsAnsweredOnce) {
    // The question has a side effect: answering true stores SubsequentRun as 1, which turns the
    // next answer to false.
    EXPECT_TRUE(IsFirstRun());
    EXPECT_EQ(GetDword("SubsequentRun"), 1);
    EXPECT_FALSE(IsFirstRun());
    EXPECT_FALSE(IsFirstRun());

    // A stored 0 counts like a missing value, so the first run can be brought back by hand.
    PutDword("SubsequentRun", 0);
    EXPECT_TRUE(IsFirstRun());
    EXPECT_FALSE(IsFirstRun());
}

TEST_F(RegistrySettings, TheOldCompilerPathMovesToTheNewName) {
    // Only the old name exists at first. The read takes its value, stores it under the new name
    // and deletes the old one.
    PutText(nullptr, "CompPath", "D:\\Alt\\Dev-Cpp");
    ReadSettings(false);
    EXPECT_STREQ(CompilerPath, "D:\\Alt\\Dev-Cpp");
    EXPECT_EQ(GetText(nullptr, "CompilerPath"), "D:\\Alt\\Dev-Cpp");
    EXPECT_EQ(GetText(nullptr, "CompPath"), "<missing>");

    // Once moved, the new value is what counts.
    PutText(nullptr, "CompPath", "E:\\ignored");
    ReadSettings(true);
    EXPECT_STREQ(CompilerPath, "D:\\Alt\\Dev-Cpp");
}

TEST_F(RegistrySettings, EveryValueSurvivesWriteAndRead) {
    ReadSettings(false);
    std::strcpy(CompilerPath, "C:\\Borland\\BCC55");
    Compiler = BCC;
    std::strcpy(ProfanVersion, "9.0");
    // The flags get 2 to 15. None of these is a default, and each must come back as the same
    // number, so a flag may not be reduced to 0 or 1 on the way.
    int value = 2;
    for (const Flag& flag : Flags) *flag.global = value++;  // distinct, so swapped names show
    std::strcpy(AdvancedCompilerPaths.CompilerPath, "C:\\bin\\cc.exe");
    std::strcpy(AdvancedCompilerPaths.LinkerPath, "C:\\bin\\ld.exe");
    std::string longList;
    // The 40 folders make 1070 bytes, far more than MAX_PATH but within what GetText can hold. The
    // byte C4 also checks that a character outside ASCII survives.
    for (int i = 0; i < 40; ++i) longList += "C:\\Bibliotheken\\\xC4nderung" + std::to_string(i) + ";";
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, longList.c_str());
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, "C:\\lib;");
    WriteSettings();

    // What other programs and plug-ins see under the key.
    EXPECT_EQ(GetText(nullptr, "CompilerPath"), "C:\\Borland\\BCC55");
    EXPECT_EQ(GetText(nullptr, "ProfanVersion"), "9.0");
    EXPECT_EQ(GetDword("Compiler"), BCC);
    value = 2;
    for (const Flag& flag : Flags) EXPECT_EQ(GetDword(flag.name), value++) << flag.name;
    EXPECT_EQ(GetText("Advanced", "CompilerPath"), "C:\\bin\\cc.exe");
    EXPECT_EQ(GetText("Advanced", "LinkerPath"), "C:\\bin\\ld.exe");
    EXPECT_EQ(GetText("Advanced", "IncludePaths"), longList);
    EXPECT_EQ(GetText("Advanced", "LibraryPaths"), "C:\\lib;");
    // The compiler path is stored twice: as the current one and under the name of its compiler
    // kind.
    EXPECT_EQ(GetText("CompilerPaths", "BCC"), "C:\\Borland\\BCC55");

    // Without this the globals would still hold the written values, and a read that did nothing
    // would pass.
    Scribble();
    ReadSettings(true);
    EXPECT_STREQ(CompilerPath, "C:\\Borland\\BCC55");
    EXPECT_EQ(Compiler, BCC);
    EXPECT_STREQ(ProfanVersion, "9.0");
    value = 2;
    for (const Flag& flag : Flags) EXPECT_EQ(*flag.global, value++) << flag.name;
    EXPECT_STREQ(AdvancedCompilerPaths.CompilerPath, "C:\\bin\\cc.exe");
    EXPECT_STREQ(AdvancedCompilerPaths.LinkerPath, "C:\\bin\\ld.exe");
    EXPECT_EQ(std::string(AdvancedCompilerPaths.IncludePaths), longList);
    EXPECT_STREQ(AdvancedCompilerPaths.LibraryPaths, "C:\\lib;");
}

TEST_F(RegistrySettings, EachCompilerKindKeepsItsOwnPath) {
    ReadSettings(false);
    // clang-format off
    struct Case { int32_t kind; const char* path; const char* name; };
    const Case cases[] = {
        {MSVC, "C:\\VC98", "MSVC"},        {DEVCPP4, "C:\\Dev-Cpp4", "DEVCPP4"},
        {BCC, "C:\\BCC55", "BCC"},          {DEVCPP5, "C:\\Dev-Cpp5", "DEVCPP5"},
        {TRBCC, "C:\\Turbo", "TRBCC"},      {9, "C:\\Unbekannt", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        Compiler = static_cast<CompilerKind>(c.kind);
        std::strcpy(CompilerPath, c.path);
        WriteSettings();
    }
    // The checks start only after the last write, so a write that touched the path of another kind
    // would show.
    for (const Case& c : cases) EXPECT_EQ(GetText("CompilerPaths", c.name), c.path) << c.kind;
}

TEST_F(RegistrySettings, AReloadUndoesChangesMadeOnlyInMemory) {
    PutDword("MakeAllGlobal", 0);
    PutText(nullptr, "ProfanVersion", "10.0");
    ReadSettings(false);

    MakeAllGlobal = 1;  // as the nested-procedure question does for one build
    std::strcpy(ProfanVersion, "7.0");
    // Nothing is stored for this list, so the reload has to bring back the empty default and not
    // just skip the missing value.
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "C:\\plugin");
    std::strcpy(ProgramDirectory, "C:\\elsewhere");
    ReadSettings(true);
    EXPECT_EQ(MakeAllGlobal, 0);
    EXPECT_STREQ(ProfanVersion, "10.0");
    EXPECT_STREQ(AdvancedCompilerPaths.IncludePaths, "");
    EXPECT_STREQ(ProgramDirectory, "C:\\elsewhere");  // only the first read sets it
}

TEST_F(RegistrySettings, UnreadableValuesKeepTheirDefaults) {
    PutText(nullptr, "Compiler", "2");                                 // text where a number belongs
    PutText(nullptr, "ProfanVersion", std::string(100, '9').c_str());  // longer than its buffer
    PutDword("CompilerPath", 5);                                       // a number where text belongs
    PutBinary("WindowPosition", 1, 2);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, Key, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    // Four bytes are half of what PutBinary stores for an x and a y.
    const char shortData[4] = {1, 2, 3, 4};
    RegSetValueExA(key, "MakeWindowPosition", 0, REG_BINARY, reinterpret_cast<const BYTE*>(shortData), 4);
    RegCloseKey(key);

    ReadSettings(false);
    EXPECT_EQ(Compiler, DEVCPP4);
    EXPECT_STREQ(ProfanVersion, "11.0-QRVTX");
    EXPECT_STREQ(CompilerPath, "C:\\Programme\\Dev-C++");
    // Each is told with what is used instead, and stays as the user left it.
    const std::string there = " (HKEY_CURRENT_USER\\Software\\Velmorin\\Quorvantix) kann nicht gelesen werden: ";
    const std::vector<std::string> told = {
        "Die Einstellung CompilerPath" + there +
            "sie ist kein Text, sondern vom Typ REG_DWORD. Stattdessen gilt \"C:\\Programme\\Dev-C++\".",
        "Die Einstellung Compiler" + there +
            "sie ist keine Zahl vom Typ REG_DWORD, sondern vom Typ REG_SZ. Stattdessen gilt 1 (Dev-C++ 4).",
        "Die Einstellung ProfanVersion" + there + "sie ist 100 Zeichen lang, es passen höchstens " +
            std::to_string(sizeof ProfanVersion - 1) + ". Stattdessen gilt \"11.0-QRVTX\".",
    };
    // The whole list is compared, so a further message or another order fails as well.
    // CompilerPath comes first although its value was stored last.
    EXPECT_EQ(SettingsProblems, told);
    // The default path is written to a fresh profile at once, but not over a value that exists and
    // cannot be read.
    EXPECT_EQ(GetText(nullptr, "CompilerPath"), "<type 4>");
    EXPECT_EQ(GetText(nullptr, "Compiler"), "2");
    int console[2];
    ReadWindowPosition(console, true);
    EXPECT_EQ(console[0], CW_USEDEFAULT);
    EXPECT_EQ(console[1], CW_USEDEFAULT);
}

TEST_F(RegistrySettings, WindowPositionsOnAScreenAreKept) {
    // clang-format off
    struct Case { int x, y; bool console; int readX, readY; };
    // A stored position off the screen gives CW_USEDEFAULT for both windows, not the 150 the main
    // window gets when nothing is stored. At 0x7FFFFFF0 adding a width of 16 or more no longer
    // fits an int. The far cases expect a desktop that does not reach 5000,5000.
    const Case cases[] = {
        {200, 100, false, 200, 100},
        {0, 0, true, 0, 0},
        {-100, 10, false, -100, 10},  // partly off the screen still shows
        {5000, 5000, false, CW_USEDEFAULT, CW_USEDEFAULT},
        {-5000, 10, true, CW_USEDEFAULT, CW_USEDEFAULT},
        {0x7FFFFFF0, 0, false, CW_USEDEFAULT, CW_USEDEFAULT},
    };
    // clang-format on
    for (const Case& c : cases) {
        const int xy[2] = {c.x, c.y};
        WriteWindowPosition(xy, c.console);
        // No case expects 1, so a read that leaves the array untouched fails.
        int read[2] = {1, 1};
        ReadWindowPosition(read, c.console);
        EXPECT_EQ(read[0], c.readX) << c.x << "," << c.y;
        EXPECT_EQ(read[1], c.readY) << c.x << "," << c.y;
    }
    // The two windows keep separate values.
    const int mainXy[2] = {10, 20}, consoleXy[2] = {30, 40};
    WriteWindowPosition(mainXy, false);
    WriteWindowPosition(consoleXy, true);
    int read[2];
    ReadWindowPosition(read, false);
    EXPECT_EQ(read[0], 10);
    ReadWindowPosition(read, true);
    EXPECT_EQ(read[0], 30);
}

TEST_F(RegistrySettings, LastProjectPathAndRecentProjectsRoundTrip) {
    WriteLastProjectPath("C:\\Eigene Dateien\\Projekte\\");
    EXPECT_EQ(GetText(nullptr, "LastProjectPath"), "C:\\Eigene Dateien\\Projekte\\");
    char last[260];
    ReadLastProjectPath(last);
    EXPECT_STREQ(last, "C:\\Eigene Dateien\\Projekte\\");

    // RecentProjects is global and may still hold entries of an earlier test.
    EmptyRecentProjects();
    PushRecentProject("C:\\a.qvx");
    // The newest project goes to the front, so this one becomes Project1. The literal is split
    // because the "b" behind \xDC would be read as another hex digit.
    PushRecentProject(
        "C:\\\xDC"
        "bung.qvx");
    WriteRecentProjects();
    EXPECT_EQ(GetText("Recent", "Project1"),
              "C:\\\xDC"
              "bung.qvx");
    EXPECT_EQ(GetText("Recent", "Project2"), "C:\\a.qvx");
    // Unused places are stored as empty texts; a value that was not written would give
    // "<missing>".
    EXPECT_EQ(GetText("Recent", "Project3"), "");
    EXPECT_EQ(GetText("Recent", "Project4"), "");

    EmptyRecentProjects();
    // Project3 stays empty, which shows that a gap is kept: the entry comes back at index 3 and
    // does not move up.
    PutText("Recent", "Project4", "D:\\alt.qvx");
    ReadRecentProjects();
    EXPECT_STREQ(RecentProjects[0],
                 "C:\\\xDC"
                 "bung.qvx");
    EXPECT_STREQ(RecentProjects[1], "C:\\a.qvx");
    EXPECT_STREQ(RecentProjects[2], "");
    EXPECT_STREQ(RecentProjects[3], "D:\\alt.qvx");
}

// A program folder of its own, with data\include.dat as the installation
// leaves it.
class IncludePathList : public RegistrySettings {
protected:
    void SetUp() override {
        // The base clears the key and the list first; the folder is then built on top, and
        // TearDown goes the opposite way.
        RegistrySettings::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "qvx_settings_test";
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\data").c_str(), nullptr);
        seed = folder + "\\data\\include.dat";
        // ReadIncludePathList looks for data\include.dat below ProgramDirectory, so this points it
        // at the test's own folder.
        std::strcpy(ProgramDirectory, folder.c_str());
    }
    void TearDown() override {
        // RemoveDirectoryA takes only empty folders, so the file goes first, then data, then the
        // folder around it.
        DeleteFileA(seed.c_str());
        RemoveDirectoryA((folder + "\\data").c_str());
        RemoveDirectoryA(folder.c_str());
        RegistrySettings::TearDown();
    }
    void WriteSeed(const char* content) {
        // Binary mode keeps the "\r\n" of the tests as written; text mode would turn it into
        // "\r\r\n".
        std::FILE* file = std::fopen(seed.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(content, file);
        std::fclose(file);
    }
    bool SeedExists() { return GetFileAttributesA(seed.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::string folder;
    std::string seed;
};

TEST_F(IncludePathList, TheSeedFillsTheListUntilTheUserHasOne) {
    // The blank line in the middle must not become an entry.
    WriteSeed("C:\\Quorvantix\\include\r\n\r\nC:\\Eigene Header\r\n");
    ReadIncludePathList();
    EXPECT_EQ(IncludePaths(), (std::vector<std::string>{"C:\\Quorvantix\\include", "C:\\Eigene Header"}));
    EXPECT_TRUE(SeedExists());
    ReadIncludePathList();  // read again: the same list, not twice as long
    EXPECT_EQ(IncludeSearchPaths.GetCount(), 2);

    WriteIncludePathList();
    // A semicolon follows each folder, the last one too.
    EXPECT_EQ(GetText(nullptr, "IncludePathList"), "C:\\Quorvantix\\include;C:\\Eigene Header;");

    // From now on the stored list counts and the seed is gone.
    ReadIncludePathList();
    EXPECT_FALSE(SeedExists());
    EXPECT_EQ(IncludePaths(), (std::vector<std::string>{"C:\\Quorvantix\\include", "C:\\Eigene Header"}));
    // With a stored list present, a new seed is neither read nor kept. The empty piece in "a;;b;"
    // is dropped like the blank line of the seed.
    WriteSeed("C:\\again\r\n");
    PutText(nullptr, "IncludePathList", "a;;b;");
    ReadIncludePathList();
    EXPECT_EQ(IncludePaths(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(SeedExists());
}

TEST_F(IncludePathList, AnEmptyListIsStoredAsAnEmptyText) {
    // SetUp writes no seed, so there is neither a file nor a stored list to read from.
    ReadIncludePathList();
    EXPECT_EQ(IncludeSearchPaths.GetCount(), 0);
    WriteIncludePathList();
    EXPECT_EQ(GetText(nullptr, "IncludePathList"), "");
    WriteSeed("C:\\seed\r\n");
    // An empty stored list does not count as the user's list.
    ReadIncludePathList();
    EXPECT_EQ(IncludePaths(), std::vector<std::string>{"C:\\seed"});
}

}  // namespace

}  // namespace settings_win32_test
