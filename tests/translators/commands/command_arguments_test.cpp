#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/commands/command_arguments.h"
#include "translators/commands/command_translators.h"

namespace command_arguments_test {

namespace {

// Sample forms of the three plain families, not rows of a real table.
const CommandCall Pair = {"box ", "a-aa", "Box_prf(%1,%2,%3,%4)", "\"pbox.h\"", "plibbox.lib"};
const CommandCall Copy = {"copy ", "a-a>aa", "Copy(%1,%2,%3,%4,%5,%6)", nullptr, nullptr};
const CommandCall Optional = {"load ", "aao", "Load(%1,%2,%3)", nullptr, nullptr};
const CommandCall Windows = {"check ", "aa", "SendMessage((HWND)%1,BM_SETCHECK,%2,0)", nullptr, nullptr};

TEST(CommandCall, CutsArgumentsAndKeepsWhatSurrounds) {
    struct Case {
        const CommandCall* call;
        const char* in;
        const char* out;
        int flag;
        bool warns;
    };
    // clang-format off
    const Case cases[] = {
        {&Pair, "box 10,10-100,50", "Box_prf(10,10,100,50)", 1, false},
        {&Pair, "box 10,10 - 100,50", "Box_prf(10,10,100,50)", 1, false},
        {&Pair, "box 1;2-3;4", "Box_prf(1,2,3,4)", 1, false},                 // ";" as ","
        {&Pair, "box rgb(1,2,3),y-f(a,b),4", "Box_prf(rgb(1,2,3),y,f(a,b),4)", 1, false},
        {&Pair, "box - 5,3 - 10,10", "Box_prf(-5,3,10,10)", 1, false},       // a leading minus is a sign
        {&Pair, "box a[1,2],b-c,d", "Box_prf(a[1,2],b,c,d)", 1, false},
        {&Pair, "box 1,2-3,4;", "Box_prf(1,2,3,4);", 1, false},              // a ";" ends the statement
        {&Pair, "case 1:box 1,2-3,4", "case 1:Box_prf(1,2,3,4)", 1, false},
        {&Pair, "x1box 1,2-3,4", "x1box 1,2-3,4", 0, false},                  // word test
        {&Pair, "a.box 1,2-3,4", "a.box 1,2-3,4", 0, false},
        {&Pair, "box 1", "box 1", 0, true},                                   // too few: unchanged
        {&Pair, "box 1,2-,4", "box 1,2-,4", 0, true},                         // an empty one
        {&Pair, "box f(1,2-3,4", "box f(1,2-3,4", 0, true},                   // bracket left open
        {&Copy, "copy 1,2 - 3,4 > 5,6", "Copy(1,2,3,4,5,6)", 1, false},
        {&Optional, "load f,1", "Load(f,1)", 1, false},
        {&Optional, "load f,1,2", "Load(f,1,2)", 1, false},
        {&Optional, "load f", "load f", 0, true},
        {&Windows, "check h,1", "SendMessage((HWND)h,BM_SETCHECK,1,0)", 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        char* result = TranslateCommandCall(c.in, *c.call);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_STREQ(result, c.out) << c.in;
        FreeString(result);
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
        EXPECT_EQ(warning.find("bleibt unübersetzt") != std::string::npos, c.warns) << c.in << warning;
    }
    LineTranslatedFlag = 0;
}

// An argument more than a command takes would be dropped by a C++ comma
// expression behind the call: the statement stays as written, for the
// compiler to stop at, and the user is told which one. One row per family.
TEST(CommandCall, SurplusArgumentLeavesTheStatementWithAWarning) {
    struct Case {
        LineTranslator translate;
        const char* in;
    };
    // clang-format off
    const Case cases[] = {
        {TranslateSETSTYLE, "setstyle h&,s&,1,2"},               // argument call
        {TranslateSETSTYLE, "setstyle h,s,,2"},                  // an empty optional one before it
        {TranslateASSIGN, "assign #1,f$,x"},
        {TranslateRECTANGLE, "rectangle 0,0 - 9,9,5"},           // coordinates
        {TranslateCOPYBMP, "copybmp 0,0 - 9,9 > 1,1;0,5,8"},
        {TranslateDRAWPIC, "drawpic p,0,0;0,1,2,3"},             // picture
        {TranslateSETCHECK, "setcheck h,1,0"},                   // Windows call
        {TranslateORIENTATION, "orientation 1;2"},               // ";" separates as ","
        {TranslateDELETEOBJECT, "deleteobject h,"},              // an empty one at the end
        {TranslateWINDOW, "window 1,2 - 3,4,5"},                 // forms of their own
        {TranslateSETWINDOWPOS, "setwindowpos h = 1,2 - 3,4;5,6"},
        {TranslateSETSIZE, "setsize a%[],5,6"},
        {TranslateWAITINPUT, "waitinput 100,2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(c.translate, c.in), c.in);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineTranslatedFlag, 0) << c.in;
        EXPECT_NE(warning.find("zu viele Argumente: \"" + std::string(c.in) + "\" bleibt unübersetzt"),
                  std::string::npos)
            << c.in << ": " << warning;
    }
    LineTranslatedFlag = 0;
}

TEST(CommandCall, RegistersItsPairOnlyWhenTranslated) {
    EngineScope scope;
    ClearNeededHeaders();
    ClearNeededLibs();
    FreeString(TranslateCommandCall("xbox 1,2-3,4", Pair));
    EXPECT_EQ(FindNeededHeader("\"pbox.h\""), nullptr);
    FreeString(TranslateCommandCall("box 1,2-3,4", Pair));
    EXPECT_NE(FindNeededHeader("\"pbox.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibbox.lib"), nullptr);
    ClearNeededHeaders();
    ClearNeededLibs();
    LineTranslatedFlag = 0;
}

TEST(WholeCommand, OnlyTheBareKeyword) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
    };
    const Case cases[] = {
        {"halt", "Halt()", 1},
        {"halt 1", "halt 1", 0},
        {"halts", "halts", 0},
        {"x halt", "x halt", 0},
        // A CASE head stays for the control-flow list, which the flag would stop.
        {"case 1:halt", "case 1:Halt()", 0},
    };
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        char* result = TranslateWholeCommand(c.in, "halt", "Halt()", nullptr, nullptr);
        EXPECT_STREQ(result, c.out) << c.in;
        FreeString(result);
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

// Translators of a sample list: the first marks the statement handled.
char* Mark(const char* line) {
    LineTranslatedFlag = 1;
    return CopyString((std::string(line) + "+a").c_str(), 4);
}
char* Append(const char* line) { return CopyString((std::string(line) + "+b").c_str(), 4); }

TEST(CommandKeywordList, TestsTheIncomingStatementAndTheFlag) {
    const CommandKeyword list[] = {{"ab", Mark}, {"b", Append}, {"b+a", Append}};
    struct Case {
        const char* in;
        bool readsFlag;
        int flagBefore;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"ab", true, 0, "ab+a+b"},   // a later entry runs on the rewritten text
        {"ab", false, 1, "ab+a+b"},  // the declaration list ignores the flag
        {"ab", true, 1, "ab"},       // handled before: copied through
        {"xb", true, 0, "xb+b"},
        {"zz", true, 0, "zz"},
    };
    // clang-format on
    for (const Case& c : cases) {
        LineTranslatedFlag = static_cast<uint8_t>(c.flagBefore);
        char* result = RunCommandKeywordList(c.in, list, c.readsFlag);
        EXPECT_STREQ(result, c.out) << c.in;
        FreeString(result);
    }
    LineTranslatedFlag = 0;
}

}  // namespace

}  // namespace command_arguments_test
