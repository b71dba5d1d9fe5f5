// What the colouring draws over the visible text: each case lists the
// coloured runs in the order of the text as "piece:colour".
#include "app/syntax_colouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace syntax_colouring_test {

namespace {

std::string ColourName(RunColour colour) {
    switch (colour) {
    case 0x00A000: return "green";
    case 0xFF0000: return "blue";
    case 0x0000FF: return "red";
    case 0xFF00FF: return "magenta";
    case CommentColour: return "comment";
    case StringColour: return "string";
    case NumberColour: return "number";
    case TypedIdentifierColour: return "typed";
    }
    return "?";
}

std::string Runs(const std::string& text, long selectionStart = 0, long selectionEnd = 0) {
    std::vector<ColourRun> runs = FindColourRuns(text.data(), text.size(), selectionStart, selectionEnd);
    std::sort(runs.begin(), runs.end(), [](const ColourRun& a, const ColourRun& b) { return a.offset < b.offset; });
    std::string out;
    for (const ColourRun& run : runs) {
        EXPECT_LE(run.offset + run.length, text.size()) << text;
        if (!out.empty()) out += ' ';
        out += text.substr(run.offset, run.length) + ":" + ColourName(run.colour);
    }
    return out;
}

class SyntaxColouring : public ::testing::Test {
protected:
    void SetUp() override { BuildKeywordTable(); }
    void TearDown() override { FreeKeywordTable(); }
};

TEST_F(SyntaxColouring, ColoursKeywordsNumbersTypedNamesStringsAndComments) {
    struct Case {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        // Keywords in any case; only whole words.
        {"IF x", "IF:blue"},
        {"If x\rendif", "If:blue endif:blue"},
        {"myendif x", ""},
        {"Declare a%", "Declare:red a%:typed"},
        {"WaitInput", "WaitInput:magenta"},
        {"$I inc.inc", "$I:green"},
        // $D is the directive, $FF a number, $ff a typed name (no lower-case hex digits).
        {"$D $FF $ff", "$D:green $FF:number $ff:typed"},
        {"1.5 %1010 &17 %", "1.5:number %1010:number &17:number"},
        {"x = -42", "42:number"},
        // Typed names, but not calls of functions with a type suffix.
        {"a% text$ x", "a%:typed text$:typed"},
        {"left$(s$, 1)", "s$:typed 1:number"},
        {"left$ (s$)", "left$:typed s$:typed"},
        {"v#.x", "v#:typed"},
        // Strings to the closing quote or the line's end; comments to the line's end.
        {"print \"if 1\" + 2", "\"if 1\":string 2:number"},
        {"s$ = \"open\rif", "s$:typed \"open:string if:blue"},
        {"x = 1 ' if\rif", "1:number ' if:comment if:blue"},
        {"x // while\r\nwend", "// while:comment wend:blue"},
        {"theorem if", "rem if:comment"},
        {"REM\tnote", ""},
        {"Rem if", "Rem if:comment"},
        {"\"a\tb\"", "\"a:string b\":string"},
        // A byte above 127 has a bucket of its own and no keyword in it.
        {"\xE4nd if", "if:blue"},
        {"", ""},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Runs(c.in), c.out) << c.in;
}

TEST_F(SyntaxColouring, NeverColoursTheSelection) {
    struct Case {
        const char* in;
        long start;
        long end;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"if x endif", 0, 2, "endif:blue"},
        {"ifnot x", 2, 5, "if:blue"},
        {"\"abc\" if", 2, 3, "\"a:string c\":string if:blue"},
        // A selection reaching before or after the visible text is cut to it.
        {"if x endif", -500, 3, "endif:blue"},
        {"if x endif", 5, 100000, "if:blue"},
        {"if x endif", 200, 300, "if:blue endif:blue"},
        {"if x endif", -9, -2, "if:blue endif:blue"},
        // Reversed: nothing is masked.
        {"if x endif", 8, 2, "if:blue endif:blue"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Runs(c.in, c.start, c.end), c.out) << c.in << " " << c.start << "-" << c.end;
}

TEST_F(SyntaxColouring, KeywordTableHasBucketsByFirstByte) {
    EXPECT_EQ(FindKeyword("ENDWHILE", 8)->colour, 0xFF0000u);
    EXPECT_EQ(FindKeyword("endwhilex", 8)->colour, 0xFF0000u);
    EXPECT_EQ(FindKeyword("endwhilex", 9), nullptr);
    EXPECT_EQ(FindKeyword("", 0), nullptr);
    // Built twice, the table holds each keyword once.
    BuildKeywordTable();
    int count = 0;
    for (const KeywordEntry* entry = KeywordTable[static_cast<unsigned char>('$')]; entry; entry = entry->next) ++count;
    EXPECT_EQ(count, 15);
    FreeKeywordTable();
    EXPECT_EQ(FindKeyword("if", 2), nullptr);
}

}  // namespace

}  // namespace syntax_colouring_test
