#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/scanners.h"

namespace scanners_test {

namespace {

// Each text is scanned in a heap block of exactly its length plus the NUL,
// so under ASan a read past the NUL is reported.
std::vector<char> Exact(const char* text) { return std::vector<char>(text, text + std::strlen(text) + 1); }

TEST(GetArgumentLength, MeasuresOneArgument) {
    // clang-format off
    struct Case { const char* text; char stop; int32_t length; };
    const Case cases[] = {
        {"a, b", 0, 1},
        {"f(a, b), c", 0, 7},
        {"a[1,2],b", 0, 6},
        {"a)", 0, 1},
        {"a]", 0, 1},
        {"", 0, 0},
        {",b", 0, 0},
        {"a;b", 0, 1},
        {"a\nb", 0, 1},
        {"f(a\nb),c", 0, 6},   // separators count only at depth 0
        {"a:b", 0, 3},         // a colon is no separator here
        {"ab ", 0, 2},         // one trailing space is left out
        {"ab  ", 0, 3},
        {" ", 0, 0},
        {"x = 1", '=', 2},     // the blank before the stop byte counts
        {"-1 - 2", '-', 3},    // a leading stop byte is a sign
        {"=a", '=', 2},
        {"f(a=b)=c", '=', 6},  // stop bytes count only at depth 0
        {"a>b", '>', 1},
        {"a\x01" "b", '\x01', 1},
        {"ab //c", 0, 2},
        {"  //c", 0, 0},
        {"f(a //x)", 0, 3},    // a comment ends the argument at any depth
        {"a//c", 0, 1},
        {"a/b", 0, 3},
        {"/", 0, 1},
        {"//", 0, 0},
        {"(a], b", 0, 3},      // any closing bracket closes any opening one
        {"f(a, b", 0, 6},      // an unclosed call ends at the end of the text
        {"f(a, b ", 0, 6},
        {"\xE4\xF6, x", 0, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<char> text = Exact(c.text);
        EXPECT_EQ(GetArgumentLength(text.data(), c.stop), c.length)
            << "'" << c.text << "' stop " << int(static_cast<unsigned char>(c.stop));
    }
}

TEST(GetArgumentLengthBackwards, MeasuresTheReversedTextWithBracketsUnchanged) {
    // clang-format off
    struct Case { const char* text; int32_t length; };
    const Case cases[] = {
        {"abc", 3},
        {"a, b", 2},     // 'b ,a'
        {"f(x)", 0},     // ')x(f': the ")" closes at once
        {"a,(b", 4},     // 'b(,a': the "(" opens
        {"", 0},
        {"x", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<char> text = Exact(c.text);
        EXPECT_EQ(GetArgumentLengthBackwards(text.data()), c.length) << "'" << c.text << "'";
        EXPECT_STREQ(text.data(), c.text) << "the text stays as it was";
    }
}

TEST(GetMemberItemLength, StopsAtCommaSemicolonAndColon) {
    // clang-format off
    struct Case { const char* text; int32_t length; };
    const Case cases[] = {
        {"a:b", 1},
        {"a,b", 1},
        {"a;b", 1},
        {"a\nb", 3},      // a line feed is no separator here
        {"a(1:2):b", 6},
        {"x[2] //c", 4},
        {"ab ", 2},
        {"a)", 1},
        {"", 0},
        {"s[8", 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<char> text = Exact(c.text);
        EXPECT_EQ(GetMemberItemLength(text.data()), c.length) << "'" << c.text << "'";
    }
}

TEST(GetOperandLength, MeasuresTheOperandInEitherDirection) {
    struct Case {
        const char* text;
        int start;     // offset of textStart
        int position;  // offset of position
        int32_t direction;
        const char* allowed;
        int32_t length;
    };
    // clang-format off
    const Case cases[] = {
        // rightwards
        {"b*c", 0, 0, 1, "", 1},
        {"b*c", 0, 0, 1, "*", 3},
        {"f(a b) x", 0, 0, 1, "", 6},
        {"(a+b)*c", 0, 0, 1, "", 5},
        {"x)", 0, 0, 1, "", 1},
        {"a%b.c", 0, 0, 1, "", 5},    // "%" and "." are no stop bytes
        {"a<b", 0, 0, 1, "", 1},
        {"a>b", 0, 0, 1, "", 1},      // ">" stops like "<"
        {"a>b", 0, 0, 1, "<>", 3},
        {"a<>b", 0, 0, 1, "", 1},
        {"a//c", 0, 0, 1, "/", 1},    // a comment ends the operand
        {"f(a //c)", 0, 0, 1, "", 3},
        {"a/b", 0, 0, 1, "/", 3},
        {"f(a", 0, 0, 1, "", 3},      // an unclosed call ends at the NUL
        {"x+ab", 0, 2, 1, "", 2},
        {"", 0, 0, 1, "", 0},
        // leftwards
        {"a*b", 0, 0, -1, "", 1},     // one byte, itself at textStart
        {"ab*c", 0, 1, -1, "", 2},    // ending at textStart includes it
        {"x+ab", 0, 3, -1, "", 2},
        {"x+f(a b)", 0, 7, -1, "", 6},
        {"x=-a", 0, 3, -1, "+-", 2},
        {"a>b", 0, 2, -1, "", 1},
        {"+a", 0, 0, -1, "", 0},      // a stop byte at textStart is not counted
        {"(a*b)", 0, 1, -1, "", 1},   // nor is a "(" or a blank there
        {" a*b", 0, 1, -1, "", 1},
        {"qqab*c", 2, 3, -1, "", 2},  // never before textStart
        {"ab", 1, 0, -1, "", 0},      // position before textStart
        {"a", 0, 1, -1, "", 0},       // a NUL ends the scan
        // other directions
        {"ab", 0, 0, 0, "", 0},
        {"ab", 0, 1, 2, "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<char> text = Exact(c.text);
        EXPECT_EQ(GetOperandLength(text.data() + c.position, text.data() + c.start, c.direction, c.allowed), c.length)
            << "'" << c.text << "' at " << c.position << " direction " << c.direction << " allowed '" << c.allowed
            << "'";
    }
}

TEST(GetOperandLength, EveryStopByteEndsTheOperandUnlessAllowed) {
    for (const char* p = " +-*/&|=<>,^;:\\"; *p; ++p) {
        const char text[] = {'a', *p, 'b', 0};
        const char allowed[] = {*p, 0};
        EXPECT_EQ(GetOperandLength(text, text, 1, ""), 1) << "'" << *p << "'";
        EXPECT_EQ(GetOperandLength(text + 2, text, -1, ""), 1) << "'" << *p << "'";
        EXPECT_EQ(GetOperandLength(text, text, 1, allowed), 3) << "'" << *p << "'";
        EXPECT_EQ(GetOperandLength(text + 2, text, -1, allowed), 3) << "'" << *p << "'";
        const char nested[] = {'(', 'a', *p, 'b', ')', 0};
        EXPECT_EQ(GetOperandLength(nested, nested, 1, ""), 5) << "inside parentheses '" << *p << "'";
    }
}

TEST(CountArguments, CountsUpToTheClosingParenthesis) {
    // clang-format off
    struct Case { const char* text; int32_t count; };
    const Case cases[] = {
        {"a,b)", 2},
        {"x)", 1},
        {")", 0},
        {"a,,b)", 1},      // an empty argument ends the count
        {"a,b,)", 2},
        {"f(a,b),c)", 2},
        {"a[1,2],b)", 2},
        {"a;b)", 2},
        {"a,b", 2},        // unclosed: the NUL ends the list
        {"a,b ", 2},
        {"a,", 1},
        {"", 0},
        {"a //c, d)", 1},  // nothing after a comment counts
        {"a//c,d)", 1},
        {"a]b)", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<char> text = Exact(c.text);
        EXPECT_EQ(CountArguments(text.data()), c.count) << "'" << c.text << "'";
    }
}

// Bytes after the NUL must change nothing: the scanners stop at the end of
// the statement even when the buffer holds more.
TEST(Scanners, NeverLookPastTheTerminatingNul) {
    const char unclosed[] = "f(a\0,b)";
    const char trailing[] = "ab \0/c";
    const char slash[] = "a/\0/b";
    const char list[] = "a,b\0,c,d)";
    const char member[] = "a\0:b";
    EXPECT_EQ(GetArgumentLength(unclosed, 0), 3);
    EXPECT_EQ(GetArgumentLength(trailing, 0), 2);
    EXPECT_EQ(GetArgumentLength(slash, 0), 2);
    EXPECT_EQ(GetMemberItemLength(member), 1);
    EXPECT_EQ(GetOperandLength(slash, slash, 1, "/"), 2);
    EXPECT_EQ(CountArguments(list), 2);
    EXPECT_EQ(CountArguments(unclosed + 2), 1);
}

}  // namespace

}  // namespace scanners_test
