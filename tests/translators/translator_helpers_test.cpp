#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "translators/translator_helpers.h"

namespace translator_helpers_test {

namespace {

char* AppendA(const char* line) { return MakeHeapString(std::string(line) + "A"); }
char* AppendB(const char* line) { return MakeHeapString(std::string(line) + "B"); }
char* Erase(const char*) { return CopyString("", 4); }

TEST(TranslatorHelpersTest, DispatchTestsTheIncomingLineAndChainsOnTheCopy) {
    // AppendA puts an "A" into the working copy; the "A" row must still be
    // selected only by the line as it came in.
    const DispatchEntry table[] = {{"x", AppendA}, {"A", AppendB}, {"x", AppendB}};
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"x", "xAB"},
        {"A", "AB"},
        {"xA", "xAABB"},
        {"y", "y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TakeString(RunDispatchTable(c.in, table)), c.out) << c.in;
    }
    // A null test ends the table.
    const DispatchEntry ended[] = {{"x", AppendA}, {nullptr, nullptr}, {"x", Erase}};
    EXPECT_EQ(TakeString(RunDispatchTable("x", ended)), "xA");
}

// Each row's translator appends its row's mark, so the output shows which
// rows ran and in which order.
template <int Row>
char* Tag(const char* line) {
    return MakeHeapString(std::string(line) + "<" + std::to_string(Row) + ">");
}

// Tests as the real tables have them: with trailing blanks, non-identifier
// bytes, one byte long, one inside another, twice in a table, CP1252 and
// marker bytes, and the empty test that every line holds.
const DispatchEntry TrickyTable[] = {
    {"proc ", Tag<0>},    {"endproc", Tag<1>}, {"dllproc ", Tag<2>},  {"#", Tag<3>},        {"%", Tag<4>},
    {"assign ", Tag<5>},  {"#", Tag<6>},       {"if", Tag<7>},        {"ifnot", Tag<8>},    {"(", Tag<9>},
    {"create(", Tag<10>}, {"aa", Tag<11>},     {"aaa", Tag<12>},      {"a b", Tag<13>},     {" ", Tag<14>},
    {"\xE4x", Tag<15>},   {"\"", Tag<16>},     {"\xFA\x01", Tag<17>}, {"==", Tag<18>},      {"$", Tag<19>},
    {"ret", Tag<20>},     {"return", Tag<21>}, {"[", Tag<22>},        {"create(", Tag<23>}, {"", Tag<24>},
};

// The rows strstr finds, in table order: what the index must agree with.
std::vector<size_t> RowsByStrstr(const char* line, const DispatchEntry* entries, size_t count) {
    std::vector<size_t> rows;
    for (size_t row = 0; row < count && entries[row].test; ++row) {
        if (std::strstr(line, entries[row].test)) rows.push_back(row);
    }
    return rows;
}

std::vector<size_t> RowsByIndex(const char* line, const DispatchIndex& index) {
    std::vector<size_t> rows;
    index.ForEachRowIn(line, [&](size_t row) { rows.push_back(row); });
    return rows;
}

TEST(TranslatorHelpersTest, IndexedDispatchRunsTheRowsStrstrFinds) {
    const DispatchIndex index(TrickyTable);
    const char* const lines[] = {
        "",
        "x",
        "proc rechne",
        "dllproc f",                 // also holds "proc "
        "endproc",                   // also holds "proc" but not "proc "
        "proc",                      // a test longer than the rest of the line
        "print #1, a%",              // one-byte tests
        "assign #1,\"x\"",           // a test with a trailing blank, a literal
        "assign",                    // the blank missing
        "ifnot(a)",                  // "if" inside "ifnot", "(" behind it
        "endifnot",                  // inside another word
        "aaaa",                      // overlapping occurrences
        "a b",                       // the whole line
        "x = aa b",                  // "a b" starting inside "aa"
        "\xE4x\xE4",                 // CP1252 bytes
        "\xFA\x01\xFA",              // marker bytes, a test at the line's end
        "\xFA",                      // only the first byte of a two-byte test
        "create(create(",            // a row twice in the table, found twice
        "s$ == returned[1]",         // "ret" and "return" inside a word
        "      ",                    // blanks only
        "a\"b\"c proc \"endproc\"",  // keys inside a literal
    };
    for (const char* line : lines) {
        EXPECT_EQ(RowsByIndex(line, index), RowsByStrstr(line, TrickyTable, std::size(TrickyTable))) << line;
        EXPECT_EQ(TakeString(RunDispatchTable(line, index)), TakeString(RunDispatchTable(line, TrickyTable))) << line;
    }
    // A null test ends the table for the index too.
    const DispatchEntry ended[] = {{"x", Tag<0>}, {nullptr, nullptr}, {"x", Tag<1>}};
    EXPECT_EQ(TakeString(RunDispatchTable("x", DispatchIndex(ended, SIZE_MAX))), "x<0>");
}

TEST(TranslatorHelpersTest, IndexedDispatchAgreesWithStrstrOnRandomLines) {
    // Lines and tests from a small alphabet, so that tests occur often,
    // overlap and stand at both ends; one table too large to index.
    std::mt19937 random(28);
    const std::string alphabet = "aceiopr #%$(\"\xE4\xFA";
    const auto text = [&](size_t maxLength) {
        std::string out(random() % (maxLength + 1), ' ');
        for (char& c : out) c = alphabet[random() % alphabet.size()];
        return out;
    };
    for (size_t tableSize : {1, 7, 60, 300, 1100}) {
        std::vector<std::string> tests;
        for (size_t i = 0; i < tableSize; ++i) tests.push_back(text(5));
        std::vector<DispatchEntry> table;
        for (const std::string& test : tests) table.push_back({test.c_str(), Tag<0>});
        const DispatchIndex index(table.data(), table.size());
        for (int i = 0; i < 2000; ++i) {
            const std::string line = text(40);
            ASSERT_EQ(RowsByIndex(line.c_str(), index), RowsByStrstr(line.c_str(), table.data(), table.size()))
                << "table of " << tableSize << ", line \"" << line << '"';
        }
    }
}

// A family runs each of its tables as RunDispatchTable does, whether its
// line is the one it scanned last, another, or one a translator runs
// through the family while the family runs.
const DispatchFamily* NestedFamily = nullptr;
char* RunsTheFamilyOnAnotherLine(const char* line) {
    HeapString nested(NestedFamily->Run("proc x", 0));
    return MakeHeapString(std::string(line) + "[" + nested.get() + "]");
}

TEST(TranslatorHelpersTest, FamilyRunsEachTableAsRunDispatchTable) {
    const DispatchEntry nesting[] = {{"nest", RunsTheFamilyOnAnotherLine}, {"(", Tag<100>}, {nullptr, nullptr}};
    std::mt19937 random(28);
    const std::string alphabet = "aceiopr #%$(";
    std::vector<std::string> tests;
    for (int i = 0; i < 1500; ++i) {
        std::string test(1 + random() % 4, ' ');
        for (char& c : test) c = alphabet[random() % alphabet.size()];
        tests.push_back(test);
    }
    std::vector<DispatchEntry> large;
    for (const std::string& test : tests) large.push_back({test.c_str(), Tag<200>});
    const DispatchFamily family(
        {{TrickyTable, std::size(TrickyTable)}, {nesting, SIZE_MAX}, {large.data(), large.size()}, {TrickyTable, 5}});
    NestedFamily = &family;
    const char* const lines[] = {
        "proc rechne", "proc rechne", "nest proc (a)", "nest proc (a)", "", "create(create(", "a b", "ifnot(a)",
    };
    const std::vector<std::pair<const DispatchEntry*, size_t>> tables = {
        {TrickyTable, std::size(TrickyTable)}, {nesting, SIZE_MAX}, {large.data(), large.size()}, {TrickyTable, 5}};
    for (bool withoutIndex : {false, true}) {
        DispatchWithoutIndex = withoutIndex;
        for (const char* line : lines) {
            for (size_t t = 0; t < tables.size(); ++t) {
                EXPECT_EQ(TakeString(family.Run(line, t)),
                          TakeString(RunDispatchTable(line, tables[t].first, tables[t].second)))
                    << line << ", table " << t << (withoutIndex ? ", without the index" : "");
            }
        }
    }
    DispatchWithoutIndex = false;
    EXPECT_EQ(family.Find(TrickyTable, 5), 3);
    EXPECT_EQ(family.Find(TrickyTable, 4), -1);
}

TEST(TranslatorHelpersTest, RewriteStopsWhenTheCountStopsFalling) {
    // One "+" per round is taken away: all go.
    HeapString falling(CopyString("a+b+c+d", 4));
    int rounds = 0;
    RewriteUntilCountStopsFalling(falling, "+", [&](HeapString& text) {
        ++rounds;
        std::string s = text.get();
        const size_t at = s.find('+');
        if (at == std::string::npos) return false;
        s.erase(at, 1);
        text.Reset(MakeHeapString(s));
        return true;
    });
    EXPECT_STREQ(falling.get(), "abcd");
    EXPECT_EQ(rounds, 3);

    // A round that leaves the count as it was runs once, not for ever.
    HeapString stuck(CopyString("a+b", 4));
    rounds = 0;
    RewriteUntilCountStopsFalling(stuck, "+", [&](HeapString& text) {
        ++rounds;
        text.Reset(MakeHeapString(std::string(text.get()) + "+"));
        return true;
    });
    EXPECT_EQ(rounds, 1);
    EXPECT_STREQ(stuck.get(), "a+b+");
}

TEST(TranslatorHelpersTest, CutCallArguments) {
    struct Case {
        const char* in;
        int32_t count;
        std::vector<std::string> arguments;
        const char* rest;
    };
    // clang-format off
    const Case cases[] = {
        {"f(a,b)+1", 2, {"a", "b"}, "+1"},
        {"f(a;b)", 2, {"a", "b"}, ""},
        {"f(g(a,b),c)", 2, {"g(a,b)", "c"}, ""},
        {"f(a)+g(b)", 2, {"a", ""}, "+g(b)"},    // too few: the rest stays
        {"f(a,b,c,d)", 3, {"a", "b", "c"}, "d)"},
        {"f(a", 2, {"a", ""}, ""},               // the line ends inside the call
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string text = c.in;
        std::vector<std::string_view> arguments;
        const size_t rest = CutCallArguments(text, 0, 2, c.count, arguments);
        ASSERT_EQ(arguments.size(), c.arguments.size()) << c.in;
        for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(arguments[i], c.arguments[i]) << c.in;
        EXPECT_EQ(text.substr(rest), c.rest) << c.in;
    }
}

TEST(TranslatorHelpersTest, MemberAccessors) {
    struct Case {
        const char* in;
        bool starts;
        bool contains;
    };
    // clang-format off
    const Case cases[] = {
        {"_SM(a,1)", true, true},       {"_MMI(a,1,2)", true, true},
        {"x+_MM(a,1)", false, true},    {"_SM(a", true, false},
        {"_SX(a)", false, false},       {"m_SM(a)", false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithMemberAccessor(c.in), c.starts) << c.in;
        EXPECT_EQ(ContainsMemberAccessor(c.in), c.contains) << c.in;
    }
}

TEST(TranslatorHelpersTest, FollowsDefKeyword) {
    const std::string text = "DEF f(1) x";
    EXPECT_TRUE(FollowsDefKeyword(text, 4));
    EXPECT_FALSE(FollowsDefKeyword(text, 3));
    EXPECT_FALSE(FollowsDefKeyword("ef f", 3));
}

TEST(TranslatorHelpersTest, HeapStringOwnsAndHandsOn) {
    HeapString owner(MakeHeapString(std::string("ab")));
    EXPECT_STREQ(owner.get(), "ab");
    char* same = owner.get();
    owner.Reset(same);  // a "takes" operation may give the same string back
    EXPECT_EQ(owner.get(), same);
    owner.Reset(CopyString("cd", 4));
    HeapString moved(std::move(owner));
    EXPECT_EQ(owner.get(), nullptr);
    EXPECT_EQ(TakeString(moved.Release()), "cd");
    EXPECT_EQ(moved.get(), nullptr);
}

}  // namespace

}  // namespace translator_helpers_test
