#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/heap_strings.h"

namespace heap_strings_test {

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace {

const char kIdentifierCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#?.";

// A heap string of exactly its length plus the NUL, made without the code
// under test.
char* Heap(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = AllocateString(length + 1);
    std::memcpy(copy, text, length);
    return copy;
}

// Block sizes are exact under ASan, where every string is a block of its
// own; elsewhere strings come from size classes, and only writing into the
// spare room checks it.
bool BlockSizeKnown() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

size_t BlockSize(const char* p) {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_allocated_size(p);
#else
    (void)p;
    return 0;
#endif
}

// Under ASan a block handed back to the allocator is no longer owned; freed
// memory is never read. Elsewhere the leak checker of the native run is the
// only witness, so nothing is asserted.
void ExpectFreed(const char* p, const std::string& what) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__sanitizer_get_ownership(p), 0) << what << ": input not freed";
#else
    (void)p;
    (void)what;
#endif
}

// The promised buffer: the text, zeros up to the last byte, and room that
// callers may write into (ASan reports a write past a smaller block).
void ExpectBuffer(char* result, const char* text, size_t size, const std::string& what) {
    ASSERT_NE(result, nullptr) << what;
    EXPECT_STREQ(result, text) << what;
    const size_t length = std::strlen(result);
    ASSERT_LT(length, size) << what;
    for (size_t i = length; i < size; ++i) {
        EXPECT_EQ(result[i], 0) << what << ": byte " << i << " of the spare room";
        result[i] = 'x';
    }
    result[length] = 0;
    if (BlockSizeKnown()) {
        EXPECT_EQ(BlockSize(result), size) << what;
    }
}

TEST(AllocateString, GivesZeroFilledBuffersOfAtLeastOneByte) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{4096}}) {
        char* p = AllocateString(size);
        ExpectBuffer(p, "", size ? size : 1, "size " + std::to_string(size));
        FreeString(p);
    }
    FreeString(nullptr);
}

// Freed blocks are taken again for later strings: one written over to its
// last byte and freed must come back zero-filled, as a new string or as a
// copy's room, in every size class and beyond the largest.
TEST(AllocateString, ReusedBlocksComeZeroFilled) {
    for (size_t size : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{100}, size_t{1000}, size_t{4080},
                        size_t{4081}, size_t{70000}}) {
        const std::string what = "size " + std::to_string(size);
        for (int round = 0; round < 3; ++round) {
            char* dirty = AllocateString(size);
            std::memset(dirty, 'x', size);
            FreeString(dirty);
            char* fresh = AllocateString(size);
            ExpectBuffer(fresh, "", size, what + ", new");
            std::memset(fresh, 'y', size);
            FreeString(fresh);
            char* copy = CopyString("abc", size);
            ExpectBuffer(copy, "abc", size + 3, what + ", copy");
            FreeString(copy);
        }
    }
}

// A string may be freed on another thread than the one that made it.
TEST(FreeString, FreesAStringMadeOnAnotherThread) {
    std::vector<char*> made;
    std::thread maker([&made] {
        for (int i = 0; i < 200; ++i) made.push_back(CopyString("made elsewhere", static_cast<size_t>(i)));
    });
    maker.join();
    for (char* text : made) {
        EXPECT_STREQ(text, "made elsewhere");
        FreeString(text);
    }
    char* again = AllocateString(20);
    ExpectBuffer(again, "", 20, "after the other thread's strings");
    FreeString(again);
}

TEST(CopyString, CopiesIntoLengthPlusExtraRoomAndKeepsItsInput) {
    // clang-format off
    struct Case { const char* in; size_t extraRoom; size_t size; };
    const Case cases[] = {
        {"abc", 1, 4},
        {"abc", 16, 19},
        {"", 4, 4},
        {"\xE4\xF6\xFC", 2, 5},
        {"abc", 0, 4},  // the NUL still fits
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.in + "' +" + std::to_string(c.extraRoom);
        char* in = Heap(c.in);
        char* copy = CopyString(in, c.extraRoom);
        EXPECT_NE(copy, in) << what;
        EXPECT_STREQ(in, c.in) << what;
        ExpectBuffer(copy, c.in, c.size, what);
        FreeString(copy);
        FreeString(in);
    }
}

