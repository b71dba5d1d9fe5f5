// MEMPOS, MATCH$, INTERSECT and PWD$: what a program reads back from them,
// and the errors for memory that is not there or a pattern that is wrong.
#include <string.h>

#include "pgl.h"
#include "runtime_test.h"

namespace misc_functions_test {

namespace {

// Checks four string, memory and rectangle functions by running tables of inputs against fixed
// expected values. Each test prepares its own blocks and strings, calls the function directly and
// compares the result. Errors are caught with ERROR_OF and, where the wording matters, matched by
// a fragment of the message.
class MiscFunctions : public RuntimeTest {};

TEST_F(MiscFunctions, MemPosFindsTextInTheBlockFromOffset) {
    p_ptr block;
    Dim(block, 12);
    // Copies 12 bytes, leaving out the literal's own terminator, so Z at index 11 is the last byte
    // of the block.
    memcpy(block.Address(), "abcXYabcXY\0Z", 12);
    struct Case {
        long offset;
        const char* what;
        long position;
    };
    // Positions count from the block's start, not from the offset: searching "abc" from 1 skips
    // the one at 0 and gives 5. An offset equal to the block's size gives -1, not an error.
    const Case cases[] = {
        {0, "abc", 0}, {1, "abc", 5}, {6, "abc", -1}, {0, "XY", 3},  {9, "Y", 9}, {0, "Z", 11},  // past a NUL byte
        {0, "", -1},   {-1, "a", -1}, {11, "ZZ", -1}, {12, "a", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MemPos(block, c.offset, _S(c.what)), c.position) << c.offset << c.what;
    p_ptr inside = block;
    inside += 5;  // counted from where the variable points
    EXPECT_EQ(MemPos(inside, 0, _S("abc")), 0);
    // Z sits at 11 in the block, so 11 - 5 = 6 from the moved pointer.
    EXPECT_EQ(MemPos(inside, 0, _S("Z")), 6);
    Dispose(block);
    EXPECT_NE(ERROR_OF(MemPos(p_ptr(), 0, _S("a"))).find("Adresse 0"), std::string::npos);
}

TEST_F(MiscFunctions, MatchGivesTheFirstMatchOrNothing) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* match;
    };
    // An empty result is ambiguous: "^a" finds nothing in "ba", while "x*" matches zero characters
    // at the start of "abc". With a group, the whole match comes back, "bd" and not "d".
    const Case cases[] = {
        {"[0-9]+", "Haus 42, Tür 7", "42"},
        {"T.r", "Haus 42, T\xfcr 7", "T\xfcr"},
        {"^a", "ba", ""},
        {"x*", "abc", ""},
        {"b(c|d)", "abd", "bd"},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(MatchString(_S(c.pattern), _S(c.text))), c.match) << c.pattern;
    EXPECT_NE(ERROR_OF(MatchString(_S("(a"), _S("a"))).find("regulärer Ausdruck"), std::string::npos);
}

TEST_F(MiscFunctions, IntersectCutsTwoRectangles) {
    struct Case {
        int a[4], b[4], cut[4];
        long overlap;
    };
    // The cut takes the larger of the first two numbers and the smaller of the last two: 0 and 5
    // give 5, 10 and 20 give 10.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, 1},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, 1},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, 0},  // touching is no overlap
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, 0},
    };
    p_ptr result, first, second;
    Dim(result, 16);
    Dim(first, 16);
    Dim(second, 16);
    for (const Case& c : cases) {
        memcpy(first.Address(), c.a, 16);
        memcpy(second.Address(), c.b, 16);
        EXPECT_EQ(Intersect(result, first, second), c.overlap) << c.b[0];
        // result is reused between rows, so the zeros expected without overlap must really be
        // written over the previous cut.
        EXPECT_EQ(memcmp(result.Address(), c.cut, 16), 0) << c.b[0];
    }
    p_ptr small;
    // Eight bytes hold only half of the four ints a rectangle needs.
    Dim(small, 8);
    EXPECT_NE(ERROR_OF(Intersect(result, small, second)), "");
    Dispose(small);
    Dispose(result);
    Dispose(first);
    Dispose(second);
}

TEST_F(MiscFunctions, PwdGivesAOneWayCode) {
    // The published SHA-256 test values
    EXPECT_EQ(Bytes(PwdString(_S(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Bytes(PwdString(_S("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes, the text and its padding no longer fit one 64-byte SHA-256 block, so this
    // covers hashing across two.
    EXPECT_EQ(Bytes(PwdString(_S("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_NE(Bytes(PwdString(_S("Geheim"))), Bytes(PwdString(_S("geheim"))));
}

}  // namespace

}  // namespace misc_functions_test
