/*
 * Feeds single statements to DispatchControlFlowCommands and compares the C++ text and the engine
 * state each one leaves. Two things carry over between statements: engine.closePending, the
 * one-statement CASE block still open, and SelectNoCaseYet with SelectStack, which decide whether
 * a branch opens with "if" or with "}\nelse if". The tables set this state by hand before a line;
 * the SELECT sequences let each statement inherit it from the one before, so their order matters.
 * The closing tests nest SELECT beyond the stack's capacity and read the notes from stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace control_flow_test {

namespace {

// The SELECT state and the handled-line flag are globals that outlive a test, so they are cleared
// on both sides of it. A SELECT left open by one test would otherwise shift the depth the next one
// expects.
class ControlFlowTest : public EngineTest {
protected:
    void SetUp() override {
        SelectStack.Reset();
        SelectNoCaseYet = 0;
        LineTranslatedFlag = 0;
        CurrentStringList = nullptr;
    }
    void TearDown() override {
        SelectStack.Reset();
        SelectNoCaseYet = 0;
        LineTranslatedFlag = 0;
    }

    // Resets nothing before or after the call. Consecutive calls therefore see the state the
    // previous statement left, which the SELECT tests rely on; tests that want a fixed start must
    // set it themselves.
    static std::string Run(const char* line) { return TranslatedText(DispatchControlFlowCommands, line); }
};

TEST_F(ControlFlowTest, ConditionHeadsBecomeIfBlocks) {
    struct Case {
        const char* in;
        bool pendingBefore;  // a one-statement CASE block is open
        const char* out;
        bool pendingAfter;
        bool closeAfterNext;
    };
    // A bare value is compared with 0L, while a condition with its own comparison is taken over as
    // it stands: "a" gives "(a) != 0L", "a == 1" stays. The NOT forms wrap either result in
    // "!(...)". With a CASE block open, "elseif a" writes two braces, the first for that block and
    // the second for the IF branch it continues.
    const Case cases[] = {
        {"if a", false, "if ((a) != 0L)\n{", false, false},
        {"if a == 1", false, "if (a == 1)\n{", false, false},
        {"if a <> b", false, "if (a <> b)\n{", false, false},
        {"ifnot a", false, "if (!((a) != 0L))\n{", false, false},
        {"ifnot a >= 2", false, "if (!(a >= 2))\n{", false, false},
        {"elseif a > b", false, "}\nelse if (a > b)\n{", false, false},
        {"elseif a", false, "}\nelse if ((a) != 0L)\n{", false, false},
        {"case a", false, "if ((a) != 0L)\n{", false, true},
        {"casenot a", false, "if (!((a) != 0L))\n{", false, true},
        // A block statement first closes the open CASE block.
        {"if a", true, "}\nif ((a) != 0L)\n{", false, false},
        {"ifnot a", true, "}\nif (!((a) != 0L))\n{", false, false},
        {"elseif a", true, "}\n}\nelse if ((a) != 0L)\n{", false, false},
        {"case a", true, "}\nif ((a) != 0L)\n{", false, true},
        {"casenot a < 1", true, "}\nif (!(a < 1))\n{", false, true},
        // Bare forms.
        {"if", false, "if (0)\n{", false, false},
        {"ifnot", false, "if (1)\n{", false, false},
        {"if", true, "}\nif (0)\n{", false, false},
        {"ifnot", true, "}\nif (1)\n{", false, false},
        {"elseif", false, "elseif", false, false},
        {"case", false, "case", false, false},
        {"casenot", true, "casenot", true, false},
        // Word tests: only a keyword that starts a word counts.
        {"gif = 1", false, "gif = 1", false, false},
        {"gif = 1", true, "gif = 1", true, false},
        {"showcase a", false, "showcase a", false, false},
        // By the rule of the condition heads, text in front of the keyword is not carried
        // into the result; a comment stays behind.
        {"x if a", false, "if ((a) != 0L)\n{", false, false},
        {"if a == 1 //why", false, "if (a == 1)\n{//why", false, false},
        {"if a //why", false, "if ((a) != 0L)\n{//why", false, false},
        // A condition in parentheses may follow the keyword directly.
        {"if(a == 1)", false, "if ((a == 1))\n{", false, false},
        {"ifnot(a)", false, "if (!(((a)) != 0L))\n{", false, false},
        {"elseif(a > b)", true, "}\n}\nelse if ((a > b))\n{", false, false},
        {"case(a)", false, "if (((a)) != 0L)\n{", false, true},
        {"gif(a)", false, "gif(a)", false, false},
        {"x = if(a)", false, "x = if(a)", false, false},
    };
    for (const Case& c : cases) {
        // Both flags are set again for each row: "case a" leaves closeAfterNextStatement at 1, and
        // the next row would report it as its own.
        engine.closePending = c.pendingBefore;
        engine.closeAfterNextStatement = 0;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
        // An open CASE block counts as closed when the keyword was translated. "gif = 1" and the
        // bare "casenot" come back unchanged, so the flag has to survive them.
        EXPECT_EQ(c.pendingAfter, engine.closePending != 0) << c.in;
        EXPECT_EQ(c.closeAfterNext, engine.closeAfterNextStatement != 0) << c.in;
    }
}

TEST_F(ControlFlowTest, ElseAndEndifReplaceTheirKeyword) {
    struct Case {
        const char* in;
        bool pendingBefore;
        const char* out;
        bool pendingAfter;
    };
    // ELSE with an open CASE block writes its own brace after that block's, hence "}\n}\nelse\n{",
    // and clears the flag. ENDIF writes just the one of the IF and leaves the flag set.
    const Case cases[] = {
        {"else", false, "}\nelse\n{", false},
        {"else", true, "}\n}\nelse\n{", false},
        {"endif", false, "}", false},
        // The engine writes the "}" of the CASE block after an ENDIF.
        {"endif", true, "}", true},
        // Only the keyword as a word of its own is replaced, and an open
        // CASE block stays open when nothing was replaced.
        {"x = elsewhere", true, "x = elsewhere", true},
        {"endiff = 1", false, "endiff = 1", false},
        {"f(endif_count)", false, "f(endif_count)", false},
        {"x.else = 1", true, "x.else = 1", true},
    };
    for (const Case& c : cases) {
        engine.closePending = c.pendingBefore;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
        EXPECT_EQ(c.pendingAfter, engine.closePending != 0) << c.in;
    }
}

TEST_F(ControlFlowTest, GotoProtectsItsLabel) {
    const std::string open = GotoLabelOpen, close = GotoLabelClose;
    const std::string literal = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;
    struct Case {
        std::string in;
        std::string out;
    };
    // Characters that cannot stand in a C++ label become underscores, so "a.b?" turns into "a_b_",
    // but a protected literal goes between the markers unchanged. Text behind the label stays
    // outside them: "start , x" loses its blanks and ends in ",x" after the closing marker.
    const Case cases[] = {
        {"goto a.b?", "goto " + open + "a_b_" + close},
        {"goto " + literal, "goto " + open + literal + close},
        {"goto start , x", "goto " + open + "start" + close + ",x"},
        {"xgoto a", "xgoto a"},
    };
    for (const Case& c : cases) {
        engine.closePending = 1;
        EXPECT_EQ(c.out, Run(c.in.c_str())) << c.in;
        EXPECT_EQ(1, engine.closePending) << c.in;  // the engine closes the CASE block
    }
}

// Each step: a statement, what it becomes, and the SELECT state it leaves.
struct SelectStep {
    const char* in;
    const char* out;
    // 1 from a SELECT until its first branch, 0 once a branch is open.
    int noCaseYet;
    int depth;
};

// The steps share their state on purpose: nothing is reset between them, so the first wrong step
// usually makes later ones fail too. The sequence name in the message tells equal statements
// apart.
void ExpectSelectSteps(const SelectStep* begin, const SelectStep* end, const char* name) {
    for (const SelectStep* s = begin; s != end; ++s) {
        EXPECT_EQ(s->out, TranslatedText(DispatchControlFlowCommands, s->in)) << name << ": " << s->in;
        EXPECT_EQ(s->noCaseYet, SelectNoCaseYet) << name << ": " << s->in;
        EXPECT_EQ(s->depth, SelectStack.Depth()) << name << ": " << s->in;
    }
}

// The first branch after SELECT finds SelectNoCaseYet at 1, opens with "if" and sets it to 0;
// later ones then open with "}\nelse if". ENDSELECT writes a brace when a branch is open and
// brings back the value of the surrounding SELECT. After an inner SELECT that came before any
// outer branch this is 1, so the outer "caseof 2" still starts with "if".
TEST_F(ControlFlowTest, SelectBlocksChainTheirBranches) {
    struct Sequence {
        const char* name;
        // Shorter sequences leave the rest of the array as null pointers, so count has to match
        // the steps written.
        SelectStep steps[8];
        int count;
    };
    // clang-format off
    const Sequence sequences[] = {
        {"branches",
         {{"select x", "PushSelect(PV(x))", 1, 1},
          {"caseof 1,2", "if (Test(Equal,2,PV(1),PV(2)))\n{", 0, 1},
          {"caseof <>3,>=10",
           "}\nelse if (Test(NotEqual,1,PV(3)) || Test(GreaterOrEqual,1,PV(10)))\n{", 0, 1},
          {"otherwise", "}\nelse\n{", 0, 1},
          {"endselect", "}\nPopSelect()", 0, 0}},
         5},
        {"no branches",
         {{"select f(a,b)", "PushSelect(PV(f(a,b)))", 1, 1}, {"endselect", "PopSelect()", 0, 0}},
         2},
        {"otherwise first",
         {{"select x", "PushSelect(PV(x))", 1, 1},
          {"otherwise", "if (1)\n{", 0, 1},
          {"endselect", "}\nPopSelect()", 0, 0}},
         3},
        {"bare caseof",
         {{"select x", "PushSelect(PV(x))", 1, 1},
          {"caseof", "if (0)\n{", 0, 1},
          {"caseof", "}\nelse if (0)\n{", 0, 1},
          {"endselect", "}\nPopSelect()", 0, 0}},
         4},
        {"inner select after an outer branch",
         {{"select a", "PushSelect(PV(a))", 1, 1},
          {"caseof 1", "if (Test(Equal,1,PV(1)))\n{", 0, 1},
          {"select b", "PushSelect(PV(b))", 1, 2},
          {"caseof 2", "if (Test(Equal,1,PV(2)))\n{", 0, 2},
          {"endselect", "}\nPopSelect()", 0, 1},
          {"caseof 3", "}\nelse if (Test(Equal,1,PV(3)))\n{", 0, 1},
          {"endselect", "}\nPopSelect()", 0, 0}},
         7},
        {"inner select before any outer branch",
         {{"select a", "PushSelect(PV(a))", 1, 1},
          {"select b", "PushSelect(PV(b))", 1, 2},
          {"caseof 1", "if (Test(Equal,1,PV(1)))\n{", 0, 2},
          {"endselect", "}\nPopSelect()", 1, 1},
          {"caseof 2", "if (Test(Equal,1,PV(2)))\n{", 0, 1},
          {"endselect", "}\nPopSelect()", 0, 0}},
         6},
    };
    // clang-format on
    for (const Sequence& sequence : sequences) {
        SelectStack.Reset();
        SelectNoCaseYet = 0;
        ExpectSelectSteps(sequence.steps, sequence.steps + sequence.count, sequence.name);
    }
}

TEST_F(ControlFlowTest, CaseOfItemsAreGroupedByTheirTest) {
    struct Case {
        const char* in;
        const char* out;  // as the first branch of a SELECT
    };
    // Items are grouped by test in a fixed order with equality last, not in source order: "caseof
    // 5, <2" yields Less for 2 before Equal for 5. The number behind the test's name is the size
    // of its group, as in "Equal,2,PV(1),PV(2)". A comma inside parentheses does not split an
    // item, so f(a,b) stays whole.
    const Case cases[] = {
        {"caseof 5, <2", "if (Test(Less,1,PV(2)) || Test(Equal,1,PV(5)))\n{"},
        {"caseof <= 4", "if (Test(LessOrEqual,1,PV(4)))\n{"},
        {"caseof > 1 , < 9", "if (Test(Less,1,PV(9)) || Test(Greater,1,PV(1)))\n{"},
        {"caseof >=1,<=9,<>5,1,2",
         "if (Test(NotEqual,1,PV(5)) || Test(LessOrEqual,1,PV(9)) || Test(GreaterOrEqual,1,PV(1)) || "
         "Test(Equal,2,PV(1),PV(2)))\n{"},
        {"caseof f(a,b),x", "if (Test(Equal,2,PV(f(a,b)),PV(x)))\n{"},
        // A one-character item is compared for equality whatever it is.
        {"caseof <", "if (Test(Equal,1,PV(<)))\n{"},
        {"showcaseof 1", "showcaseof 1"},
    };
    for (const Case& c : cases) {
        // Each row would leave this at 0 and turn the next result into an "}\nelse if" branch.
        SelectNoCaseYet = 1;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
    }
}

TEST_F(ControlFlowTest, BranchesCloseAnOpenCaseBlock) {
    struct Case {
        const char* in;
        int noCaseYet;
        bool pendingBefore;
        const char* out;
        bool pendingAfter;
    };
    const Case cases[] = {
        {"caseof 1", 0, true, "}\n}\nelse if (Test(Equal,1,PV(1)))\n{", false},
        {"caseof", 1, true, "}\nif (0)\n{", false},
        {"otherwise", 0, true, "}\n}\nelse\n{", false},
        {"otherwise", 1, true, "}\nif (1)\n{", false},
        {"select x", 0, true, "}\nPushSelect(PV(x))", false},
        {"endselect", 0, true, "}\nPopSelect()", true},
    };
    for (const Case& c : cases) {
        // The stack is not reset between the rows: the level pushed by "select x" is the one
        // "endselect" takes off, so these two have to keep their order. ENDSELECT spends its
        // single brace on the branch and leaves closePending set, where the other rows write the
        // CASE brace and clear it.
        SelectNoCaseYet = c.noCaseYet;
        engine.closePending = c.pendingBefore;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
        EXPECT_EQ(c.pendingAfter, engine.closePending != 0) << c.in;
    }
}

TEST_F(ControlFlowTest, OtherwiseAndEndselectChangeStateOnlyForTheirWord) {
    const char* lines[] = {"otherwise_count = 1", "x = otherwise2", "endselected = 1", "f(endselect.x)"};
    for (const char* line : lines) {
        SelectStack.Reset();
        // One level and a waiting first branch make a false match visible: an ENDSELECT would
        // lower the depth to 0, and an OTHERWISE would clear SelectNoCaseYet.
        SelectStack.Push(0);
        SelectNoCaseYet = 1;
        engine.closePending = 1;
        EXPECT_EQ(line, Run(line));
        EXPECT_EQ(1, SelectNoCaseYet) << line;
        EXPECT_EQ(1, SelectStack.Depth()) << line;
        EXPECT_EQ(1, engine.closePending) << line;
    }
}

TEST_F(ControlFlowTest, LinesHandledBeforeAreLeftAlone) {
    // Set once for both lines. The depth of 0 afterwards shows that the skipped SELECT left no
    // trace in the state either.
    LineTranslatedFlag = 1;
    EXPECT_EQ("if a", Run("if a"));
    EXPECT_EQ("select x", Run("select x"));
    EXPECT_EQ(0, SelectStack.Depth());
}

TEST_F(ControlFlowTest, SelectNestedDeeperThanTheStackIsReportedOnceAndKeepsItsLevels) {
    const int capacity = SelectStack.Capacity();
    ::testing::internal::CaptureStderr();
    // With a capacity of 32 this opens 34 levels. Levels 1 to 33 get a branch and level 34 does
    // not, so unwinding meets both cases beyond the stack: "PopSelect()" alone for 34, then a
    // brace in front of it for 33.
    for (int level = 1; level <= capacity + 2; ++level) {
        EXPECT_EQ("PushSelect(PV(x))", Run("select x"));
        // Every level but the innermost has its first branch: a deeper
        // SELECT waits for its own.
        if (level <= capacity + 1) {
            EXPECT_EQ("if (Test(Equal,1,PV(1)))\n{", Run("caseof 1"));
        }
    }
    std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, warnings.find("Hinweis: Mehr als 32 verschachtelte SELECT-Blöcke ab der Anweisung "
                                "\"select x\"."))
        << warnings;
    // The first and the last "Hinweis" are at the same place, so levels 33 and 34 together gave a
    // single note.
    EXPECT_EQ(warnings.find("Hinweis"), warnings.rfind("Hinweis")) << warnings;

    // The levels beyond the stack get back what they saved, as those that
    // fit do: each closes the branch open around it.
    EXPECT_EQ("PopSelect()", Run("endselect"));
    EXPECT_EQ("}\nPopSelect()", Run("endselect"));
    EXPECT_EQ("}\nPopSelect()", Run("endselect"));
    EXPECT_EQ(0, SelectNoCaseYet);
    EXPECT_EQ(capacity - 1, SelectStack.Depth());

    // Beyond the stack again: a new note.
    ::testing::internal::CaptureStderr();
    // Three levels are gone, leaving 31. "select y" is level 32 and still fits without a note;
    // "select z" is the first beyond the stack again.
    EXPECT_EQ("PushSelect(PV(y))", Run("select y"));
    EXPECT_EQ("PushSelect(PV(z))", Run("select z"));
    warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, warnings.find("\"select y\"")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("\"select z\"")) << warnings;
    EXPECT_EQ("PopSelect()", Run("endselect"));
    // The 1 belongs to "select y", which has no branch yet: the level beyond the stack handed back
    // the value it had saved.
    EXPECT_EQ(1, SelectNoCaseYet);
    EXPECT_EQ("PopSelect()", Run("endselect"));
    EXPECT_EQ(0, SelectNoCaseYet);

    for (int level = capacity - 1; level >= 1; --level) {
        EXPECT_EQ("}\nPopSelect()", Run("endselect")) << level;
    }
    EXPECT_EQ(0, SelectStack.Depth());
}

TEST_F(ControlFlowTest, TheWarningShowsTheStatementAsWritten) {
    StringSubstitutionList list;
    std::string placeholder = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;
    std::string entry = placeholder + "\xFF" + "\"abc\"";
    char* stored = CopyString(entry.c_str(), 2);
    list.Append(stored);
    CurrentStringList = &list;
    // Fills the stack without translating anything, so the one SELECT below is the first that does
    // not fit and triggers the note.
    for (int level = 1; level <= SelectStack.Capacity(); ++level) SelectStack.Push(0);

    // The line carries the guard in front of the parenthesis and a placeholder for the literal.
    // Neither may show up in the note, which has to read select f("abc").
    const std::string line = "select f" + std::string(ProcedureParenGuard) + "(" + placeholder + ")";
    ::testing::internal::CaptureStderr();
    char* result = DispatchControlFlowCommands(line.c_str());
    FreeString(result);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, warnings.find("\"select f(\"abc\")\"")) << warnings;

    // The list is a local of this test, so the global has to let go of it before its entries are
    // cleared and it goes out of scope.
    CurrentStringList = nullptr;
    int count = list.GetCount();
    ClearStrings(list, count);
}

}  // namespace

}  // namespace control_flow_test
