// Arrays of generated programs: element access, whole-array assignment and
// the arrays passed to and saved by procedures.
#ifndef QRVTX_PARRAY_H
#define QRVTX_PARRAY_H

#include "pbase.h"

// The checked way to an element, for everything the inline paths below do
// not take: an index outside the array (the German error), an array not
// declared, a read or write past a dynamic array's end, three and four
// dimensions, a cast to a type the inline paths do not know. A read changes
// nothing the program sees (past a dynamic array's end it gives a spare
// copy of the initial value), which the compiler is told, so that a loop
// reading an array keeps its variables in registers. Every one of them is
// cold: GCC lays its calls out of the loop's way.
#if defined(__GNUC__)
#define QRVTX_READS_ONLY __attribute__((pure))
#define QRVTX_READS_NOTHING __attribute__((const))
#define QRVTX_COLD __attribute__((cold, noinline))
#define QRVTX_LIKELY(condition) __builtin_expect(!!(condition), 1)
#define QRVTX_OWN_MEMORY __restrict
#else
#define QRVTX_READS_ONLY
#define QRVTX_READS_NOTHING
#define QRVTX_COLD
#define QRVTX_LIKELY(condition) (condition)
#define QRVTX_OWN_MEMORY
#endif
void* p_ArrayElementToRead(p_array_data* array, int count, const long* index) QRVTX_READS_ONLY QRVTX_COLD;
void* p_ArrayElementToWrite(p_array_data* array, int count, const long* index) QRVTX_COLD;

// Every element lies in memory of the run-time library's own, never in a
// variable of the program, and the inline paths below make an element's
// address from this pointer and the element's distance from it. Declared
// restrict, the pointer tells GCC that what it points at is none of the
// program's variables: so an element store (a long) leaves the loop's long
// variables (&loop, its bound, i&, n&) in registers instead of writing and
// reading them again around it, and an element read (a double) needs no
// double variable (s!) stored before it. A pointer that a call returns
// might point at any variable, so the checked ways give distances.
extern char* QRVTX_OWN_MEMORY p_ElementOrigin;

// The checked ways of the accesses that name their element type (below),
// all told to the compiler as calls that read no memory: a loop's
// variables stay in registers across them and its arrays' limits are read
// once before it, as if the call were not there (the loop takes it only for
// an error or to let a dynamic array grow). They take the array's
// generation, which moves on whenever its elements or their count change:
// the compiler may reuse an answer only for the same array, index and
// generation, and that answer holds.
// One index read, the element's distance from p_ElementOrigin: the index
// times the array's own element size (a cast of another size, an array
// passed to a parameter of another type), or a spare copy of the initial
// value past a dynamic array's end. Else the error, and it never returns.
long long p_ArrayElementToReadAt(p_array_data* array, long i, long long generation) QRVTX_READS_NOTHING QRVTX_COLD;
// One index written: the array itself, after a dynamic one has grown to
// take the element (its elements may have moved). The caller reads the new
// state from the pointer returned, so the compiler sees the change; the
// elements it wrote before are in memory when the call copies them.
const p_array_data* p_ArrayElementToWriteAt(p_array_data* array, long i,
                                            long long generation) QRVTX_READS_NOTHING QRVTX_COLD;
// Two indices: the element's distance from p_ElementOrigin when they are
// inside but the array's elements have another size than the type, else
// the error (every element a two-dimensional array has the inline path
// takes itself). It serves reads and writes alike, as no two-dimensional
// array grows. The indices are 64 bits wide, as the inline path compares
// them: a loop passes its counter in the register it counts in, where a
// 32-bit long took a copy at every step (and a register, which put another
// value of the loop on the stack).
long long p_ArrayElementOffsetOfOtherSize(p_array_data* array, long long i, long long j) QRVTX_READS_NOTHING QRVTX_COLD;

// The element types whose size an access knows at compile time, each with
// a slot of limits in the array (4 and 8 bytes, strings); -1 for any other
// type, which takes the checked way, with the size the array keeps
enum { QRVTX_SLOT_4_BYTES, QRVTX_SLOT_8_BYTES, QRVTX_SLOT_STRING, QRVTX_SLOTS };
template <class T, bool number = std::is_arithmetic<T>::value || std::is_same<T, p_ptr>::value>
struct p_element_slot {
    enum { value = -1 };
};
template <class T>
struct p_element_slot<T, true> {
    enum { value = sizeof(T) == 4 ? QRVTX_SLOT_4_BYTES : sizeof(T) == 8 ? QRVTX_SLOT_8_BYTES : -1 };
};
template <>
struct p_element_slot<p_string, false> {
    enum { value = QRVTX_SLOT_STRING };
};
template <class T, int slot = p_element_slot<typename std::remove_cv<T>::type>::value>
struct p_typed_element;

