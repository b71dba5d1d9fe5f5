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
    {"Mid$ one byte, the first", [] { return MidString("abc", 1, 1); }, "a"},
    {"Mid$ one byte, the last", [] { return MidString("abc", 3, 1); }, "c"},
    {"Mid$ one byte at position 0 is the first", [] { return MidString("abc", 0, 1); }, "a"},
    {"Mid$ one byte past the end", [] { return MidString("abc", 4, 1); }, ""},
    {"Mid$ one byte far past the end", [] { return MidString("abc", 0x7FFFFFFFL, 1); }, ""},
    {"Mid$ one byte of an empty string", [] { return MidString("", 1, 1); }, ""},
    {"Mid$ one byte of an empty string at 0", [] { return MidString("", 0, 1); }, ""},
    {"Left$ one byte", [] { return LeftString("Hallo", 1); }, "H"},
    {"Left$ one byte of an empty string", [] { return LeftString("", 1); }, ""},
    {"Chr$ behind a short string", [] { return _S("abc") + Char(100); }, "abcd"},
    {"Chr$ behind an empty string", [] { return _S("") + Char(65); }, "A"},
    {"Chr$ fills the short buffer", [] { return _S("abcdefghijklmn") + Char(111); }, "abcdefghijklmno"},
    {"Chr$ past the short buffer", [] { return _S("abcdefghijklmno") + Char(112); }, "abcdefghijklmnop"},
    {"Chr$ code past 255 keeps the low byte", [] { return _S("a") + Char(0x142); }, "aB"},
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
    EXPECT_EQ(Bytes(MidString(s, 2, 1)), std::string("\0", 1));
    EXPECT_EQ(Ord(MidString(s, 2, 1)), 0);
    EXPECT_EQ(Bytes(s + Char(0)), std::string("a\0b\0", 4));
    EXPECT_EQ(Bytes(p_string() + Char(0)), std::string("\0", 1));
    // The short buffer ends in a NUL behind the appended byte
    EXPECT_STREQ((_S("ab") + Char(99)).Text(), "abc");
}

// Ord(Mid$(s, i, 1)) and Ord(s) over every position, and one past either
// end, of strings in each form their bytes take: short, a literal in a
// block with room before it, a string prepended into that room (so its
// bytes start inside the block), one built by appends, and empty
TEST_F(StringFunctions, OneByteReadsOfEveryFormOfString) {
    p_string literal = _S("a literal longer than the short buffer");
    p_string prepended = _S("\xFC ") + literal;
    p_string appended;
    for (int i = 0; i < 40; ++i) appended = appended + Char(200 + i);
    struct {
        const char* what;
        p_string text;
    } forms[] = {{"short", _S("k\xE4se")}, {"literal", literal}, {"prepended", prepended},
                 {"appended", appended},   {"empty", _S("")}};
    for (const auto& form : forms) {
        std::string bytes = Bytes(form.text);
        long length = (long)bytes.size();
        for (long at = 0; at <= length + 1; ++at) {
            long index = at < 1 ? 0 : at - 1;
            long expected = index < length ? (unsigned char)bytes[(size_t)index] : 0;
            ASSERT_EQ(Ord(MidString(form.text, at, 1)), expected) << form.what << " at " << at;
            ASSERT_EQ(Len(MidString(form.text, at, 1)), index < length ? 1 : 0) << form.what << " at " << at;
        }
        EXPECT_EQ(Ord(form.text), length ? (unsigned char)bytes[0] : 0) << form.what;
        EXPECT_EQ(Bytes(LeftString(form.text, 1)), bytes.substr(0, 1)) << form.what;
    }
}

// Upper$ of a temporary changes it in place, never the string whose block
// the temporary shares
TEST_F(StringFunctions, UpperOfATemporaryLeavesItsSourceAsItWas) {
    p_string base = _S("ein text, der in einem block liegt");
    p_string upper = UpperString(base + _S("x"));
    EXPECT_EQ(Bytes(upper), "EIN TEXT, DER IN EINEM BLOCK LIEGTX");
    EXPECT_EQ(Bytes(base), "ein text, der in einem block liegt");
    EXPECT_EQ(Bytes(LowerString(MidString(_S("ABC DEF"), 5))), "def");
    EXPECT_EQ(Bytes(UpperString(base)), "EIN TEXT, DER IN EINEM BLOCK LIEGT");
    EXPECT_EQ(Bytes(base), "ein text, der in einem block liegt");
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
