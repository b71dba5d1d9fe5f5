// Buffering of nested procedures, the name tags of special heads and the
// procedure-name state of pass 2.
#include "driver/nested_procedures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"

namespace nested_procedures_test {

namespace {

// Reads through a const pointer with a position of its own, starting at 0, so the stream stays as
// it is and a test can read the same buffer again. The loop ends at the first ReadLine that
// returns false, which makes an empty stream an empty list.
std::vector<std::string> StreamLines(const SectionStream* stream) {
    std::vector<std::string> lines;
    size_t position = 0;
    std::string line;
    while (stream->ReadLine(position, line)) lines.push_back(line);
    return lines;
}

// RewriteProcedureNameTags takes over the heap copy and returns the string to use from then on, so
// only the returned pointer is freed. The text must be copied into the std::string before that.
std::string Rewritten(const char* statement) {
    char* text = RewriteProcedureNameTags(CopyString(statement, 4));
    std::string result = text;
    FreeString(text);
    return result;
}

class NestedProceduresTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // The buffers, the name table and the name maps are globals shared by the whole test program.
    // Tests that loop over several sources call this between rows too, since SetUp and TearDown
    // run once per test. The nesting member is not touched here; Feed renews it.
    static void Reset() {
        ClearNestedProcedureList();
        ResetProcedureStreamStack();
        ClearProcedureNames();
        ProcedureNameStack.clear();
        CurrentProcedureName.clear();
        OutermostProcedureName.clear();
        ClosedProcedureName.clear();
        EnclosingProcedureMap.clear();
        OutermostProcedureMap.clear();
    }

    // Feeds statements as a pass does, with the section switch the
    // procedure translators make: 2 from a handled head, 1 after a handled
    // "endproc". The statements that were not buffered come back.
    std::vector<std::string> Feed(bool translatePass, const std::vector<std::string>& statements) {
        // The null entry at the bottom stands for the top level, which has no buffer. It takes one
        // place of the stack, so one nested buffer fewer than the capacity fits, and a balanced
        // source ends with a depth of 1, not 0.
        ProcedureStreamStack.Push(nullptr);
        nesting = ProcedureNesting();
        nesting.translatePass = translatePass;
        uint32_t section = 1;
        std::vector<std::string> handled;
        for (const std::string& statement : statements) {
            // Rewriting comes before the handling, so "errorproc" already looks like a "proc "
            // head when the nesting code and the section switch below see it.
            char* text = RewriteProcedureNameTags(CopyString(statement.c_str(), 4));
            // A true result means the statement went into a nested buffer, and the section then
            // stays as it was. With "proc A", "proc B" the first head arrives in section 1 and is
            // handed back, which sets section 2; the second arrives in section 2 and is therefore
            // nested.
            if (!HandleProcedureStatement(nesting, text, section)) {
                handled.push_back(text);
                // This comparison is case-sensitive and wants exactly one blank, so the outer
                // heads and ends of the test sources must be written as "proc A" and "endproc".
                // Other spellings are fine for nested ones, which do not get here.
                if (std::strncmp(text, "proc ", 5) == 0) section = 2;
                if (std::strncmp(text, "endproc", 7) == 0) section = 1;
            }
            FreeString(text);
        }
        return handled;
    }