class p_array_data;
// Stands for an array not declared yet (NULL) on the inline paths below: it
// has no elements, so they hand the access to the checked way, which gives
// the error. The compiler takes "this" for never null and drops a plain
// test, and no object lies in the first page of memory.
extern p_array_data p_UndeclaredArray;
#define QRVTX_DECLARED(p) ((unsigned long long)(p) >= 4096 ? (p) : &p_UndeclaredArray)

// What elem() and elem_set() of one or two indices give: the access, made
// when the program casts it to the element type ("(long*)lA->elem(i, j)"),
// so that the element's size is the type's, known at compile time, and an
// index is a shift instead of a multiplication by a size read from the
// array. A cast to any other pointer (void*) takes the checked way.
struct p_element_access {
    p_array_data* array;
    long i, j;
    // One or two indices, for reading or writing: constants of each call
    int count;
    bool write;
    // The first of two indices is &loop (known at compile time): a walk
    // down a column, whose column stays the same at every step
    bool downColumn;
    operator void*() const {
        long x[] = {i, j};
        return write ? p_ArrayElementToWrite(array, count, x) : p_ArrayElementToRead(array, count, x);
    }
    template <class T>
    operator T*() const {
        return p_typed_element<T>::At(*this);
    }
};

// The storage behind a p_array: the elements one after the other, the last
// index running fastest, m_nElementSize bytes each (the element type is
// fixed by the declaration). elem() gives an element for reading,
// elem_set() for writing (a dynamic array grows to take it); the caller
// casts it to the element type: (*(int*)nA->elem(i)), where one or two
// indices are the access above. An index inside the array is found inline;
// everything else takes the checked ways above.
// The members are the run-time library's own (arrays.cpp).
class p_array_data {
public:
    // Two indices by reference, so that the inline path can tell &loop
    // among them by its address (the compiler folds the comparison)
    p_element_access elem(long i) { return p_element_access{this, i, 0, 1, false, false}; }
    p_element_access elem(const long& i, const long& j) {
        return p_element_access{this, i, j, 2, false, &i == &g_lLoop && &j != &g_lLoop};
    }
    void* elem(long i, long j, long k) {
        long x[] = {i, j, k};
        return p_ArrayElementToRead(this, 3, x);
    }
    void* elem(long i, long j, long k, long l) {
        long x[] = {i, j, k, l};
        return p_ArrayElementToRead(this, 4, x);
    }
    p_element_access elem_set(long i) { return p_element_access{this, i, 0, 1, true, false}; }
    p_element_access elem_set(const long& i, const long& j) {
        return p_element_access{this, i, j, 2, true, &i == &g_lLoop && &j != &g_lLoop};
    }
    void* elem_set(long i, long j, long k) {
        long x[] = {i, j, k};
        return p_ArrayElementToWrite(this, 3, x);
    }
    void* elem_set(long i, long j, long k, long l) {
        long x[] = {i, j, k, l};
        return p_ArrayElementToWrite(this, 4, x);
    }
    long Size() const { return (long)m_nCount; }

    // Of types no variable of a program has, so that writing one does not
    // make the compiler read these again.
    // Elements there are; a dynamic array's grow as it is written
    long long m_nCount;
    long long m_nExtent[4];
    long long m_nDimensions;
    long long m_nElementSize;
    // Moves on with every change of the elements' place or count
    long long m_nGeneration;
    // What the inline paths read lies 64 bytes or more into the array: a
    // store into a temporary of the program (a string of one byte made on
    // the stack takes 32 bytes, a value 48) might reach any byte of an
    // object the compiler cannot tell from it, but not that far, so a loop
    // keeps these in registers across such stores.
    char* m_pElements;
    // m_pElements as its distance from p_ElementOrigin
    long long m_nElementOffset;
    // The columns of a two-dimensional array (m_nExtent[1])
    long long m_nColumns;
    // What an access of a type of known size compares an index with, by
    // the type's slot, so that the number of dimensions and the size are no
    // tests of their own: the elements of a one-dimensional array of fixed
    // size, the rows of a two-dimensional one; 0 for any other array, and
    // where the elements have another size, so that the access takes the
    // checked way, which uses the array's own size. The arrays' code keeps
    // them with m_nCount and m_nExtent.
    long long m_nOneIndexLimitOf[QRVTX_SLOTS];
    long long m_nTwoIndexRowsOf[QRVTX_SLOTS];
    // The same for a dynamic array (0 for any other), with its elements'
    // distance from p_ElementOrigin (that of every array). Kept apart: a
    // write that makes a dynamic array grow copies them into the array where
    // the compiler sees it, and it then reads them again at every step of a
    // loop; the fields above no inline path writes, so a loop over an array
    // of fixed size reads them once, before it starts.
    long long m_nGrowingOffset;
    long long m_nGrowingLimitOf[QRVTX_SLOTS];
};

