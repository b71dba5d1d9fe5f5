/*
 * Checks the engine's process-wide settings: the records that carry them in and out, the defaults,
 * the version comparison, the include folder list and the recent projects. A test sets globals
 * directly or through an engine call, then compares them, or a copy made by the local helpers,
 * with literal values. That state outlives a test, so those that change it run on a fixture that
 * resets it before and frees it after.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "support/temp_folder.h"

namespace settings_test {

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        FreeIncludePathList();
        EmptyRecentProjects();
    }
    void TearDown() override {
        FreeIncludePathList();
        FreeSettings();
        // Restores plain values such as Compiler, but also gives both path lists a non-null empty
        // text again, so FreeSettings has to run once more after it.
        SetDefaultSettings();
        FreeSettings();
    }
};

// Walks the global list and copies each folder, so the vector shows order and count and stays
// valid after FreeIncludePathList.
std::vector<std::string> IncludePaths() {
    std::vector<std::string> folders;
    PointerListIterator<char> it(IncludeSearchPaths);
    while (const char* folder = it.Next()) folders.push_back(folder);
    return folders;
}

// Index 0 is the newest project; an unused slot appears as an empty string, so expected lists are
// padded to four entries.
std::vector<std::string> Recent() {
    return {RecentProjects[0], RecentProjects[1], RecentProjects[2], RecentProjects[3]};
}

// Plug-ins read and write these records at fixed offsets.
TEST(SettingsRecords, KeepTheLayoutThatPlugInsUse) {
    // clang-format off
    struct Field { size_t offset; size_t expected; const char* name; };
    // The version text takes bytes 0 to 35, then twelve 4-byte flags begin at 36, the last at 36 +
    // 11 * 4 = 80. The compiler path takes 296 bytes, followed by three 4-byte fields. A field
    // inserted, resized or moved shifts the ones behind it and fails here.
    const Field fields[] = {
        {offsetof(TranslationOptions, ProfanVersion), 0, "ProfanVersion"},
        {offsetof(TranslationOptions, UseOldAddresses), 36, "UseOldAddresses"},
        {offsetof(TranslationOptions, UseOldMessageMode), 40, "UseOldMessageMode"},
        {offsetof(TranslationOptions, RemoveComments), 44, "RemoveComments"},
        {offsetof(TranslationOptions, MakeAllGlobal), 48, "MakeAllGlobal"},
        {offsetof(TranslationOptions, UseXProfanResource), 52, "UseXProfanResource"},
        {offsetof(TranslationOptions, UseTrueColorOn), 56, "UseTrueColorOn"},
        {offsetof(TranslationOptions, UseFloatDiskFreeSize), 60, "UseFloatDiskFreeSize"},
        {offsetof(TranslationOptions, SupportLocalArrays), 64, "SupportLocalArrays"},
        {offsetof(TranslationOptions, SupportDirectStrings), 68, "SupportDirectStrings"},
        {offsetof(TranslationOptions, UseNewPtrAddresses), 72, "UseNewPtrAddresses"},
        {offsetof(TranslationOptions, UseNewEscapes), 76, "UseNewEscapes"},
        {offsetof(TranslationOptions, UseNewPtrAssignment), 80, "UseNewPtrAssignment"},
        {offsetof(CompilerSettings, CompilerPath), 0, "CompilerPath"},
        {offsetof(CompilerSettings, Compiler), 296, "Compiler"},
        {offsetof(CompilerSettings, DirectorySeparator), 300, "DirectorySeparator"},
        {offsetof(CompilerSettings, UseAdvancedSettings), 304, "UseAdvancedSettings"},
    };
    // clang-format on
    for (const Field& field : fields) EXPECT_EQ(field.offset, field.expected) << field.name;
}

// Sends a record into the globals and back. Both pointer arrays name the fields in the same order,
// so index i ties a record field to its global: with i = 3, MakeAllGlobal must hold 103. A new
// field needs the same place in both arrays and a higher loop bound.
TEST_F(SettingsTest, TranslationOptionsCopyEveryFieldToItsOwnGlobal) {
    // Distinct values, so a field copied to the wrong global shows.
    // clang-format off
    int* const globals[] = {&UseOldAddresses, &UseOldMessageMode, &RemoveComments, &MakeAllGlobal,
                            &UseXProfanResource, &UseTrueColorOn, &UseFloatDiskFreeSize,
                            &SupportLocalArrays, &SupportDirectStrings, &UseNewPtrAddresses,
                            &UseNewEscapes, &UseNewPtrAssignment};
    // clang-format on
    TranslationOptions in;
    // The comparison at the end covers whole records, so the bytes behind "9.0" and its NUL need a
    // known value too.
    std::memset(&in, 0, sizeof in);
    std::strcpy(in.ProfanVersion, "9.0");
    // clang-format off
    int32_t* const fields[] = {&in.UseOldAddresses, &in.UseOldMessageMode, &in.RemoveComments,
                               &in.MakeAllGlobal, &in.UseXProfanResource, &in.UseTrueColorOn,
                               &in.UseFloatDiskFreeSize, &in.SupportLocalArrays, &in.SupportDirectStrings,
                               &in.UseNewPtrAddresses, &in.UseNewEscapes, &in.UseNewPtrAssignment};
    // clang-format on
    for (int i = 0; i < 12; ++i) *fields[i] = 100 + i;

    SetTranslationOptions(&in);
    EXPECT_STREQ(ProfanVersion, "9.0");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(*globals[i], 100 + i) << "field " << i;

    TranslationOptions out;
    // A byte that GetTranslationOptions leaves unwritten stays 0x5A and fails the comparison, so
    // the unused rest of the version text must come back as zeros.
    std::memset(&out, 0x5A, sizeof out);
    GetTranslationOptions(&out);
    EXPECT_EQ(std::memcmp(&out, &in, sizeof in), 0);
}

TEST_F(SettingsTest, CompilerSettingsCopyEveryField) {
    CompilerSettings in;
    std::memset(&in, 0, sizeof in);
    std::strcpy(in.CompilerPath, "C:\\MinGW");
    // These three values differ from the defaults (DEVCPP4, 1 and 0), so a field that is not
    // copied keeps its default and shows.
    in.Compiler = TRBCC;
    in.DirectorySeparator = 0;
    in.UseAdvancedSettings = 1;
    SetCompilerSettings(&in);
    EXPECT_STREQ(CompilerPath, "C:\\MinGW");
    EXPECT_EQ(Compiler, TRBCC);
    EXPECT_EQ(DirectorySeparator, 0);
    EXPECT_EQ(UseAdvancedSettings, 1);

    CompilerSettings out;
    std::memset(&out, 0x5A, sizeof out);
    GetCompilerSettings(&out);
    EXPECT_EQ(std::memcmp(&out, &in, sizeof in), 0);
}

TEST_F(SettingsTest, TextsFromARecordWithoutTerminatorStayInsideTheGlobal) {
    TranslationOptions options;
    // Filling the whole record leaves no NUL in its text. The copy must then keep 35 of the 36
    // bytes and end them itself; the flags turn into large numbers that TearDown resets.
    std::memset(&options, 'v', sizeof options);
    SetTranslationOptions(&options);
    EXPECT_EQ(std::string(ProfanVersion), std::string(35, 'v'));

    CompilerSettings compiler;
    std::memset(&compiler, 'c', sizeof compiler);
    SetCompilerSettings(&compiler);
    EXPECT_EQ(std::string(CompilerPath), std::string(295, 'c'));
}

TEST_F(SettingsTest, VersionComparisonUsesTheFirstTwoCharacters) {
    // clang-format off
    struct Case { const char* version; int major; bool atLeast; };
    // "10.0" against 9 must compare as numbers, since as text "1" sorts before "9". "123" counts
    // as 12, because the third character is ignored, and so fails against 13. An empty text or one
    // that starts with a letter counts as 0.
    const Case cases[] = {
        {"5.0", 5, true},         {"5.0", 6, false},       {"11.0-QRVTX", 11, true},
        {"11.0-QRVTX", 12, false}, {"10.0", 9, true},       {"8", 8, true},
        {"123", 13, false},        {"", 1, false},          {"", 0, true},
        {"x5", 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::strcpy(ProfanVersion, c.version);
        EXPECT_EQ(IsProfanVersionAtLeast(c.major), c.atLeast) << c.version << " >= " << c.major;
    }
}

TEST(CompilerKindNames, NameEveryKindAndNothingElse) {
    struct Case {
        int32_t kind;
        const char* name;
    };
    const Case cases[] = {{MSVC, "MSVC"},   {DEVCPP4, "DEVCPP4"}, {BCC, "BCC"}, {DEVCPP5, "DEVCPP5"},
                          {TRBCC, "TRBCC"}, {5, nullptr},         {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = GetCompilerKindName(c.kind);
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        } else {
            EXPECT_EQ(name, nullptr) << c.kind;
        }
    }
}

TEST_F(SettingsTest, DefaultsAreWhatAFreshProfileGets) {
    std::strcpy(CompilerPath, "junk");
    std::strcpy(ProfanVersion, "junk");
    Compiler = BCC;
    DirectorySeparator = 0;
    UseNewEscapes = MakeAllGlobal = UseAdvancedSettings = 1;
    std::strcpy(AdvancedCompilerPaths.LinkerPath, "junk");
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "junk");
    SetDefaultSettings();
    EXPECT_STREQ(CompilerPath, "C:\\Programme\\Dev-C++");
    EXPECT_STREQ(ProfanVersion, "11.0-QRVTX");
    EXPECT_EQ(Compiler, DEVCPP4);
    EXPECT_EQ(DirectorySeparator, 1);
    EXPECT_EQ(UseNewEscapes + MakeAllGlobal + UseAdvancedSettings, 0);
    EXPECT_STREQ(AdvancedCompilerPaths.LinkerPath, "");
    // An empty list is an empty string and not a null pointer, so the pointer is asserted before
    // its text is read.
    ASSERT_NE(AdvancedCompilerPaths.IncludePaths, nullptr);
    EXPECT_STREQ(AdvancedCompilerPaths.IncludePaths, "");
    ASSERT_NE(AdvancedCompilerPaths.LibraryPaths, nullptr);
    EXPECT_STREQ(AdvancedCompilerPaths.LibraryPaths, "");
}

TEST_F(SettingsTest, FreeSettingsFreesTheListsAndTheCopyToFolder) {
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, "C:\\lib;D:\\lib");
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, nullptr);
    EXPECT_STREQ(AdvancedCompilerPaths.IncludePaths, "");
    char commandLine[] = "-d C:\\fertig";
    char source[CommandLinePathSize], output[CommandLinePathSize], project[CommandLinePathSize];
    ParseCommandLine(commandLine, source, output, project);
    ASSERT_NE(TheCommandLineOptions.copyToFolder, nullptr);

    // Each pointer becomes null once its memory is released, which lets the second call here and
    // those in TearDown run without freeing twice.
    FreeSettings();
    EXPECT_EQ(AdvancedCompilerPaths.IncludePaths, nullptr);
    EXPECT_EQ(AdvancedCompilerPaths.LibraryPaths, nullptr);
    EXPECT_EQ(TheCommandLineOptions.copyToFolder, nullptr);
    FreeSettings();  // a second call has nothing left to free
}

TEST_F(SettingsTest, IncludePathTextSplitsAtSemicolonsAndSkipsEmptyParts) {
    // clang-format off
    struct Case { const char* text; std::vector<std::string> folders; const char* joined; };
    // JoinIncludePaths puts a semicolon behind each folder, the last one too, so a text need not
    // come back as it went in: "C:\inc" returns as "C:\inc;" and "a;;b;" as "a;b;". Blanks inside
    // a folder name do not separate.
    const Case cases[] = {
        {"a;;b;", {"a", "b"}, "a;b;"},
        {"C:\\inc", {"C:\\inc"}, "C:\\inc;"},
        {";;", {}, ""},
        {"", {}, ""},
        {"C:\\Eigene Dateien\\inc;D:\\x;", {"C:\\Eigene Dateien\\inc", "D:\\x"}, "C:\\Eigene Dateien\\inc;D:\\x;"},
    };
    // clang-format on
    for (const Case& c : cases) {
        FreeIncludePathList();
        AppendIncludePathsFromText(c.text);
        EXPECT_EQ(IncludePaths(), c.folders) << c.text;
        EXPECT_EQ(IncludeSearchPaths.GetCount(), static_cast<int32_t>(c.folders.size()));
        char* joined = JoinIncludePaths();
        EXPECT_STREQ(joined, c.joined);
        // The joined text belongs to the caller, even when it is empty.
        FreeString(joined);
    }
}

TEST_F(SettingsTest, IncludePathFileGivesEveryNonEmptyLine) {
    std::string longFolder = "C:\\" + std::string(400, 'L');
    std::string path = UniqueTempPath("qvx_include_seed.dat").string();
    // Binary mode keeps the mixed line ends as written: CR LF, a bare LF, and a last line without
    // any.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string content = "C:\\inc\r\n\r\nD:\\Eigene Header\n" + longFolder + "\nE:\\last";
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);

    AppendIncludePathsFromText("first");
    EXPECT_TRUE(AppendIncludePathsFromFile(path.c_str()));
    std::vector<std::string> expected = {"first", "C:\\inc", "D:\\Eigene Header", longFolder, "E:\\last"};
    EXPECT_EQ(IncludePaths(), expected);
    std::remove(path.c_str());

    // With the file gone the call reports false and leaves the list as it was.
    EXPECT_FALSE(AppendIncludePathsFromFile(path.c_str()));
    EXPECT_EQ(IncludePaths(), expected);
}

TEST_F(SettingsTest, FreeIncludePathListLeavesAnEmptyUsableList) {
    AppendIncludePathsFromText("a;b");
    FreeIncludePathList();
    EXPECT_EQ(IncludeSearchPaths.GetCount(), 0);
    // Stale ends would make the next append link to a freed entry, so both must be null besides
    // the count being 0.
    EXPECT_EQ(IncludeSearchPaths.first, nullptr);
    EXPECT_EQ(IncludeSearchPaths.last, nullptr);
    AppendIncludePathsFromText("c");
    EXPECT_EQ(IncludePaths(), std::vector<std::string>{"c"});
}

TEST_F(SettingsTest, RecentProjectsKeepTheNewestFirstAndNoDuplicates) {
    // clang-format off
    struct Step { const char* push; bool changes; std::vector<std::string> after; };
    // Each step builds on the list left by the one before, so their order matters. 0xC4 and 0xE4
    // are the capital and small form of one umlaut in Windows-1252, so the comparison must fold
    // letters outside ASCII too.
    const Step steps[] = {
        {"C:\\a.qvx", true, {"C:\\a.qvx", "", "", ""}},
        {"C:\\b.qvx", true, {"C:\\b.qvx", "C:\\a.qvx", "", ""}},
        {"C:\\c.qvx", true, {"C:\\c.qvx", "C:\\b.qvx", "C:\\a.qvx", ""}},
        // Already in the list, in any letter case: the order stays.
        {"c:\\A.QVX", false, {"C:\\c.qvx", "C:\\b.qvx", "C:\\a.qvx", ""}},
        {"C:\\\xC4nderung.qvx", true, {"C:\\\xC4nderung.qvx", "C:\\c.qvx", "C:\\b.qvx", "C:\\a.qvx"}},
        {"C:\\\xE4NDERUNG.QVX", false, {"C:\\\xC4nderung.qvx", "C:\\c.qvx", "C:\\b.qvx", "C:\\a.qvx"}},
        // A fifth project drops the oldest.
        {"C:\\e.qvx", true, {"C:\\e.qvx", "C:\\\xC4nderung.qvx", "C:\\c.qvx", "C:\\b.qvx"}},
    };
    // clang-format on
    for (const Step& step : steps) {
        EXPECT_EQ(PushRecentProject(step.push), step.changes) << step.push;
        EXPECT_EQ(Recent(), step.after) << step.push;
    }

    // RecentProjectSize characters leave no room for the NUL; such a path is refused, not
    // shortened, and the list stays as the last step left it.
    std::string tooLong(RecentProjectSize, 'p');
    EXPECT_FALSE(PushRecentProject(tooLong.c_str()));
    EXPECT_EQ(Recent(), steps[6].after);

    EmptyRecentProjects();
    EXPECT_EQ(Recent(), (std::vector<std::string>{"", "", "", ""}));
}

}  // namespace

}  // namespace settings_test
