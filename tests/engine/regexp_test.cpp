/*
 * Checks a regular expression matcher that works on bytes. CompileRegExp turns a pattern into a
 * program, ExecuteRegExp searches a subject with it, and the program then holds the start and end
 * of the match until it is run again or freed. Tables of cases go through MatchSpan and
 * ExpectCases; further tests cover very long subjects, random patterns compared with std::regex,
 * and the string operations built on the matcher. The error handler is global, so the RegExpErrors
 * fixture resets it around its tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/regexp.h"

namespace regexp_test {

namespace {

// The two patterns that protect string literals, byte for byte.
const char StringLiteralPattern[] = "\"[^\"]*\"";
// Inside the brackets a backslash is an ordinary member, so the set excludes the backslash itself
// as well as the listed separators, and the "-" at the end is a member too. The second branch lets
// a colon through when one or more backslashes follow it. The outer "+" demands at least one byte
// before the closing quote.
const char TextBeforeQuotePattern[] = "([^\\(\\+\\*\\^/=,';:<>\xFA-]|:\\\\+)+\"";

struct Span {
    bool found;
    long start;
    std::string text;
};

// Compiles, runs and frees a program for one search. The span has to be read before FreeRegExp,
// since the program holds it; the text is copied so that the result does not depend on the
// program. A pattern that fails to compile is reported and then counts as not found, with start
// -1.
Span MatchSpan(const char* pattern, const char* subject) {
    RegExpProgram* program = CompileRegExp(pattern);
    EXPECT_NE(program, nullptr) << pattern;
    Span span{false, -1, ""};
    if (program && ExecuteRegExp(program, subject)) {
        span.found = true;
        // The match pointers point into the subject itself, so the difference is a byte offset:
        // "abc" in "abxabc" gives 3.
        span.start = RegExpMatchStart(program) - subject;
        span.text.assign(RegExpMatchStart(program), RegExpMatchEnd(program));
    }
    FreeRegExp(program);
    return span;
}

struct Case {
    const char* pattern;
    const char* subject;
    long start;         // -1: no match
    const char* match;  // the matched text
};

// A negative start asks only that nothing is found, and the match text of such a case is ignored.
// Otherwise both offset and text must agree, as the same text could also be found at a later
// place.
void ExpectCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        Span span = MatchSpan(c.pattern, c.subject);
        if (c.start < 0) {
            EXPECT_FALSE(span.found) << "/" << c.pattern << "/ on '" << c.subject << "' matched '" << span.text
                                     << "' at " << span.start;
        } else {
            EXPECT_TRUE(span.found) << "/" << c.pattern << "/ on '" << c.subject << "'";
            EXPECT_EQ(span.start, c.start) << "/" << c.pattern << "/ on '" << c.subject << "'";
            EXPECT_EQ(span.text, c.match) << "/" << c.pattern << "/ on '" << c.subject << "'";
        }
    }
}

}  // namespace

// An empty match at an early start beats a longer one further on, and "x*" on "aaa" therefore ends
// at offset 0 with no text. Some literals are split, as in "\xFF" "c", because a hex escape in C++
// takes in every hex digit that follows.
TEST(RegExpMatcher, SyntaxElements) {
    // clang-format off
    const Case cases[] = {
        {"abc", "xxabcxx", 2, "abc"},
        {"abc", "abxabc", 3, "abc"},
        {"abc", "ab", -1, ""},
        {"a.c", "abc", 0, "abc"},
        {"a.c", "a\xFF" "c", 0, "a\xFF" "c"},
        {"a.c", "ac", -1, ""},
        {"ab*", "abbbc", 0, "abbb"},
        {"ab*", "ac", 0, "a"},
        {"ab+", "ac", -1, ""},
        {"ab+", "xabbc", 1, "abb"},
        {"ab?c", "ac", 0, "ac"},
        {"ab?c", "abc", 0, "abc"},
        {"ab?c", "abbc", -1, ""},
        {"(ab)*c", "ababc", 0, "ababc"},
        {"(ab)+", "xababa", 1, "abab"},
        {"x(ab)?y", "xy", 0, "xy"},
        {"x(ab)?y", "xaby", 0, "xaby"},
        {"x(ab)?y", "xay", -1, ""},
        {"cat|dog", "hotdog", 3, "dog"},
        {"a(b|c)d", "acd", 0, "acd"},
        {"a(b|c|)d", "ad", 0, "ad"},
        {"((a))", "ba", 1, "a"},
        {"x*", "aaa", 0, ""},
        {"a?", "b", 0, ""},
        // Backslash: the next byte stands for itself.
        {"a\\.c", "abc", -1, ""},
        {"a\\.c", "a.c", 0, "a.c"},
        {"f\\(\\)", "f()", 0, "f()"},
        {"\\*", "a*b", 1, "*"},
        {"\\\\", "a\\b", 1, "\\"},
        {"\\[x", "[x", 0, "[x"},
        {"\\|", "a|b", 1, "|"},
        {"\\^\\$", "^$", 0, "^$"},
        {"\\a", "ba", 1, "a"},
        // Outside a bracket these are ordinary bytes.
        {"]", "a]", 1, "]"},
        {"a{2}", "aa{2}", 1, "a{2}"},
        {"-", "a-b", 1, "-"},
        // High bytes in patterns and subjects.
        {"\xE7w", "x\xE7w", 1, "\xE7w"},
        {"\xE7[^\xE7]*\xE7", "s\xE7w\xE6\xF0" "1\xF0\xE6w\xE7t", 1, "\xE7w\xE6\xF0" "1\xF0\xE6w\xE7"},
        {"\xA0+", "a\xA0\xA0" "b", 1, "\xA0\xA0"},
        {"\xFF\xF3", "\xFF\xFF\xF3", 1, "\xFF\xF3"},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// A negated set still has to consume a byte: "[^a]" finds 0xA0 at offset 1 of "a\xA0" but nothing
// in "a", where only the end is left.
TEST(RegExpMatcher, BracketExpressions) {
    // clang-format off
    const Case cases[] = {
        {"[abc]+", "xxbcay", 2, "bca"},
        {"[a-c]+", "dcbae", 1, "cba"},
        {"[^a-c]+", "abxyc", 2, "xy"},
        {"[a-cx-z]+", "wazq", 1, "az"},
        // "]" first, also after "^", is a member.
        {"[]a]+", "x]a]", 1, "]a]"},
        {"[^]a]+", "]]bc]", 2, "bc"},
        // "-" first or last is a member.
        {"[-a]+", "b-a-", 1, "-a-"},
        {"[a-]+", "b-a-", 1, "-a-"},
        {"[^-]+", "--ab-", 2, "ab"},
        // A backslash is an ordinary member: "[\]" is a set, "]" then a byte.
        {"[\\n]+", "xn\\n", 1, "n\\n"},
        {"[\\]]", "a\\]", 1, "\\]"},
        {"[\\]", "\\", 0, "\\"},
        // Specials lose their meaning inside.
        {"[.*+?(|)$]+", "a.*+?(|)$b", 1, ".*+?(|)$"},
        {"[a^]+", "x^a", 1, "^a"},
        {"[[]", "a[", 1, "["},
        // Ranges compare bytes unsigned.
        {"[\xE0-\xFF]+", "ab\xE4\xFC\xFF" "c", 2, "\xE4\xFC\xFF"},
        {"[\x01-\x7F]+", "\xE4" "ab\xE4", 1, "ab"},
        {"[^\xFA]+", "\xFA\xFA" "ab\xFA", 2, "ab"},
        {"[^a]", "a\xA0", 1, "\xA0"},
        {"[^a]", "a", -1, ""},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// The anchors test a position and consume nothing, wherever they stand in the pattern. "b^" cannot
// match because the place after a "b" is never the start, while "$" alone on "abc" matches the
// empty text at offset 3. In "(a$)|b" on "ab" the "a" is not at the end, so the search moves on
// and takes the "b" at 1.
TEST(RegExpMatcher, AnchorsAreTheEndsOfTheSubject) {
    // clang-format off
    const Case cases[] = {
        {"^ab", "ab", 0, "ab"},
        {"^ab", "cab", -1, ""},
        {"ab$", "abab", 2, "ab"},
        {"a$", "ab", -1, ""},
        {"^$", "", 0, ""},
        {"^$", "a", -1, ""},
        {"^", "abc", 0, ""},
        {"$", "abc", 3, ""},
        {"b^", "ab", -1, ""},
        {"(^a|b)", "ba", 0, "b"},
        {"x(^a)", "xa", -1, ""},
        {"a|^b", "cb", -1, ""},
        {"(a$)|b", "ab", 1, "b"},
        {"^a*$", "aaa", 0, "aaa"},
        {"^a*$", "aab", -1, ""},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// The earliest start wins, and at that start the first alternative and the
// longest repetition that still lets the rest match, as a backtracking
// matcher finds them.
TEST(RegExpMatcher, LeftmostStartAndBacktrackingPriority) {
    // In "(a|ab)*" on "abab" the first branch takes "a", the next round fails at "b", and the loop
    // is content with one "a". With a "c" behind the loop, as in "(a|ab)*c" on "ababc", that
    // choice leads nowhere, so "ab" is tried and the whole text matches.
    const Case cases[] = {
        {"abc|b+", "xbbbabc", 1, "bbb"},
        {"a|ab", "ab", 0, "a"},
        {"ab|a", "ab", 0, "ab"},
        {"(a|ab)(c|bcd)", "abcd", 0, "abcd"},
        {"(a|ab)(c|bcd)(d*)", "abcd", 0, "abcd"},
        {"(a|ab)c", "abc", 0, "abc"},
        {"a*ab", "aaab", 0, "aaab"},
        {"(a|ab)*", "abab", 0, "a"},
        {"(ab|a)*", "abab", 0, "abab"},
        {"(a|ab)*c", "ababc", 0, "ababc"},
        {"(a|b)*b", "abab", 0, "abab"},
        {".*x", "axbxc", 0, "axbx"},
        {"a+|a+b", "aab", 0, "aa"},
        {"(a+|b)+", "abab", 0, "abab"},
        {"x|xy|xyz", "xyz", 0, "x"},
        {"(xyz|xy|x)z?", "xyz", 0, "xyz"},
        {"a?ab", "ab", 0, "ab"},
    };
    ExpectCases(cases, std::size(cases));
}

// Stacked repetitions repeat the repetition; empty patterns, groups and
// branches match the empty text; a loop whose body matched nothing does not
// count as an iteration, so it neither spins nor hides a longer match.
TEST(RegExpMatcher, EmptyMatchesAndStackedRepetitions) {
    // clang-format off
    const Case cases[] = {
        {"a**", "aaa", 0, "aaa"},
        {"a+?", "aab", 0, "aa"},
        {"a?+", "aa", 0, "aa"},
        {"a??b", "ab", 0, "ab"},
        {"", "abc", 0, ""},
        {"a|", "b", 0, ""},
        {"()", "x", 0, ""},
        {"(|a)b", "ab", 0, "ab"},
        {"(a*)*", "aaa", 0, "aaa"},
        {"(a*)*b", "aab", 0, "aab"},
        {"(a*)+$", "aa", 0, "aa"},
        {"(|a)*", "aa", 0, "aa"},
        {"(a*|b)*", "b", 0, "b"},
        {"(a|b*)*c", "abbac", 0, "abbac"},
        {"()*x", "x", 0, "x"},
        {"(^)*a", "ba", 1, "a"},
        {"($)*", "ab", 0, ""},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// Quotes do not nest: in the second statement the literal ends at the quote before hi, giving "say
// " with its trailing blank. Two adjacent quotes are a complete empty literal, whereas an opening
// quote without a partner is no match.
TEST(RegExpMatcher, StringLiteralPatternOnStatements) {
    // clang-format off
    const Case cases[] = {
        {StringLiteralPattern, "print \"a\", \"b\"", 6, "\"a\""},
        {StringLiteralPattern, "x$ = \"say \"hi\" now\"", 5, "\"say \""},
        {StringLiteralPattern, "a$ = \"\xC4rger \xFC" "ber \xA0\"", 5, "\"\xC4rger \xFC" "ber \xA0\""},
        {StringLiteralPattern, "x = \"\"", 4, "\"\""},
        {StringLiteralPattern, "print 1", -1, ""},
        {StringLiteralPattern, "print \"open", -1, ""},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// In the statement with "say", starts 0 to 2 run into the "=" at 3 before they meet a quote, and 3
// is the "=" itself. The match therefore begins with the blank at 4 and runs to the last quote. A
// lone quote fails because the group needs a byte of its own before it.
TEST(RegExpMatcher, TextBeforeQuotePatternOnStatements) {
    // clang-format off
    const Case cases[] = {
        // The text before the first quote runs into it: greedy up to the last
        // quote that no separator cuts off.
        {TextBeforeQuotePattern, "print \"a\", \"b\"", 0, "print \"a\""},
        {TextBeforeQuotePattern, ", \"b\"", 1, " \"b\""},
        {TextBeforeQuotePattern, "hi\" now\"", 0, "hi\" now\""},
        {TextBeforeQuotePattern, "x$ = \"say \"hi\" now\"", 4, " \"say \"hi\" now\""},
        // A colon is a separator unless backslashes follow it (a drive).
        {TextBeforeQuotePattern, "C:\\dir\"", 0, "C:\\dir\""},
        {TextBeforeQuotePattern, "C:\\\\dir\"", 0, "C:\\\\dir\""},
        {TextBeforeQuotePattern, "a:b\"", 2, "b\""},
        {TextBeforeQuotePattern, "a\\b\"", 2, "b\""},
        {TextBeforeQuotePattern, "ab\xFA" "cd\"", 3, "cd\""},
        {TextBeforeQuotePattern, "\"", -1, ""},
        {TextBeforeQuotePattern, "no quote", -1, ""},
    };
    // clang-format on
    ExpectCases(cases, std::size(cases));
}

// Each byte is placed between "a" and "b" in a four-byte subject. A separator at offset 1 blocks a
// match from 0 and 1, so it must start at the "b", offset 2; the other bytes let it start at 0. A
// colon counts as a separator here because "b", not a backslash, follows it.
TEST(RegExpMatcher, TextBeforeQuoteSeparators) {
    const char separators[] = "\\(+*^/=,';:<>\xFA-";
    for (const char* s = separators; *s; ++s) {
        const char subject[] = {'a', *s, 'b', '"', 0};
        Span span = MatchSpan(TextBeforeQuotePattern, subject);
        // The cast prints a high byte as its unsigned value, 250 for 0xFA, also where char is
        // signed.
        EXPECT_TRUE(span.found && span.start == 2) << "separator " << int(static_cast<unsigned char>(*s));
    }
    const char others[] = ")].&$!%#?|\" \t\xA0\xE7\xF0\xFF";
    for (const char* s = others; *s; ++s) {
        const char subject[] = {'a', *s, 'b', '"', 0};
        Span span = MatchSpan(TextBeforeQuotePattern, subject);
        EXPECT_TRUE(span.found && span.start == 0) << "byte " << int(static_cast<unsigned char>(*s));
    }
}

// A statement may be 32767 bytes; nothing may recurse per byte, and patterns
// that blow up a backtracking matcher still finish with the right answer.
TEST(RegExpMatcher, LongSubjectsAndPathologicalPatterns) {
    // 32765 filler bytes and two quotes make exactly 32767.
    const std::string literal = "\"" + std::string(32765, 'x') + "\"";
    Span span = MatchSpan(StringLiteralPattern, literal.c_str());
    EXPECT_TRUE(span.found);
    EXPECT_EQ(span.text.size(), 32767u);

    // With no quote anywhere, every start fails only at the end of the text. A matcher that
    // scanned afresh from each one would take roughly half a billion steps.
    const std::string plain(32767, 'x');
    EXPECT_FALSE(MatchSpan(TextBeforeQuotePattern, plain.c_str()).found);
    const std::string tail = plain + "\"";
    span = MatchSpan(TextBeforeQuotePattern, tail.c_str());
    EXPECT_EQ(span.start, 0);
    EXPECT_EQ(span.text.size(), tail.size());

    const std::string as(30000, 'a');
    // clang-format off
    struct Heavy { const char* pattern; long start; size_t length; };
    // With "(a|a)*c" each byte can be matched in two ways, so trying every path through 30000
    // bytes would never end. Where a match exists it must span the whole subject; "(.*)*a$" has to
    // give back the last "a" to get there. The length is not looked at when start is -1.
    const Heavy heavy[] = {
        {"(a*)*b", -1, 0},
        {"(a|a)*c", -1, 0},
        {"(a|aa)*$", 0, as.size()},
        {"(a*)*$", 0, as.size()},
        {"(a+a+)+b", -1, 0},
        {"(a|aa)*b", -1, 0},
        {"a*a*a*a*a*a*a*a*c", -1, 0},
        {"(.*)*a$", 0, as.size()},
    };
    // clang-format on
    for (const Heavy& h : heavy) {
        span = MatchSpan(h.pattern, as.c_str());
        if (h.start < 0) {
            EXPECT_FALSE(span.found) << h.pattern;
        } else {
            EXPECT_EQ(span.start, h.start) << h.pattern;
            EXPECT_EQ(span.text.size(), h.length) << h.pattern;
        }
    }
}

// Against the standard library's backtracking matcher, on the syntax both
// read alike and with loops over bodies that cannot be empty (where
// backtracking matchers disagree among themselves).
TEST(RegExpMatcher, AgreesWithABacktrackingMatcher) {
    // The fixed seed makes a failing pattern come up again on the next run. mt19937 with a plain
    // remainder gives the same numbers with every standard library, which the standard
    // distributions do not promise.
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Generated {
        std::string text;
        bool nullable;
    };
    // Builds a random pattern together with a note of whether it can match the empty text. At
    // depth 0 only the four single items can be picked, which ends the recursion.
    std::function<Generated(int)> generate = [&](int depth) -> Generated {
        int kind = depth <= 0 ? pick(4) : pick(9);
        switch (kind) {
        case 0: return {std::string(1, "ab"[pick(2)]), false};
        case 1: return {".", false};
        case 2: return {pick(2) ? "[ab]" : "[^a]", false};
        case 3: return {pick(2) ? "^" : "$", true};
        case 4:
        case 5: {
            Generated left = generate(depth - 1), right = generate(depth - 1);
            // A sequence can be empty only if both halves can; for the alternation below, one such
            // branch is enough.
            return {left.text + right.text, left.nullable && right.nullable};
        }
        case 6: {
            Generated left = generate(depth - 1), right = generate(depth - 1);
            // "|" binds loosest, so without the parentheses a following "c" would turn a|b into
            // a|bc.
            return {"(" + left.text + "|" + right.text + ")", left.nullable || right.nullable};
        }
        default: {
            Generated body = generate(depth - 1);
            // A body that can be empty gets only "?", which keeps it out of the loops on which
            // matchers differ.
            const char* ops = body.nullable ? "?" : "*+?";
            char op = ops[pick(static_cast<int>(std::strlen(ops)))];
            // The parentheses make the operator apply to the whole body, not just its last item.
            // They also keep operators from touching: std::regex would read "+?" as a lazy
            // repetition, where this matcher stacks the two.
            return {"(" + body.text + ")" + op, op != '+' || body.nullable};
        }
        }
    };
    for (int round = 0; round < 3000; ++round) {
        std::string pattern = generate(4).text;
        std::string subject;
        // Subjects have 0 to 8 bytes. No pattern names "c", so only "." and "[^a]" can take it.
        for (int n = pick(9); n > 0; --n) subject += "abc"[pick(3)];
        std::cmatch expected;
        bool found = std::regex_search(subject.c_str(), expected, std::regex(pattern));
        Span span = MatchSpan(pattern.c_str(), subject.c_str());
        ASSERT_EQ(span.found, found) << "/" << pattern << "/ on '" << subject << "'";
        if (found) {
            ASSERT_EQ(span.start, expected.position(0)) << "/" << pattern << "/ on '" << subject << "'";
            ASSERT_EQ(span.text, expected.str(0)) << "/" << pattern << "/ on '" << subject << "'";
        }
    }
}

TEST(RegExpMatcher, ProgramKeepsTheSpanOfItsLastMatch) {
    RegExpProgram* program = CompileRegExp("b+");
    const char first[] = "abbc";
    const char second[] = "xxxb";
    ASSERT_TRUE(ExecuteRegExp(program, first));
    ASSERT_TRUE(ExecuteRegExp(program, second));
    // The pointers lie in the second subject, so nothing remains of the span found in the first.
    EXPECT_EQ(RegExpMatchStart(program), second + 3);
    EXPECT_EQ(RegExpMatchEnd(program), second + 4);
    // A failed run comes before the loop, so it must not spoil the program for later searches
    // either.
    EXPECT_FALSE(ExecuteRegExp(program, "none"));
    // Many runs on one program: the per-run bookkeeping never goes stale.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(ExecuteRegExp(program, second));
    FreeRegExp(program);
}

namespace {

// The bytes after the NUL up to size are readable and zero.
void ExpectZeroFilled(const char* buffer, size_t from, size_t size) {
    for (size_t i = from; i < size; ++i) ASSERT_EQ(buffer[i], 0) << "byte " << i;
}

}  // namespace

TEST(RegExpOperations, MatchGetAndFind) {
    // clang-format off
    struct OpCase { const char* text; const char* pattern; bool matches; const char* match; long start; };
    // start is where the find functions must point. Without a match that is the terminating NUL,
    // hence 3 for "abc". An empty text gives 0 for a match and for none alike, so only the match
    // functions can tell these two apart.
    const OpCase cases[] = {
        {"print \"a\", \"b\"", StringLiteralPattern, true, "\"a\"", 6},
        {"abcabc", "c", true, "c", 2},
        {"abc", "^$", false, "", 3},
        {"", "x", false, "", 0},
        {"", "x*", true, "", 0},
        {"x = 1", "[0-9]+$", true, "1", 4},
    };
    // clang-format on
    RegExpProgram* program = nullptr;
    for (const OpCase& c : cases) {
        size_t length = std::strlen(c.text);
        program = CompileRegExp(c.pattern);
        ASSERT_NE(program, nullptr);

        EXPECT_EQ(MatchRegExp(c.text, c.pattern), c.matches) << c.pattern;
        EXPECT_EQ(MatchCompiledRegExp(c.text, program), c.matches) << c.pattern;
        EXPECT_EQ(FindRegExpMatch(c.text, c.pattern), c.text + c.start) << c.pattern;
        EXPECT_EQ(FindCompiledRegExpMatch(c.text, program), c.text + c.start) << c.pattern;

        char* byPattern = GetRegExpMatch(c.text, c.pattern);
        char* byProgram = GetCompiledRegExpMatch(c.text, program);
        EXPECT_STREQ(byPattern, c.match);
        EXPECT_STREQ(byProgram, c.match);
        // A match gets its length + 16 bytes; no match an empty L + 4.
        size_t size = c.matches ? std::strlen(c.match) + 16 : length + 4;
        // For the match "a" with its quotes, 3 bytes long, the size is 19 and bytes 3 to 18 must
        // be zero. For "abc" without a match all 7 bytes must be.
        ExpectZeroFilled(byPattern, std::strlen(c.match), size);
        ExpectZeroFilled(byProgram, std::strlen(c.match), size);
        // Each get call returns a string of its own that the caller has to free, whether or not
        // anything matched.
        FreeString(byPattern);
        FreeString(byProgram);
        FreeRegExp(program);
    }
}

// A null program is what CompileRegExp returns for a bad pattern; the operations treat it like a
// search that found nothing.
TEST(RegExpOperations, NullProgramIsNoMatch) {
    const char text[] = "abc";
    EXPECT_FALSE(MatchCompiledRegExp(text, nullptr));
    EXPECT_EQ(FindCompiledRegExpMatch(text, nullptr), text + 3);
    char* match = GetCompiledRegExpMatch(text, nullptr);
    EXPECT_STREQ(match, "");
    ExpectZeroFilled(match, 0, 3 + 4);
    FreeString(match);
}

namespace {

// The handler receives nothing but the message, so what it saw has to be kept in globals.
std::string LastMessage;
int MessageCount = 0;
void RecordMessage(const char* message) {
    // Assigning a null pointer to a std::string is undefined, so null is stored as an empty text.
    LastMessage = message ? message : "";
    ++MessageCount;
}

// A handler left installed would also be called in later tests, and one that throws would end them
// early. LastMessage is not reset here; the test that reads it clears it for each pattern.
class RegExpErrors : public ::testing::Test {
protected:
    void SetUp() override {
        SetRegExpErrorHandler(nullptr);
        MessageCount = 0;
    }
    void TearDown() override { SetRegExpErrorHandler(nullptr); }
};

// clang-format off
const char* const BadPatterns[] = {
    "(", "a(b", "((a)", ")", "a)", "(a))", "[a", "[]", "[^]", "[a-", "a\\", "*a", "a|+b", "(?a)",
    "[z-a]",
};
// clang-format on

}  // namespace

// Some of these patterns look complete but are not: in "[]" and "[^]" the "]" is the first member
// of the set, so the bracket is never closed.
TEST_F(RegExpErrors, BadPatternsReachTheHookOnceAndCompileToNull) {
    SetRegExpErrorHandler(RecordMessage);
    for (const char* pattern : BadPatterns) {
        MessageCount = 0;
        LastMessage.clear();
        EXPECT_EQ(CompileRegExp(pattern), nullptr) << pattern;
        EXPECT_EQ(MessageCount, 1) << pattern;
        EXPECT_FALSE(LastMessage.empty()) << pattern;
    }
    // Deep nesting is refused rather than taking the stack.
    MessageCount = 0;
    // The parentheses balance, so only the depth of 100000 can be the reason for the refusal.
    std::string deep = std::string(100000, '(') + "a" + std::string(100000, ')');
    EXPECT_EQ(CompileRegExp(deep.c_str()), nullptr);
    EXPECT_EQ(MessageCount, 1);
}

TEST_F(RegExpErrors, ApplicationHandlerRaisesTheRegexpException) {
    SetRegExpErrorHandler(RaiseRegexpException);
    // Written as try and catch because the exception's code is checked as well as its type.
    // ADD_FAILURE is reached only if the call returns normally.
    for (const char* pattern : BadPatterns) {
        try {
            MatchRegExp("text", pattern);
            ADD_FAILURE() << "no exception for " << pattern;
        } catch (const StructuredException& e) {
            EXPECT_EQ(e.code, 0xEFFF0001u) << pattern;
        }
    }
    EXPECT_THROW(GetRegExpMatch("text", "a("), StructuredException);
    EXPECT_THROW(FindRegExpMatch("text", "[a"), StructuredException);
}

// SetUp has removed the handler, so a bad pattern must look like a search without a match. The
// text contains "(" and "a(b" literally; falling back to a plain text search would therefore be
// noticed.
TEST_F(RegExpErrors, WithoutHandlerOperationsFindNothing) {
    const char text[] = "a(b";
    for (const char* pattern : BadPatterns) {
        EXPECT_FALSE(MatchRegExp(text, pattern)) << pattern;
        EXPECT_EQ(FindRegExpMatch(text, pattern), text + 3) << pattern;
        char* match = GetRegExpMatch(text, pattern);
        EXPECT_STREQ(match, "") << pattern;
        ExpectZeroFilled(match, 0, 3 + 4);
        FreeString(match);
    }
}

}  // namespace regexp_test
