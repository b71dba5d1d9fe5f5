/*
 * Drives ReadStatement, which hands out one statement per call: it joins lines that end in a
 * backslash, splits the result at colons and moves comments behind the last piece. The first piece
 * of a line group returns 1, later pieces return -1, and the end of the source returns 0. What is
 * left of a split line waits in the Pending globals between calls, so the fixture resets the
 * reader around each test. Most tests are tables: ReadAllStatements collects the results and
 * checks the buffer, ExpectStatements compares them, and the tests for warnings also capture
 * stderr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/statement_reader.h"
#include "engine/translation_state.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"

namespace statement_reader_test {

namespace {

// The engine's statement buffer: 32768 bytes for the reader and a little
// spare room behind them that the reader must never touch.
constexpr size_t EngineBufferSize = 32784;
// Not zero, so a byte the reader cleared can be told from one it never wrote. The value does not
// fit a signed char, hence the casts where it meets the buffer.
constexpr unsigned char Untouched = 0xEE;

// What one ReadStatement call gave. Each piece of a split group reports the line count of the
// whole group: both pieces of three joined lines show 3.
struct Statement {
    std::string text;
    int32_t result;
    int32_t lines;
    bool morePending;  // PendingStatementText set afterwards
};

class StatementReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The regexps are global and may be compiled already when this suite starts; compiledHere
        // remembers whether this suite has to free them.
        if (!StringLiteralRegexp) {
            CompileStringRegexps();
            compiledHere = true;
        }
    }
    static void TearDownTestSuite() {
        if (compiledHere) FreeStringRegexps();
        compiledHere = false;
    }
    void SetUp() override {
        // After a reset the reader can rely on nothing it knew of the buffer, so the first read
        // has to clear all of its part, 0xEE included.
        ResetStatementReader();
        buffer.assign(EngineBufferSize, static_cast<char>(Untouched));
    }
    // A test stopped by a failed assertion may leave pieces of a split line, which the next test
    // would read as its own.
    void TearDown() override { ResetStatementReader(); }

    // Reads the whole source as the passes do: lines reset before each call.
    std::vector<Statement> ReadAllStatements(const std::string& source) {
        // Nothing is reset between sources, so a table also checks that a source read to its end
        // leaves no pending piece for the next.
        SourceStream stream;
        stream.OpenText(source);
        std::vector<Statement> statements;
        // The bound stops the loop if the reader never reports the end; a source for this helper
        // may therefore hold at most 1000 statements.
        for (int guard = 0; guard < 1000; ++guard) {
            int32_t lines = 0;
            int32_t r = ReadStatement(stream, buffer.data(), &lines);
            // The checks come before the test for 0, so they cover the read at the end too. Their
            // assertions leave only the helper; reading goes on after a failure.
            CheckZeroBehindStatement();
            CheckSpareRoom();
            if (r == 0) break;
            // The text is copied and the pending state noted now, because the next call changes
            // both.
            statements.push_back({buffer.data(), r, lines, PendingStatementText != nullptr});
        }
        return statements;
    }

    // The bytes behind the statement are zero, though the reader clears only
    // those it knows it wrote.
    void CheckZeroBehindStatement() {
        for (size_t i = std::strlen(buffer.data()); i < StatementBufferSize; ++i)
            ASSERT_EQ(buffer[i], 0) << "byte " << i << " behind \"" << buffer.data() << "\"";
    }

    // Covers the 32784 - 32768 = 16 bytes behind the reader's part, where a write past the end
    // would show.
    void CheckSpareRoom() {
        for (size_t i = StatementBufferSize; i < EngineBufferSize; ++i)
            ASSERT_EQ(static_cast<unsigned char>(buffer[i]), Untouched) << "byte " << i;
    }

    std::vector<char> buffer;
    static bool compiledHere;
};

bool StatementReaderTest::compiledHere = false;

// Writes one line per statement for failure messages, such as "[a] r=1 lines=1 pending".
std::string Show(const std::vector<Statement>& statements) {
    std::string text;
    for (const Statement& s : statements)
        text += "[" + s.text + "] r=" + std::to_string(s.result) + " lines=" + std::to_string(s.lines) +
                (s.morePending ? " pending" : "") + "\n";
    return text;
}

struct Case {
    const char* name;
    std::string source;
    std::vector<Statement> expected;
};

void ExpectStatements(const Case& c, const std::vector<Statement>& got) {
    // Equal sizes are required first, since the loop indexes both vectors with one counter; it
    // stops at the first difference. One expectation covers everything, so a failure prints both
    // lists whole.
    bool same = got.size() == c.expected.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
        same = got[i].text == c.expected[i].text && got[i].result == c.expected[i].result &&
               got[i].lines == c.expected[i].lines && got[i].morePending == c.expected[i].morePending;
    }
    EXPECT_TRUE(same) << c.name << "\nexpected:\n" << Show(c.expected) << "got:\n" << Show(got);
}

// A case whose reading warns (or, with a null warning, stays silent).
struct WarnedCase {
    const char* name;
    std::string source;
    std::vector<Statement> expected;
    const char* warning;
};

class WarnedReadTest : public StatementReaderTest {
protected:
    // Captures stderr only around the reading and compares all of it, so a second warning, or one
    // where none is expected, fails as well as a wrong text.
    void ExpectReadWithWarning(const WarnedCase& c) {
        testing::internal::CaptureStderr();
        std::vector<Statement> got = ReadAllStatements(c.source);
        std::string warnings = testing::internal::GetCapturedStderr();
        ExpectStatements({c.name, c.source, c.expected}, got);
        EXPECT_EQ(warnings, c.warning ? std::string(c.warning) + "\n" : std::string()) << c.name;
    }
};

// Colons and comment starts count only outside string literals, and a colon inside a comment
// splits nothing. The comment goes behind the last piece, without the blanks in front of it: "a =
// 1 : b = 2 ' c: d" gives "a = 1 " with 1 and " b = 2' c: d" with -1. Blanks around a splitting
// colon stay in the pieces, and a colon that ends the text stays too.
TEST_F(StatementReaderTest, SplitsJoinsAndKeepsComments) {
    // clang-format off
    const Case cases[] = {
        {"empty source", "", {}},
        {"empty physical line", "\n", {{"", 1, 1, false}}},
        {"empty line between statements", "a\r\n\r\nb", {{"a", 1, 1, false}, {"", 1, 1, false}, {"b", 1, 1, false}}},
        {"leading blanks skipped, trailing cut", " \t\xA0x = 1 \t\n", {{"x = 1", 1, 1, false}}},
        {"blanks next to the colon stay", "a : b", {{"a ", 1, 1, true}, {" b", -1, 1, false}}},
        {"three statements", "a:b:c\nd",
         {{"a", 1, 1, true}, {"b", -1, 1, true}, {"c", -1, 1, false}, {"d", 1, 1, false}}},
        {"empty statement between two colons", "a::b", {{"a", 1, 1, true}, {"", -1, 1, true}, {"b", -1, 1, false}}},
        {"colon as the last byte stays (label)", "start:", {{"start:", 1, 1, false}}},
        {"colon as the last byte of the last piece", "a:b:", {{"a", 1, 1, true}, {"b:", -1, 1, false}}},
        {"colon only inside a literal", "print \"a:b\"", {{"print \"a:b\"", 1, 1, false}}},
        {"literals given back in every piece", "print \"x:y\" : print \"z\"",
         {{"print \"x:y\" ", 1, 1, true}, {" print \"z\"", -1, 1, false}}},
        {"comment appended behind the last non-blank", "x = 1   ' note", {{"x = 1' note", 1, 1, false}}},
        {"// comment appended directly", "x = 1 // note", {{"x = 1// note", 1, 1, false}}},
        {"apostrophe inside a literal is no comment", "a$ = \"it's\" ' real",
         {{"a$ = \"it's\"' real", 1, 1, false}}},
        {"apostrophe in a literal hides no // comment", "a$ = \"it's\"  // note",
         {{"a$ = \"it's\"// note", 1, 1, false}}},
        // Taken for the comment's start, the apostrophe split "it" off as a statement.
        {"apostrophe inside a // comment", "x = 4 // Hinweis: it's", {{"x = 4// Hinweis: it's", 1, 1, false}}},
        {"// comment line with colon and apostrophe", "// Hinweis: it's", {{"// Hinweis: it's", 1, 1, false}}},
        {"// comment of a split line with an apostrophe", "a:b // c: it's",
         {{"a", 1, 1, true}, {"b// c: it's", -1, 1, false}}},
        {"// inside a literal is no comment", "a$ = \"http://x\" + \\\n  b$", {{"a$ = \"http://x\" + b$", 1, 2, false}}},
        {"comment goes to the last piece", "a = 1 : b = 2 ' c: d",
         {{"a = 1 ", 1, 1, true}, {" b = 2' c: d", -1, 1, false}}},
        {"colon only in the comment", "a = 1 ' c: d", {{"a = 1' c: d", 1, 1, false}}},
        {"literal in the comment of a split line", "a = 1 : b = 2 ' say \"hi\"",
         {{"a = 1 ", 1, 1, true}, {" b = 2' say \"hi\"", -1, 1, false}}},
        {"// comment of a split line goes to the last piece", "a:b // c",
         {{"a", 1, 1, true}, {"b// c", -1, 1, false}}},
    };
    // clang-format on
    for (const Case& c : cases) ExpectStatements(c, ReadAllStatements(c.source));
}

// The backslash and the next line's indentation vanish, and the parts meet without a blank, except
// before an indented "and", "or" or "mod" that is followed by a blank: "if a" continued by "   and
// b" gives "if a and b". The test for these words needs four bytes after the indentation, so "or "
// at the end of the text, with three, gives "aor". A comment that ends in a backslash does not
// join the next line; its backslash comes out as an underscore.
TEST_F(StatementReaderTest, JoinsContinuedLines) {
    // clang-format off
    const Case cases[] = {
        {"continued operator gets one blank", "if a\\\n   and b", {{"if a and b", 1, 2, false}}},
        {"blank before the backslash is kept", "if a \\\n   and b", {{"if a  and b", 1, 2, false}}},
        {"operators in any letter case", "x = a\\\n\tMOD b\\\n  Or c", {{"x = a MOD b Or c", 1, 3, false}}},
        {"unindented operator gets no blank", "if a\\\nand b", {{"if aand b", 1, 2, false}}},
        {"other words get no blank", "x = a\\\n   + b\\\n order", {{"x = a+ border", 1, 3, false}}},
        {"look-ahead needs four bytes", "a\\\n or ", {{"aor", 1, 2, false}}},
        {"only a blank after the operator counts", "a\\\n and\tb", {{"aand\tb", 1, 2, false}}},
        {"backslash on the last line stays", "a \\", {{"a \\", 1, 1, false}}},
        {"backslash on the last line before the end", "a \\\n", {{"a \\", 1, 1, false}}},
        {"continued into an empty line", "a\\\n\nb", {{"a", 1, 2, false}, {"b", 1, 1, false}}},
        {"comment ending in a backslash ends the line", "x = 1 ' note \\\ny = 2",
         {{"x = 1 ' note _", 1, 1, false}, {"y = 2", 1, 1, false}}},
        {"backslash inside a comment keeps it in place", "x = 1 ' see C:\\dir\ny",
         {{"x = 1 ' see C:\\dir", 1, 1, false}, {"y", 1, 1, false}}},
        {"comments of joined lines collected in order", "x = a + \\ ' first\n    b ' second",
         {{"x = a + b' first' second", 1, 2, false}}},
        {"comment-only continuation line", "x = a \\\n  ' only\ny",
         {{"x = a' only", 1, 2, false}, {"y", 1, 1, false}}},
        {"two statements on one line count one line", "a = 1 : b = 2\nc",
         {{"a = 1 ", 1, 1, true}, {" b = 2", -1, 1, false}, {"c", 1, 1, false}}},
        {"three joined lines split in two count 3 + (3 - 1)", "a = 1:\\\nb = 2\\\n + 3",
         {{"a = 1", 1, 3, true}, {"b = 2+ 3", -1, 3, false}}},
    };
    // clang-format on
    for (const Case& c : cases) ExpectStatements(c, ReadAllStatements(c.source));
}

// A colon in a path would otherwise cut these lines apart. The blank belongs to the directive: "$H
// C:\inc\win.ph" stays whole, while "$HX a:b" is split like other code. An include marker must
// stay in one piece because warnings take their file name and line from it.
TEST_F(StatementReaderTest, NeverSplitsDirectivesAndIncludeMarkers) {
    // clang-format off
    const Case cases[] = {
        {"$H with a drive letter", "$H C:\\inc\\win.ph", {{"$H C:\\inc\\win.ph", 1, 1, false}}},
        {"$u in lower case", "$u d:\\units\\a.pcu", {{"$u d:\\units\\a.pcu", 1, 1, false}}},
        {"{$ directive", "{$I c:\\x.inc}", {{"{$I c:\\x.inc}", 1, 1, false}}},
        {"$H needs its blank", "$HX a:b", {{"$HX a", 1, 1, true}, {"b", -1, 1, false}}},
        {"include marker", "'CODE:0xFA65_QRVTXINC_C:\\src\\main.prf|0\nx",
         {{"'CODE:0xFA65_QRVTXINC_C:\\src\\main.prf|0", 1, 1, false}, {"x", 1, 1, false}}},
    };
    // clang-format on
    for (const Case& c : cases) ExpectStatements(c, ReadAllStatements(c.source));
}

// A line is a remark when it begins with "rem" and a blank, in small or capital letters. It is
// kept as it stands, so "rem 'x: y" keeps its apostrophe and its colon in place, while "remain = 1
// : b = 2" is split.
TEST_F(StatementReaderTest, RemLinesAndInlineCppKeepTheirColons) {
    // clang-format off
    const Case cases[] = {
        {"directive comment with rem", "rem QRVTX: <inline_cpp>", {{"rem QRVTX: <inline_cpp>", 1, 1, false}}},
        {"rem in capitals", "REM a: b", {{"REM a: b", 1, 1, false}}},
        // Its "//" or "'" stays where it stands, not set aside behind the keyword.
        {"rem with slashes", "REM // Kommentar", {{"REM // Kommentar", 1, 1, false}}},
        {"rem with an apostrophe", "rem 'x: y", {{"rem 'x: y", 1, 1, false}}},
        {"a name beginning with rem is split", "remain = 1 : b = 2",
         {{"remain = 1 ", 1, 1, true}, {" b = 2", -1, 1, false}}},
    };
    // clang-format on
    for (const Case& c : cases) ExpectStatements(c, ReadAllStatements(c.source));

    // With this flag set colons split nothing, since "::" and "?:" are part of C++ statements.
    // Comments are still moved up: "x = y ? a : b; // pick" loses the blank before "//".
    InlineCppFlag = 1;
    const Case inlineCases[] = {
        {"scope operator", "std::string s = \"a\";", {{"std::string s = \"a\";", 1, 1, false}}},
        {"conditional with a comment", "x = y ? a : b; // pick", {{"x = y ? a : b;// pick", 1, 1, false}}},
    };
    for (const Case& c : inlineCases) ExpectStatements(c, ReadAllStatements(c.source));
    // The flag is a global that the fixture does not set, so it must be cleared here or later
    // tests would stop splitting.
    InlineCppFlag = 0;
}

// Passing null for the counter is allowed; the group's line count is still kept in
// PendingLineCount for the piece that waits.
TEST_F(StatementReaderTest, CountsWithoutALineCounter) {
    SourceStream stream;
    stream.OpenText("a:b\nc");
    EXPECT_EQ(ReadStatement(stream, buffer.data(), nullptr), 1);
    EXPECT_STREQ(buffer.data(), "a");
    EXPECT_EQ(PendingLineCount, 1);
    EXPECT_EQ(ReadStatement(stream, buffer.data(), nullptr), -1);
    EXPECT_STREQ(buffer.data(), "b");
    EXPECT_EQ(ReadStatement(stream, buffer.data(), nullptr), 1);
    EXPECT_STREQ(buffer.data(), "c");
    EXPECT_EQ(ReadStatement(stream, buffer.data(), nullptr), 0);
}

TEST_F(StatementReaderTest, ResetDropsTheRestOfASplitLine) {
    SourceStream stream;
    stream.OpenText("a:b:c\nd\n");
    int32_t lines = 0;
    ASSERT_EQ(ReadStatement(stream, buffer.data(), &lines), 1);
    ASSERT_NE(PendingStatementText, nullptr);
    // The stream has already passed the whole first line, so dropping the pieces loses "b" and "c"
    // for good and the next read gives "d".
    ResetStatementReader();
    EXPECT_EQ(PendingStatementText, nullptr);
    EXPECT_EQ(PendingTrailingComment, nullptr);
    EXPECT_EQ(PendingStringList, nullptr);
    EXPECT_EQ(PendingLineCount, 0);
    lines = 0;
    EXPECT_EQ(ReadStatement(stream, buffer.data(), &lines), 1);
    EXPECT_STREQ(buffer.data(), "d");
    EXPECT_EQ(lines, 1);
}

TEST_F(StatementReaderTest, FailedStreamReadsAsEmptyAndZeroesTheBuffer) {
    SourceStream stream;
    EXPECT_FALSE(stream.Open("no_such_folder_for_the_reader/source.prf"));
    // A caller that ignores the failed Open sees the same as with an empty source: result 0 and no
    // lines counted.
    int32_t lines = 0;
    EXPECT_EQ(ReadStatement(stream, buffer.data(), &lines), 0);
    EXPECT_EQ(lines, 0);
    for (size_t i = 0; i < StatementBufferSize; ++i) ASSERT_EQ(buffer[i], 0) << i;
    CheckSpareRoom();
}

// The reader clears only the bytes it knows of; what callers do to the
// buffer between two calls must still leave zeros behind the next statement.
TEST_F(StatementReaderTest, ZeroesBehindEachStatementWhateverTheCallerWrote) {
    struct Edit {
        const char* name;
        void (*edit)(char* buffer);
    };
    // The edits leave different remains. Cut short, the 5000-byte statement keeps 4998 old letters
    // behind its new NUL, which the reader must still clear. Bytes that a caller adds behind the
    // NUL are another matter: whoever does that calls ClearBehindStatement before the next read,
    // as the last edit does.
    const Edit edits[] = {
        {"nothing", [](char*) {}},
        {"a longer string in place", [](char* b) { std::memset(b, 'L', 3000); }},
        {"the string cut short", [](char* b) { b[1] = '\0'; }},
        {"bytes behind the NUL, then cleared",
         [](char* b) {
             std::memset(b + std::strlen(b) + 1, 'J', 9000);
             ClearBehindStatement(b);
         }},
    };
    for (const Edit& e : edits) {
        ResetStatementReader();
        buffer.assign(EngineBufferSize, static_cast<char>(Untouched));
        SourceStream stream;
        // The long statement comes first, so anything of it that is not cleared shows behind the
        // short ones. "c" comes from the pending text and the others from the stream, which covers
        // both ways in.
        stream.OpenText(std::string(5000, 'a') + "\nb:c\nd\n");
        // The empty text stands for the 5000 letters and means that the statement is not compared.
        for (const char* expected : {"", "b", "c", "d"}) {
            ASSERT_NE(ReadStatement(stream, buffer.data(), nullptr), 0) << e.name;
            if (*expected) {
                EXPECT_STREQ(buffer.data(), expected) << e.name;
            }
            CheckZeroBehindStatement();
            CheckSpareRoom();
            e.edit(buffer.data());
        }
    }
}

// A line group longer than a statement may be is cut at 32767 bytes, the
// rest of the group is consumed, and the user is told where it stands.
TEST_F(WarnedReadTest, CutsOverlongStatementsAndWarns) {
    // A cut in code does not leave half a token. A literal gives up its last byte for a closing
    // quote: the 6 bytes up to the opening quote of a$, max - 7 letters and the new quote make
    // 32767. A number is dropped whole: "x = " and 16381 pairs take 32766 bytes, and the one digit
    // that would still fit is left out, since "1" is not "123456789".
    const size_t max = StatementBufferSize - 1;
    const std::string marker = "'CODE:0xFA65_QRVTXINC_";
    // Sums of ones: the cut falls between a "1" and a "+", no name is split.
    auto ones = [](size_t pairs) {
        std::string sum;
        for (size_t i = 0; i < pairs; ++i) sum += "1+";
        return sum;
    };
    // 32767 / 2 is 16383, so the text is 1 + 2 * 16383 = 32767 bytes, the longest that fits into
    // the buffer with its NUL.
    const std::string exact = "1" + ones(max / 2);
    const std::string over = "x = " + ones(20000);
    const std::string half = ones(10000);
    // The cut applies to the whole line before it is split, so the second piece gets 32767 - 2 =
    // 32765 bytes, the part behind "a:".
    const std::string splitLine = "a:b" + ones(20000);
    // clang-format off
    const WarnedCase cases[] = {
        {"exactly the limit is not cut", exact + "\nnext",
         {{exact, 1, 1, false}, {"next", 1, 1, false}}, nullptr},
        {"one byte over", exact + "+\nnext", {{exact, 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"long line after two others", "a\nb\n" + over + "\nnext",
         {{"a", 1, 1, false}, {"b", 1, 1, false}, {over.substr(0, max), 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 3 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"the whole continued group is consumed", "a\n" + half + " \\\n" + half + "\\\n  tail: more\nnext",
         {{"a", 1, 1, false}, {(half + " " + half + "tail: more").substr(0, max), 1, 3, false},
          {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 2 ist länger als 32767 Zeichen und wurde gekürzt."},
        // The line is cut as read, so the blank in front of the comment
        // takes one of the bytes before it is dropped.
        {"a long comment is cut too", "x = 1 ' " + std::string(40000, 'c') + "\nnext",
         {{("x = 1' " + std::string(40000, 'c')).substr(0, max - 1), 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"the blank before a comment counts", exact.substr(2) + " 'c\nnext",
         {{exact.substr(2) + "'", 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"a cut line that continues takes its group along", exact + "+z \\\n  more\nnext",
         {{exact, 1, 2, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"the cut statement is still split", splitLine + "\nnext",
         {{"a", 1, 1, true}, {splitLine.substr(2, max - 2), -1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        // Left open, the literal ran to the end of the C++ line.
        {"a literal cut is closed there", "a$ = \"" + std::string(40000, 'x') + "\"\nnext",
         {{"a$ = \"" + std::string(max - 7, 'x') + "\"", 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt, mitten in einer "
         "Zeichenkette; sie endet nun dort."},
        {"before the comments of the group", "x$ = \"a\" + \\ ' c\n  \"" + std::string(40000, 'y') + "\nnext",
         {{"x$ = \"a\" + \"" + std::string(max - 13, 'y') + "\"", 1, 2, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt, mitten in einer "
         "Zeichenkette; sie endet nun dort."},
        {"a literal opened by the last byte is left out", exact.substr(1) + "\"zz\nnext",
         {{exact.substr(1), 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt, mitten in einer "
         "Zeichenkette; sie endet nun dort."},
        // Cut, the name or number would stand for another one.
        {"a name the cut would split is left out", "x% = 1 + " + std::string(40000, 'b') + "%\nnext",
         {{"x% = 1 +", 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt, vor einem Namen oder "
         "einer Zahl, die der Schnitt sonst geteilt hätte."},
        {"so is a number", "x = " + ones(16381) + "123456789\nnext", {{"x = " + ones(16381), 1, 1, false},
         {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt, vor einem Namen oder "
         "einer Zahl, die der Schnitt sonst geteilt hätte."},
        {"a cut in a comment leaves its quotes", "x = 1 ' \"" + std::string(40000, 'c') + "\nnext",
         {{("x = 1' \"" + std::string(40000, 'c')).substr(0, max - 1), 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 1 ist länger als 32767 Zeichen und wurde gekürzt."},
        {"line named in the file of the last include marker",
         marker + "main.prf|0\nx\n" + marker + "C:\\inc\\lib.inc|0\n" + marker + "main.prf|7\ny\n" + over,
         {{marker + "main.prf|0", 1, 1, false}, {"x", 1, 1, false}, {marker + "C:\\inc\\lib.inc|0", 1, 1, false},
          {marker + "main.prf|7", 1, 1, false}, {"y", 1, 1, false}, {over.substr(0, max), 1, 1, false}},
         "Warnung: Eine Anweisung in Zeile 9 der Datei main.prf ist länger als 32767 Zeichen und wurde gekürzt."},
    };
    // clang-format on
    for (const WarnedCase& c : cases) ExpectReadWithWarning(c);
}

// The passes read 0x00 as the end of a statement and 0xE7, 0xF0 and 0xFF as
// parts of their markers: "x% = 1<NUL> + 2" came out as "nX = 1;".
TEST_F(WarnedReadTest, MarkerBytesInTheSourceLoseNothingAndAreNamed) {
    using namespace std::string_literals;
    // clang-format off
    const WarnedCase cases[] = {
        {"a NUL becomes a blank", "x% = 1\0 + 2\nnext"s,
         {{"x% = 1  + 2", 1, 1, false}, {"next", 1, 1, false}},
         "Warnung: Die Anweisung in Zeile 1 enthält ein Nullbyte; es wurde durch ein Leerzeichen ersetzt."},
        {"a NUL in a literal too", "a\nprint \"a\0b\""s, {{"a", 1, 1, false}, {"print \"a b\"", 1, 1, false}},
         "Warnung: Die Anweisung in Zeile 2 enthält ein Nullbyte; es wurde durch ein Leerzeichen ersetzt."},
        {"a marker byte in the code keeps the statement as a comment", "x% = 1 \xFF+ 2 : y% = 3",
         {{"' x% = 1 \xFF+ 2 : y% = 3", 1, 1, false}},
         "Warnung: Die Anweisung in Zeile 1 enthält das Zeichen 0xFF außerhalb einer Zeichenkette; sie wird "
         "nicht übersetzt, sondern als Kommentar übernommen."},
        {"0xE7 named as such", "x% = 3\xE7", {{"' x% = 3\xE7", 1, 1, false}},
         "Warnung: Die Anweisung in Zeile 1 enthält das Zeichen 0xE7 außerhalb einer Zeichenkette; sie wird "
         "nicht übersetzt, sondern als Kommentar übernommen."},
        {"in literals and comments they are text", "s$ = \"gar\xE7on \xF0\xFF\" ' \xE7\xFF",
         {{"s$ = \"gar\xE7on \xF0\xFF\"' \xE7\xFF", 1, 1, false}}, nullptr},
        {"in a rem line too", "rem gar\xE7on", {{"rem gar\xE7on", 1, 1, false}}, nullptr},
    };
    // clang-format on
    for (const WarnedCase& c : cases) ExpectReadWithWarning(c);
}

// The warnings of a pass name their lines as they come, each from where the
// last one was found; a new text (the next pass) is counted from its top.
TEST_F(StatementReaderTest, EveryWarningNamesItsOwnLine) {
    using namespace std::string_literals;
    const std::string marker = "'CODE:0xFA65_QRVTXINC_";
    const std::string nul = "Nullbyte; es wurde durch ein Leerzeichen ersetzt.\n";
    const std::string source =
        marker + "main.prf|0\na\0\nb\n"s + marker + "inc.prf|0\nc\0\n"s + marker + "main.prf|2\nd\0\n"s;
    const std::string expected = "Warnung: Die Anweisung in Zeile 1 der Datei main.prf enthält ein " + nul +
                                 "Warnung: Die Anweisung in Zeile 1 der Datei inc.prf enthält ein " + nul +
                                 "Warnung: Die Anweisung in Zeile 3 der Datei main.prf enthält ein " + nul;
    // Reading the same text twice shows that no line position is carried over from the pass
    // before.
    for (int pass = 0; pass < 2; ++pass) {
        testing::internal::CaptureStderr();
        ReadAllStatements(source);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << "pass " << pass;
        testing::internal::CaptureStderr();
        ReadAllStatements("x\ny\0"s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warnung: Die Anweisung in Zeile 2 enthält ein " + nul);
    }
}

}  // namespace

}  // namespace statement_reader_test
