// Morvell's resource change on a real program under Wine, read back with the
// system's own functions: the version API, the resource lookup, and running
// the changed program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/morvell/resource_exchange.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace resource_exchange_win32_test {

namespace {

// The unchanged program that serves as target and, in one test, as resource source. The tests work
// on copies of it, and its exit code of 42 is what they look for after each change.
const std::string kSampleProgram = std::string(QVX_BINARY_DIR) + "/bin/plugin_sample_program.exe";

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// Binary mode keeps 0x0A bytes of an icon from becoming CR LF.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Returns the exit code of the program, or a value that cannot be taken for the expected 42:
// 0xFFFFFFFF when it does not start, 0xFFFFFFFE when the code cannot be read, and STILL_ACTIVE
// (259) when it still runs after 30 seconds.
DWORD RunAndWait(const std::string& program) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The quotes keep a path with spaces together as one argument. The command line parameter is
    // not const, hence the local string.
    std::string commandLine = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 0xFFFFFFFF;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0xFFFFFFFE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Adds resources with the system's own update functions (the fixtures of a
// source program and of a target that already has resources).
void AddResources(const std::string& path, const std::vector<std::pair<LPCSTR, LPCSTR>>& typesAndNames, WORD language,
                  const std::string& data) {
    // FALSE keeps the resources already in the file, so several calls on one file add up.
    HANDLE update = BeginUpdateResourceA(path.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    for (const auto& [type, name] : typesAndNames) {
        ASSERT_TRUE(UpdateResourceA(update, type, name, language, const_cast<char*>(data.data()),
                                    static_cast<DWORD>(data.size())));
    }
    // The updates are only collected until here; FALSE writes them to the file instead of
    // discarding them.
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
}

// Gives the raw bytes of one resource, or a marker text that tells a file that does not load from
// a resource that is not there. Loading as a data file runs none of the program's code.
std::string ResourceBytes(const std::string& path, LPCSTR type, LPCSTR name, WORD language) {
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return "<no module>";
    std::string bytes = "<missing>";
    HRSRC found = FindResourceExA(module, type, name, language);
    if (found) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // The data lies inside the mapped module, so it must be copied before FreeLibrary. The
        // explicit size keeps zero bytes in it.
        bytes.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

// The parameter carries the address of the caller's counter; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CountType(HMODULE, LPSTR, LONG_PTR param) {
    ++*reinterpret_cast<int*>(param);
    return TRUE;
}
int ResourceTypeCount(const std::string& path) {
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    int count = 0;
    if (module) {
        EnumResourceTypesA(module, CountType, reinterpret_cast<LONG_PTR>(&count));
        FreeLibrary(module);
    }
    return count;
}

std::string VersionValue(const std::vector<char>& info, const char* key) {
    char* value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040704B0\\") + key;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return "<none>";
    return std::string(value);
}

// Builds an .ico file in memory: a 6-byte header, one 16-byte directory entry per image, then 56
// bytes per image. Three images make 6 + 48 + 168 = 222 bytes, with the second image at 6 + 48 +
// 56 = 110. Fields not set below stay zero.
std::string IconFileBytes(int images) {
    std::string file(6 + 16 * images + 56 * images, '\0');
    auto put16 = [&](size_t at, unsigned v) {
        file[at] = char(v & 0xFF);
        file[at + 1] = char(v >> 8);
    };
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // Type 1 marks an icon file; the image count follows.
    put16(2, 1);
    put16(4, images);
    for (int k = 0; k < images; ++k) {
        const size_t entry = 6 + 16 * k, offset = 6 + 16 * images + 56 * k;
        file[entry] = file[entry + 1] = 1;
        // The entry's size and file offset must match the layout above, as a reader finds the
        // image through them.
        put32(entry + 8, 56);
        put32(entry + 12, static_cast<unsigned>(offset));
        // A 40-byte bitmap header, with 16 zero bytes after it. The height is 2 for an image of 1
        // pixel because icon bitmaps count the colour rows and the mask rows together.
        put32(offset, 40);
        put32(offset + 4, 1);
        put32(offset + 8, 2);
        put16(offset + 12, 1);
        put16(offset + 14, 32);
    }
    return file;
}

class ResourceExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileA(kSampleProgram.c_str(), target.c_str(), FALSE)) << kSampleProgram;
        // The produced program brings resources of its own.
        AddResources(target, {{RT_RCDATA, "OWN"}}, 1031, "own data");
    }
    // Must stay the first member: dir and target are initialised from it, in the order of
    // declaration.
    TempFolder folder;
    std::string dir = folder.path.string();
    std::string target = folder.File("demo.exe");
};

