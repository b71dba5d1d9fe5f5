// Structures and classes of generated programs: member access, object
// pointers and method calls.
#ifndef QRVTX_POBJECT_H
#define QRVTX_POBJECT_H

#include "pbase.h"

#include <stdint.h>
#include <string.h>

#if defined(__GNUC__) && !defined(__clang__)
#define QRVTX_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QRVTX_ALWAYS_INLINE inline
#endif

// The bytes of a number member read and written as the number's own type
// where the compiler allows it unaligned: a store through a character
// pointer (memcpy) may change any variable of the program, so every
// pointer and bound would be read again after it
template <class Stored>
struct p_member_bytes {
    static Stored Read(const unsigned char* at) {
        Stored value;
        memcpy(&value, at, sizeof value);
        return value;
    }
    static void Write(unsigned char* at, Stored value) { memcpy(at, &value, sizeof value); }
};
#if defined(__GNUC__)
#define QRVTX_UNALIGNED_MEMBER(Stored)                                                  \
    template <>                                                                         \
    struct p_member_bytes<Stored> {                                                     \
        typedef Stored unaligned __attribute__((aligned(1)));                           \
        static Stored Read(const unsigned char* at) { return *(const unaligned*)at; }   \
        static void Write(unsigned char* at, Stored value) { *(unaligned*)at = value; } \
    };
QRVTX_UNALIGNED_MEMBER(short)
QRVTX_UNALIGNED_MEMBER(int)
QRVTX_UNALIGNED_MEMBER(double)
#undef QRVTX_UNALIGNED_MEMBER
#endif

// A number member of a structure: its bytes lie where the layout puts
// them, without alignment, so a reference to one copies them in and out.
// Integer members are two bytes wide (a signed word), long members four,
// float members eight.
template <class T, class Stored>
class p_member {
public:
    explicit p_member(unsigned char* address) : m_pAddress(address) {}
    operator T() const { return (T)p_member_bytes<Stored>::Read(m_pAddress); }
    p_member& operator=(T value) {
        p_member_bytes<Stored>::Write(m_pAddress, (Stored)value);
        return *this;
    }
    p_member& operator=(const p_member& other) { return *this = (T)other; }
    p_member& operator+=(T value) { return *this = (T) * this + value; }
    p_member& operator-=(T value) { return *this = (T) * this - value; }
    p_member& operator*=(T value) { return *this = (T) * this * value; }
    p_member& operator/=(T value) { return *this = (T) * this / value; }
    p_member& operator++() { return *this += 1; }
    p_member& operator--() { return *this -= 1; }
    // The address of the member's bytes, as addr() of a member reads it
    unsigned char* operator&() const { return m_pAddress; }

private:
    unsigned char* m_pAddress;
};
typedef p_member<int, short> p_word_member;
typedef p_member<long, int> p_long_member;
typedef p_member<double, double> p_float_member;

template <class T, class Stored>
p_variant::p_variant(const p_member<T, Stored>& member) : p_variant((T)member) {}

// A number member beside a procedure value counts as its number: the
// member converts to T and the value to int, long and double, so the
// built-in operators alone fit in several ways
#define QRVTX_MEMBER_BESIDE_VARIANT(symbol, Result, expression)                    \
    template <class V, class T, class Stored, QRVTX_IF_VARIANT(V)>                 \
    inline Result operator symbol(const V& l, const p_member<T, Stored>& member) { \
        const p_variant r((T)member);                                              \
        return expression;                                                         \
    }                                                                              \
    template <class V, class T, class Stored, QRVTX_IF_VARIANT(V)>                 \
    inline Result operator symbol(const p_member<T, Stored>& member, const V& r) { \
        const p_variant l((T)member);                                              \
        return expression;                                                         \
    }
