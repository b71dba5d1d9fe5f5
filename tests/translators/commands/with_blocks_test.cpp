#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace with_blocks_test {

namespace {

class WithBlockTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetWithStack();
        CurrentWithPrefix[0] = '\0';
        LineTranslatedFlag = 0;
    }

    // Runs one statement through the translator that the keyword names.
    static std::string Run(const char* line) {
        const bool ends = std::string(line).find("endwith") != std::string::npos;
        return TranslatedText(ends ? TranslateENDWITH : TranslateWITH, line);
    }
};

TEST_F(WithBlockTest, ObjectTextOfTheWithStatement) {
    struct Case {
        const char* line;
        const char* prefix;
    };
    // clang-format off
    const Case cases[] = {
        {"with obj", "obj"},
        {"with obj#", "obj#"},
        {"with b.c", "b.c"},
        {"with a b", "ab"},          // blanks removed
        {"with a,b", "a"},           // further arguments ignored
        {"with arr#[ 3 ]", "arr#[3]"},
        {"with m[1][2]", "m[1][2]"},
        {"with arr#[i%]", "arr#[nI]"},  // the index is translated here
        {"with m[i%][2].x", "m[nI][2].x"},  // what follows the "]" is kept
        {"with ", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reset();
        EXPECT_EQ(Run(c.line), DeletedLineMarker) << c.line;
        EXPECT_STREQ(CurrentWithPrefix, c.prefix) << c.line;
        EXPECT_EQ(LineTranslatedFlag, 1) << c.line;
    }
}

TEST_F(WithBlockTest, OtherStatementsAreCopiedAndLeaveTheState) {
    const char* lines[] = {"xwith obj", "a.with obj", "with", "withobj", "xendwith", "a.endwith", "endwithx"};
    for (const char* line : lines) {
        Reset();
        std::strcpy(CurrentWithPrefix, "outer");
        EXPECT_EQ(Run(line), line);
        EXPECT_STREQ(CurrentWithPrefix, "outer") << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
        EXPECT_EQ(WithStack.Depth(), 0) << line;
    }
}

TEST_F(WithBlockTest, CaseHeadBeforeTheStatementStays) {
    // The control-flow list still has to translate the head, so the flag stays clear.
    EXPECT_EQ(Run("case 1:with obj"), "case 1:");
    EXPECT_STREQ(CurrentWithPrefix, "obj");
    EXPECT_EQ(Run("case 2: endwith"), "case 2:");
    EXPECT_STREQ(CurrentWithPrefix, "");
    EXPECT_EQ(LineTranslatedFlag, 0);
}

TEST_F(WithBlockTest, BlocksNestAndRestoreTheOuterObject) {
    struct Step {
        const char* line;
        const char* prefix;
    };
    // clang-format off
    const Step steps[] = {
        {"with a", "a"},      {"with b", "b"}, {"endwith", "a"},
        {"endwith", ""},
        {"endwith", ""},      // no open block: nothing to restore
        {"endwith", ""},
        // The stray ENDWITHs must not cost later blocks their restore.
        {"with c", "c"},      {"endwith", ""},
        {"with d", "d"},      {"with e", "e"}, {"endwith", "d"}, {"endwith", ""},
    };
    // clang-format on
    for (const Step& step : steps) {
        EXPECT_EQ(Run(step.line), DeletedLineMarker) << step.line;
        EXPECT_STREQ(CurrentWithPrefix, step.prefix) << step.line;
    }
}

TEST_F(WithBlockTest, BlocksBeyondTheStackDepthDoNotRestoreButLoseNothing) {
    const int levels = WithStack.Capacity() + 2;
    for (int level = 1; level <= levels; ++level) {
        FreeString(TranslateWITH(("with w" + std::to_string(level)).c_str()));
    }
    // The two deepest levels were not saved: their ENDWITH keeps the prefix.
    const std::string expected[] = {"w" + std::to_string(levels), "w" + std::to_string(levels),
                                    "w" + std::to_string(levels - 3)};
    for (const std::string& prefix : expected) {
        FreeString(TranslateENDWITH("endwith"));
        EXPECT_EQ(CurrentWithPrefix, prefix);
    }
    while (WithStack.Depth() > 0) FreeString(TranslateENDWITH("endwith"));
    EXPECT_STREQ(CurrentWithPrefix, "");
    EXPECT_EQ(WithStack.Depth(), 0);
}

// An index without its "]" opens no block: the statement stays, with a warning.
TEST_F(WithBlockTest, UnclosedIndexStaysWithAWarning) {
    const char* lines[] = {"with a[i", "with a[", "with a[b[1]"};
    for (const char* line : lines) {
        Reset();
        std::strcpy(CurrentWithPrefix, "outer");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(line), line);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("schließende"), std::string::npos) << line;
        EXPECT_STREQ(CurrentWithPrefix, "outer") << line;
        EXPECT_EQ(WithStack.Depth(), 0) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
}

// An object longer than the prefix buffer is never cut into another name:
// the block opens without an object, and the user is told.
TEST_F(WithBlockTest, LongObjectOpensABlockWithoutObject) {
    const std::string fits(sizeof CurrentWithPrefix - 1, 'o');
    FreeString(TranslateWITH(("with " + fits).c_str()));
    EXPECT_EQ(std::string(CurrentWithPrefix), fits);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(("with " + fits + "x").c_str()), DeletedLineMarker);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("länger als 255"), std::string::npos);
    EXPECT_STREQ(CurrentWithPrefix, "");
    FreeString(TranslateENDWITH("endwith"));
    EXPECT_EQ(std::string(CurrentWithPrefix), fits);
}

}  // namespace

}  // namespace with_blocks_test
