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
    {"Del$ at 0 counts as 1", [] { return DelString("Hallo", 0, 2); }, "llo"},
    {"Del$ position past the end", [] { return DelString("Hallo", 6, 1); }, "Hallo"},
    {"Del$ count 0", [] { return DelString("Hallo", 2, 0); }, "Hallo"},
    {"Del$ all", [] { return DelString("Hallo", 1, 5); }, ""},
    {"Del$ of a long string", [] { return DelString("ein langer Text mit Woertern", 5, 7); }, "ein Text mit Woertern"},
    {"Del$ of a long string to short", [] { return DelString("ein langer Text mit Woertern", 3, 20); }, "eiertern"},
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
    {"SubStr$ separator first", [] { return SubString(",a,b", 1); }, ""},
    {"SubStr$ after a separator first", [] { return SubString(",a,b", 2); }, "a"},
    {"SubStr$ behind a separator last", [] { return SubString("a,b,", 3); }, ""},
    {"SubStr$ past a separator last", [] { return SubString("a,b,", 4); }, ""},
    {"SubStr$ between doubled separators", [] { return SubString("a,,b", 2); }, ""},
    {"SubStr$ behind doubled separators", [] { return SubString("a,,b", 3); }, "b"},
    {"SubStr$ separator absent", [] { return SubString("abc", 1, ";"); }, "abc"},
    {"SubStr$ separator absent, part 2", [] { return SubString("abc", 2, ";"); }, ""},
    {"SubStr$ part 0", [] { return SubString("a,b", 0); }, ""},
    {"SubStr$ negative part", [] { return SubString("a,b", -1); }, ""},
    {"SubStr$ of an empty string", [] { return SubString("", 1); }, ""},
    {"SubStr$ of an empty string, part 2", [] { return SubString("", 2); }, ""},
    {"SubStr$ empty separator", [] { return SubString("a,b", 1, ""); }, "a,b"},
    {"SubStr$ empty separator, part 2", [] { return SubString("a,b", 2, ""); }, ""},
    {"SubStr$ separator longer than the text", [] { return SubString("ab", 1, "abc"); }, "ab"},
    {"SubStr$ separator is the text", [] { return SubString("ab", 2, "ab"); }, ""},
    {"SubStr$ separator overlapping itself", [] { return SubString("a<<>b", 2, "<>"); }, "b"},
    {"SubStr$ before a separator overlapping itself", [] { return SubString("a<<>b", 1, "<>"); }, "a<"},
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

// The first byte is looked for sixteen bytes at a time and then one by
// one: a match at every place of a long string, from every start, the
// second byte of the searched text on either side of a sixteen-byte step
TEST_F(StringFunctions, InStrFindsAMatchAtEveryPlaceOfALongString) {
    for (size_t at = 0; at < 40; ++at) {
        std::string text(40, 'a');
        text[at] = 'x';
        if (at + 1 < text.size()) text[at + 1] = 'y';
        p_string searched = p_ToString(text.data(), (int)text.size());
        for (long from = 1; from <= 41; ++from) {
            long expected = from <= (long)at + 1 ? (long)at + 1 : 0;
            ASSERT_EQ(InString("x", searched, from), expected) << at << " from " << from;
            ASSERT_EQ(InString("xy", searched, from), at + 1 < text.size() ? expected : 0) << at << " from " << from;
            ASSERT_EQ(InString("ax", searched, from), at > 0 && from <= (long)at ? (long)at : 0)
                << at << " from " << from;
        }
    }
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
    } forms[] = {{"short", _S("k\xE4se")},
                 {"literal", literal},
                 {"prepended", prepended},
                 {"appended", appended},
                 {"empty", _S("")}};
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

// Part number of text cut at separator, as SubStr$ gives it
std::string PartOf(const std::string& text, long number, const std::string& separator) {
    if (number < 1) return "";
    if (separator.empty()) return number == 1 ? text : "";
    size_t start = 0;
    for (long part = 1;; ++part) {
        size_t end = text.find(separator, start);
        if (part == number) return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) return "";
        start = end + separator.size();
    }
}

