/*
 * Checks how PreprocessDirectiveLine treats lines that begin with a directive. Certain directives
 * gain a leading "' " and so become comments, "$dll" turns the output into a DLL and leaves
 * DeletedLineMarker in its place, and the other lines come back as written. The DLL choice is held
 * twice, in engine.dllMode and in project.dllTarget, so the fixture hooks a Project into the
 * engine and the tests read both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "project/project.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace directive_lines_test {

namespace {

class DirectiveLineTest : public EngineTest {
protected:
    // The "$dll" branch reaches the project through this pointer; left null, dllTarget would stay
    // 0.
    void SetUp() override { engine.project = &project; }

    static std::string Preprocess(const char* line) { return TranslatedText(PreprocessDirectiveLine, line); }

    Project project;
};

TEST_F(DirectiveLineTest, CompilerDirectivesBecomeComments) {
    struct Case {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"$b 1", "' $b 1"},       {"$B 1", "' $B 1"},     {"$d x", "' $d x"},
        {"$o+", "' $o+"},         {"$O-", "' $O-"},       {"$p+", "' $p+"},
        {"$P*", "' $P*"},         {"$u x", "' $u x"},     {"$L", "' $L"},
        {"$l", "' $l"},           {"{$R+}", "' {$R+}"},   {"{$", "' {$"},
        // Everything else stays as written.
        {"$l x", "$l x"},         {"$b1", "$b1"},         {"$p-", "$p-"},
        {"{ x", "{ x"},           {"{ $R+}", "{ $R+}"},   {"$", "$"},
        {"$i file.inc", "$i file.inc"},                   {"$dl", "$dl"},
        {"x $dll", "x $dll"},     {" $b 1", " $b 1"},     {"", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Preprocess(c.in), c.out) << c.in;
        // "$d x" and "$dl" come close to "$dll" but must leave both switches alone.
        EXPECT_EQ(engine.dllMode, 0) << c.in;
        EXPECT_EQ(project.dllTarget, 0) << c.in;
    }
}

TEST_F(DirectiveLineTest, DllDirectiveSwitchesToDllAndLeavesNoLine) {
    // Only the first four characters count.
    const char* lines[] = {"$dll", "$DLL", "$Dll x", "$dllmain"};
    for (const char* line : lines) {
        // Cleared for each spelling, since a 1 left by the line before would satisfy the checks
        // below.
        engine.dllMode = 0;
        project.dllTarget = 0;
        EXPECT_EQ(Preprocess(line), DeletedLineMarker) << line;
        EXPECT_EQ(engine.dllMode, 1) << line;
        EXPECT_EQ(project.dllTarget, 1) << line;
    }
}

TEST_F(DirectiveLineTest, DllDirectiveWithoutProjectOrEngineOnlyDropsTheLine) {
    // Without a project the engine's own switch is still set; without an engine there is nothing
    // to set, yet the line must still go.
    engine.project = nullptr;
    EXPECT_EQ(Preprocess("$dll"), DeletedLineMarker);
    EXPECT_EQ(engine.dllMode, 1);
    TheTranslationEngine = nullptr;
    EXPECT_EQ(Preprocess("$dll"), DeletedLineMarker);
}

}  // namespace

}  // namespace directive_lines_test
