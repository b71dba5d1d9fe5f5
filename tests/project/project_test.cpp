/*
 * Checks how a Project derives its name, output folder and target path from a source path, and how
 * it counts lines, validates itself and finds plugin data. Most tests fill a Project with Init,
 * then run NormalizePaths, then ResolveRelativePaths or Validate. Each step works on the text
 * buffers the one before left behind, so a test that wants a special value writes it into the
 * buffer between two calls. Validate's message boxes are read back from the global
 * ConsoleGuiRecord, which has to be cleared before each call.
 */
#include "project/project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "project/gui_services_console.h"
#include "project/project_platform.h"
#include "project/project_text.h"
#include "support/temp_folder.h"

namespace project_test {

namespace {

// Folder and extension are dropped and each refused character becomes one underscore, without runs
// being joined: "a&b (1)" gives "a_b__1_", since the space and the bracket count separately. A
// lower-case umlaut turns into two letters, so a name can grow. In "x.prf.bak" everything from
// ".prf" on goes, while "a.b.prf" keeps its inner dot.
TEST(ProjectName, DerivedFromTheSourceAndCleaned) {
    struct Case {
        const char* source;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\work\\My Prog.prf", "My_Prog"},
        {"C:\\work\\Küche=1.prf", "Kueche_1"},
        {"C:\\work\\Öl.prf", "Öl"},  // only the lower-case umlauts are spelled out
        {"C:\\work\\abc.PRF", "abc"},  // ".prf" is looked for in lower case only
        {"C:\\work\\a.b.prf", "a.b"},
        {"C:\\work\\x.prf.bak", "x"},
        {"C:\\work\\noext", "noext"},
        {"C:\\work\\a?b:c.prf", "a_b_c"},
        // Characters the command interpreter, sh or make would read as syntax
        {"C:\\work\\a&b (1)%x^|y<z>.prf", "a_b__1__x__y_z_"},
        {"C:\\work\\t$x#y;z!.prf", "t_x_y_z_"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Project project;
        // Init alone must already leave the finished name; no later step is run here.
        project.Init(c.source, "C:\\out");
        EXPECT_STREQ(project.name, c.name) << c.source;
    }
}

TEST(ProjectName, EmptySourceKeepsTheNameAndClearsTheTarget) {
    Project project;
    project.Init("", "");
    // Both fields are filled after Init, so what the checks find is the work of MakeName alone.
    std::strcpy(project.name, "kept");
    std::strcpy(project.targetPath, "x");
    // An empty source gives nothing to name the program after, so the name stays, but a target
    // path left from earlier must not survive.
    project.MakeName(true);
    EXPECT_STREQ(project.name, "kept");
    EXPECT_STREQ(project.targetPath, "");
}

TEST(ProjectName, AnEditedNameIsCleanedToo) {
    Project project;
    project.Init("", "");
    std::strcpy(project.name, "mein prog&");
    // The name is taken from the field as the user left it, not from the source, which is empty
    // here. The space and the "&" each become an underscore.
    project.MakeName(false);
    EXPECT_STREQ(project.name, "mein_prog_");
}

// The output folder is the given folder, or the source's own if none is given, plus the name and
// "_cpp\"; the target adds the name and ".cpp". So "C:\work\test.prf" with "C:\out" gives
// "C:\out\test_cpp\test.cpp". Quotes are stripped, slashes turned and spaces or dots at the end of
// a folder dropped, but ".." stays as written.
TEST(ProjectPaths, InitAndNormalize) {
    struct Case {
        const char* source;
        const char* output;
        const char* outputFolder;
        const char* target;
        // True where the path has neither a drive nor a UNC start. An empty output counts as
        // absolute here because it takes the folder of an absolute source.
        bool sourceRelative;
        bool outputRelative;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\work\\My Prog.prf", "", "C:\\work\\My_Prog_cpp\\", "C:\\work\\My_Prog_cpp\\My_Prog.cpp", false, false},
        {"C:\\work\\test.prf", "C:\\out", "C:\\out\\test_cpp\\", "C:\\out\\test_cpp\\test.cpp", false, false},
        {"\"C:\\work\\test.prf\"", "\"C:\\out\\\"", "C:\\out\\test_cpp\\", "C:\\out\\test_cpp\\test.cpp", false, false},
        {"C:/work/test.prf", "C:/out/", "C:\\out\\test_cpp\\", "C:\\out\\test_cpp\\test.cpp", false, false},
        {"src\\test.prf", "out", "out\\test_cpp\\", "out\\test_cpp\\test.cpp", true, true},
        {"\\\\server\\share\\test.prf", "\\\\server\\share\\out",
         "\\\\server\\share\\out\\test_cpp\\", "\\\\server\\share\\out\\test_cpp\\test.cpp", false, false},
        // Windows makes "out " and "b." as "out" and "b": the files below
        // them are looked for there.
        {"C:\\work\\test.prf", "C:\\out ", "C:\\out\\test_cpp\\", "C:\\out\\test_cpp\\test.cpp", false, false},
        {"C:\\work\\test.prf", "C:\\a . \\b.\\..\\c", "C:\\a\\b\\..\\c\\test_cpp\\",
         "C:\\a\\b\\..\\c\\test_cpp\\test.cpp", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Project project;
        project.Init(c.source, c.output);
        project.NormalizePaths();
        EXPECT_STREQ(project.outputFolder, c.outputFolder) << c.source;
        EXPECT_STREQ(project.targetPath, c.target) << c.source;
        EXPECT_EQ(project.sourceRelative != 0, c.sourceRelative) << c.source;
        EXPECT_EQ(project.outputRelative != 0, c.outputRelative) << c.source;
        EXPECT_EQ(project.changed, 1);
        EXPECT_EQ(project.buildStep, -1);
    }
}

// Without a name no target may be put together, or the program would be written to a file called
// just ".cpp".
TEST(ProjectPaths, EmptyNameLeavesNoTarget) {
    Project project;
    project.Init("", "C:\\out");
    project.NormalizePaths();
    EXPECT_STREQ(project.targetPath, "");
}

// The base is the folder of the project file, here "D:\proj\" for "D:\proj\x.qvx". Doubled
// backslashes inside a path shrink to one, and slashes in the base are turned as well. An absolute
// output stays where it is even if the source is relative.
TEST(ProjectPaths, RelativePathsResolveAgainstTheProjectFile) {
    struct Case {
        const char* projectFile;
        const char* source;
        const char* output;
        const char* resolvedSource;
        const char* resolvedOutput;
    };
    const Case cases[] = {
        {"D:\\proj\\x.qvx", "src\\a.prf", "out", "D:\\proj\\src\\a.prf", "D:\\proj\\out\\a_cpp\\"},
        {"D:\\proj\\x.qvx", "src\\\\a.prf", "out\\\\", "D:\\proj\\src\\a.prf", "D:\\proj\\out\\a_cpp\\"},
        {"D:/proj/x.qvx", "src/a.prf", "C:\\abs", "D:\\proj\\src\\a.prf", "C:\\abs\\a_cpp\\"},
        // A UNC base keeps its two leading backslashes.
        {"\\\\server\\share\\x.qvx", "a.prf", "out", "\\\\server\\share\\a.prf", "\\\\server\\share\\out\\a_cpp\\"},
        // A path from the root of the drive is joined to the base's drive.
        {"D:\\proj\\x.qvx", "\\lib\\a.prf", "out", "D:\\lib\\a.prf", "D:\\proj\\out\\a_cpp\\"},
        // UNC sources and outputs are absolute.
        {"D:\\proj\\x.qvx", "\\\\srv\\s\\a.prf", "\\\\srv\\s\\o", "\\\\srv\\s\\a.prf", "\\\\srv\\s\\o\\a_cpp\\"},
    };
    for (const Case& c : cases) {
        Project project;
        project.Init(c.source, c.output);
        project.NormalizePaths();
        std::strcpy(project.projectFilePath, c.projectFile);
        // A copy is needed because ResolveRelativePaths overwrites sourcePath in place. The
        // earlier text must turn up in savedSourcePath, also for a source that was absolute
        // already.
        const std::string before = project.sourcePath;
        project.ResolveRelativePaths();
        EXPECT_EQ(project.savedSourcePath, before) << c.source;
        EXPECT_STREQ(project.sourcePath, c.resolvedSource) << c.source;
        EXPECT_STREQ(project.outputFolder, c.resolvedOutput) << c.source;
        // The target has to follow the resolved folder. Each source in the table is called a.prf,
        // hence the fixed file name.
        EXPECT_EQ(std::string(project.targetPath), std::string(c.resolvedOutput) + "a.cpp") << c.source;
        // A second resolution leaves absolute paths alone.
        project.ResolveRelativePaths();
        EXPECT_STREQ(project.sourcePath, c.resolvedSource) << c.source;
    }
}

// With no project file as base, relative paths belong to the folder that was current when the
// project was set up, not to the one current when they are resolved.
TEST(ProjectPaths, UnsavedProjectKeepsTheFolderItWasCreatedIn) {
    TempFolder created;
    TempFolder elsewhere;
    ASSERT_TRUE(SetCurrentFolder(created.path.string().c_str()));
    Project project;
    project.Init("a.prf", "out");
    project.NormalizePaths();
    // The switch must come between Init and ResolveRelativePaths: a resolution that asked for the
    // current folder only now would end up in the second folder and fail the check.
    ASSERT_TRUE(SetCurrentFolder(elsewhere.path.string().c_str()));
    project.ResolveRelativePaths();
    char expected[600];
    ASSERT_TRUE(GetFullPath((created.Slash() + "a.prf").c_str(), expected, sizeof expected, nullptr));
    EXPECT_STREQ(project.sourcePath, expected);
}

TEST(ProjectLines, CountsLineFeedsPlusOne) {
    struct Case {
        const char* text;
        int32_t lines;
    };
    // "a\r\nb\r\n" holds two line feeds and so counts as 3, the empty line after the last one
    // included. An empty file has 1 line, never 0.
    const Case cases[] = {{"a\r\nb\r\n", 3}, {"a\r\nb", 2}, {"", 1}, {"one", 1}};
    TempFolder folder;
    for (const Case& c : cases) {
        folder.Write("src.prf", c.text);
        Project project;
        project.CountSourceLines(folder.File("src.prf").c_str());
        EXPECT_EQ(project.lineCount, c.lines) << c.text;
    }
}

TEST(ProjectValidate, ReportsTheFirstMissingItem) {
    TempFolder folder;
    folder.Write("there.prf", "print 1\n");
    folder.Write(".prf", "print 1\n");
    // 270 characters: past what Windows opens, within what a project holds.
    const std::string deep = std::string(270 - folder.Slash().size() - std::strlen("/long.prf"), 'd');
    folder.Write(deep + "/long.prf", "print 1\n");
    struct Case {
        std::string source;
        const char* box;    // null: valid
        const char* named;  // the source's file name, in the box after the text; null: none
        bool emptyOutput;
        // Chooses the text for a missing name: a project with a project file is told that the
        // project has none, one without is told that the source's name will not do.
        bool fromProjectFile;
    };
    const Case cases[] = {
        {"", "Keine Quelldatei angegeben!", nullptr, false, false},
        // The missing file is named.
        {folder.File("missing.prf"), "Quelldatei nicht gefunden!\n\n", "missing.prf", false, false},
        // The program is named after the source: a name is needed before
        // the extension.
        {folder.File(".prf"), "Der Name der Quelldatei taugt nicht als Programmname", ".prf", false, false},
        {folder.File(".prf"), "Das Projekt hat keinen Namen", ".prf", false, true},
        {folder.File("there.prf"), "Keine Ausgabe-Datei angegeben!", nullptr, true, false},
        // Windows opens no path longer; "nicht gefunden" said it was not there.
        {folder.File(deep + "/long.prf"), "Der Pfad der Quelldatei ist zu lang: ", "long.prf", false, false},
        {folder.File("there.prf"), nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        Project project;
        project.Init(c.source.c_str(), "");
        // Init has filled the folder from the source by now, so it can only be emptied afterwards.
        if (c.emptyOutput) project.outputFolder[0] = '\0';
        // Only the path is set; no p.qvx is written, as the choice of text does not need the file.
        if (c.fromProjectFile) std::strcpy(project.projectFilePath, folder.File("p.qvx").c_str());
        project.NormalizePaths();
        ConsoleGuiRecord.clear();
        EXPECT_EQ(project.Validate(), c.box == nullptr) << c.source;
        if (c.box) {
            // Position 0 means that the expected box is the first thing recorded, which also fixes
            // the order of the checks.
            EXPECT_EQ(ConsoleGuiRecord.find(std::string("box: Fehler: ") + c.box), 0u) << ConsoleGuiRecord;
            if (c.named) {
                EXPECT_NE(ConsoleGuiRecord.find(std::string("\n\n")), std::string::npos) << ConsoleGuiRecord;
                EXPECT_NE(ConsoleGuiRecord.find(c.named), std::string::npos) << ConsoleGuiRecord;
            }
            // The search starts behind the first box, so a second one is found and fails the test:
            // Validate stops at the first fault.
            EXPECT_EQ(ConsoleGuiRecord.find("box:", 1), std::string::npos) << c.source;
        } else {
            EXPECT_EQ(ConsoleGuiRecord, "");
        }
    }
}

// The part that counts runs from the last folder or drive to the first dot or colon, without
// trailing spaces and in any letter case: "Nul.tar.gz" is tested as "Nul", "aux .prf" as "aux".
// COM and LPT need exactly one digit from 1 to 9, so "com0" and "com10" are ordinary names.
TEST(ProjectValidate, NamesWindowsTakesForDevicesAreRefused) {
    struct Name {
        const char* file;
        bool device;
    };
    // clang-format off
    const Name names[] = {
        {"con.prf", true},      {"CON", true},       {"Nul.tar.gz", true}, {"prn.qvx", true},    {"aux .prf", true},
        {"com1.prf", true},     {"LPT9.x", true},    {"com0.prf", false},  {"com10.prf", false}, {"lpt.prf", false},
        {"console.prf", false}, {"xcon.prf", false}, {"c on.prf", false},  {"", false},
        // With folders in front: only the last name counts.
        {"C:\\inc\\aux.prf", true}, {"sub/com1", true}, {"C:nul", true}, {"con\\x.prf", false},
        // The console's own names, and a stream name after ":".
        {"CONIN$", true}, {"conout$.prf", true}, {"conin.prf", false}, {"com1:", true}, {"lpt1:x", true},
    };
    // clang-format on
    for (const Name& n : names) EXPECT_EQ(IsReservedDeviceName(n.file), n.device) << n.file;

    // The source is told before anything looks for it (Windows would open
    // the device); a project named so would write its program to one.
    TempFolder folder;
    // Both sources are written first, so a refusal is about the name and not about a missing file.
    folder.Write("con.prf", "print 1\n");
    folder.Write("hallo.prf", "print 1\n");
    struct Case {
        std::string source;
        const char* name;  // null: the one the source gives
        const char* box;
    };
    const Case cases[] = {
        {folder.File("con.prf"), nullptr,
         "box: Fehler: Der Name der Quelldatei ist unter Windows einem Ger\xE4t vorbehalten"},
        {folder.File("hallo.prf"), "LPT1",
         "box: Fehler: Der Programmname ist unter Windows einem Ger\xE4t vorbehalten"},
    };
    for (const Case& c : cases) {
        Project project;
        project.Init(c.source.c_str(), folder.path.string().c_str());
        // Put in after Init, which would name the project "hallo" after its source.
        if (c.name) std::strcpy(project.name, c.name);
        project.NormalizePaths();
        ConsoleGuiRecord.clear();
        EXPECT_FALSE(project.Validate()) << c.source;
        EXPECT_EQ(ConsoleGuiRecord.find(c.box), 0u) << ConsoleGuiRecord;
        EXPECT_NE(ConsoleGuiRecord.find(c.name ? c.name : "con.prf"), std::string::npos) << ConsoleGuiRecord;
    }
}

TEST(ProjectPluginData, FoundByGuidValueWhateverTheLetterCase) {
    Project project;
    // Appending does not keep the count, so each block raises pluginDataCount too. The returned
    // pointer serves to check that the very block is found.
    auto add = [&](const char* guid) {
        auto* block = new PluginDataBlock();
        std::strcpy(block->guid, guid);
        project.pluginData.Append(block);
        ++project.pluginDataCount;
        return block;
    };
    // Stands in front of the valid blocks, so the search has to pass over text that is no GUID
    // instead of ending there.
    add("not a guid");
    PluginDataBlock* first = add("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    PluginDataBlock* second = add("{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(project.FindPluginData("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), first);
    EXPECT_EQ(project.FindPluginData("{11111111-2222-3333-4444-555555555555}"), second);
    EXPECT_EQ(project.FindPluginData("{11111111-2222-3333-4444-555555555556}"), nullptr);
    EXPECT_EQ(project.FindPluginData("{11111111-2222-3333-4444-55555555555"), nullptr);
    // A block with exactly this text exists, but only GUID values are compared, so text that
    // cannot be read as one matches nothing.
    EXPECT_EQ(project.FindPluginData("not a guid"), nullptr);
    EXPECT_EQ(project.FindPluginData(""), nullptr);
}

}  // namespace

}  // namespace project_test
