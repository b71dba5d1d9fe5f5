// The string functions on byte strings: positions from 1, counts clamped
// to the string, CP1252 letters, and strings that hold NUL bytes.
#include "runtime_test.h"

namespace string_functions_test {

namespace {

struct Case {
    const char* what;
    p_string (*run)();
    const char* out;
};

const Case kCases[] = {
    {"Left$ within", [] { return LeftString("Hallo", 2); }, "Ha"},
    {"Left$ past the end", [] { return LeftString("Hallo", 99); }, "Hallo"},
    {"Left$ negative", [] { return LeftString("Hallo", -1); }, ""},
    {"Right$", [] { return RightString("Hallo", 3); }, "llo"},
    {"Right$ past the start", [] { return RightString("Hallo", 9); }, "Hallo"},
    {"Mid$", [] { return MidString("Hallo Welt", 7, 3); }, "Wel"},
    {"Mid$ to the end", [] { return MidString("Hallo Welt", 7); }, "Welt"},
    {"Mid$ position 0 counts as 1", [] { return MidString("abc", 0, 2); }, "ab"},
    {"Mid$ past the end", [] { return MidString("abc", 5, 2); }, ""},
    {"Mid$ negative position counts as 1", [] { return MidString("abc", -3, 2); }, "ab"},
    {"Mid$ count 0", [] { return MidString("abc", 2, 0); }, ""},
    {"Mid$ negative count", [] { return MidString("abc", 2, -1); }, ""},
    {"Mid$ of an empty string", [] { return MidString("", 1, 3); }, ""},
    {"Left$ zero", [] { return LeftString("Hallo", 0); }, ""},
    {"Right$ negative", [] { return RightString("Hallo", -2); }, ""},
    {"Del$", [] { return DelString("Hallo", 2, 3); }, "Ho"},
    {"Del$ past the end", [] { return DelString("Hallo", 4, 10); }, "Hal"},
    {"Ins$", [] { return InsString("XY", "abc", 2); }, "aXYbc"},
    {"Ins$ past the end appends", [] { return InsString("!", "abc", 10); }, "abc!"},
    {"Trim$", [] { return TrimString("  a b \t"); }, "a b"},
    {"Trim$ of blanks only", [] { return TrimString("   "); }, ""},
    {"Translate$", [] { return TranslateString("a-b-c", "-", "--"); }, "a--b--c"},
    {"Translate$ empty search", [] { return TranslateString("abc", "", "x"); }, "abc"},
    {"Upper$ with umlauts", [] { return UpperString("straße äöü"); }, "STRAßE ÄÖÜ"},
    {"Lower$ with umlauts", [] { return LowerString("ÄÖÜ X ×"); }, "äöü x ×"},
    {"SubStr$", [] { return SubString("a,bb,ccc", 2); }, "bb"},
    {"SubStr$ last", [] { return SubString("a;;c", 3, ";"); }, "c"},
    {"SubStr$ past the last part", [] { return SubString("a,b", 3); }, ""},
    {"SubStr$ long separator", [] { return SubString("1<>2<>3", 2, "<>"); }, "2"},
    {"Space$", [] { return SpaceString(3); }, "   "},
    {"MkStr$", [] { return MakeString("ab", 3); }, "ababab"},
    {"MkStr$ zero", [] { return MakeString("ab", 0); }, ""},
    {"Hex$", [] { return HexString(255); }, "$FF"},
    {"Hex$ negative is 32 bits", [] { return HexString(-1); }, "$FFFFFFFF"},
    {"Bin$", [] { return BinString(5); }, "%101"},
    {"Oct$", [] { return OctString(8); }, "&10"},
    {"Chr$", [] { return Char(65); }, "A"},
    {"AnsiToOem$", [] { return AnsiToOem_prf("Ä"); }, "\x8E"},
    {"OemToAnsi$", [] { return OemToAnsi_prf("\x81"); }, "ü"},
    {"DtoC$", [] { return DtoC("20261215"); }, "15.12.2026"},
    {"CtoD$", [] { return CtoD("15.12.2026"); }, "20261215"},
    {"Format$ decimals", [] { return FormatString("0.00", p_variant(3.14159)); }, "3.14"},
    {"Format$ leading zeros", [] { return FormatString("000", p_variant(7)); }, "007"},
    {"Format$ thousands", [] { return FormatString("#,##0", p_variant(1234567)); }, "1,234,567"},
    {"Format$ negative", [] { return FormatString("#0.0", p_variant(-2.25)); }, "-2.3"},
    {"Format$ printf", [] { return FormatString("%x", p_variant(255)); }, "ff"},
    {"Format$ two conversions stay text", [] { return FormatString("%s%n", p_variant(1)); }, "%s%n"},
};

class StringFunctions : public RuntimeTest {};

TEST_F(StringFunctions, GiveXProfansResults) {
    for (const Case& c : kCases) EXPECT_EQ(Bytes(c.run()), c.out) << c.what;
}

TEST_F(StringFunctions, SearchAndMeasure) {
    EXPECT_EQ(InString("l", "Hallo"), 3);
    EXPECT_EQ(InString("l", "Hallo", 4), 4);
    EXPECT_EQ(InString("x", "Hallo"), 0);
    EXPECT_EQ(InString("", "Hallo"), 0);
    EXPECT_EQ(InString("lo", "Hallo", 99), 0);
    EXPECT_EQ(Len("Hallo"), 5);
    EXPECT_EQ(Ord("A"), 65);
    EXPECT_EQ(Ord("ü"), 0xFC);
    EXPECT_EQ(Ord(""), 0);
}

// The search skips to each place of the first byte: a partial match just
// before the real one, the match at the very end, a first byte that occurs
// again inside the text searched for, NUL bytes on either side, a start
// so far out that adding the length would overflow
TEST_F(StringFunctions, InStrFindsTheFirstMatchFromPosition) {
    const std::string text("aaab xaab\0ab", 12);
    struct {
        std::string what;
        long position, at;
    } cases[] = {
        {"aab", 1, 2},
        {"aab", 3, 7},
        {"aab", 8, 0},
        {"ab", 1, 3},
        {std::string("\0a", 2), 1, 10},
        {"b", 12, 12},
        {"b", 13, 0},
        {"ab", -5, 3},
        {"xaab", 1, 6},
        {std::string("ab\0ab", 5), 1, 8},
        {"aaab xaab!", 1, 0},
        {std::string(20, 'a'), 1, 0},
        {"b", 0x7FFFFFFFL, 0},
    };
    p_string searched = p_ToString(text.data(), (int)text.size());
    for (const auto& c : cases)
        EXPECT_EQ(InString(p_ToString(c.what.data(), (int)c.what.size()), searched, c.position), c.at)
            << c.what << " from " << c.position;
}

TEST_F(StringFunctions, KeepNulBytes) {
    p_string s = p_ToString("a\0b", 3);
    EXPECT_EQ(Len(s), 3);
    EXPECT_EQ(Bytes(MidString(s, 2, 2)), std::string("\0b", 2));
    EXPECT_EQ(InString("b", s), 3);
    EXPECT_EQ(Bytes(UpperString(s)), std::string("A\0B", 3));
    EXPECT_NE(s, p_string("a"));
}

// Every short length from every place of a long string, up to the last
// byte of its block: a short result's bytes are read in pieces that may
// overlap and written in one store with NULs behind them
TEST_F(StringFunctions, ShortPiecesOfALongString) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += (char)(i % 7 == 3 ? 0 : 'a' + i);
    p_string s = p_ToString(text.data(), (int)text.size());
    for (long at = 1; at <= 41; ++at)
        for (long count = 0; count <= 17; ++count) {
            std::string expected = at <= 40 ? text.substr((size_t)at - 1, (size_t)count) : "";
            p_string piece = MidString(s, at, count);
            p_string moved;
            moved = MidString(s, at, count);
            ASSERT_EQ(Bytes(piece), expected) << at << ", " << count;
            ASSERT_EQ(Bytes(moved), expected) << at << ", " << count;
            ASSERT_EQ(Bytes(p_string(piece)), expected) << at << ", " << count;
        }
}

// Strings of one length that differ in a single byte, at every place,
// short ones and long ones, with NUL bytes; a short string in a block
// (a long one's variable given a short value) equals the same bytes inline
TEST_F(StringFunctions, EqualityComparesEveryByte) {
    for (int length = 0; length <= 20; ++length) {
        std::string bytes(length, 'k');
        if (length > 2) bytes[length / 2] = 0;
        p_string a = p_ToString(bytes.data(), length);
        EXPECT_TRUE(a == p_ToString(bytes.data(), length)) << length;
        for (int at = 0; at < length; ++at) {
            std::string other = bytes;
            other[at] ^= 0x20;
            EXPECT_FALSE(a == p_ToString(other.data(), length)) << length << " at " << at;
            EXPECT_TRUE(a != p_ToString(other.data(), length)) << length << " at " << at;
        }
        EXPECT_FALSE(a == p_ToString((bytes + "k").data(), length + 1)) << length;
    }
    p_string inBlock = p_ToString(std::string(30, 'x').data(), 30);
    inBlock.Assign("ka", 2);
    EXPECT_TRUE(inBlock == _S("ka"));
    EXPECT_TRUE(_S("ka") == inBlock);
    EXPECT_FALSE(inBlock == _S("kb"));
    EXPECT_TRUE(_S("") == p_string());
}

TEST_F(StringFunctions, ValReadsXProfansNumberForms) {
    // clang-format off
    struct { const char* in; double out; } cases[] = {
        {"42", 42}, {"  -3.5", -3.5}, {"1e3", 1000}, {"2.5abc", 2.5}, {"$ff", 255}, {"%101", 5},
        {"&17", 15}, {"abc", 0}, {"", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0}, {"+.5", 0.5},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Value(c.in), c.out) << c.in;
}

TEST_F(StringFunctions, TooLongResultIsAnError) {
    EXPECT_NE(ERROR_OF(MakeString("abcdefgh", 0x10000000L)).find("MkStr$"), std::string::npos);
}

}  // namespace

}  // namespace string_functions_test