QRVTX_MEMBER_BESIDE_VARIANT(+, p_variant, p_CalculateInline(QRVTX_ADD, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(-, p_variant, p_CalculateInline(QRVTX_SUB, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(*, p_variant, p_CalculateInline(QRVTX_MUL, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(/, p_variant, p_Calculate(QRVTX_DIV, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(%, p_variant, p_Calculate(QRVTX_MOD, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(&, p_variant, p_Calculate(QRVTX_AND, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(|, p_variant, p_Calculate(QRVTX_OR, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(^, p_variant, p_Calculate(QRVTX_XOR, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(<<, long, (long)l << (long)r)
QRVTX_MEMBER_BESIDE_VARIANT(==, bool, p_Compare(QRVTX_EQ, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(!=, bool, p_Compare(QRVTX_NE, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(<, bool, p_Compare(QRVTX_LT, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(>, bool, p_Compare(QRVTX_GT, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(<=, bool, p_Compare(QRVTX_LE, l, r))
QRVTX_MEMBER_BESIDE_VARIANT(>=, bool, p_Compare(QRVTX_GE, l, r))
#undef QRVTX_MEMBER_BESIDE_VARIANT

// A number added to or taken from a number member (ADD, SUB, INC, DEC)
// keeps its decimals until the result is stored, as with a variable: 3 - 0.5
// is 2.5, stored in an integer member as 2, where the member's own "-=" took
// the 0.5 as 0 first. A procedure's value counts as the number it holds.
// The translation writes an accessor's value ("_IMI(p, 1, 0) -= 0.5"), which
// these take; a number of the member's own type goes to its "-=".
#define QRVTX_MEMBER_COMPOUND(symbol, op)                                                          \
    template <class T, class Stored, class U, QRVTX_IF_NUMBER(U)>                                  \
    inline void operator symbol(p_member<T, Stored>&& member, U value) {                           \
        member = (T)((T)member op value);                                                          \
    }                                                                                              \
    template <class T, class Stored, class V, QRVTX_IF_VARIANT(V)>                                 \
    inline void operator symbol(p_member<T, Stored>&& member, const V& value) {                    \
        if (value.Type() == QRVTX_VARIANT_FLOAT)                                                   \
            member = (T)((T)member op value.Double());                                             \
        else                                                                                       \
            member = (T)((T)member op(long) value);                                                \
    }                                                                                              \
    template <class T, class Stored, class U, class UStored>                                       \
    inline void operator symbol(p_member<T, Stored>&& member, const p_member<U, UStored>& value) { \
        member = (T)((T)member op(U) value);                                                       \
    }
QRVTX_MEMBER_COMPOUND(+=, +)
QRVTX_MEMBER_COMPOUND(-=, -)
#undef QRVTX_MEMBER_COMPOUND

// A number member put into a string or a string member is its text
template <class T, class Stored>
inline p_string& p_string::operator=(const p_member<T, Stored>& member) {
    return *this = (T)member;
}
template <class T, class Stored>
inline char* strcpy_prf(char* target, const p_member<T, Stored>& member, long size, bool terminate = true) {
    return strcpy_prf(target, (T)member, size, terminate);
}

// Member access by member number, or with the byte offset when it is fixed
// (the "I" forms): _IM int, _LM long, _DM double, _SM string and _MM memory
// members (the address of their bytes)
p_word_member p_IntMember(const p_ptr& object, int member);
p_long_member p_LongMember(const p_ptr& object, int member);
p_float_member p_DoubleMember(const p_ptr& object, int member);
char* p_BytesMember(const p_ptr& object, int member);

// A memory block of the program as accesses are checked against it: its
// bytes are [start, end), classNumber its class (-1 for plain memory)
struct p_block_bounds {
    uintptr_t start;
    uintptr_t end;
    int classNumber;
};
// The block each pointer was last checked against (memory.cpp), in a slot
// chosen by the pointer's address: an access through the same pointer that
// falls inside it needs no search, and two or three objects used in turns
// keep slots of their own. A DIM puts its new block into its slot, a
// DISPOSE empties the slots of its block; an empty slot points at bounds
// that hold no address.
#define QRVTX_BLOCK_SLOTS 256
extern const p_block_bounds* g_KnownBlocks[QRVTX_BLOCK_SLOTS];
inline unsigned p_BlockSlot(const void* pointer) {
    uintptr_t address = (uintptr_t)pointer;
    return (unsigned)((address >> 4) ^ (address >> 12)) & (QRVTX_BLOCK_SLOTS - 1);
}
// Counts every DIM and DISPOSE of a block: the blocks there are, and so the
// answer of p_MemberInBlock, are the same while it stays the same. Of a
// type no member or variable of a program has, so that a store of one
// leaves it (and the slots and bounds) where the compiler last read it.
extern unsigned long long g_nBlockGeneration;
// Whether size bytes at offset in what pointer points to may be touched:
// inside the block the pointer lies in (else the one they lie in), or in
// memory that is neither a block nor one freed not long ago. Remembers the
// block in the pointer's slot, which only spares later searches, so the
// compiler may take it for a function of its arguments alone (the
// generation among them) that touches no memory: nothing is written back
// or read again around it, and a loop whose pointer stays the same reads
// the pointer, its slot and bounds once before it starts. It never fails
// on its own: p_MemberOutsideBlock gives the error, an ordinary call, so
// every value is back in memory before it.
#if defined(__GNUC__)
#define QRVTX_BLOCK_ANSWER __attribute__((const, nothrow, leaf))
#define QRVTX_MEMBER_ERROR __attribute__((noreturn, cold))
#define QRVTX_MEMBER_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define QRVTX_BLOCK_ANSWER
#define QRVTX_MEMBER_ERROR [[noreturn]]
#define QRVTX_MEMBER_LIKELY(condition) (condition)
#endif
bool p_MemberInBlock(const void* pointer, long offset, long size, unsigned long long generation) QRVTX_BLOCK_ANSWER;
// The run-time error of an access p_MemberInBlock turned away (at address
// 0, outside its block, in a freed block)
QRVTX_MEMBER_ERROR void p_MemberOutsideBlock(const void* pointer, long offset, long size);
// The check of an access through a pointer whose block is known is a few
// compares with its slot's bounds; only another block (or none) asks
// p_MemberInBlock.
template <long Size>
QRVTX_ALWAYS_INLINE unsigned char* p_MemberBytesAt(const p_ptr& object, long offset) {
    unsigned char* pointer = (unsigned char*)object.Address();
    uintptr_t at = (uintptr_t)pointer + (uintptr_t)offset;
    const p_block_bounds* known = g_KnownBlocks[p_BlockSlot(pointer)];
    // The pointer in the block too, as the slot may hold another pointer's
    // block that the member reaches into. Both bounds read on every way and
    // the tests joined without a jump, so that a loop reads and compares
    // them once before it starts.
    uintptr_t start = known->start, end = known->end;
    if (!QRVTX_MEMBER_LIKELY((pointer != 0) & ((uintptr_t)pointer >= start) & (at >= start) & (at + Size <= end)) &&
        !p_MemberInBlock(pointer, offset, Size, g_nBlockGeneration))
        p_MemberOutsideBlock(pointer, offset, Size);
    return pointer + offset;
}
QRVTX_ALWAYS_INLINE p_word_member p_IntMemberAt(const p_ptr& object, int, int offset) {
    return p_word_member(p_MemberBytesAt<2>(object, offset));
}
QRVTX_ALWAYS_INLINE p_long_member p_LongMemberAt(const p_ptr& object, int, int offset) {
    return p_long_member(p_MemberBytesAt<4>(object, offset));
}
QRVTX_ALWAYS_INLINE p_float_member p_DoubleMemberAt(const p_ptr& object, int, int offset) {
    return p_float_member(p_MemberBytesAt<8>(object, offset));
}
QRVTX_ALWAYS_INLINE char* p_BytesMemberAt(const p_ptr& object, int, int offset) {
    return (char*)p_MemberBytesAt<0>(object, offset);
}
#define _IM(o, m) p_IntMember(o, m)
#define _LM(o, m) p_LongMember(o, m)
#define _DM(o, m) p_DoubleMember(o, m)
#define _SM(o, m) p_BytesMember(o, m)
#define _MM(o, m) p_BytesMember(o, m)
#define _IMI(o, m, offset) p_IntMemberAt(o, m, offset)
#define _LMI(o, m, offset) p_LongMemberAt(o, m, offset)
#define _DMI(o, m, offset) p_DoubleMemberAt(o, m, offset)
#define _SMI(o, m, offset) p_BytesMemberAt(o, m, offset)
#define _MMI(o, m, offset) p_BytesMemberAt(o, m, offset)

// Size and address of a member, for copies into string, memory and
// embedded structure members
long p_MemberSize(const p_ptr& object, int member);
p_ptr p_MemberAddress(const p_ptr& object, int member);
#define _SIZE(o, m) p_MemberSize(o, m)
#define _OM(o, m) p_MemberAddress(o, m)

// Object pointers: _P reads a memory variable that may hold an object,
// _AO is the same as an assignment target, _A the address of its memory
p_ptr& p_Object(p_ptr& variable);
p_ptr& p_AssignObject(p_ptr& variable);
p_ptr p_VariableAddress(p_ptr& variable);
#define _P(x) p_Object(x)
#define _AO(x) p_AssignObject(x)
#define _A(x) p_VariableAddress(x)

// The object a method runs on, and calls through the method table
extern p_ptr g_This;
// CallMethod(object, method, n, arguments...): the method table is the
// one the generated file defines, g_Methods[]: a row per method a class
// defines, ordered by method and class, and a last row { -1, -1, 0L }
struct p_method {
    int method;
    int classNumber;
    p_ptr procedure;
};
// The procedure of each method for each class (its base classes' where it
// has none of its own), made from a table at its first call, so that a
// call finds it without a search: procedures[classNumber * methods +
// method], NULL where there is none.
struct p_method_dispatch {
    const p_method* table;
    int classes;
    int methods;
    const p_proc* procedures;
};
extern p_method_dispatch g_MethodDispatch;
// The procedure of method for object, out of line: the run-time errors
// (no object, no class, too many arguments, no such method), and the
// search that fills the object's slot and makes the dispatch
p_proc p_FindMethod(const p_method* methods, int count, const p_ptr& object, int method, int n);
// The procedure of method for object: the object's class is the one of
// the block in its pointer's slot (the block must start at the pointer),
// its procedure read from the dispatch; anything else asks p_FindMethod
p_proc p_MethodProcedure(const p_method* methods, int count, const p_ptr& object, int method, int n);
// What a call site found last: the procedure for an object stays the same
// while the object does and no block was made or freed since
struct p_method_site {
    uintptr_t pointer;
    unsigned long long generation;
    int method;
    p_proc procedure;
};
// A method call inline. Each site (Site: a lambda's type, one for each)
// keeps the procedure it found last, so a loop calling a method of the
// same object compares the pointer and the block generation and calls it;
// a call on another object asks the dispatch. The arguments go on as they
// came.
template <class Site, class... Arguments>
QRVTX_ALWAYS_INLINE p_variant p_CallMethod(Site, const p_method* methods, int count, const p_ptr& object, int method,
                                           int n, Arguments... arguments) {
    static p_method_site site = {0, ~0ULL, -1, NULL};
    const uintptr_t pointer = (uintptr_t)object.Address();
    p_proc procedure = site.procedure;
    if (!QRVTX_MEMBER_LIKELY(pointer == site.pointer && g_nBlockGeneration == site.generation &&
                             method == site.method)) {
        procedure = p_MethodProcedure(methods, count, object, method, n);
        site.pointer = pointer;
        site.generation = g_nBlockGeneration;
        site.method = method;
        site.procedure = procedure;
    }
    // The object the method runs on, and the one before it put back after
    const p_ptr outer = g_This;
    g_This = object;
    p_variant result = procedure(n, arguments...);
    g_This = outer;
    return result;
}
#define CallMethod(...) p_CallMethod([] {}, g_Methods, (int)(sizeof(g_Methods) / sizeof(p_method)) - 1, __VA_ARGS__)
inline int p_MethodNumber(int method) { return method; }
#define _M(method) p_MethodNumber(method)

// The constructors the generated class tables list, by class number
extern p_ptr g_Constructors[];

// new(): an object of the class numbered classNumber, made by its
// constructor in the table, with count further PV()/PVP()/PVA() values
int p_ClassNumber(int tag);
#define _N(tag) p_ClassNumber(tag)
p_ptr New(int classNumber, p_ptr* constructors, int count, ...);

// A structure or class of the program: its number under the name generated
// code uses for it ("P_CLASS(0, _CLASS_POINT);" makes _CLASS_POINT 0), a
// constant also as a template argument
#define P_CLASS(number, tag) enum { tag = (number) }

#endif