TEST(CountOccurrences, CountsNonOverlappingFromTheLeft) {
    // clang-format off
    struct Case { const char* text; const char* token; int count; };
    const Case cases[] = {
        {"aaa", "aa", 1},
        {"aaaa", "aa", 2},
        {"a,b,,c", ",", 3},
        {"abc", "x", 0},
        {"", "a", 0},
        {"abc", "", 0},
        {"ab", "abc", 0},
        {"\xE4x\xE4", "\xE4", 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(CountOccurrences(c.text, c.token), c.count) << "'" << c.text << "' / '" << c.token << "'";
    }
}

// Operations that take over their input: the same pointer when there is
// nothing to do, otherwise a new buffer of the promised size.
struct TakesCase {
    const char* in;
    const char* out;
    bool same;    // the input comes back untouched
    size_t size;  // buffer size of a new result
};

template <typename Operation>
void CheckTakes(const TakesCase& c, Operation operation, const std::string& what) {
    char* in = Heap(c.in);
    char* out = operation(in);
    if (c.same) {
        EXPECT_EQ(out, in) << what << ": expected the input back";
        EXPECT_STREQ(out, c.out) << what;
    } else {
        EXPECT_NE(out, in) << what << ": expected a new string";
        ExpectFreed(in, what);
        ExpectBuffer(out, c.out, c.size, what);
    }
    FreeString(out);
}

TEST(ReplaceAll, ReplacesEveryOccurrenceAndSizesTheBufferOnce) {
    // clang-format off
    struct Case { const char* token; const char* replacement; TakesCase c; };
    const Case cases[] = {
        {"a", "b", {"", "", true, 0}},
        {"a", "b", {"xyz", "xyz", true, 0}},
        {"aa", "b", {"aaa", "ba", false, 3 + 2 * 1 - 1 * 2 + 32}},
        // equal lengths: L + 32
        {"-", "+", {"a-b-c", "a+b+c", false, 5 + 32}},
        {"ab", "xy", {"abab", "xyxy", false, 4 + 32}},
        // longer replacement: L + (k+1)R - kT + 32
        {",", ", ", {"a,b,c", "a, b, c", false, 5 + 3 * 2 - 2 * 1 + 32}},
        // empty replacement
        {"abc", "", {"abcabc", "", false, 6 + 0 - 2 * 3 + 32}},
        // whole text and high bytes
        {"\xE4", "ae", {"\xE4", "ae", false, 1 + 2 * 2 - 1 + 32}},
        {"abc", "z", {"ab", "ab", true, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.c.in + "' " + c.token + " -> " + c.replacement;
        CheckTakes(
            c.c, [&](char* t) { return ReplaceAll(t, c.token, c.replacement); }, what);
    }
}

TEST(RemoveAll, RemovesEveryOccurrenceIntoLengthPlusTwo) {
    // clang-format off
    struct Case { const char* token; TakesCase c; };
    const Case cases[] = {
        {"a", {"", "", true, 0}},
        {"x", {"abc", "abc", true, 0}},
        {"@", {"@a@b@", "ab", false, 5 + 2}},
        {"ab", {"aabb", "ab", false, 4 + 2}},
        {"abc", {"abc", "", false, 3 + 2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.c.in + "' - " + c.token;
        CheckTakes(
            c.c, [&](char* t) { return RemoveAll(t, c.token); }, what);
    }
}

TEST(ReplaceUnlessPrecededBy, ReplacesOnlyAtTheStartOfAWordAndAlwaysReturnsANewString) {
    // clang-format off
    struct Case { const char* in; const char* token; const char* replacement; const char* out; size_t size; };
    const Case cases[] = {
        {"xend end", "end", "}", "xend }", 8 + 3 * 1 - 2 * 3 + 32},
        {"endend", "end", "}", "}}", 6 + 3 - 6 + 32},      // second starts where the first ended
        {"ending", "end", "}", "}ing", 6 + 2 - 3 + 32},    // nothing tested after the token
        {"xendend", "end", "}", "xend}", 7 + 3 - 6 + 32},  // right after a kept occurrence
        {"a.end", "end", "}", "a.end", 5 + 2 - 3 + 32},    // the dot belongs to the name
        {"a(end)", "end", "}", "a(})", 6 + 2 - 3 + 32},
        {"f%(x", "(", "[", "f%(x", 4 + 32},
        {"no match", "end", "}", "no match", 8 + 1 + 32},  // nothing changed, still new
        {"", "end", "}", "", 0 + 1 + 32},
        {"print print", "print", "Print(", "Print( Print(", 11 + 3 * 6 - 2 * 5 + 32},
        // kept occurrences of a long token: never smaller than the result
        {"xabcdefghijxabcdefghijxabcdefghijxabcdefghij", "abcdefghij", "",
         "xabcdefghijxabcdefghijxabcdefghijxabcdefghij", 44 + 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.in + "' " + c.token + " -> " + c.replacement;
        char* in = Heap(c.in);
        char* out = ReplaceUnlessPrecededBy(in, kIdentifierCharacters, c.token, c.replacement);
        EXPECT_NE(out, in) << what;
        ExpectFreed(in, what);
        ExpectBuffer(out, c.out, c.size, what);
        FreeString(out);
    }
}

// The operations that always free their input and return a new string.
struct FreesCase {
    const char* in;
    size_t position;
    size_t count;
    const char* insertion;
    const char* out;
    size_t size;
};

template <typename Operation>
void CheckFrees(const FreesCase& c, Operation operation, const std::string& what) {
    char* in = Heap(c.in);
    char* out = operation(in, c);
    EXPECT_NE(out, in) << what;
    ExpectFreed(in, what);
    ExpectBuffer(out, c.out, c.size, what);
    FreeString(out);
}

TEST(InsertString, InsertsAtThePositionIntoLengthPlusInsertionPlusFour) {
    // clang-format off
    const FreesCase cases[] = {
        {"ac", 1, 0, "b", "abc", 2 + 1 + 4},
        {"bc", 0, 0, "a", "abc", 2 + 1 + 4},
        {"ab", 2, 0, "cd", "abcd", 2 + 2 + 4},
        {"ab", 1, 0, "", "ab", 2 + 0 + 4},
        {"", 0, 0, "x", "x", 0 + 1 + 4},
        {"ab", 9, 0, "c", "abc", 2 + 1 + 4},  // a position past the end appends
    };
    // clang-format on
    for (const FreesCase& c : cases) {
        CheckFrees(
            c, [](char* t, const FreesCase& k) { return InsertString(t, k.position, k.insertion); },
            std::string("'") + c.in + "' at " + std::to_string(c.position));
    }
}

TEST(AppendString, AppendsIntoLengthPlusTailPlusFour) {
    const FreesCase cases[] = {
        {"ab", 0, 0, "cd", "abcd", 2 + 2 + 4},
        {"", 0, 0, ";", ";", 0 + 1 + 4},
        {"ab", 0, 0, "", "ab", 2 + 4},
    };
    for (const FreesCase& c : cases) {
        CheckFrees(
            c, [](char* t, const FreesCase& k) { return AppendString(t, k.insertion); },
            std::string("'") + c.in + "' + '" + c.insertion + "'");
    }
}

TEST(DeleteRange, DeletesCountBytesAtThePositionIntoLengthMinusCountPlusTwo) {
    // clang-format off
    const FreesCase cases[] = {
        {"abcde", 1, 2, "", "ade", 5 - 2 + 2},
        {"abcde", 0, 5, "", "", 5 - 5 + 2},
        {"abcde", 4, 1, "", "abcd", 5 - 1 + 2},
        {"abcde", 2, 0, "", "abcde", 5 + 2},
        {"abcde", 3, 9, "", "abc", 5 - 2 + 2},  // cut at the end of the text
        {"abc", 7, 2, "", "abc", 3 + 2},
    };
    // clang-format on
    for (const FreesCase& c : cases) {
        CheckFrees(
            c, [](char* t, const FreesCase& k) { return DeleteRange(t, k.position, k.count); },
            std::string("'") + c.in + "' " + std::to_string(c.position) + "+" + std::to_string(c.count));
    }
}

TEST(DeleteLeft, DeletesTheFirstBytesIntoLengthMinusCountPlusTwo) {
    const FreesCase cases[] = {
        {"abcde", 0, 2, "", "cde", 5 - 2 + 2},
        {"abc", 0, 0, "", "abc", 3 + 2},
        {"abc", 0, 3, "", "", 3 - 3 + 2},
        {"abc", 0, 8, "", "", 3 - 3 + 2},
    };
    for (const FreesCase& c : cases) {
        CheckFrees(
            c, [](char* t, const FreesCase& k) { return DeleteLeft(t, k.count); },
            std::string("'") + c.in + "' -" + std::to_string(c.count));
    }
}

TEST(RemoveBlanks, RemovesSpacesTabsAndNoBreakSpaces) {
    // clang-format off
    const TakesCase cases[] = {
        {"", "", true, 0},
        {"a", "a", false, 1 + 2},  // new also when there was no blank
        {" a\tb\xA0" "c ", "abc", false, 7 + 2},
        {" \t", "", false, 2 + 2},
        {"\xE4 \xF6", "\xE4\xF6", false, 3 + 2},
    };
    // clang-format on
    for (const TakesCase& c : cases) {
        CheckTakes(
            c, [](char* t) { return RemoveBlanks(t); }, std::string("'") + c.in + "'");
    }
}

TEST(RemoveBlankBeside, RemovesEveryRunOfTheGivenBlankNextToTheToken) {
    enum Side { kBefore, kAfter, kAround };
    // clang-format off
    struct Case { Side side; char blank; const char* token; const char* in; const char* out; bool same; };
    const Case cases[] = {
        {kBefore, ' ', ",", "a   ,b , c", "a,b, c", false},
        {kBefore, ' ', ",", "a,b", "a,b", true},
        {kBefore, ' ', ",", "", "", true},
        {kBefore, '\t', "=", "a \t\t= b", "a = b", false},  // only the given blank
        {kAfter, ' ', "(", "f(  a, ( b)", "f(a, (b)", false},
        {kAfter, ' ', "(", "f (a)", "f (a)", true},
        {kAround, ' ', "=", "a  =  b = c", "a=b=c", false},
        {kAround, ' ', "=", "a=b", "a=b", true},
        {kAround, ' ', "<>", "a <> b", "a<>b", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.in + "' side " + std::to_string(c.side);
        char* in = Heap(c.in);
        char* out = c.side == kBefore  ? RemoveBlankBefore(in, c.blank, c.token)
                    : c.side == kAfter ? RemoveBlankAfter(in, c.blank, c.token)
                                       : RemoveBlankAround(in, c.blank, c.token);
        EXPECT_STREQ(out, c.out) << what;
        if (c.same) {
            EXPECT_EQ(out, in) << what;
        } else {
            ExpectFreed(in, what);
        }
        FreeString(out);
    }
}

TEST(RemoveBlanksBeside, TurnsEveryTabAndNoBreakSpaceIntoASpaceFirst) {
    // clang-format off
    struct Case { bool before; const char* token; const char* in; const char* out; bool same; };
    const Case cases[] = {
        {true, ",", "a\t\xA0 ,b", "a,b", false},
        {true, ",", "a\tb ,c", "a b,c", false},  // tabs elsewhere become spaces too
        {true, ",", "a\tb,c", "a b,c", false},   // even without a blank to remove
        {true, ",", "a b,c", "a b,c", true},
        {false, "(", "f(\t\xA0 a)", "f(a)", false},
        {false, "(", "f(a)", "f(a)", true},
        {false, "(", "", "", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = std::string("'") + c.in + (c.before ? "' before" : "' after");
        char* in = Heap(c.in);
        char* out = c.before ? RemoveBlanksBefore(in, c.token) : RemoveBlanksAfter(in, c.token);
        EXPECT_STREQ(out, c.out) << what;
        if (c.same) {
            EXPECT_EQ(out, in) << what;
        } else {
            ExpectFreed(in, what);
        }
        FreeString(out);
    }
}

TEST(RemoveBlanksAround, RemovesEveryBlankOnBothSidesOfEachOccurrence) {
    // clang-format off
    struct Case { const char* token; TakesCase c; };
    const Case cases[] = {
        {",", {"a , b ,c", "a,b,c", false, 8 + 4}},
        {",", {"", "", true, 0}},
        {",", {"a b", "a b", true, 0}},
        {",", {"a,b", "a,b", false, 3 + 4}},  // an occurrence gives a new string
        {",", {"a\t,\xA0" "b", "a,b", false, 5 + 4}},
        {",", {"a , , b", "a,,b", false, 7 + 4}},
        {",", {"  ,a", ",a", false, 4 + 4}},
        {",", {"a,  ", "a,", false, 4 + 4}},
        {":=", {"x  :=  1 : y", "x:=1 : y", false, 12 + 4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        CheckTakes(
            c.c, [&](char* t) { return RemoveBlanksAround(t, c.token); },
            std::string("'") + c.c.in + "' around " + c.token);
    }
}

TEST(TrimLeft, DropsLeadingBlanksIntoACopyWithFourBytesOfRoom) {
    // clang-format off
    const TakesCase cases[] = {
        {"", "", true, 0},
        {"ab ", "ab ", true, 0},
        {"\x01 ab", "\x01 ab", true, 0},  // only the three blanks count
        {" \t\xA0" "ab ", "ab ", false, 3 + 4},
        {"   ", "", false, 0 + 4},
    };
    // clang-format on
    for (const TakesCase& c : cases) {
        CheckTakes(
            c, [](char* t) { return TrimLeft(t); }, std::string("'") + c.in + "'");
    }
}

TEST(TrimRight, CutsTrailingBlanksInPlace) {
    // clang-format off
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"ab \t\xA0", "ab"},
        {"a b", "a b"},
        {"", ""},
        {"  \t", ""},
        {"ab\x01", "ab\x01"},
        {" ab", " ab"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char* in = Heap(c.in);
        EXPECT_EQ(TrimRight(in), in) << "'" << c.in << "'";
        EXPECT_STREQ(in, c.out) << "'" << c.in << "'";
        FreeString(in);
    }
}

TEST(TrimRight, NeverTouchesTheByteBeforeTheText) {
    char buffer[] = "  \t ";
    char* text = buffer + 1;
    EXPECT_STREQ(TrimRight(text), "");
    EXPECT_EQ(buffer[0], ' ');
}

TEST(FindLastChar, FindsTheLastOccurrence) {
    struct Case {
        const char* text;
        char ch;
        int offset;
    };  // -1: null
    // clang-format off
    const Case cases[] = {
        {"a.b.c", '.', 3},
        {".", '.', 0},
        {"abc", 'x', -1},
        {"", 'x', -1},
        {"abc", '\0', -1},
        {"x\xE4y\xE4", '\xE4', 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        const char* found = FindLastChar(c.text, c.ch);
        if (c.offset < 0) {
            EXPECT_EQ(found, nullptr) << "'" << c.text << "'";
        } else {
            EXPECT_EQ(found, c.text + c.offset) << "'" << c.text << "'";
        }
    }
}

TEST(DigitTests, AcceptOnlyTheirDigitsAndTheEmptyText) {
    // clang-format off
    struct Case { const char* text; bool hex; bool octal; bool binary; };
    const Case cases[] = {
        {"", true, true, true},
        {"1aF", true, false, false},
        {"0123456789abcdefABCDEF", true, false, false},
        {"01234567", true, true, false},
        {"0110", true, true, true},
        {"12", true, true, false},
        {"8", true, false, false},
        {"g", false, false, false},
        {"1 ", false, false, false},
        {"-1", false, false, false},
        {"\xC1", false, false, false},  // no case mapping makes a letter of it
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(IsHexDigits(c.text), c.hex) << "'" << c.text << "'";
        EXPECT_EQ(IsOctalDigits(c.text), c.octal) << "'" << c.text << "'";
        EXPECT_EQ(IsBinaryDigits(c.text), c.binary) << "'" << c.text << "'";
    }
}

TEST(SkipLeadingControlChars, SkipsBytesAtMost32ReadAsSigned) {
    // clang-format off
    struct Case { const char* text; int offset; };
    const Case cases[] = {
        {"\x01 \xE4x", 3},
        {"x", 0},
        {"!x", 0},  // 33 is the first byte kept
        {"\x1F\x20\x80\xFF\xA0y", 5},
        {"", 0},
        {"\x01\x02 ", 3},  // stops at the NUL
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(SkipLeadingControlChars(c.text), c.text + c.offset) << "case at offset " << c.offset;
    }
}

TEST(IsBlank, KnowsExactlyThreeBlankBytes) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(IsBlank(static_cast<unsigned char>(c)), c == ' ' || c == '\t' || c == 0xA0) << c;
    }
}

}  // namespace

TEST(FieldText, StaysInsideItsField) {
    // clang-format off
    struct Case { const char* field; size_t size; const char* text; };
    const Case cases[] = {
        {"abc\0def", 8, "abc"},
        {"abcdefgh", 4, "abc"},  // no NUL inside: the last byte is not text
        {"", 1, ""},
        {"x", 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(FieldText(c.field, c.size), c.text) << c.field << " " << c.size;

    char field[6];
    std::memset(field, 'z', sizeof field);
    SetFieldText(field, 5, "abcdefg");
    EXPECT_EQ(std::string(field, 6), std::string("abcd\0z", 6));
    SetFieldText(field, 5, "ab");
    EXPECT_EQ(std::string(field, 6), std::string("ab\0\0\0z", 6));
}

TEST(ReplacementRun, SkipsOnlyTokensTheTextCannotHold) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "a" -> "xy", "xy" -> "z", "q" -> "r", " " blanks around "+": the
    // second step must see the bytes the first one brought in.
    const Case cases[] = {
        {"a", "z"}, {"ba + c", "bz+c"}, {"q", "r"}, {"bcd", "bcd"}, {"", ""},
    };
    for (const Case& c : cases) {
        ReplacementRun run(CopyString(c.in, 4));
        run.ReplaceAll("a", "xy");
        run.ReplaceAll("xy", "z");
        run.ReplaceAll("q", "r");
        run.RemoveBlanksAround("+");
        EXPECT_EQ(TakeString(run.Release()), c.out) << c.in;
    }
}

}  // namespace heap_strings_test
