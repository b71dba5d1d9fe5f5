// Arrays: declared sizes are bounds that are checked, dynamic arrays grow
// when written, whole-array assignment and the local-array stack.
#include "runtime_test.h"

namespace {

class Arrays : public RuntimeTest {};

TEST_F(Arrays, DeclaredArrayHoldsItsSizeAndChecksIndices) {
    p_array a = IntArray(0L, 3);
    EXPECT_EQ(a->Size(), 3);
    (*(int*)a->elem_set(2)) = 7;
    EXPECT_EQ(*(int*)a->elem(2), 7);
    EXPECT_EQ(*(int*)a->elem(0L), 0);
    EXPECT_NE(ERROR_OF(a->elem(3)).find("Feldindex 3"), std::string::npos);
    EXPECT_NE(ERROR_OF(a->elem_set(-1)).find("Feldindex -1"), std::string::npos);
    EXPECT_NE(ERROR_OF(a->elem(1, 1)).find("Indizes"), std::string::npos);
    FreeArray(a);
    EXPECT_EQ(a, nullptr);
}

TEST_F(Arrays, SetSizeMovesTheBoundAndSizeOfCountsBytes) {
    p_array a = IntArray(5L, 3);
    EXPECT_EQ(SizeOf(a), 12);
    ResizeArray(a, 5);
    EXPECT_EQ(*(int*)a->elem(4), 5);  // new elements hold the initial value
    EXPECT_EQ(SizeOf(a), 20);
    ResizeArray(a, 2);
    EXPECT_NE(ERROR_OF(a->elem(2)).find("Feldindex 2"), std::string::npos);
    EXPECT_NE(ERROR_OF(ResizeArray(a, -1)).find("Feldgröße"), std::string::npos);
    FreeArray(a);
    p_array m = FloatArray(0.0, 2, 2);
    EXPECT_EQ(SizeOf(m), 32);
    EXPECT_NE(ERROR_OF(ResizeArray(m, 8)).find("eindimensional"), std::string::npos);
    FreeArray(m);
    p_array d = DynamicStringArray("");
    ResizeArray(d, 3);
    EXPECT_EQ(d->Size(), 3);
    FreeArray(d);
    EXPECT_NE(ERROR_OF(SizeOf(d)).find("nicht deklariert"), std::string::npos);
}

TEST_F(Arrays, DimensionsAreCheckedEachOnTheirOwn) {
    p_array m = FloatArray(1.5, 2, 3);
    EXPECT_EQ(m->Size(), 6);
    (*(double*)m->elem_set(1, 2)) = 4;
    EXPECT_DOUBLE_EQ(*(double*)m->elem(1, 2), 4);
    EXPECT_DOUBLE_EQ(*(double*)m->elem(0L, 0L), 1.5);
    EXPECT_NE(ERROR_OF(m->elem(0L, 3)).find("Feldindex 3"), std::string::npos);
    EXPECT_NE(ERROR_OF(m->elem(2, 0L)).find("Feldindex 2"), std::string::npos);
    FreeArray(m);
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
    FreeArray(s);
}

TEST_F(Arrays, WholeArrayAssignment) {
    p_array a = LongArray(0L, 3), b = LongArray(5L, 2);
    AssignArray(a, 1, b, 1);
    EXPECT_EQ(*(long*)a->elem(0L), 5);
    EXPECT_EQ(*(long*)a->elem(2), 0);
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
