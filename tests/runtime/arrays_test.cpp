// Arrays: declared sizes are the highest indices, checked, dynamic arrays grow
// when written, whole-array assignment and the local-array stack.
#include "runtime_test.h"

#include <functional>

namespace arrays_test {

namespace {

class Arrays : public RuntimeTest {};

// A read of an element is known to change nothing, so an optimising
// compiler drops one whose value goes unused, and its error with it; a
// program always uses what it reads
void* volatile g_read;
void* Used(void* element) { return g_read = element; }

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
            EXPECT_NE(ERROR_OF(Used(a->elem(c.last1 + 1))).find("Feldindex"), std::string::npos) << c.d1;
        } else {
            (*(int*)a->elem_set(c.last1, c.last2)) = 7;
            EXPECT_EQ(*(int*)a->elem(c.last1, c.last2), 7) << c.d1 << "," << c.d2;
            EXPECT_NE(ERROR_OF(Used(a->elem(c.last1 + 1, 0L))).find("Feldindex"), std::string::npos) << c.d1;
            EXPECT_NE(ERROR_OF(Used(a->elem(0L, c.last2 + 1))).find("Feldindex"), std::string::npos) << c.d2;
        }
        FreeArray(a);
    }
}

TEST_F(Arrays, DeclaredArrayChecksIndices) {
    p_array a = IntArray(0L, 3);
    EXPECT_EQ(*(int*)a->elem(0L), 0);
    EXPECT_NE(ERROR_OF(Used(a->elem(4))).find("Feldindex 4 außerhalb des Bereichs (0 bis 3)"), std::string::npos);
    EXPECT_NE(ERROR_OF(Used((int*)a->elem_set(-1))).find("Feldindex -1"), std::string::npos);
    EXPECT_NE(ERROR_OF(Used(a->elem(1, 1))).find("Indizes"), std::string::npos);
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
    EXPECT_NE(ERROR_OF(Used(a->elem(2))).find("Feldindex 2"), std::string::npos);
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

// A generated program reaches an element of an array not declared through
// the NULL it holds; the sanitizer would stop that member call before the
// run-time library takes it
__attribute__((no_sanitize("undefined"))) void* UndeclaredElement(p_array none, int count, bool write) {
    if (count == 1) return write ? (long*)none->elem_set(0L) : (long*)none->elem(0L);
    return write ? (long*)none->elem_set(0L, 0L) : (long*)none->elem(0L, 0L);
}

// Every access the inline paths turn away reaches the checked one: a
// negative index in either place, the wrong number of indices, an array not
// declared (a NULL p_array), for reading and writing alike, each cast to its
// element type as a program writes it
TEST_F(Arrays, AccessesOutsideTheArrayGiveTheError) {
    p_array line = LongArray(0L, 3), grid = LongArray(0L, 2, 4), dynamic = DynamicLongArray(0L), none = NULL;
    struct Case {
        const char* in;
        std::function<void*()> access;
        const char* error;
    };
    const Case cases[] = {
        {"line[-1]", [&] { return (long*)line->elem(-1); }, "Feldindex -1 außerhalb des Bereichs (0 bis 3)"},
        {"line[4]", [&] { return (long*)line->elem(4); }, "Feldindex 4 außerhalb des Bereichs (0 bis 3)"},
        {"line[1, 1]", [&] { return (long*)line->elem(1, 1); }, "Falsche Anzahl von Indizes"},
        {"grid[-1, 0]", [&] { return (long*)grid->elem(-1, 0L); }, "Feldindex -1 außerhalb des Bereichs (0 bis 2)"},
        {"grid[0, -1] =", [&] { return (long*)grid->elem_set(0L, -1); },
         "Feldindex -1 außerhalb des Bereichs (0 bis 4)"},
        {"grid[3, 0] =", [&] { return (long*)grid->elem_set(3, 0L); }, "Feldindex 3 außerhalb des Bereichs (0 bis 2)"},
        {"grid[0, 5]", [&] { return (long*)grid->elem(0L, 5); }, "Feldindex 5 außerhalb des Bereichs (0 bis 4)"},
        {"grid[1]", [&] { return (long*)grid->elem(1); }, "Falsche Anzahl von Indizes"},
        {"dynamic[-1] =", [&] { return (long*)dynamic->elem_set(-1); }, "Feldindex -1"},
        {"dynamic[0, 0] =", [&] { return (long*)dynamic->elem_set(0L, 0L); }, "Falsche Anzahl von Indizes"},
        {"dynamic[0, 0]", [&] { return (long*)dynamic->elem(0L, 0L); }, "Falsche Anzahl von Indizes"},
        {"grid[3, 0]", [&] { return (long*)grid->elem(3, 0L); }, "Feldindex 3 außerhalb des Bereichs (0 bis 2)"},
        {"none[0]", [&] { return UndeclaredElement(none, 1, false); }, "Das Feld ist nicht deklariert"},
        {"none[0] =", [&] { return UndeclaredElement(none, 1, true); }, "Das Feld ist nicht deklariert"},
        {"none[0, 0]", [&] { return UndeclaredElement(none, 2, false); }, "Das Feld ist nicht deklariert"},
        {"none[0, 0] =", [&] { return UndeclaredElement(none, 2, true); }, "Das Feld ist nicht deklariert"},
    };
    for (const Case& c : cases) EXPECT_NE(ERROR_OF(c.access()).find(c.error), std::string::npos) << c.in;
    // The last element in each place is inside
    *(long*)grid->elem_set(2, 4) = 9;
    EXPECT_EQ(*(long*)grid->elem(2, 4), 9);
    EXPECT_EQ(SizeOf(grid), 15);
    FreeArray(line);
    FreeArray(grid);
    FreeArray(dynamic);
}

template <class T>
void* Typed(p_array a, long i, long j, bool write) {
    return write ? (T*)a->elem_set(i, j) : (T*)a->elem(i, j);
}
// The first index as &loop, as in a walk down a column, which compares
// each index in an order of its own
template <class T>
void* TypedDownColumn(p_array a, long i, long j, bool write) {
    g_lLoop = i;
    return write ? (T*)a->elem_set(g_lLoop, j) : (T*)a->elem(g_lLoop, j);
}
template <class T>
void* Typed(p_array a, long i, bool write) {
    return write ? (T*)a->elem_set(i) : (T*)a->elem(i);
}

// A cast to the element type finds the element by the type's size, known
// when the program is compiled; a cast to a type of another size (an array
// passed to a parameter of another type) by the size the array keeps, as
// an untyped access does. Either way it is the element the array has
// there, from the first to the last, and an index outside is the error of
// the first index outside: each index is compared with its own limit (the
// one that stays the same in a loop as a mask on the other's, whichever
// index is &loop), also where the element's number
// counted over the whole array would lie inside ([1, 5] would be the
// eleventh of fifteen).
TEST_F(Arrays, EveryCastReachesTheElementTheArrayHasThere) {
    struct Kind {
        const char* name;
        p_array grid, line;
        long size;
    };
    const Kind kinds[] = {
        {"int", IntArray(0L, 2, 4), IntArray(0L, 3), (long)sizeof(int)},
        {"long", LongArray(0L, 2, 4), LongArray(0L, 3), (long)sizeof(long)},
        {"double", FloatArray(0.0, 2, 4), FloatArray(0.0, 3), (long)sizeof(double)},
        {"p_string", StringArray(p_string(), 2, 4), StringArray(p_string(), 3), (long)sizeof(p_string)},
        {"p_ptr", PointerArray(0L, 2, 4), PointerArray(0L, 3), (long)sizeof(p_ptr)},
    };
    typedef void* (*Grid)(p_array, long, long, bool);
    typedef void* (*Line)(p_array, long, bool);
    // Each two-index access as written with its indices, and with the first
    // as &loop
    const Grid grids[][5] = {{Typed<int>, Typed<long>, Typed<double>, Typed<p_string>, Typed<p_ptr>},
                             {TypedDownColumn<int>, TypedDownColumn<long>, TypedDownColumn<double>,
                              TypedDownColumn<p_string>, TypedDownColumn<p_ptr>}};
    const char* const firstIndex[] = {"", "&loop = "};
    const Line lines[] = {Typed<int>, Typed<long>, Typed<double>, Typed<p_string>, Typed<p_ptr>};
    const long cells[][2] = {{0, 0}, {0, 4}, {1, 3}, {2, 0}, {2, 4}};
    struct Cell {
        long i, j;
        const char* error;
    };
    const Cell outside[] = {
        {3, 0, "Feldindex 3 außerhalb des Bereichs (0 bis 2)"},
        {0, 5, "Feldindex 5 außerhalb des Bereichs (0 bis 4)"},
        {1, 5, "Feldindex 5 außerhalb des Bereichs (0 bis 4)"},
        {0, 14, "Feldindex 14 außerhalb des Bereichs (0 bis 4)"},
        {2, 5, "Feldindex 5 außerhalb des Bereichs (0 bis 4)"},
        {3, 5, "Feldindex 3 außerhalb des Bereichs (0 bis 2)"},
        {-1, 0, "Feldindex -1 außerhalb des Bereichs (0 bis 2)"},
        {0, -1, "Feldindex -1 außerhalb des Bereichs (0 bis 4)"},
        {2, -1, "Feldindex -1 außerhalb des Bereichs (0 bis 4)"},
        {-1, 5, "Feldindex -1 außerhalb des Bereichs (0 bis 2)"},
        {3, -1, "Feldindex 3 außerhalb des Bereichs (0 bis 2)"},
        {0x7FFFFFFFL, 0, "Feldindex 2147483647 außerhalb des Bereichs (0 bis 2)"},
        {0, -0x7FFFFFFFL - 1, "Feldindex -2147483648 außerhalb des Bereichs (0 bis 4)"},
    };
    struct Index {
        long i;
        const char* error;
    };
    const Index indices[] = {
        {4, "Feldindex 4 außerhalb des Bereichs (0 bis 3)"},
        {-1, "Feldindex -1 außerhalb des Bereichs (0 bis 3)"},
        {0x7FFFFFFFL, "Feldindex 2147483647 außerhalb des Bereichs (0 bis 3)"},
        {-0x7FFFFFFFL - 1, "Feldindex -2147483648 außerhalb des Bereichs (0 bis 3)"},
    };
    for (const Kind& k : kinds) {
        char* first = (char*)(void*)k.grid->elem(0L, 0L);
        for (int cast = 0; cast < 5; ++cast) {
            for (bool write : {false, true}) {
                for (int way = 0; way < 2; ++way)
                    for (const long* c : cells)
                        EXPECT_EQ((char*)grids[way][cast](k.grid, c[0], c[1], write),
                                  first + (c[0] * 5 + c[1]) * k.size)
                            << k.name << " as " << kinds[cast].name << " [" << firstIndex[way] << c[0] << ", " << c[1]
                            << "]";
                for (long i = 0; i <= 3; ++i)
                    EXPECT_EQ((char*)lines[cast](k.line, i, write), (char*)(void*)k.line->elem(0L) + i * k.size)
                        << k.name << " as " << kinds[cast].name << " [" << i << "]";
                for (int way = 0; way < 2; ++way)
                    for (const Cell& c : outside)
                        EXPECT_NE(ERROR_OF(Used(grids[way][cast](k.grid, c.i, c.j, write))).find(c.error),
                                  std::string::npos)
                            << k.name << " as " << kinds[cast].name << " [" << firstIndex[way] << c.i << ", " << c.j
                            << "]" << (write ? " =" : "");
                for (const Index& x : indices)
                    EXPECT_NE(ERROR_OF(Used(lines[cast](k.line, x.i, write))).find(x.error), std::string::npos)
                        << k.name << " as " << kinds[cast].name << " [" << x.i << "]" << (write ? " =" : "");
            }
        }
    }
    for (const Kind& k : kinds) {
        p_array grid = k.grid, line = k.line;
        FreeArray(grid);
        FreeArray(line);
    }
}

// A dynamic array of each type past its end: a read gives the initial
// value, the array's own copy of it (another array's read past its end
// leaves it alone), and a write makes the array grow to take the element,
// through a cast of the type and of another size alike; after SETSIZE has
// made it shorter the elements it grows again to hold the initial value.
TEST_F(Arrays, DynamicArraysOfEveryTypePastTheirEnd) {
    struct Kind {
        const char* name;
        std::function<p_array()> make;
        // The value at i, written with the type's cast, and its check
        std::function<void(p_array, long, int)> write;
        std::function<std::string(p_array, long)> read;
        const char* initial;
        long size;
    };
    const Kind kinds[] = {
        {"int", [] { return DynamicIntArray(5); }, [](p_array a, long i, int v) { *(int*)a->elem_set(i) = v; },
         [](p_array a, long i) { return std::to_string(*(int*)a->elem(i)); }, "5", (long)sizeof(int)},
        {"long", [] { return DynamicLongArray(6); }, [](p_array a, long i, int v) { *(long*)a->elem_set(i) = v; },
         [](p_array a, long i) { return std::to_string(*(long*)a->elem(i)); }, "6", (long)sizeof(long)},
        {"double", [] { return DynamicFloatArray(2.5); },
         [](p_array a, long i, int v) { *(double*)a->elem_set(i) = v; },
         [](p_array a, long i) { return std::to_string(*(double*)a->elem(i)); }, "2.500000", (long)sizeof(double)},
        {"p_string", [] { return DynamicStringArray("s"); },
         [](p_array a, long i, int v) { *(p_string*)a->elem_set(i) = p_string(std::to_string(v).c_str()); },
         [](p_array a, long i) { return Bytes(*(p_string*)a->elem(i)); }, "s", (long)sizeof(p_string)},
    };
    for (const Kind& k : kinds) {
        p_array a = k.make(), other = k.make();
        EXPECT_EQ(k.read(a, 0), k.initial) << k.name;
        EXPECT_EQ(k.read(a, 1000000), k.initial) << k.name;
        const void* spare = (void*)a->elem(7);
        EXPECT_NE(spare, (void*)other->elem(7)) << k.name;
        k.write(a, 3, 30);
        EXPECT_EQ(a->Size(), 4) << k.name;
        EXPECT_EQ(k.read(a, 3), k.name == std::string("double") ? "30.000000" : "30") << k.name;
        EXPECT_EQ(k.read(a, 0), k.initial) << k.name;
        EXPECT_EQ(k.read(a, 4), k.initial) << k.name;
        // A cast of another size past the end reads the same copy and writes
        // the element of the array's own size
        EXPECT_EQ((void*)(char*)a->elem(9), (void*)(double*)a->elem(9)) << k.name;
        char* written = (char*)(double*)a->elem_set(9);
        EXPECT_EQ(a->Size(), 10) << k.name;
        EXPECT_EQ(written, (char*)(void*)a->elem(0L) + 9 * k.size) << k.name;
        // Growth by many steps moves the elements; each keeps its value
        for (long i = 10; i < 3000; ++i) k.write(a, i, (int)i);
        EXPECT_EQ(k.read(a, 3), k.name == std::string("double") ? "30.000000" : "30") << k.name;
        EXPECT_EQ(k.read(a, 2999), k.name == std::string("double") ? "2999.000000" : "2999") << k.name;
        ResizeArray(a, 2);
        EXPECT_EQ(k.read(a, 3), k.initial) << k.name;
        k.write(a, 5, 50);
        EXPECT_EQ(a->Size(), 6) << k.name;
        EXPECT_EQ(k.read(a, 3), k.initial) << k.name;
        EXPECT_EQ(k.read(a, 4), k.initial) << k.name;
        for (long i : {-1L, -0x7FFFFFFFL - 1}) {
            const std::string error = "Feldindex " + std::to_string(i);
            EXPECT_NE(ERROR_OF(Used((char*)a->elem_set(i))).find(error), std::string::npos) << k.name;
            EXPECT_NE(ERROR_OF(Used((char*)a->elem(i))).find(error), std::string::npos) << k.name;
            EXPECT_NE(ERROR_OF(Used((double*)a->elem_set(i))).find(error), std::string::npos) << k.name;
            EXPECT_NE(ERROR_OF(Used((double*)a->elem(i))).find(error), std::string::npos) << k.name;
        }
        FreeArray(a);
        FreeArray(other);
    }
}

// Reads right behind the writes that made a dynamic array grow, with no
// other call between them, find the elements where the growth put them:
// the compiler must not take the place or the count it knew before
TEST_F(Arrays, ReadsRightAfterAGrowingWriteFindTheElements) {
    p_array d = DynamicLongArray(0L);
    *(long*)d->elem_set(0L) = 5;
    *(long*)d->elem_set(40L) = 7;
    const long first = *(long*)d->elem(0L), last = *(long*)d->elem(40L), past = *(long*)d->elem(41L);
    *(long*)d->elem_set(5000L) = 9;
    const long moved = *(long*)d->elem(40L) + *(long*)d->elem(5000L);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(past, 0);
    EXPECT_EQ(moved, 16);
    EXPECT_EQ(SizeOf(d), 5001);
    FreeArray(d);
    p_array f = DynamicFloatArray(0.5);
    *(double*)f->elem_set(3L) = 1.5;
    const double before = *(double*)f->elem(2L);
    *(double*)f->elem_set(3000L) = 2.5;
    const double sum = *(double*)f->elem(3L) + *(double*)f->elem(3000L) + *(double*)f->elem(2999L);
    EXPECT_EQ(before, 0.5);
    EXPECT_EQ(sum, 4.5);
    FreeArray(f);
}

// The same element read past the end, written, and read again in one loop:
// the second read sees the value written, not the initial one the first
// read gave for the same array and index
TEST_F(Arrays, AnElementReadPastTheEndThenWrittenReadsItsValue) {
    p_array d = DynamicLongArray(1L);
    long seen = 0;
    for (long i = 0; i < 2000; i += 3) {
        const long before = *(long*)d->elem(i);
        *(long*)d->elem_set(i) = before + i;
        seen += *(long*)d->elem(i) - i;
        seen += *(long*)d->elem(i + 1);
    }
    // Each step: the written value less i (1), and the next past the end (1)
    EXPECT_EQ(seen, 2 * 667);
    EXPECT_EQ(SizeOf(d), 1999);
    FreeArray(d);
}

// A loop that reads a dynamic array while it makes it grow sees each new
// element at once, also where the growth moves the elements
TEST_F(Arrays, DynamicArrayGrowingInALoopThatReadsIt) {
    p_array d = DynamicLongArray(1L);
    *(long*)d->elem_set(0L) = 1;
    for (long i = 1; i < 1000; ++i) *(long*)d->elem_set(i) = *(long*)d->elem(i - 1) + *(long*)d->elem(i);
    EXPECT_EQ(SizeOf(d), 1000);
    EXPECT_EQ(*(long*)d->elem(999), 1000);
    EXPECT_EQ(*(long*)d->elem(1000), 1);  // past the end: the initial value
    ResizeArray(d, 10);
    EXPECT_NE(ERROR_OF(Used((long*)d->elem_set(-5))).find("Feldindex -5"), std::string::npos);
    EXPECT_EQ(*(long*)d->elem(10), 1);
    FreeArray(d);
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

}  // namespace arrays_test