TEST_F(ResourceExchangeTest, VersionResourceReadByTheVersionApi) {
    MorvellSettings settings;
    settings.dontChangeRes = 1;
    settings.storeVersionInfo = 1;
    settings.fileVersion = "1,2,3,4";
    settings.productVersion = "2.5";
    // The literal is split because a hex escape takes in every hex digit that follows: the "e"
    // would otherwise become part of \xDF.
    settings.comments =
        "Gr\xFC\xDF"
        "e";
    // Read back below as ProductName, FileDescription, LegalCopyright and CompanyName.
    MorvellVersionStrings strings{"Demo", "Ein Testprogramm", "(c) 2026", "Firma"};
    std::string error;
    ASSERT_EQ(ExchangeResources(MakeResourceExchange(settings, strings, target, ""), &error), ExchangeResult::Changed)
        << error;

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(target.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(target.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD holds two parts, the first in the high word: 1,2,3,4 gives 0x00010002 and
    // 0x00030004. "2.5" shows that a dot separates as well and that missing parts count as 0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020005u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    // VOS__WINDOWS32, and below it VFT_APP.
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 1u);

    // clang-format off
    struct Case { const char* key; const char* value; };
    // OriginalFilename was given no value, so the key must be missing altogether rather than be
    // empty.
    const Case cases[] = {
        {"FileVersion", "1,2,3,4"},          {"ProductVersion", "2.5"},  {"Comments", "Gr\xFC\xDF" "e"},
        {"ProductName", "Demo"},             {"FileDescription", "Ein Testprogramm"},
        {"LegalCopyright", "(c) 2026"},      {"CompanyName", "Firma"},   {"OriginalFilename", "<none>"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(VersionValue(info, c.key), c.value) << c.key;
    DWORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(length, 4u);
    // The language is the low word and the code page the high word, the reverse of their order in
    // the "040704B0" key.
    EXPECT_EQ(*translation, 0x04B00407u);

    // Only the version resource came in; the program's own stays and it still runs.
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, "OWN", 1031), "own data");
    EXPECT_EQ(RunAndWait(target), 42u);
}

TEST_F(ResourceExchangeTest, ProgramSourceReplacesAllResources) {
    const std::string source = dir + "\\source.dll";
    ASSERT_TRUE(CopyFileA(kSampleProgram.c_str(), source.c_str(), FALSE));
    // The source mixes the forms a resource can take: names as text and as number, one name in two
    // languages, and a type named by text.
    AddResources(source, {{RT_RCDATA, "FIRST"}, {RT_RCDATA, MAKEINTRESOURCEA(7)}}, 1033, "english");
    AddResources(source, {{RT_RCDATA, "FIRST"}}, 0, "neutral");
    AddResources(source, {{"CUSTOM", "NAMED"}}, 1031, "custom type");

    MorvellSettings settings;
    std::string error;
    ASSERT_EQ(ExchangeResources(MakeResourceExchange(settings, {}, target, source), &error), ExchangeResult::Changed)
        << error;
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, "FIRST", 1033), "english");
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, "FIRST", 0), "neutral");
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, MAKEINTRESOURCEA(7), 1033), "english");
    EXPECT_EQ(ResourceBytes(target, "CUSTOM", "NAMED", 1031), "custom type");
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, "OWN", 1031), "<missing>");
    // Equal counts show that no type of the target's own was left over.
    EXPECT_EQ(ResourceTypeCount(target), ResourceTypeCount(source));
    EXPECT_EQ(RunAndWait(target), 42u);
}

