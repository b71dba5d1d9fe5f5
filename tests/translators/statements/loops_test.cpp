/*
 * Feeds loop statements line by line to DispatchLoopCommands and compares the C++ text. A loop
 * head pushes its kind on LoopStack, and the closing statement pops it, the kind deciding which
 * variables the closing text restores. The stack, engine.closePending and LineTranslatedFlag are
 * shared between calls, so within a test the order of the lines matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace loops_test {

namespace {

class LoopsTest : public EngineTest {
protected:
    void SetUp() override {
        LoopStack.Reset();
        LineTranslatedFlag = 0;
    }
    void TearDown() override {
        LoopStack.Reset();
        LineTranslatedFlag = 0;
    }

    // Resets nothing, so a test can follow nested loops over several calls. This also needs a
    // translated loop statement to leave LineTranslatedFlag at 0, since a set flag makes the next
    // line pass through unchanged.
    static std::string Run(const char* line) { return TranslatedText(DispatchLoopCommands, line); }
};

// The kinds are 1 for while, 2 for whilenot, 3 for whileloop and 4 for repeat. A whileloop with
// one value counts from 1 up to it. 'whileloop 10,1,-1' sets g_nDir to -1 > 0, which is 0, so it
// runs down from 10 while g_lLoop >= 1. A g_lLoop inside the arguments means the outer loop's
// counter and becomes g_lOldLoop, because the new "for" assigns g_lLoop before it works out the
// bound.
TEST_F(LoopsTest, LoopHeadsOpenABlockAndRecordTheirKind) {
    struct Case {
        const char* in;
        bool pendingBefore;
        const char* out;
        int kind;  // pushed on LoopStack; 0: nothing pushed
    };
    // clang-format off
    const Case cases[] = {
        {"while i < 10", false, "PushVar(g_lLoop)\nwhile (g_lLoop = i < 10)\n{", 1},
        {"while x", false, "PushVar(g_lLoop)\nwhile (g_lLoop = (x) != 0L)\n{", 1},
        {"x while a", false, "PushVar(g_lLoop)\nwhile (g_lLoop = (a) != 0L)\n{", 1},
        {"while x", true, "}\nPushVar(g_lLoop)\nwhile (g_lLoop = (x) != 0L)\n{", 1},
        {"whilenot done", false, "PushVar(g_lLoop)\nwhile (!(g_lLoop = (done) != 0L))\n{", 2},
        {"whilenot a == b", true, "}\nPushVar(g_lLoop)\nwhile (!(g_lLoop = a == b))\n{", 2},
        {"whileloop 10", false,
         "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=10; g_lLoop <= g_lBound; g_lLoop++)\n{", 3},
        {"whileloop 2 , n", false,
         "PushWhileLoop()\nfor (g_lLoop=2,g_lBound=n; g_lLoop <= g_lBound; g_lLoop++)\n{", 3},
        {"whileloop 10,1,-1", false,
         "PushWhileLoop()\nfor (g_lLoop=10,g_lBound=1, g_nDir=-1 > 0 ; g_nDir ? g_lLoop <= g_lBound : "
         "g_lLoop >= g_lBound; g_lLoop += -1)\n{",
         3},
        {"whileloop f(a,b),g_lLoop+1", false,
         "PushWhileLoop()\nfor (g_lLoop=f(a,b),g_lBound=g_lOldLoop+1; g_lLoop <= g_lBound; g_lLoop++)\n{",
         3},
        {"whileloop g_lLoop", false,
         "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=g_lOldLoop; g_lLoop <= g_lBound; g_lLoop++)\n{", 3},
        {"whileloop 5", true,
         "}\nPushWhileLoop()\nfor (g_lLoop=1,g_lBound=5; g_lLoop <= g_lBound; g_lLoop++)\n{", 3},
        {"repeat", false, "do\n{", 4},
        {"repeat", true, "}\ndo\n{", 4},
        {"while(x < 3)", false, "PushVar(g_lLoop)\nwhile (g_lLoop = (x < 3))\n{", 1},
        {"whilenot(x)", false, "PushVar(g_lLoop)\nwhile (!(g_lLoop = ((x)) != 0L))\n{", 2},
        // Not loop heads.
        {"whileloop", false, "whileloop", 0},
        {"while", false, "while", 0},
        {"until", false, "until", 0},
        {"repeat x", false, "repeat x", 0},
        {"awhile x", false, "awhile x", 0},
        {"x.whileloop 3", false, "x.whileloop 3", 0},
        {"break", false, "break", 0},
        {"continue", false, "continue", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        LoopStack.Reset();
        engine.closePending = c.pendingBefore;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
        EXPECT_EQ(c.kind ? 1 : 0, LoopStack.Depth()) << c.in;
        // Peek has to give 0 on an empty stack, since the lines that are no loop heads expect kind
        // 0.
        EXPECT_EQ(c.kind, LoopStack.Peek()) << c.in;
        // A head writes the pending "}" first and clears the mark; any other line must leave the
        // mark as it was.
        EXPECT_EQ(c.kind ? false : c.pendingBefore, engine.closePending != 0) << c.in;
    }
}

// Each step: a statement, what it becomes, and the loop depth it leaves.
struct LoopStep {
    const char* in;
    const char* out;
    int depth;
};

// The same word closes differently by kind: with a while inside a whileloop, the first wend gives
// PopVar and the second PopWhileLoop. "until" negates its condition, because the C++ loop runs on
// while the condition of "until" is still false.
TEST_F(LoopsTest, ClosingStatementsFollowTheInnermostLoop) {
    struct Sequence {
        const char* name;
        LoopStep steps[5];
        // Steps in use; the rest of the array is zero-filled and has null texts, so it must not be
        // run.
        int count;
    };
    // clang-format off
    const Sequence sequences[] = {
        {"whileloop closed by wend",
         {{"whileloop 5", "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=5; g_lLoop <= g_lBound; g_lLoop++)\n{", 1},
          {"wend", "}\nPopWhileLoop()", 0}},
         2},
        {"whileloop closed by endwhile",
         {{"whileloop 5", "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=5; g_lLoop <= g_lBound; g_lLoop++)\n{", 1},
          {"endwhile", "}\nPopWhileLoop()", 0}},
         2},
        {"while inside whileloop",
         {{"whileloop 3", "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=3; g_lLoop <= g_lBound; g_lLoop++)\n{", 1},
          {"while x", "PushVar(g_lLoop)\nwhile (g_lLoop = (x) != 0L)\n{", 2},
          {"wend", "}\nPopVar(g_lLoop)", 1},
          {"wend", "}\nPopWhileLoop()", 0}},
         4},
        {"repeat until",
         {{"repeat", "do\n{", 1},
          {"whilenot y", "PushVar(g_lLoop)\nwhile (!(g_lLoop = (y) != 0L))\n{", 2},
          {"endwhile", "}\nPopVar(g_lLoop)", 1},
          {"until x", "}\n__while (!((x) != 0L))", 0}},
         4},
        {"until that compares",
         {{"repeat", "do\n{", 1}, {"until i > 3", "}\n__while (!(i > 3))", 0}},
         2},
        {"until without a blank",
         {{"repeat", "do\n{", 1}, {"until(i > 3)", "}\n__while (!((i > 3)))", 0}},
         2},
        // Without an open loop the stack counts below zero; the next head
        // brings it back.
        {"close without a loop",
         {{"wend", "}\nPopVar(g_lLoop)", -1},
          {"whileloop 2", "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=2; g_lLoop <= g_lBound; g_lLoop++)\n{", 0},
          {"wend", "}\nPopVar(g_lLoop)", -1}},
         3},
    };
    // clang-format on
    for (const Sequence& sequence : sequences) {
        LoopStack.Reset();
        for (int i = 0; i < sequence.count; ++i) {
            const LoopStep& step = sequence.steps[i];
            EXPECT_EQ(step.out, Run(step.in)) << sequence.name << ": " << step.in;
            EXPECT_EQ(step.depth, LoopStack.Depth()) << sequence.name << ": " << step.in;
        }
    }
}

TEST_F(LoopsTest, ClosingStatementsCloseAnOpenCaseBlock) {
    struct Case {
        const char* in;
        int openKind;
        const char* out;
    };
    const Case cases[] = {
        {"wend", 1, "}\n}\nPopVar(g_lLoop)"},
        {"endwhile", 3, "}\n}\nPopWhileLoop()"},
        {"until x", 4, "}\n}\n__while (!((x) != 0L))"},
    };
    for (const Case& c : cases) {
        LoopStack.Reset();
        // Pushed directly, so that the closing statement is the only line run. Of the two "}" it
        // writes, the first ends the case block and the second the loop.
        LoopStack.Push(c.openKind);
        engine.closePending = 1;
        EXPECT_EQ(c.out, Run(c.in)) << c.in;
        EXPECT_EQ(0, engine.closePending) << c.in;
        EXPECT_EQ(0, LoopStack.Depth()) << c.in;
    }
}

TEST_F(LoopsTest, WendAndEndwhileActOnlyOnTheirWord) {
    const char* lines[] = {"wendy = 1", "x = wend2", "endwhile_count = 3", "f(obj.wend)", "nwend = 1"};
    for (const char* line : lines) {
        LoopStack.Reset();
        LoopStack.Push(3);
        // With a loop open and a block pending, a word wrongly taken for wend or endwhile would
        // show in the text, the depth and the mark.
        engine.closePending = 1;
        EXPECT_EQ(line, Run(line));
        EXPECT_EQ(1, LoopStack.Depth()) << line;
        EXPECT_EQ(1, engine.closePending) << line;
    }
}

TEST_F(LoopsTest, LinesHandledBeforeAreLeftAlone) {
    LineTranslatedFlag = 1;
    EXPECT_EQ("while x", Run("while x"));
    EXPECT_EQ("wend", Run("wend"));
    // Neither line touched the stack: a wend that was acted on would have counted down.
    EXPECT_EQ(0, LoopStack.Depth());
}

TEST_F(LoopsTest, LoopsNestedDeeperThanTheStackAreReportedOnceAndKeepTheirKind) {
    const int capacity = LoopStack.Capacity();
    const std::string head = "PushWhileLoop()\nfor (g_lLoop=1,g_lBound=9; g_lLoop <= g_lBound; g_lLoop++)\n{";
    ::testing::internal::CaptureStderr();
    // Fills the stack exactly. The "while x" below is the first level beyond it and causes the
    // note; the whileloop after that goes deeper without a second one.
    for (int level = 1; level <= capacity; ++level) EXPECT_EQ(head, Run("whileloop 9"));
    EXPECT_EQ("PushVar(g_lLoop)\nwhile (g_lLoop = (x) != 0L)\n{", Run("while x"));
    EXPECT_EQ(head, Run("whileloop 9"));
    std::string warnings = ::testing::internal::GetCapturedStderr();
    // Position 0 shows that nothing was printed before the note, so filling the stack is silent.
    EXPECT_EQ(0u, warnings.find("Hinweis: Mehr als 32 verschachtelte Schleifen ab der Anweisung \"while x\"."))
        << warnings;
    EXPECT_EQ(warnings.find("Hinweis"), warnings.rfind("Hinweis")) << warnings;

    // Each level beyond the stack is closed by the kind it opened.
    EXPECT_EQ("}\nPopWhileLoop()", Run("wend"));
    // The middle one of the three closes the "while x" beyond the stack. PopVar between two
    // PopWhileLoop proves that its kind was kept.
    EXPECT_EQ("}\nPopVar(g_lLoop)", Run("wend"));
    EXPECT_EQ("}\nPopWhileLoop()", Run("wend"));

    // Beyond the stack again: a new note.
    ::testing::internal::CaptureStderr();
    // The three closings left one place free. "repeat" takes it without a note, and "while x" is
    // beyond the stack again.
    EXPECT_EQ("do\n{", Run("repeat"));
    EXPECT_EQ("PushVar(g_lLoop)\nwhile (g_lLoop = (x) != 0L)\n{", Run("while x"));
    warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, warnings.find("\"repeat\"")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("\"while x\"")) << warnings;
    EXPECT_EQ("}\nPopVar(g_lLoop)", Run("wend"));
    EXPECT_EQ("}\n__while (!((y) != 0L))", Run("until y"));

    // One place was freed by "until y", so capacity - 1 of the first whileloops are still open.
    for (int level = capacity - 1; level >= 1; --level) EXPECT_EQ("}\nPopWhileLoop()", Run("endwhile")) << level;
    EXPECT_EQ(0, LoopStack.Depth());
}

}  // namespace

}  // namespace loops_test
