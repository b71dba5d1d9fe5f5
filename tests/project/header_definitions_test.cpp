#include "project/header_definitions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "project/project_text.h"
#include "project/project_platform.h"
#include "support/temp_folder.h"

namespace header_definitions_test {

namespace {

std::string Resolve(Project& project, const char* line) {
    char* result = project.ResolveHeaderReference(CopyString(line, 8));
    std::string text = result;
    FreeString(result);
    return text;
}

TEST(HeaderDefinitions, ReferencesAreReplacedByTheirDefinitions) {
    struct Case {
        const char* line;
        const char* resolved;
    };
    const Case cases[] = {
        // The definition keeps the blank after "=" and the one before the comment.
        {"x% = ~GL_TRUE", "x% =  1 "},
        {"x% = ~gl_true", "x% =  1 "},
        {"~glBegin(GL_LINES)", "glBegin(GL_LINES)"},
        {"~glBegin(~GL_LINES)", "glBegin(0x0001)"},
        {"a = ~UNKNOWN + 1", "a =  + 1"},
        {"a = ~ + 1", "a =  + 1"},
        {"a = ~TWICE", "a =  1 + 1 "},
        {"no tilde", "no tilde"},
        {"~GL_TRUE~GL_TRUE", " 1  1 "},
    };
    HeaderDefinitionMap.clear();
    AddHeaderDefinitionLine("  GL_TRUE = 1 ' true");
    AddHeaderDefinitionLine("GL_TRUE = 2");  // the first definition wins
    AddHeaderDefinitionLine("glBegin( =glBegin(");
    AddHeaderDefinitionLine("GL_LINES=0x0001; the rest is no part of it");
    AddHeaderDefinitionLine("TWICE =~GL_TRUE+~GL_TRUE");
    AddHeaderDefinitionLine("no equals sign");
    AddHeaderDefinitionLine(" = no name");
    Project project;
    for (const Case& c : cases) EXPECT_EQ(Resolve(project, c.line), c.resolved) << c.line;
    EXPECT_EQ(HeaderDefinitionMap.count("UNKNOWN"), 1u);
    EXPECT_EQ(HeaderDefinitionMap["UNKNOWN"], "");
    EXPECT_EQ(HeaderDefinitionMap.count(""), 1u);  // the lone tilde was looked up in vain
    EXPECT_FALSE(project.abortFlag);
    HeaderDefinitionMap.clear();
}

TEST(HeaderDefinitions, SelfReferenceStopsTheBuild) {
    struct Case {
        const char* what;
        const char* definitions[2];
    };
    const Case cases[] = {
        {"direct", {"LOOP = ~LOOP", nullptr}},
        {"ring", {"LOOP = ~OTHER", "OTHER = x~LOOP"}},
    };
    for (const Case& c : cases) {
        HeaderDefinitionMap.clear();
        for (const char* line : c.definitions) {
            if (line) AddHeaderDefinitionLine(line);
        }
        Project project;
        ConsoleMessageBoxes.clear();
        Resolve(project, "a = ~LOOP");
        EXPECT_TRUE(project.abortFlag) << c.what;
        EXPECT_NE(ConsoleMessageBoxes.find("verweist auf sich selbst"), std::string::npos) << c.what;
    }
    HeaderDefinitionMap.clear();
}

// Self-reference is a name reached again through its own expansion, not a
// count of replacements: many references to a plain definition are fine,
// and a chain that hands on at the end of each definition is still caught.
TEST(HeaderDefinitions, OnlyADefinitionThatReachesItselfIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> definitions;
        std::string line;
        const char* message;  // part of the refusal, or null: resolved
        size_t resolvedLength;
    };
    std::string manyRefs = "A=";
    for (int i = 0; i < 12000; ++i) manyRefs += "~B";
    // Each level doubles the text: 2^40 bytes without the bound.
    std::vector<std::string> doubling;
    for (int i = 0; i < 40; ++i)
        doubling.push_back("L" + std::to_string(i + 1) + "=~L" + std::to_string(i) + "~L" + std::to_string(i));
    doubling.push_back("L0=x");
    // The same with empty definitions: no result, but the work doubles.
    std::vector<std::string> emptyDoubling = doubling;
    emptyDoubling.back() = "L0=";
    const Case cases[] = {
        {"many references to one name", {manyRefs, "B=x"}, "~A", nullptr, 12000},
        {"the same name side by side", {"B=x"}, "~B~B~B", nullptr, 3},
        {"a ring at the end of each definition", {"A=~B", "B=~A"}, "~A", "verweist auf sich selbst", 0},
        {"a long definition ending in itself",
         {"A=" + std::string(30000, 'x') + "~A"},
         "print ~A",
         "verweist auf sich selbst",
         0},
        {"doubling definitions", doubling, "~L40", "zu viel Text", 0},
        {"doubling empty definitions", emptyDoubling, "~L40", "zu viel Text", 0},
    };
    for (const Case& c : cases) {
        HeaderDefinitionMap.clear();
        for (const std::string& line : c.definitions) AddHeaderDefinitionLine(line);
        Project project;
        ConsoleMessageBoxes.clear();
        const std::string resolved = Resolve(project, c.line.c_str());
        if (!c.message) {
            EXPECT_FALSE(project.abortFlag) << c.what;
            EXPECT_EQ(resolved.size(), c.resolvedLength) << c.what;
            EXPECT_EQ(ConsoleMessageBoxes, "") << c.what;
        } else {
            EXPECT_TRUE(project.abortFlag) << c.what;
            EXPECT_NE(ConsoleMessageBoxes.find(c.message), std::string::npos) << c.what << ": " << ConsoleMessageBoxes;
        }
    }
    HeaderDefinitionMap.clear();
}

// A reference a definition ends with takes the name characters that follow
// the reference in the line (behind a name that ended in "("), as a second
// search of the line found them.
TEST(HeaderDefinitions, ANameRunsOnBehindADefinition) {
    HeaderDefinitionMap.clear();
    AddHeaderDefinitionLine("HALF(=~GL");
    AddHeaderDefinitionLine("GL_TRUE=1");
    AddHeaderDefinitionLine("OPEN(=~F");
    AddHeaderDefinitionLine("F(=f(");
    Project project;
    EXPECT_EQ(Resolve(project, "a = ~HALF(_TRUE"), "a = 1");
    EXPECT_EQ(Resolve(project, "~OPEN((x)"), "f(x)");
    EXPECT_FALSE(project.abortFlag);
    HeaderDefinitionMap.clear();
}

// A program folder with data\ogl.dat, a source folder with a $H file.
class HeaderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        std::strcpy(ProgramDirectory, folder.path.string().c_str());
        folder.Write("data/ogl.dat", "GL_TRUE = 1\r\nSHARED = from ogl\r\n");
        folder.Write("src/my.inc", "SHARED = from my\r\nMINE = 42 ' mine\r\n");
        ASSERT_TRUE(SetCurrentFolder((folder.Slash() + "src").c_str()));
        CompileStringRegexps();
        ConsoleMessageBoxes.clear();
    }
    void TearDown() override {
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        HeaderDefinitionMap.clear();
        FreeStringRegexps();
    }

    std::string Replace(const std::string& prepared) {
        folder.Write("prepared.tmp", prepared);
        project.ReadHeaderFiles(folder.File("prepared.tmp").c_str());
        TextFileWriter out;
        EXPECT_TRUE(out.Open(folder.File("replaced.tmp").c_str()));
        project.ReplaceHeaderDefinitions(out, folder.File("prepared.tmp").c_str());
        out.Close();
        return folder.Read("replaced.tmp");
    }

    TempFolder folder;
    Project project;
    char savedProgramDirectory[sizeof ProgramDirectory];
};