TEST_F(ResourceExchangeTest, IconFileBecomesTheMainIcon) {
    const std::string icon = dir + "\\MAIN.ICO";
    // The upper-case ending of the file name has to be recognised too.
    WriteAll(icon, IconFileBytes(3));
    MorvellSettings settings;
    std::string error;
    ASSERT_EQ(ExchangeResources(MakeResourceExchange(settings, {}, target, icon), &error), ExchangeResult::Changed)
        << error;
    // A group holds a 6-byte header and 14 bytes per image, since a 2-byte id takes the place of
    // the 4-byte file offset: 6 + 3 * 14 = 48.
    EXPECT_EQ(ResourceBytes(target, RT_GROUP_ICON, "A", 1031).size(), 48u);
    for (int id : {1, 102, 103})
        EXPECT_EQ(ResourceBytes(target, RT_ICON, MAKEINTRESOURCEA(id), 1031).size(), 56u) << id;
    // Unlike a program as source, an icon file leaves the target's other resources in place.
    EXPECT_EQ(ResourceBytes(target, RT_RCDATA, "OWN", 1031), "own data");
    EXPECT_EQ(RunAndWait(target), 42u);
}

// The steps build on one another, as each AddResources keeps the groups added before: the
// languages present are none, then 0, then 0 and 1031, then 0, 9 and 1031. A file that is missing
// gives 1031, like one without the group.
TEST_F(ResourceExchangeTest, IconLanguageFollowsTheTargetsGroupIcon) {
    EXPECT_EQ(IconLanguageOf(target), 1031);  // no group icon "A" yet
    AddResources(target, {{RT_GROUP_ICON, "A"}}, 0, "old group");
    EXPECT_EQ(IconLanguageOf(target), 0);
    AddResources(target, {{RT_GROUP_ICON, "A"}}, 1031, "german group");
    EXPECT_EQ(IconLanguageOf(target), 1031);
    AddResources(target, {{RT_GROUP_ICON, "A"}}, 9, "english group");
    EXPECT_EQ(IconLanguageOf(target), 0);
    EXPECT_EQ(IconLanguageOf(dir + "\\missing.exe"), 1031);
}

TEST_F(ResourceExchangeTest, FailuresLeaveTheProgramAsItWas) {
    const std::string text = dir + "\\readme.txt";
    WriteAll(text, "no program");
    const std::string brokenIcon = dir + "\\broken.ico";
    std::string icon = IconFileBytes(2);
    // Two images make 150 bytes. Cut to 140, the directory is still whole, but the second image
    // would need bytes 94 to 149.
    icon.resize(icon.size() - 10);  // the last image runs past the end
    WriteAll(brokenIcon, icon);
    const std::string notAProgram = dir + "\\fake.exe";
    WriteAll(notAProgram, "MZ but nothing more");

    // clang-format off
    struct Case { const char* what; std::string source; const char* message; };
    const Case cases[] = {
        {"missing source program", dir + "\\missing.exe", "kann nicht als Programm oder DLL geladen werden"},
        {"source that is no program", notAProgram, "kann nicht als Programm oder DLL geladen werden"},
        {"missing icon file", dir + "\\missing.ico", "kann nicht gelesen werden"},
        {"icon image past the end", brokenIcon, "außerhalb der Datei"},
        {"another ending", text, "weder ein Programm"},
    };
    // clang-format on
    const std::string before = TempFolder::ReadFile(target);
    // The cases share one target, so each comparison with the first contents would also show a
    // change left by an earlier case.
    for (const Case& c : cases) {
        MorvellSettings settings;
        // Version data is asked for as well, so a source that fails must also keep the version
        // resource from being written.
        settings.storeVersionInfo = 1;
        settings.fileVersion = "1";
        std::string error;
        EXPECT_EQ(ExchangeResources(MakeResourceExchange(settings, {}, target, c.source), &error),
                  ExchangeResult::Failed)
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(TempFolder::ReadFile(target), before) << c.what;
    }

    // A target that cannot be opened for update is reported too.
    MorvellSettings versionOnly;
    // With no source in play, the failure can only come from the target itself.
    versionOnly.dontChangeRes = 1;
    versionOnly.storeVersionInfo = 1;
    std::string error;
    EXPECT_EQ(ExchangeResources(MakeResourceExchange(versionOnly, {}, dir + "\\missing.exe", ""), &error),
              ExchangeResult::Failed);
    EXPECT_NE(error.find("kann nicht zum"), std::string::npos) << error;
    // With both kinds of change switched off the result is NothingToDo, distinct from Failed, even
    // though the target exists.
    versionOnly.storeVersionInfo = 0;
    EXPECT_EQ(ExchangeResources(MakeResourceExchange(versionOnly, {}, target, ""), &error),
              ExchangeResult::NothingToDo);
}

}  // namespace

}  // namespace resource_exchange_win32_test