// An access of an element type of known size. One unsigned compare per
// index also turns a negative one away; the checked way is the unlikely
// branch, so that a loop's fast path runs straight through.
template <class T, int slot>
struct p_typed_element {
    static T* At(const p_element_access& access) {
        p_array_data* a = QRVTX_DECLARED(access.array);
        // Read on every path, ahead of the compares: GCC takes a read out of
        // a loop only when the loop makes it at every step
        const long long at = a->m_nElementOffset;
        char* const base = p_ElementOrigin + at;
        long i = access.i, j = access.j;
        if (access.count == 1) {
            // Zero-extended: a negative index lies above every limit all the
            // same (no array holds 2^31 elements), and the index register
            // needs no widening
            const unsigned long long u = (unsigned long)i;
            if (QRVTX_LIKELY(u < (unsigned long long)a->m_nOneIndexLimitOf[slot])) return (T*)(base + u * sizeof(T));
            // Every way leaves as base + a distance, so that GCC adds base in
            // the address of the access itself. The dynamic array's distance
            // and the checked ways' are p_ElementOrigin's: at, which may be
            // one read before a dynamic array grew, cancels out.
            if (u < (unsigned long long)a->m_nGrowingLimitOf[slot])
                return (T*)(base + ((a->m_nGrowingOffset - at) + (long long)(u * sizeof(T))));
            if (!access.write) return (T*)(base + (p_ArrayElementToReadAt(access.array, i, a->m_nGeneration) - at));
            return (T*)(base + (Written(a, access.array, i) - at));
        }
        long long rows = a->m_nTwoIndexRowsOf[slot], columns = a->m_nColumns;
        // Ahead of the compares, so that the reads of one row share the
        // row's multiplication
        long long row = i * columns;
        // The compare of the index that stays the same as a mask on the
        // other's limit, without a branch: in a loop along a row (or down a
        // column) it is the same at every step, GCC makes it before the
        // loop, and each access is left with one compare and one branch (a
        // stencil's step has little room for more). An index outside, or a
        // type of another size (its rows are 0), leaves no element inside.
        const bool down = access.downColumn;
        const unsigned long long stays = down ? j : i, runs = down ? i : j;
        const long long staysLimit = down ? columns : rows, runsLimit = down ? rows : columns;
        const long long inside = -(long long)(stays < (unsigned long long)staysLimit) & runsLimit;
        if (QRVTX_LIKELY(runs < (unsigned long long)inside))
            return (T*)(p_ElementOrigin + (at + (row + j) * (long long)sizeof(T)));
        return (T*)(p_ElementOrigin + p_ArrayElementOffsetOfOtherSize(access.array, i, j));
    }
    // The element i of an array the inline path turned away a write of,
    // as its distance from p_ElementOrigin: what a dynamic array's growing
    // changed is copied from the array the checked way gives back, so that
    // the compiler sees it (it takes that call for one that changes
    // nothing), and the accesses after this one find the elements where
    // they are now and compare with their count. No array of fixed size
    // grows, so the fields of those stay untouched.
    static long long Written(p_array_data* a, p_array_data* array, long i) {
        const p_array_data* now = p_ArrayElementToWriteAt(array, i, a->m_nGeneration);
        a->m_nCount = now->m_nCount;
        a->m_nGeneration = now->m_nGeneration;
        a->m_nGrowingOffset = now->m_nGrowingOffset;
        for (int s = 0; s < QRVTX_SLOTS; ++s) a->m_nGrowingLimitOf[s] = now->m_nGrowingLimitOf[s];
        return now->m_nGrowingOffset + i * now->m_nElementSize;
    }
};
// Any other type: the checked way, with the array's own size
template <class T>
struct p_typed_element<T, -1> {
    static T* At(const p_element_access& access) { return (T*)(void*)access; }
};

// Whole-array assignment: "a[] = b[]" copies, "a[] = value" fills; the
// types are the element type codes (1 integer or long, 2 floating point,
// 3 string)
void AssignArray(p_array target, int targetType, p_array source, int sourceType = 0);
void AssignArray(p_array target, int targetType, const p_variant& value);
void AssignArray(p_array target, int targetType, const p_string& value);

// "a[] = f(&index)": every element gets the expression, with i the index
#define ArrayLoop(array, type, expression) \
    for (long i = 0, qrvtx_size = (array)->Size(); i < qrvtx_size; ++i) (*(type*)(array)->elem_set(i)) = (expression)

// Arrays as procedure parameters and locals saved around a procedure
p_array ArrayParam(int position);
void PushArray(p_array& array, bool flag = true);
void PopArray(p_array* array);
// The array a RETURN hands back is restored without being freed
void PopArray(p_array* array, bool freeArray);
void FreeArray(p_array& array, bool flag = true);

