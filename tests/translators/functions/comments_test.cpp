/*
 * Checks that TranslateComments turns the source's comment forms into "//" comments, and that a
 * QRVTX directive inside a comment also sets or clears three global switches. The directive tests
 * load the switches with a starting state, run one line and compare the state afterwards. One test
 * calls ParseCommentDirective directly, since that parser accepts lower case where the translator
 * does not. The fixture clears the switches after each test, as they would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace comments_test {

namespace {

std::string Comments(const char* line) { return TranslatedText(TranslateComments, line); }

TEST(TranslateComments, EveryFormBecomesADoubleSlashComment) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "rem" needs a blank behind it, so "remark" is ordinary text and the last word of "rem a rem"
    // stays. Only the apostrophe that opens the comment is replaced.
    const Case cases[] = {
        {"rem remark", "// remark"},
        {"REM a REM b", "// a // b"},  // the keyword as written recurs
        {"Rem a REM b", "// a REM b"},
        {"rem a rem", "// a rem"},
        {"rem\tremark", "// remark"},  // any blank ends the keyword
        {"rem\xA0remark", "// remark"},
        {"x = 1 ' remark", "x = 1 // remark"},
        // The comment's own text keeps its apostrophes: "Peter//s" lost one.
        {"x 'a' b", "x //a' b"},
        {"x = 1 ' Peter's Haus", "x = 1 // Peter's Haus"},
        {"' it's", "// it's"},
        {"x // it's", "x // it's"},
        {"rem it's", "// it's"},
        {"' remark", "// remark"},
        {"x // remark", "x // remark"},
        {"remark", "remark"},
        {"x = 1", "x = 1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Comments(c.in), c.out) << c.in;
    }
}

class DirectiveCommentTest : public ::testing::Test {
protected:
    void TearDown() override { ClearDirectiveSwitches(); }
};

// A copy of the three global switches, so that a row can state them before and after as one value.
// The order in the rows is external, call, inline.
struct Switches {
    uint8_t externalSt;
    uint8_t callSt;
    uint8_t inlineCpp;
};

// EXPECT_EQ needs this operator to compare two states.
bool operator==(const Switches& a, const Switches& b) {
    return a.externalSt == b.externalSt && a.callSt == b.callSt && a.inlineCpp == b.inlineCpp;
}

// GoogleTest uses this to print a failed comparison. Without the int casts a uint8_t would be
// written as a character, and 0 and 1 would be unreadable.
std::ostream& operator<<(std::ostream& out, const Switches& s) {
    return out << '{' << int(s.externalSt) << ',' << int(s.callSt) << ',' << int(s.inlineCpp) << '}';
}

Switches CurrentSwitches() { return {UseExternalStFlag, UseCallStFlag, InlineCppFlag}; }

TEST_F(DirectiveCommentTest, DirectivesSetAndClearTheSwitches) {
    struct Case {
        const char* line;
        Switches before;
        Switches after;
    };
    const Switches none{0, 0, 0};
    // A listed name sets its switch, a "/" before it clears it, and switches not named keep their
    // value: from {1,0,0}, "<use_call_st, /use_external_st>" leads to {0,1,0}. An entry has to
    // match a name as a whole, so "inline_cpp x" changes nothing. The directive must open the
    // line, with a blank between the colon and the "<".
    const Case cases[] = {
        {"rem QRVTX: <inline_cpp>", none, {0, 0, 1}},
        {"rem QRVTX: </inline_cpp>", {0, 0, 1}, none},
        {"'QRVTX: <use_external_st>", none, {1, 0, 0}},
        {"//QRVTX: <use_call_st>", none, {0, 1, 0}},
        {"rem QRVTX: <use_call_st, /use_external_st>", {1, 0, 0}, {0, 1, 0}},
        {"rem QRVTX: <use_call_st,inline_cpp,use_external_st>", none, {1, 1, 1}},
        {"REM QRVTX: <INLINE_CPP>", none, {0, 0, 1}},
        {"rem QRVTX:   <inline_cpp>", none, {0, 0, 1}},
        {"rem\tQRVTX:\t<inline_cpp>", none, {0, 0, 1}},
        {"rem QRVTX: <inline_cpp> use_call_st", none, {0, 0, 1}},
        {"rem QRVTX: <inline_cpp", none, {0, 0, 1}},  // without ">" the list runs on
        {"rem QRVTX: <inline_cpp,,use_call_st>", none, {0, 1, 1}},
        // Not directives, or nothing that a directive names.
        {"rem qrvtx: <inline_cpp>", none, none},  // the translator wants the capitals
        {"rem QRVTX:<inline_cpp>", none, none},
        {"x = 1 ' QRVTX: <inline_cpp>", none, none},
        {"rem QRVTX: <>", {1, 1, 1}, {1, 1, 1}},
        {"rem QRVTX: <,>", {1, 1, 1}, {1, 1, 1}},
        {"rem QRVTX: <inline_cpp x>", none, none},
        {"rem QRVTX: <bogus>", none, none},
        {"rem QRVTX inline_cpp", none, none},
        {"rem note QRVTX: <inline_cpp>", none, none},
    };
    for (const Case& c : cases) {
        // The switches are written directly, so a row does not depend on what the one before it
        // left.
        UseExternalStFlag = c.before.externalSt;
        UseCallStFlag = c.before.callSt;
        InlineCppFlag = c.before.inlineCpp;
        // What counts here is the effect on the switches; the returned text is ours to free.
        FreeString(TranslateComments(c.line));
        EXPECT_EQ(CurrentSwitches(), c.after) << c.line;
    }
}

// Reading a directive must not swallow it. The second line sets no switch, as its comment follows
// a statement, but it is converted all the same.
TEST_F(DirectiveCommentTest, DirectiveIsStillConvertedToAComment) {
    EXPECT_EQ(Comments("rem QRVTX: <inline_cpp>"), "// QRVTX: <inline_cpp>");
    EXPECT_EQ(Comments("x ' QRVTX: <inline_cpp>"), "x // QRVTX: <inline_cpp>");
}

TEST_F(DirectiveCommentTest, CheckerFormReadsAnyCase) {
    // The syntax checker lower-cases its lines and calls the parser itself.
    const char* lines[] = {"rem qrvtx: <inline_cpp>", "'qrvtx: <inline_cpp>", "//qrvtx: <inline_cpp>"};
    for (const char* line : lines) {
        // Without this, the 1 from the first line would let the later ones pass even if nothing
        // was parsed.
        ClearDirectiveSwitches();
        char* text = CopyString(line, 4);
        // The parser leaves the string with its caller, which is why it is freed on the next line.
        ParseCommentDirective(text);
        FreeString(text);
        EXPECT_EQ(InlineCppFlag, 1) << line;
    }
}

}  // namespace

}  // namespace comments_test