TEST_F(HeaderFiles, ReplacedStatementByStatement) {
    const std::string replaced = Replace(
        "$H \"my.inc\" ' my names\r\n"
        "a = ~SHARED\r\n"
        "b = ~MINE : c = ~GL_TRUE\r\n"
        "print \"~MINE\" ' ~MINE\r\n"
        "d = ~MINE // ~MINE\r\n"
        "REM ~MINE\r\n");
    // One statement per line, as the statement reader hands them over (the
    // pieces of a split line keep their blanks, a comment follows directly).
    EXPECT_EQ(replaced,
              "a =  from ogl\r\n"
              "b =  42  \r\n"
              " c =  1\r\n"
              "print \"~MINE\"' ~MINE\r\n"
              "d =  42 //  42 \r\n"
              "REM ~MINE\r\n");
    EXPECT_EQ(ConsoleMessageBoxes, "");
    EXPECT_EQ(project.buildStep, 3);
}

TEST_F(HeaderFiles, AHeaderFileThatCannotBeReadStopsTheBuild) {
    struct Case {
        const char* header;
        std::string box;
        bool device;
    };
    folder.Write("aux.h", "A = 1\r\n");
    const Case cases[] = {
        {"gone.inc", "Fehler: Die Header-Datei\n\ngone.inc\n\nkonnte nicht gefunden werden.\n", false},
        // Windows would open the device, not the file.
        {"aux.h", "Fehler: " + ReservedDeviceNameText("der Header-Datei") + "\n\naux.h\n", true},
    };
    for (const Case& c : cases) {
        ConsoleMessageBoxes.clear();
        project.abortFlag = 0;
        project.inputRefused = 0;
        Replace(std::string("$H ") + c.header + "\r\na = 1\r\n");
        EXPECT_TRUE(project.abortFlag) << c.header;
        EXPECT_EQ(ConsoleMessageBoxes, c.box);
        EXPECT_EQ(project.inputRefused != 0, c.device) << c.header;
    }
}

// Each statement moves the line count by its own lines: a running total made
// the walk quadratic and overflowed it from about 65,000 lines on.
TEST_F(HeaderFiles, ALongSourceIsWalkedOnce) {
    std::string prepared;
    for (int i = 0; i < 70000; ++i) prepared += "a = 1\r\n";
    const std::string replaced = Replace(prepared);
    EXPECT_EQ(replaced, prepared);
    EXPECT_FALSE(project.abortFlag);
}

TEST_F(HeaderFiles, HeaderFilesAreFoundInTheIncludeFolders) {
    folder.Write("headers/far.inc", "FAR = 9\r\n");
    AppendIncludePathsFromText((folder.Slash() + "headers").c_str());
    EXPECT_EQ(Replace("$H far.inc\r\nx = ~FAR\r\n"), "x =  9\r\n");
    FreeIncludePathList();
}

}  // namespace

}  // namespace header_definitions_test