    // Kept as a member so that a test can still look at replayDue, nestingDepth and overflowDepth
    // after Feed has returned.
    ProcedureNesting nesting;
};

// A special head is recognised in any case and with blanks or tabs around the keyword, and a
// subproc name is joined to its tag by an underscore. The last four rows must come back unchanged,
// leading blanks included: a name behind "errorproc", a longer word, or an ordinary head is not a
// special one.
TEST_F(NestedProceduresTest, SpecialHeadsBecomeTaggedProcHeads) {
    struct Case {
        const char* statement;
        std::string result;
    };
    const Case cases[] = {
        {"SubProc  create.btn", std::string("proc ") + SubProcNameTag + "_create.btn"},
        {"  subproc x", std::string("proc ") + SubProcNameTag + "_x"},
        {"subproc\t create.ok", std::string("proc ") + SubProcNameTag + "_create.ok"},
        {"ErrorProc", std::string("proc ") + ErrorProcNameTag},
        {"SUBCLASSPROC", std::string("proc ") + SubclassProcNameTag},
        // A comment behind the keyword goes along with the head.
        {"ErrorProc 'Fehlerroutine", std::string("proc ") + ErrorProcNameTag + " 'Fehlerroutine"},
        {"subclassproc // Unterklasse", std::string("proc ") + SubclassProcNameTag + " // Unterklasse"},
        {"errorproc x", "errorproc x"},
        {"errorprocx", "errorprocx"},
        {"subprocx", "subprocx"},
        {"  proc a", "  proc a"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, Rewritten(c.statement)) << c.statement;
}

// The name ends at a comma or a comment and is lower-cased; a leading "@" is dropped and umlauts
// are spelled out. "@Größe" thus becomes "groesse", and a head without a name gives an empty
// string, not a failure.
TEST_F(NestedProceduresTest, HeadNamesAreNormalised) {
    struct Case {
        const char* head;
        const char* name;
    };
    const Case cases[] = {
        {"proc A", "a"},
        {"proc B 'the comment", "b"},
        {"proc B //the comment", "b"},
        {"dllproc Add,2", "add"},
        {"PROC Rect.Draw", "rect.draw"},
        {"proc @Größe", "groesse"},
        {"proc", ""},
        // The raw statement: more than one blank or a tab after the keyword.
        {"proc  Inner", "inner"},
        {"proc\tInner", "inner"},
        {"dllproc \t Add,2", "add"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, GetProcedureHeadName(c.head)) << c.head;
}

// Traced: "proc A" and "x" are handed back, B and then C get buffers, the first "endproc" closes C
// and the second closes B. "w" belongs to A again, and the third "endproc" ends A at the top
// level. The list is filled in the order of closing, so C stands before B.
TEST_F(NestedProceduresTest, InnerProceduresAreBufferedAndClosedInnermostFirst) {
    const std::vector<std::string> source = {
        "proc A", "x", "proc B", "y", "proc C", "z", "endproc", "endproc", "w", "endproc", "main",
    };
    for (bool translatePass : {false, true}) {
        SCOPED_TRACE(translatePass ? "pass 2" : "pass 1");
        // Without this the second round would find the names and buffers of the first. It also
        // means that the maps compared behind the loop hold the result of pass 2 alone.
        Reset();
        const std::vector<std::string> handled = Feed(translatePass, source);
        const std::vector<std::string> expectedHandled = {"proc A", "x", "w", "endproc", "main"};
        EXPECT_EQ(expectedHandled, handled);
        // Set once the top-level procedure has closed with buffers waiting; from then on they can
        // be replayed without landing in the middle of A.
        EXPECT_TRUE(nesting.replayDue);
        EXPECT_FALSE(IsNestedProcedureOpen());

        ASSERT_EQ(2, NestedProcedureList.GetCount());
        const std::vector<std::string> c = {"proc C", "z", "endproc"};
        const std::vector<std::string> b = {"proc B", "y", "endproc"};
        // The front of the list is read before it is dropped, because dropping takes away the node
        // the pointer belongs to. An emptied list answers with null.
        EXPECT_EQ(c, StreamLines(FirstNestedProcedure()));
        DropFirstNestedProcedure();
        EXPECT_EQ(b, StreamLines(FirstNestedProcedure()));
        DropFirstNestedProcedure();
        EXPECT_EQ(nullptr, FirstNestedProcedure());

        // Nested names are known to the call translators from pass 1 on.
        EXPECT_NE(nullptr, FindProcedureName("b"));
        EXPECT_NE(nullptr, FindProcedureName("c"));
        // Buffering registers the name without counting a definition. If it counted here, the
        // later replay would make a single procedure look like a repeated one.
        EXPECT_EQ(0, GetProcedureDefinitionCount("b"));
    }
    // The enclosing procedure is the next one outwards, the outermost one is the top-level
    // procedure: for "c" these are "b" and "a". A top-level procedure has an empty encloser and is
    // its own outermost.
    const std::map<std::string, std::string> enclosing = {{"a", ""}, {"b", "a"}, {"c", "b"}};
    const std::map<std::string, std::string> outermost = {{"a", "a"}, {"b", "a"}, {"c", "a"}};
    EXPECT_EQ(enclosing, EnclosingProcedureMap);
    EXPECT_EQ(outermost, OutermostProcedureMap);
    EXPECT_EQ("a", ClosedProcedureName);
    EXPECT_EQ("", CurrentProcedureName);
    EXPECT_TRUE(ProcedureNameStack.empty());
    EXPECT_EQ(0, nesting.nestingDepth);
}

// The same statements fill the maps in pass 2. Pass 1 buffers and registers names but must leave
// this state alone, or pass 2 would start with entries already in place.
TEST_F(NestedProceduresTest, PassOneKeepsNoProcedureNameState) {
    Feed(false, {"proc A", "proc B", "endproc", "endproc"});
    EXPECT_TRUE(EnclosingProcedureMap.empty());
    EXPECT_TRUE(OutermostProcedureMap.empty());
    EXPECT_TRUE(ProcedureNameStack.empty());
    EXPECT_EQ("", ClosedProcedureName);
}

TEST_F(NestedProceduresTest, SpecialNestedHeadIsBufferedWithItsTag) {
    Feed(true, {"proc A", "errorproc", "endproc", "endproc"});
    ASSERT_EQ(1, NestedProcedureList.GetCount());
    const std::vector<std::string> buffered = {std::string("proc ") + ErrorProcNameTag, "endproc"};
    EXPECT_EQ(buffered, StreamLines(FirstNestedProcedure()));
}

TEST_F(NestedProceduresTest, SpecialNestedHeadsAreNoProcedureNames) {
    // Their tagged names are no C++ names; only "b" gets a prototype.
    Feed(false, {"proc A", "errorproc", "endproc", "subclassproc", "endproc", "subproc create.ok", "endproc", "proc B",
                 "endproc", "endproc"});
    // The four buffers are the three special procedures and B. The name count of 1 is "b" alone:
    // "proc A" is handed back, and Feed runs no translator that would register it.
    EXPECT_EQ(4, NestedProcedureList.GetCount());
    EXPECT_EQ(1, ProcedureNamesCount);
    EXPECT_NE(nullptr, FindProcedureName("b"));
}

TEST_F(NestedProceduresTest, NestingDeeperThanTheStackIsKeptAndReported) {
    // 30 levels inside A: 23 get buffers of their own, the rest stay in the
    // innermost buffer; nothing is lost and nothing is written past the stack.
    const int depth = 30;
    // The source has 92 statements: the head and end of A, 30 heads each followed by one line, and
    // 30 ends.
    std::vector<std::string> source = {"proc A"};
    for (int i = 1; i <= depth; ++i) {
        source.push_back("proc p" + std::to_string(i));
        source.push_back("x" + std::to_string(i));
    }
    for (int i = 0; i < depth; ++i) source.push_back("endproc");
    source.push_back("endproc");

    ::testing::internal::CaptureStderr();
    // Feed is the only call between starting and ending the capture, so the text examined below
    // comes from the nesting code.
    const std::vector<std::string> handled = Feed(true, source);
    const std::string warnings = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(std::string::npos, warnings.find("Warnung: Zu viele verschachtelte Prozeduren")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("höchstens 23")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("\"p24\"")) << warnings;
    // "p23" is the last head that still gets a buffer, so a warning that names it would mean the
    // limit is off by one.
    EXPECT_EQ(std::string::npos, warnings.find("\"p23\"")) << warnings;
    // One warning for the whole run of heads too deep, not one per head.
    EXPECT_EQ(warnings.find("Warnung"), warnings.rfind("Warnung")) << warnings;

    const std::vector<std::string> expectedHandled = {"proc A", "endproc"};
    EXPECT_EQ(expectedHandled, handled);
    EXPECT_EQ(ProcedureStreamStackCapacity - 1, NestedProcedureList.GetCount());
    EXPECT_EQ(1, ProcedureStreamStack.Depth());
    size_t bufferedLines = 0;
    std::string innermost;
    // Walks the nodes without dropping them, so the list can be counted and read in one go.
    for (NestedProcedureNode* node = NestedProcedureList.first; node; node = node->next) {
        const std::vector<std::string> lines = StreamLines(node->element);
        bufferedLines += lines.size();
        if (node == NestedProcedureList.first)
            for (const std::string& line : lines) innermost += line + ";";
    }
    // Everything but the head and end of A must be buffered: 92 - 2 = 90. The buffers of p1 to p22
    // hold 3 lines each, 66 together, and that of p23 holds its own 3 plus 21 from the seven
    // levels p24 to p30.
    EXPECT_EQ(source.size() - 2, bufferedLines);
    EXPECT_EQ(0u, innermost.find("proc p23;x23;proc p24;x24;"));
    // Heads without a buffer of their own are counted, so that their "endproc" lines do not close
    // p23 early. After seven such ends the count must be back at zero.
    EXPECT_EQ(0, nesting.overflowDepth);
    EXPECT_TRUE(nesting.replayDue);
    EXPECT_EQ("a", ClosedProcedureName);
    // The name stack goes on past the limit of the buffer stack, so p30 still knows p29 as its
    // encloser although both share the buffer of p23.
    EXPECT_EQ("p29", EnclosingProcedureMap["p30"]);
}

// The nested heads go through the raw statement, where a tab or several blanks may follow the
// keyword. If such a head were missed, its lines would be handed back as part of A and the
// "endproc" of B would end A.
TEST_F(NestedProceduresTest, HeadWithATabOrSeveralBlanksIsStillAHead) {
    for (const char* head : {"proc\tB", "proc   B", "DllProc\tB,1"}) {
        SCOPED_TRACE(head);
        Reset();
        const std::vector<std::string> handled = Feed(true, {"proc A", head, "y", "endproc", "endproc"});
        const std::vector<std::string> expectedHandled = {"proc A", "endproc"};
        EXPECT_EQ(expectedHandled, handled);
        ASSERT_EQ(1, NestedProcedureList.GetCount());
        EXPECT_NE(nullptr, FindProcedureName("b"));
        EXPECT_EQ("a", EnclosingProcedureMap["b"]);
    }
}

TEST_F(NestedProceduresTest, OnlyTheWholeWordEndprocClosesABufferedProcedure) {
    // A name that merely begins with "endproc" is a statement of the nested
    // procedure; taking it for the end would cut the procedure in two.
    struct Case {
        const char* statement;
        bool closes;
    };
    // clang-format off
    const Case cases[] = {
        {"endproc_count% = 1", false}, {"endprocs = 2", false}, {"endproc.x% = 3", false},
        {"ENDPROC", true},             {"endproc 'end", true},  {"endproc//end", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Reset();
        // Two ends would be needed to close both procedures, and there is one for certain. If the
        // tested statement closes B, "y" and the last "endproc" belong to A; if not, both go into
        // the buffer of B and A stays open.
        const std::vector<std::string> handled = Feed(true, {"proc A", "proc B", c.statement, "y", "endproc"});
        ASSERT_EQ(1, NestedProcedureList.GetCount());
        const std::vector<std::string> buffered = StreamLines(FirstNestedProcedure());
        if (c.closes) {
            const std::vector<std::string> expectedBuffer = {"proc B", c.statement};
            const std::vector<std::string> expectedHandled = {"proc A", "y", "endproc"};
            EXPECT_EQ(expectedBuffer, buffered);
            EXPECT_EQ(expectedHandled, handled);
        } else {
            const std::vector<std::string> expectedBuffer = {"proc B", c.statement, "y", "endproc"};
            const std::vector<std::string> expectedHandled = {"proc A"};
            EXPECT_EQ(expectedBuffer, buffered);
            EXPECT_EQ(expectedHandled, handled);
            // The one real "endproc" was used up by B, so A is still the current procedure.
            EXPECT_EQ("a", CurrentProcedureName);
        }
    }
}

// A buffer moves to the list when its procedure closes, so an open B is on the stack and not in
// the list. The reset drops it along with the null entry at the bottom, which is why the depth
// ends at 0.
TEST_F(NestedProceduresTest, ProcedureNeverClosedLeavesItsBufferOnTheStack) {
    Feed(false, {"proc A", "proc B", "y"});
    EXPECT_TRUE(IsNestedProcedureOpen());
    EXPECT_EQ(0, NestedProcedureList.GetCount());
    ResetProcedureStreamStack();
    EXPECT_EQ(0, ProcedureStreamStack.Depth());
    EXPECT_FALSE(IsNestedProcedureOpen());
}

}  // namespace

}  // namespace nested_procedures_test