p_string Of(const std::string& s) { return p_ToString(s.data(), (int)s.size()); }

// A run over the parts of one string is answered from where the last cut
// stopped: every part in every order (forwards past the last, the same
// part twice, backwards, skipping), for short and long strings and
// separators of one, two and more bytes, also one the memory keeps no copy
// of, and two strings taking turns
TEST_F(StringFunctions, SubStrOverEveryPartInAnyOrder) {
    const struct {
        std::string text, separator;
    } cases[] = {
        {"a b", " "},
        {"erstes zweites drittes viertes fuenftes sechstes", " "},
        {" vorne und hinten ", " "},
        {"doppelt  und  dreifach   getrennt, mit langem Text", " "},
        {"ohne Trenner, aber lang genug fuer einen Block", ";"},
        {"1<>22<>333<><>4444<>", "<>"},
        {std::string("nul\0bytes\0in\0einem\0langen\0Text", 30), std::string("\0", 1)},
        {"a==b===c====d=====e, lang genug", "=="},
        {"feld1-----TRENNER-----feld2-----TRENNER-----feld3", "-----TRENNER-----"},
        {"x", "x"},
        {"", " "},
    };
    for (const auto& c : cases) {
        p_string text = Of(c.text), separator = Of(c.separator);
        p_string other = Of("ein anderer Text mit anderen Teilen " + c.separator + " hinten");
        const long orders[][9] = {{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                  {2, 2, 3, 3, 1, 1, 9, 9, 1},
                                  {9, 8, 7, 6, 5, 4, 3, 2, 1},
                                  {1, 3, 5, 7, 2, 4, 6, 8, 0},
                                  {-1, 1, 0, 2, 1, 9, 2, 3, 4}};
        for (const auto& order : orders)
            for (long number : order) {
                ASSERT_EQ(Bytes(SubString(text, number, separator)), PartOf(c.text, number, c.separator))
                    << c.text << " part " << number;
                ASSERT_EQ(Bytes(SubString(other, number + 1, separator)), PartOf(Bytes(other), number + 1, c.separator))
                    << c.text << " the other one, part " << number + 1;
            }
    }
}

// A string changed between two cuts is cut anew, however it changed: given
// another value in a block at the same place, refilled in its own block
// (INPUT #), written through a pointer ADDR gave (before the first cut or
// between the two), trimmed to its one user and appended to again, changed
// in place by Upper$; and a longer string sharing its block is cut apart
// from it. Each second cut asks for the part the memory holds.
TEST_F(StringFunctions, SubStrCutsAChangedStringAnew) {
    const std::string before = "alpha beta gamma delta epsilon";
    const std::string after = "ALPHA,BETA GAMMA,DELTA EPSILON";
    {
        p_string s = Of(before);
        EXPECT_EQ(Bytes(SubString(s, 2, " ")), "beta");
        const p_string_block* block = s.Block();
        s = p_string();
        s = Of(after);
        EXPECT_EQ(s.Block(), block) << "the block let go is the next one of its size";
        EXPECT_EQ(Bytes(SubString(s, 3, " ")), PartOf(after, 3, " "));
    }
    {
        p_string s = Of(before);
        EXPECT_EQ(Bytes(SubString(s, 2, " ")), "beta");
        s.Assign(after.data(), (int)after.size());
        EXPECT_EQ(Bytes(SubString(s, 3, " ")), PartOf(after, 3, " "));
    }
    for (bool pointerFirst : {true, false}) {
        p_string s = Of(before);
        char* bytes = pointerFirst ? Addr(s) : NULL;
        EXPECT_EQ(Bytes(SubString(s, 2, " ")), "beta");
        if (!pointerFirst) bytes = Addr(s);
        memcpy(bytes, after.data(), after.size());
        EXPECT_EQ(Bytes(SubString(s, 3, " ")), PartOf(after, 3, " ")) << pointerFirst;
        bytes[10] = 'X';
        EXPECT_EQ(Bytes(SubString(s, 3, " ")), PartOf("ALPHA,BETAXGAMMA,DELTA EPSILON", 3, " ")) << pointerFirst;
    }
    {
        // Both views start at the same byte of one block and have the
        // same length; the second has other bytes where the first had its
        // back part
        p_string front = Of(before.substr(0, 20));
        p_string whole = front + Of(before.substr(20));
        EXPECT_EQ(whole.Block(), front.Block());
        EXPECT_EQ(Bytes(SubString(whole, 4, " ")), "delta");
        whole = p_string();
        p_string again = front + _S("TAEPS ILON");
        EXPECT_EQ(again.Block(), front.Block());
        EXPECT_EQ(again.Length(), 30);
        EXPECT_EQ(Bytes(SubString(again, 5, " ")), "ILON");
    }
    {
        p_string s = Of(before);
        EXPECT_EQ(Bytes(SubString(s, 2, "a")), "lph");
        s = UpperString(static_cast<p_string&&>(s));
        EXPECT_EQ(Bytes(SubString(s, 3, "a")), "");
    }
    {
        p_string s = Of(before);
        EXPECT_EQ(Bytes(SubString(s, 2, " ")), "beta");
        p_string longer = s + _S(" zeta");
        EXPECT_EQ(longer.Block(), s.Block());
        EXPECT_EQ(Bytes(SubString(longer, 3, " ")), "gamma");
        EXPECT_EQ(Bytes(SubString(longer, 6, " ")), "zeta");
        EXPECT_EQ(Bytes(SubString(s, 6, " ")), "");
        EXPECT_EQ(Bytes(SubString(s, 5, " ")), "epsilon");
    }
}

// "s$ + Mid$(t$, i, 1)" and "Del$(t$, i, 1)" at position 0, 1, the last
// byte and past the end, for short strings up to the inline limit and long
// ones on either side
TEST_F(StringFunctions, OneByteJoinsAndDeletesAtEveryEdge) {
    const std::string lefts[] = {"", "a", "vierzehn Bytes", "fuenfzehn Bytes", "ein langer linker Teil"};
    const std::string rights[] = {
        "", "x", "ABCDEFGHIJ", "fuenfzehn Bytes", "sechzehn Bytes!!", "ein langer rechter Teil"};
    for (const std::string& right : rights) {
        p_string t = Of(right);
        long length = (long)right.size();
        const long positions[] = {-1, 0, 1, 2, length - 1, length, length + 1, 0x7FFFFFFFL};
        for (long position : positions) {
            long index = position < 1 ? 0 : position - 1;
            std::string byte = index < length ? right.substr((size_t)index, 1) : "";
            for (const std::string& left : lefts) {
                p_string s = Of(left);
                p_string joined = s + MidString(t, position, 1);
                ASSERT_EQ(Bytes(joined), left + byte) << left << " + Mid$(" << right << ", " << position << ", 1)";
                ASSERT_STREQ(joined.Text(), (left + byte).c_str());
            }
            std::string rest = right;
            if (index < length) rest.erase((size_t)index, 1);
            p_string deleted = DelString(t, position, 1);
            ASSERT_EQ(Bytes(deleted), rest) << "Del$(" << right << ", " << position << ", 1)";
            ASSERT_STREQ(deleted.Text(), rest.c_str());
            EXPECT_EQ(Bytes(t), right);
        }
    }
}

TEST_F(StringFunctions, TooLongResultIsAnError) {
    EXPECT_NE(ERROR_OF(MakeString("abcdefgh", 0x10000000L)).find("MkStr$"), std::string::npos);
}

}  // namespace

}  // namespace string_functions_test
