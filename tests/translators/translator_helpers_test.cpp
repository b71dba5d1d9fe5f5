#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "translators/translator_helpers.h"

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
