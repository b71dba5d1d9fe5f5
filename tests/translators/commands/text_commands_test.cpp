/*
 * Checks the text output and input statements through DispatchTextCommands. PRINT and INPUT have
 * two targets: with a channel marker behind the keyword they become file calls that need pfile.h,
 * without one they become window calls that need ptext.h. Each case starts with no headers
 * registered and a clear flag, so the result can be tied to its statement.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace text_commands_test {

namespace {

// "#" stands for FileChannelMarker, which the variable pass writes for a
// channel's "#" before this list runs.
std::string WithChannelMarker(const char* text) { return ReplacedAll(text, {{"#", FileChannelMarker}}); }

// Clears the global header and library lists and the flag on both sides of a test, so nothing
// leaks in or out.
class TextCommandsTest : public EngineTest {
protected:
    void SetUp() override {
        ClearNeededHeaders();
        ClearNeededLibs();
        LineTranslatedFlag = 0;
    }
    void TearDown() override {
        ClearNeededHeaders();
        ClearNeededLibs();
        LineTranslatedFlag = 0;
    }
};

// PRINT makes one call for each operand, and the last number tells what followed it: 0 for ",", 1
// for ";", 2 for the end. So "print a,b;c" gives 0, 1 and 2. A comma inside brackets separates
// nothing, and the one behind a channel only ends the channel, so "print #1,a;b" starts with a.
// TBOX takes "-" or "," between its two pairs.
TEST_F(TextCommandsTest, TranslateThroughTheirList) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
        const char* header;  // the one registered, or null for none
    };
    // clang-format off
    const Case cases[] = {
        {"print a,b;c", "Print(a,0)\nPrint(b,1)\nPrint(c,2)", 1, "\"ptext.h\""},
        {"print a;", "Print(a,1);", 1, "\"ptext.h\""},            // the ";" ends the C++ statement
        {"print a,", "Print(a,0)", 1, "\"ptext.h\""},
        {"print f(a,b)", "Print(f(a,b),2)", 1, "\"ptext.h\""},
        {"print", "Print(_S(\"\"),2)", 0, "\"ptext.h\""},          // bare: the flag stays clear
        {"print;", "Print(_S(\"\"),2)", 0, "\"ptext.h\""},
        {"printer a", "printer a", 0, nullptr},
        {"sprint a", "sprint a", 0, nullptr},
        {"print #1,a;b", "PrintToFile(#1,a,1)\nPrintToFile(#1,b,2)", 1, "\"pfile.h\""},
        {"print #1", "PrintToFile(#1,_S(\"\"),2)", 1, "\"pfile.h\""},
        {"input a", "Input(a)", 1, "\"ptext.h\""},
        {"input a,b", "input a,b", 0, nullptr},  // a surplus argument: told, as written
        {"input #2,a", "InputFromFile(#2,a)", 1, "\"pfile.h\""},
        {"tbox 10,20 - 200,40,1", "TextBox(10,20,200,40,1)", 1, "\"ptext.h\""},
        {"tbox 10,20,200,40,1", "TextBox(10,20,200,40,1)", 1, "\"ptext.h\""},
        {"decimals 2", "Decimals(2)", 1, nullptr},
        {"numwidth 8", "NumWidth(8)", 1, nullptr},
        {"font 2", "Font(2)", 1, "\"ptext.h\""},
        {"locate 3,4", "Locate(3,4)", 1, "\"ptext.h\""},
        {"color 1,15", "Color(1,15)", 1, "\"ptext.h\""},
        {"strwidth 20", "StrWidth(20)", 1, "\"ptext.h\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Called by hand for each row, since the framework runs it once for the whole test and the
        // header count below would add up.
        SetUp();
        // The expected text is converted as well, because the marker passes through into the call.
        const std::string in = WithChannelMarker(c.in);
        EXPECT_EQ(TranslatedText(DispatchTextCommands, in), WithChannelMarker(c.out)) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
        // The exact count also catches a header registered beside the expected one.
        EXPECT_EQ(NeededHeadersCount, c.header ? 1 : 0) << c.in;
        if (c.header) {
            EXPECT_NE(FindNeededHeader(c.header), nullptr) << c.in;
        }
    }
}

// Each line lacks an operand, has an empty one or has unbalanced brackets. A stray ")" or "]"
// counts as well, even behind a first operand that is complete, as in "print a;b]".
TEST_F(TextCommandsTest, IncompleteStatementStaysWithAWarning) {
    const char* lines[] = {"input #2", "locate 3",   "tbox 1,2 - 3,4", "print f(a",
                           "color ,2", "print a,,b", "print a)",       "print a;b]"};
    for (const char* line : lines) {
        SetUp();
        const std::string in = WithChannelMarker(line);
        ::testing::internal::CaptureStderr();
        // The whole statement must come back; for "print a,,b" that means no call for a either.
        EXPECT_EQ(TranslatedText(DispatchTextCommands, in), in) << line;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("bleibt unübersetzt"), std::string::npos) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
}

}  // namespace

}  // namespace text_commands_test
