// Arrays: declared sizes are the highest indices, checked, dynamic arrays grow
// when written, whole-array assignment and the local-array stack.
#include "runtime_test.h"

namespace {

class Arrays : public RuntimeTest {};

// DECLARE a%[n] gives the indices 0 to n in each dimension, as XProfan
// programs count them ("whileloop 0, n")
TEST_F(Arrays, DeclaredSizeIsTheHighestIndex) {
    struct Case {
        long d1, d2;
        long count;
        long last1, last2;
    };
    const Case cases[] = {{3, -1, 4, 3, 0}, {0, -1, 1, 0, 0}, {2, 3, 12, 2, 3}, {0, 0, 1, 0, 0}};
    for (const Case& c : cases) {
        p_array a = IntArray(0L, c.d1, c.d2);
        EXPECT_EQ(a->Size(), c.count) << c.d1 << "," << c.d2;
        EXPECT_EQ(SizeOf(a), c.count) << c.d1 << "," << c.d2;
        if (c.d2 < 0) {
            (*(int*)a->elem_set(c.last1)) = 7;
            EXPECT_EQ(*(int*)a->elem(c.last1), 7) << c.d1;
            EXPECT_NE(ERROR_OF(a->elem(c.last1 + 1)).find("Feldindex"), std::string::npos) << c.d1;
        } else {
            (*(int*)a->elem_set(c.last1, c.last2)) = 7;
            EXPECT_EQ(*(int*)a->elem(c.last1, c.last2), 7) << c.d1 << "," << c.d2;
            EXPECT_NE(ERROR_OF(a->elem(c.last1 + 1, 0L)).find("Feldindex"), std::string::npos) << c.d1;
            EXPECT_NE(ERROR_OF(a->elem(0L, c.last2 + 1)).find("Feldindex"), std::string::npos) << c.d2;
        }
        FreeArray(a);
    }
}

TEST_F(Arrays, DeclaredArrayChecksIndices) {
    p_array a = IntArray(0L, 3);
    EXPECT_EQ(*(int*)a->elem(0L), 0);
    EXPECT_NE(ERROR_OF(a->elem(4)).find("Feldindex 4 außerhalb des Bereichs (0 bis 3)"), std::string::npos);
    EXPECT_NE(ERROR_OF(a->elem_set(-1)).find("Feldindex -1"), std::string::npos);
    EXPECT_NE(ERROR_OF(a->elem(1, 1)).find("Indizes"), std::string::npos);
    FreeArray(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_NE(ERROR_OF(IntArray(0L, 0x7FFFFFFFL)).find("zu groß"), std::string::npos);
    EXPECT_NE(ERROR_OF(IntArray(0L, 0x10000L, 0x10000L)).find("zu groß"), std::string::npos);
}

// SIZEOF of an array counts its elements ("whileloop 0, sizeof(a[]) - 1");
// SETSIZE gives the array that many
TEST_F(Arrays, SetSizeMovesTheBoundAndSizeOfCountsElements) {
    p_array a = IntArray(5L, 3);
    ResizeArray(a, 6);
    EXPECT_EQ(*(int*)a->elem(5), 5);  // new elements hold the initial value
    EXPECT_EQ(SizeOf(a), 6);
    ResizeArray(a, 2);
    EXPECT_NE(ERROR_OF(a->elem(2)).find("Feldindex 2"), std::string::npos);
    EXPECT_NE(ERROR_OF(ResizeArray(a, -1)).find("Feldgröße"), std::string::npos);
    FreeArray(a);
    p_array m = FloatArray(0.0, 2, 2);
    EXPECT_NE(ERROR_OF(ResizeArray(m, 8)).find("eindimensional"), std::string::npos);
    FreeArray(m);
    p_array d = DynamicStringArray("");
    EXPECT_EQ(SizeOf(d), 0);
    ResizeArray(d, 3);
    EXPECT_EQ(d->Size(), 3);
    FreeArray(d);
    EXPECT_NE(ERROR_OF(SizeOf(d)).find("nicht deklariert"), std::string::npos);
}

TEST_F(Arrays, DynamicArrayGrowsOnWriteAndReadsEmptyPastItsEnd) {
    p_array s = DynamicStringArray("");
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(Bytes(*(p_string*)s->elem(5)), "");
    (*(p_string*)s->elem_set(4)) = p_string("x");
    EXPECT_EQ(s->Size(), 5);
    // An element read while another is written that grows the array
    (*(p_string*)s->elem_set(100)) = (*(p_string*)s->elem(4)) + p_string("y");
    EXPECT_EQ(Bytes(*(p_string*)s->elem(100)), "xy");
    // An element's address taken before the array grows still reads its value
    const p_string* held = (const p_string*)s->elem(4);
    for (long i = 101; i < 5000; ++i) (*(p_string*)s->elem_set(i)) = Char('a' + i % 26);
    EXPECT_EQ(Bytes(*held), "x");
    EXPECT_EQ(Bytes(*(p_string*)s->elem(4999)), std::string(1, (char)('a' + 4999 % 26)));
    FreeArray(s);
    p_array n = DynamicLongArray(7L);
    for (long i = 0; i < 3000; ++i) (*(long*)n->elem_set(i)) = i * 3;
    long sum = 0;
    for (long i = 0; i < 3001; ++i) sum += *(long*)n->elem(i);
    EXPECT_EQ(sum, 3L * 2999 * 3000 / 2 + 7);  // the one past the end reads the initial value
    FreeArray(n);
}

TEST_F(Arrays, WholeArrayAssignment) {
    p_array a = LongArray(0L, 3), b = LongArray(5L, 2);
    AssignArray(a, 1, b, 1);
    EXPECT_EQ(*(long*)a->elem(2), 5);
    EXPECT_EQ(*(long*)a->elem(3), 0);
    AssignArray(a, 1, p_variant(9));
    EXPECT_EQ(*(long*)a->elem(2), 9);
    ArrayLoop(a, long, i * 2);
    EXPECT_EQ(*(long*)a->elem(2), 4);
    ClearArray(a);
    EXPECT_EQ(*(long*)a->elem(1), 0);
    FreeArray(a);
    FreeArray(b);
}

TEST_F(Arrays, LocalArrayHidesTheGlobalUntilPopped) {
    p_array g = IntArray(1L, 2);
    p_array name = g;
    PushArray(name);
    name = LocalIntArray(2L, 4);
    EXPECT_EQ(*(int*)name->elem(3), 2);
    PopArray(&name);
    EXPECT_EQ(name, g);
    EXPECT_NE(ERROR_OF(PopArray(&name)).find("Feldstapel"), std::string::npos);
    FreeArray(g);
}

}  // namespace

namespace {

// MAT with one value and with an array of another length: integers keep
// whole numbers, floats divide exactly, strings only add
TEST_F(Arrays, MatrixOperationsWorkElementByElement) {
    struct Case {
        p_matrix_operation operation;
        long value;
        long ints[3];
        double floats[3];
    };
    const Case cases[] = {
        {Add, 2, {9, 6, 2}, {9.5, 6.5, 2.5}},
        {Subtract, 2, {5, 2, -2}, {5.5, 2.5, -1.5}},
        {Multiply, 2, {14, 8, 0}, {15, 9, 1}},
        {Divide, 2, {3, 2, 0}, {3.75, 2.25, 0.25}},
    };
    for (const Case& c : cases) {
        p_array n = IntArray(0L, 2), d = FloatArray(0.0, 2);
        const long start[] = {7, 4, 0};
        for (long i = 0; i < 3; ++i) {
            *(int*)n->elem_set(i) = (int)start[i];
            *(double*)d->elem_set(i) = start[i] + 0.5;
        }
        MatrixOperation(n, 1, c.operation, p_variant(c.value));
        MatrixOperation(d, 2, c.operation, p_variant(c.value));
        for (long i = 0; i < 3; ++i) {
            EXPECT_EQ(*(int*)n->elem(i), c.ints[i]) << c.operation << " at " << i;
            EXPECT_DOUBLE_EQ(*(double*)d->elem(i), c.floats[i]) << c.operation << " at " << i;
        }
        FreeArray(n);
        FreeArray(d);
    }
    p_array a = LongArray(1L, 3), b = LongArray(10L, 1);
    MatrixOperation(a, 1, Add, b);  // as far as b reaches
    EXPECT_EQ(*(long*)a->elem(1), 11);
    EXPECT_EQ(*(long*)a->elem(2), 1);
    EXPECT_NE(ERROR_OF(MatrixOperation(a, 1, Divide, p_variant(0L))).find("Division durch 0"), std::string::npos);
    MatrixOperation(a, 1, Divide, p_variant(-1L));
    EXPECT_EQ(*(long*)a->elem(0L), -11);
    p_array s = StringArray(_S("a"), 1);
    MatrixOperation(s, 3, Add, p_variant(_S("b")));
    EXPECT_EQ(Bytes(*(p_string*)s->elem(1)), "ab");
    EXPECT_NE(ERROR_OF(MatrixOperation(s, 3, Multiply, p_variant(2L))).find("String-Feld"), std::string::npos);
    FreeArray(a);
    FreeArray(b);
    FreeArray(s);
}

}  // namespace
