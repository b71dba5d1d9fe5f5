// Strings built by concatenation in a loop, in the shapes translated
// programs write them: every value checked against std::string, and the
// strings that shared bytes with an operand keep theirs.
#include "runtime_test.h"

#include <string.h>

#include <functional>
#include <thread>
#include <vector>

namespace string_building_test {

namespace {

class StringBuilding : public RuntimeTest {};

p_string Text(const std::string& s) { return p_string(s.data(), (int)s.size()); }

p_string g_sBuilt;
// A procedure of the program appending its parameter to a global
void AppendInProcedure(const p_string& part) { g_sBuilt = g_sBuilt + part; }

TEST_F(StringBuilding, EveryShapeGivesTheValueAndLeavesOperandsAlone) {
    struct Case {
        const char* in;
        std::function<void(p_string&, long)> step;
        std::function<void(std::string&, long)> model;
    };
    auto letter = [](long i) { return std::string(1, (char)('a' + i % 26)); };
    const Case cases[] = {
        {"s$ = s$ + chr$(...)", [](p_string& s, long i) { s = s + Char('a' + i % 26); },
         [&](std::string& s, long i) { s = s + letter(i); }},
        {"s$ = s$ + a$ + b$", [](p_string& s, long i) { s = s + Char('a' + i % 26) + _S("xy"); },
         [&](std::string& s, long i) { s = s + letter(i) + "xy"; }},
        {"s$ = a$ + s$", [](p_string& s, long i) { s = Char('a' + i % 26) + s; },
         [&](std::string& s, long i) { s = letter(i) + s; }},
        {"s$ = a$ + s$ + b$", [](p_string& s, long i) { s = _S("<") + s + Char('a' + i % 26); },
         [&](std::string& s, long i) { s = "<" + s + letter(i); }},
        {"s$ = s$ + upper$(...)", [](p_string& s, long i) { s = s + UpperString(Char('a' + i % 26)); },
         [](std::string& s, long i) { s = s + std::string(1, (char)('A' + i % 26)); }},
        {"s$ = s$ + s$ (short)",
         [](p_string& s, long) {
             if (s.Length() < 3000) s = s + s;
             s = s + _S("q");
         },
         [](std::string& s, long) {
             if (s.size() < 3000) s = s + s;
             s = s + "q";
         }},
        {"s$ = mid$(s$, 2) + s$",
         [](p_string& s, long i) {
             s = s + Char('a' + i % 26);
             if (s.Length() < 4000) s = MidString(s, 2) + s;
         },
         [&](std::string& s, long i) {
             s = s + letter(i);
             if (s.size() < 4000) s = s.substr(1) + s;
         }},
        {"s$ += with itself", [](p_string& s, long) { s += s.Length() < 2000 ? s : _S("z"); },
         [](std::string& s, long) { s += s.size() < 2000 ? s : std::string("z"); }},
        {"in a procedure",
         [](p_string& s, long i) {
             g_sBuilt = s;
             AppendInProcedure(Char('a' + i % 26));
             if (g_sBuilt.Length() < 3000) AppendInProcedure(g_sBuilt);
             s = g_sBuilt;
         },
         [&](std::string& s, long i) {
             s = s + letter(i);
             if (s.size() < 3000) s = s + s;
         }},
    };
    for (const Case& c : cases) {
        p_string s = _S("start");
        std::string expected = "start";
        for (long i = 0; i < 300; ++i) {
            // A string that shares s's bytes and one that read its text
            p_string shared = s + _S("!");
            std::string sharedExpected = expected + "!";
            p_string before = s;
            c.step(s, i);
            c.model(expected, i);
            ASSERT_EQ(Bytes(s), expected) << c.in << " after " << i;
            ASSERT_EQ(s.Length(), (int)strlen(s.Text())) << c.in;
            ASSERT_EQ(Bytes(shared), sharedExpected) << c.in << " after " << i;
            ASSERT_EQ(Bytes(before) + "!", sharedExpected) << c.in << " after " << i;
        }
    }
}

// An array element is a string like any other
TEST_F(StringBuilding, AppendsToAnArrayElement) {
    p_array a = StringArray(_S(""), 3);
    std::string expected;
    for (long i = 0; i < 1000; ++i) {
        (*(p_string*)a->elem_set(2)) = (*(p_string*)a->elem(2)) + Char('a' + i % 26);
        expected += (char)('a' + i % 26);
    }
    EXPECT_EQ(Bytes(*(p_string*)a->elem(2)), expected);
    EXPECT_EQ(Bytes(*(p_string*)a->elem(1)), "");
    FreeArray(a);
}

// What the program or Windows holds of a string stays as it was when another
// string is made from it: a pointer from Text() keeps its NUL, a write into
// one string's buffer changes that string only
TEST_F(StringBuilding, HandedOutBuffersStayTheStringsOwn) {
    p_string s = Text(std::string(100, 'a'));
    for (int i = 0; i < 10; ++i) s = s + _S("b");
    const char* text = s.Text();
    p_string longer = s + _S("c");
    p_string letter = s + Char('c');
    EXPECT_EQ(strlen(text), 110u);
    EXPECT_EQ(Bytes(longer), std::string(100, 'a') + std::string(10, 'b') + "c");
    EXPECT_EQ(Bytes(letter), Bytes(longer));

    p_string t = s + _S("d");
    char* buffer = (char*)t;
    buffer[0] = 'X';
    EXPECT_EQ(Bytes(s), std::string(100, 'a') + std::string(10, 'b'));
    EXPECT_EQ(Bytes(t), "X" + std::string(99, 'a') + std::string(10, 'b') + "d");

    p_string u = _S("e") + s;
    char* address = Addr(u);
    address[1] = 'Y';
    EXPECT_EQ(Bytes(s), std::string(100, 'a') + std::string(10, 'b'));
    EXPECT_EQ(Bytes(u), "eY" + std::string(99, 'a') + std::string(10, 'b'));
}

// The bytes as an append sees them: Text() would hand out a pointer and so
// stop any append in place behind them
std::string Unexposed(const p_string& s) { return std::string(s.Bytes(), (size_t)s.Length()); }

// Appends of one to eight bytes, NULs among them, each written into the
// room behind the string until the block's end is reached at every
// distance; every earlier string still sharing the block keeps its bytes
TEST_F(StringBuilding, AppendsInPlaceUpToTheBlocksEnd) {
    const char part[] = "a\0b\0cd\0e";
    p_string s = p_string(std::string(20, 's').data(), 20);
    std::string expected(20, 's');
    std::vector<p_string> earlier;
    std::vector<std::string> earlierExpected;
    for (long i = 0; i < 2000; ++i) {
        int count = 1 + (int)(i % 8);
        p_string next = s + p_string(part, count);
        if (i % 7 == 0) {
            earlier.push_back(static_cast<p_string&&>(s));
            earlierExpected.push_back(expected);
        }
        s = static_cast<p_string&&>(next);
        expected.append(part, (size_t)count);
        ASSERT_EQ(Unexposed(s), expected) << "after " << i;
    }
    for (size_t k = 0; k < earlier.size(); ++k) ASSERT_EQ(Unexposed(earlier[k]), earlierExpected[k]) << k;
    // An append leaves the NUL behind the bytes to Text() (in a fresh block,
    // whose room holds what malloc left there; eight bytes bring no NUL of
    // their own)
    p_string t = p_string(std::string(20, 't').data(), 20) + Char('y');
    t = t + p_string("12345678", 8);
    EXPECT_EQ(strlen(t.Text()), 29u);
}

// A long literal takes short strings into the room before and behind it;
// the strings made from the same literal before keep their bytes
TEST_F(StringBuilding, ShortStringsJoinALongLiteralInItsRoom) {
    const std::string literal = " mit etwas Text dahinter";
    std::vector<p_string> made;
    std::vector<std::string> expected;
    for (long i = 0; i < 40; ++i) {
        p_string number = _S(i * 12345);
        made.push_back(_S("Zeile ") + number + _S(" mit etwas Text dahinter"));
        expected.push_back("Zeile " + std::to_string(i * 12345) + literal);
        made.push_back(_S(" mit etwas Text dahinter") + number + Char('!'));
        expected.push_back(literal + std::to_string(i * 12345) + "!");
        made.push_back(_S("0123456789abcdefghij") + _S(" mit etwas Text dahinter"));
        expected.push_back("0123456789abcdefghij" + literal);
    }
    for (size_t k = 0; k < made.size(); ++k) EXPECT_EQ(Bytes(made[k]), expected[k]) << k;
}

// A NUL byte inside a string is one of its bytes, also across the boundary
// where a short string moves into a block
TEST_F(StringBuilding, NulBytesSurviveGrowth) {
    p_string s;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        s = s + p_string("\0x", 2);
        expected += std::string("\0x", 2);
        ASSERT_EQ(Bytes(s), expected) << i;
    }
}

// Two short strings joined whole: up to the inline limit and one past it,
// empty sides and NUL bytes inside
TEST_F(StringBuilding, ShortStringsJoinUpToTheInlineLimit) {
    const struct {
        std::string left, right;
    } cases[] = {{"", ""},
                 {"", "abc"},
                 {"abc", ""},
                 {"Wort", "<"},
                 {"seven b", "eight by"},
                 {"seven b", "eight byt"},
                 {"", "fifteen bytes.."},
                 {"fifteen bytes..", "x"},
                 {std::string("a\0b", 3), std::string("\0c\0", 3)}};
    for (const auto& each : cases) {
        const p_string left = Text(each.left), right = Text(each.right);
        const p_string joined = left + right;
        const std::string expected = each.left + each.right;
        EXPECT_EQ(Bytes(joined), expected) << expected.size();
        EXPECT_EQ(joined.Length(), (int)expected.size());
        EXPECT_EQ(joined.Text()[joined.Length()], 0) << expected.size();
        EXPECT_EQ(Bytes(left), each.left);
        EXPECT_EQ(Bytes(right), each.right);
        // Joined again, whatever the first one's length
        EXPECT_EQ(Bytes(joined + left), expected + each.left);
    }
}

// Blocks let go are kept by the thread for its next strings of about their
// size: strings of every size class and past the largest, made on one
// thread and let go on another (more than either keeps), made again on
// both, each with its own bytes; a thread that ends frees what it kept
TEST_F(StringBuilding, BlocksLetGoAreReusedOnEveryThread) {
    auto make = [](std::vector<p_string>& strings, char mark) {
        for (int length = 16; length < 700; length += 7)
            for (int copy = 0; copy < 3; ++copy) strings.push_back(Text(std::string((size_t)length, mark)));
    };
    auto check = [](const std::vector<p_string>& strings, char mark) {
        size_t at = 0;
        for (int length = 16; length < 700; length += 7)
            for (int copy = 0; copy < 3; ++copy, ++at)
                if (Bytes(strings[at]) != std::string((size_t)length, mark)) return false;
        return at == strings.size();
    };
    std::vector<p_string> made;
    std::thread maker([&] { make(made, 'a'); });
    maker.join();
    EXPECT_TRUE(check(made, 'a'));
    for (int round = 0; round < 3; ++round) {
        made.clear();
        make(made, (char)('b' + round));
        EXPECT_TRUE(check(made, (char)('b' + round))) << round;
    }
    std::thread other([&] {
        made.clear();
        std::vector<p_string> own;
        make(own, 'x');
        EXPECT_TRUE(check(own, 'x'));
        own.clear();
        make(own, 'y');
        EXPECT_TRUE(check(own, 'y'));
    });
    other.join();
    make(made, 'z');
    EXPECT_TRUE(check(made, 'z'));
}

}  // namespace

}  // namespace string_building_test