// Declared arrays: the value of every element, then the dimensions (up to
// four; -1 for none). Dynamic arrays grow as they are written; Local ones
// are the procedure's own, saved before by PushArray.
p_array IntArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LongArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array FloatArray(double value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array StringArray(const p_string& value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array PointerArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array DynamicIntArray(long value);
p_array DynamicLongArray(long value);
p_array DynamicFloatArray(double value);
p_array DynamicStringArray(const p_string& value);
p_array LocalIntArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LocalLongArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LocalFloatArray(double value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LocalStringArray(const p_string& value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LocalPointerArray(long value, long d1 = -1, long d2 = -1, long d3 = -1, long d4 = -1);
p_array LocalDynamicIntArray(long value);
p_array LocalDynamicLongArray(long value);
p_array LocalDynamicFloatArray(double value);
p_array LocalDynamicStringArray(const p_string& value);
// CLEAR of a whole array: every element zero or empty
void ClearArray(p_array array);

// The run-time lists by element type: plain C arrays that "dim! n" and its
// kin replace by new ones of n+1 elements ("g_dList = new double[...]") and
// that "list! i = v" and list!(i) index directly.
extern double* g_dList;
extern p_string* g_sList;
extern int* g_nList;
extern long* g_lList;
// The list moved into an array and back, by the array's element type code
// (1 integer or long, 2 floating point, 3 string)
long MoveListToArray(p_array array, int typeCode);
long MoveArrayToList(p_array array, int typeCode);

// sizeof(), typeof() and classof() of the language: the bytes of a memory
// block, the elements of a whole array, the bytes of a value (member 1: an
// integer member of a structure), the type name and the class number of an
// object
long SizeOf(const p_ptr& memory);
long SizeOf(p_array array);
long SizeOf(long value, int member);
p_string TypeOf(const p_ptr& object);
p_string TypeOf(const p_variant& value);
long ClassOf(const p_ptr& object);
long ClassOf(const p_variant& value);

// Memory blocks: DIM and DISPOSE of a memory variable, a memory array or
// an object of a structure or class (the P_CLASS number)
void Dim(p_ptr& variable, long size);
void DimArray(p_array& array, long size);
void DimObject(p_ptr& variable, int classNumber);
void p_DimObjectElements(p_array& array, int classNumber);
template <int classNumber>
inline void DimObjectArray(void* unused, p_array& array) {
    (void)unused;
    p_DimObjectElements(array, classNumber);
}
void Dispose(p_ptr& variable);
void DisposeArray(p_array& array);
void DisposeObject(p_ptr& variable);

// ADD, SUB, INC and DEC of a memory variable move its address
p_ptr& operator+=(p_ptr& pointer, long amount);
p_ptr& operator-=(p_ptr& pointer, long amount);

// Typed writes of several values into a memory block at address + offset:
// the count, then each value (long for SetLongs, SetWords and SetBytes,
// double for SetFloats, a p_string* for the text forms; a negative count
// writes the texts without their terminating zero)
void SetLongs(const p_ptr& address, long offset, int count, ...);
void SetWords(const p_ptr& address, long offset, int count, ...);
void SetBytes(const p_ptr& address, long offset, int count, ...);
void SetFloats(const p_ptr& address, long offset, int count, ...);
void SetStrings(const p_ptr& address, long offset, int count, ...);
void SetWideStrings(const p_ptr& address, long offset, int count, ...);
// One text, with its terminating zero unless terminated is false
void SetString(const p_ptr& address, long offset, const p_string& text, bool terminated = true);
void SetWideString(const p_ptr& address, long offset, const p_string& text);

// The text forms take each value by address, also a literal or a result
// ("&(_S("x"))"): the temporary lives until the call has returned.
inline const p_string* operator&(const p_string&& text) {
    return &text;  // a named reference: the built-in address-of
}

// MEMPOS: where a text first stands in a memory block from offset on, -1
// when it is not there
long MemPos(const p_ptr& memory, long offset, const p_string& what);

// SETSIZE: the array gets size elements
void ResizeArray(p_array array, long size);
// MAT: "mat a[] = value" sets every element to the value (type is the
// element's C++ type); the operations work element by element, with an
// array of the same size or with one value
#define ArrayLoopConst(array, type, value) \
    for (long i = 0, qrvtx_size = (array)->Size(); i < qrvtx_size; ++i) (*(type*)(array)->elem_set(i)) = (value)
enum p_matrix_operation { Add, Subtract, Multiply, Divide };
void MatrixOperation(p_array target, int targetType, p_matrix_operation operation, p_array source);
void MatrixOperation(p_array target, int targetType, p_matrix_operation operation, const p_variant& value);

#endif
