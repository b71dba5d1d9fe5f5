// The build's syntax-check step on the real checker: its questions after
// findings and after nested procedures, and a skipped check.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "engine/translation_state.h"
#include "project/build_services.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "support/temp_folder.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "test_paths.h"

namespace syntax_check_step_test {

namespace {

struct Case {
    const char* source;
    bool answer;            // the answer to every question box
    const char* boxTitles;  // the boxes shown, by title
    bool aborted;
    bool allGlobal;
};

// Takes one box per line and keeps what stands before the first ": ", so "Frage: Der ..." becomes
// "Frage;". Lines without ": " or "Der " add nothing, and neither does a last line without a line
// feed.
std::string Titles(const std::string& boxes) {
    std::string out;
    size_t from = 0;
    for (size_t end; (end = boxes.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string box = boxes.substr(from, end - from);
        if (box.find(": ") != std::string::npos && box.find("Der ") != std::string::npos) {
            out += box.substr(0, box.find(": ")) + ";";
        }
    }
    return out;
}

}  // namespace

TEST(SyntaxCheckStep, AsksAfterFindingsAndNestedProcedures) {
    const Case cases[] = {
        {"declare a%\na% = 1\n", false, "", false, false},
        // Findings: No goes on with the build.
        {"x% = 1\n", false, "Syntax-Check - Meldung;", false, false},
        {"x% = 1\n", true, "Syntax-Check - Meldung;", true, false},
        // Nested procedures: Yes makes every variable global for this build.
        {"proc a\nproc b\nendproc\nendproc\n", true, "Frage;", false, true},
        {"proc a\nproc b\nendproc\nendproc\n", false, "Frage;", false, false},
    };
    // ProgramDirectory is shared by the whole test program, so its bytes are kept and put back at
    // the end.
    char savedDirectory[sizeof ProgramDirectory];
    std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s/../..", QVX_FIXTURES_DIR);
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("prepared.tmp", c.source);
        Project project;
        // Init is not needed: CheckSyntax reads the prepared source from tempPath.
        std::snprintf(project.tempPath, sizeof project.tempPath, "%s", folder.File("prepared.tmp").c_str());
        project.CountSourceLines(project.tempPath);
        // A Yes to nested procedures leaves both flags set. Without this reset the next row, which
        // answers No, would still find them at 1.
        MakeAllGlobal = 0;
        MakeAllGlobalThisRun = 0;
        // Has to be set before CheckSyntax, which asks its questions while it runs.
        ConsoleQuestionAnswer = c.answer;
        ConsoleMessageBoxes.clear();
        project.CheckSyntax();
        EXPECT_EQ(Titles(ConsoleMessageBoxes), c.boxTitles) << c.source;
        // Yes means different things: after findings it aborts the build, after nested procedures
        // the build goes on with all variables global.
        EXPECT_EQ(project.abortFlag != 0, c.aborted) << c.source;
        EXPECT_EQ(MakeAllGlobal != 0, c.allGlobal) << c.source;
        EXPECT_EQ(MakeAllGlobalThisRun != 0, c.allGlobal) << c.source;
        // The check counts as done even if the user then aborts the build.
        EXPECT_EQ(project.syntaxChecked, 1) << c.source;
        EXPECT_FALSE(TheSyntaxCheckEngine->CheckRunning());
    }
    MakeAllGlobal = 0;
    MakeAllGlobalThisRun = 0;
    ConsoleQuestionAnswer = false;
    std::memcpy(ProgramDirectory, savedDirectory, sizeof ProgramDirectory);
}

TEST(SyntaxCheckStep, ASkippedCheckLeavesOnlyItsNote) {
    char savedDirectory[sizeof ProgramDirectory];
    std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s/../..", QVX_FIXTURES_DIR);
    TempFolder folder;
    folder.Write("prepared.tmp", "x% = 1\n");
    Project project;
    std::snprintf(project.tempPath, sizeof project.tempPath, "%s", folder.File("prepared.tmp").c_str());
    project.CountSourceLines(project.tempPath);
    project.CheckSyntax();
    // There must be messages first, or finding none after the skip would prove nothing.
    ASSERT_FALSE(TheSyntaxCheckEngine->Messages().empty());
    ShowSyntaxCheckSkipped();
    EXPECT_TRUE(TheSyntaxCheckEngine->Messages().empty());
    ASSERT_EQ(TheSyntaxCheckEngine->Rows().size(), 1u);
    // The text is split after \xFC because the "b" and "e" that follow are hex digits and would be
    // read as part of the escape.
    EXPECT_EQ(TheSyntaxCheckEngine->Rows()[0].text,
              "Syntax-Check wurde \xFC"
              "bersprungen!");
    // Starting at -1 shows that both counts are really written: left alone they would add up to
    // -2.
    int32_t errors = -1, warnings = -1;
    GetSyntaxCheckCounts(&errors, &warnings);
    EXPECT_EQ(errors + warnings, 0);
    std::memcpy(ProgramDirectory, savedDirectory, sizeof ProgramDirectory);
}

TEST(SyntaxCheckStep, AnUnreadableSourceIsNotReportedAsChecked) {
    Project project;
    std::snprintf(project.tempPath, sizeof project.tempPath, "/qvx/no/such/prepared.tmp");
    project.CheckSyntax();
    // A source that cannot be opened leaves the flag at 0, and it is not counted as an error in
    // the program either.
    EXPECT_EQ(project.syntaxChecked, 0);
    EXPECT_EQ(TheSyntaxCheckEngine->ErrorCount(), 0);
}

}  // namespace syntax_check_step_test
