// Base of the run-time library for generated programs: the value types,
// the conversion macros, procedure calls and their parameter stack, the
// main thread and the system information every program may read.
#ifndef QRVTX_PBASE_H
#define QRVTX_PBASE_H

#ifdef _WIN32
#include <windows.h>
#include <winternl.h>
#include <stddef.h>
#else
// Native builds of the portable core (its tests): the few Win32 types that
// the declarations below name
typedef unsigned int DWORD;
typedef void* LPVOID;
typedef long LRESULT;
#define WINAPI
#endif
#include <stdarg.h>
#include <stdint.h>
#include <new>
#include <type_traits>

#include "pstring.h"

class p_variant;
class p_array_data;
template <class T, class Stored>
class p_member;

// An array of any element type; DIM and DECLARE create it, elements are
// reached through elem()
typedef p_array_data* p_array;

// Any arithmetic type, for the overloads that take every number as it is
#define QRVTX_IF_NUMBER(T) typename std::enable_if<std::is_arithmetic<T>::value, int>::type = 0

// Procedure kinds whose addresses the tables and pointers hold
typedef p_variant (*p_proc)(int n, ...);
typedef p_variant (*p_subproc)(void);
typedef LRESULT (*p_subclass_proc)(void);

// A memory address as the program sees it: a long that also points.
// From a long and to a long it converts freely (addr(), arithmetic); from a
// pointer only by an explicit cast.
class p_ptr {
public:
    p_ptr();
    p_ptr(long address);
    explicit p_ptr(void* address);
    p_ptr(p_proc procedure);
    p_ptr(p_subproc procedure);
    p_ptr(p_subclass_proc procedure);

    operator long() const;
    // Inline: every member access reads it
    void* Address() const { return m_pAddress; }

private:
    unsigned char* m_pAddress;
};

// A memory variable put into a string variable, element or string member:
// the text of its address (a memory member takes no pointer: its call has a
// fourth argument)
template <class P, typename std::enable_if<std::is_same<P, p_ptr>::value, int>::type>
inline p_string& p_string::operator=(const P& pointer) {
    return *this = (long)pointer;
}
template <class P, typename std::enable_if<std::is_same<P, p_ptr>::value, int>::type = 0>
inline char* strcpy_prf(char* target, const P& pointer, long size) {
    return strcpy_prf(target, (long)pointer, size);
}

// The value of a procedure and of each argument passed to one: an integer,
// a floating-point number, a string or an address. It converts exactly to
// int, long and double; the operators below take a p_variant as it is, so
// that "f(1) + 1" and "f(1) + g(2)" each have a single meaning.
enum p_variant_type { QRVTX_VARIANT_INT, QRVTX_VARIANT_FLOAT, QRVTX_VARIANT_STRING, QRVTX_VARIANT_POINTER };
class p_variant {
public:
    // A number is its type and eight bytes: the text lives only in a
    // string, so making, copying and dropping a number (every argument,
    // result and sum of a call) is a few stores and no test of a text
    p_variant() : m_nType(QRVTX_VARIANT_INT) { m_number.whole = 0; }
    p_variant(const p_variant& other) : m_nType(other.m_nType), m_number(other.m_number) {
        if (other.m_nType == QRVTX_VARIANT_STRING) new (&m_sText) p_string(other.m_sText);
    }
    p_variant(p_variant&& other) noexcept : m_nType(other.m_nType), m_number(other.m_number) {
        if (other.m_nType == QRVTX_VARIANT_STRING) new (&m_sText) p_string(static_cast<p_string&&>(other.m_sText));
    }
    // An integer keeps its 32 bits as they are, a float its double
    template <class T, QRVTX_IF_NUMBER(T)>
    p_variant(T number) : m_nType(std::is_floating_point<T>::value ? QRVTX_VARIANT_FLOAT : QRVTX_VARIANT_INT) {
        if (std::is_floating_point<T>::value)
            m_number.real = (double)number;
        else
            m_number.whole = (int)number;
    }
    p_variant(const p_string& text);
    // Inline: a string argument moves into its slot without a call
    p_variant(p_string&& text) : m_nType(QRVTX_VARIANT_STRING), m_sText(static_cast<p_string&&>(text)) {
        m_number.real = 0;
    }
    p_variant(const p_ptr& pointer);
    // A number member of a structure (pobject.h) passed or converted
    template <class T, class Stored>
    p_variant(const p_member<T, Stored>& member);
    ~p_variant() {
        if (m_nType == QRVTX_VARIANT_STRING) m_sText.~p_string();
    }

    p_variant& operator=(const p_variant& other) {
        if (other.m_nType == QRVTX_VARIANT_STRING) {
            if (m_nType == QRVTX_VARIANT_STRING)
                m_sText = other.m_sText;
            else
                new (&m_sText) p_string(other.m_sText);
        } else if (m_nType == QRVTX_VARIANT_STRING) {
            m_sText.~p_string();
        }
        m_nType = other.m_nType;
        m_number = other.m_number;
        return *this;
    }
    p_variant& operator=(p_variant&& other) noexcept {
        if (other.m_nType == QRVTX_VARIANT_STRING) {
            if (m_nType == QRVTX_VARIANT_STRING)
                m_sText = static_cast<p_string&&>(other.m_sText);
            else
                new (&m_sText) p_string(static_cast<p_string&&>(other.m_sText));
        } else if (m_nType == QRVTX_VARIANT_STRING) {
            m_sText.~p_string();
        }
        m_nType = other.m_nType;
        m_number = other.m_number;
        return *this;
    }

    operator int() const { return (int)(long)*this; }
    // An integer holds its value exactly: only other types need converting
    operator long() const { return m_nType == QRVTX_VARIANT_INT ? (long)(int)m_number.whole : Long(); }
    operator double() const { return Double(); }
    explicit operator bool() const;
    operator p_string() const&;
    // A procedure's string result moves into the string it is assigned to
    operator p_string() && {
        if (m_nType == QRVTX_VARIANT_STRING) return static_cast<p_string&&>(m_sText);
        return static_cast<const p_variant&>(*this);
    }
    operator p_ptr() const;
    double Double() const {
        if (m_nType == QRVTX_VARIANT_FLOAT) return m_number.real;
        return m_nType == QRVTX_VARIANT_INT ? (double)m_number.whole : OtherDouble();
    }
    p_variant_type Type() const { return (p_variant_type)m_nType; }
    // The string a string value holds, NULL for a number or an address
    const p_string* StringValue() const { return m_nType == QRVTX_VARIANT_STRING ? &m_sText : NULL; }
    p_string* StringValue() { return m_nType == QRVTX_VARIANT_STRING ? &m_sText : NULL; }
    // The eight bytes of a number or an address, and such a value made
    // from them (a procedure keeps its result so, pbase.h's p_PushParam)
    long long Bits() const { return m_number.whole; }
    static p_variant FromBits(p_variant_type type, long long bits) {
        p_variant value;
        value.m_nType = type;
        value.m_number.whole = bits;
        return value;
    }

private:
    long Long() const;
    // A string's value or an address
    double OtherDouble() const;

    int m_nType;
    // By the type: an integer (its 32 bits widened, so that all eight
    // bytes are written as they are read), a float or an address
    union {
        long long whole;
        double real;
        intptr_t address;
    } m_number;
    // Made only while the type is a string
    union {
        p_string m_sText;
    };
};

// Operators of procedure values. The p_variant side is a template parameter
// held to p_variant itself, so no other type reaches them by conversion
// (a p_ptr plus a number stays the built-in sum).
#define QRVTX_IF_VARIANT(V) typename std::enable_if<std::is_same<V, p_variant>::value, int>::type = 0
enum p_variant_operator { QRVTX_ADD, QRVTX_SUB, QRVTX_MUL, QRVTX_DIV, QRVTX_MOD, QRVTX_AND, QRVTX_OR, QRVTX_XOR };
enum p_variant_relation { QRVTX_EQ, QRVTX_NE, QRVTX_LT, QRVTX_GT, QRVTX_LE, QRVTX_GE };
p_variant p_Calculate(p_variant_operator op, const p_variant& left, const p_variant& right);
// Two integers added, subtracted or multiplied, as in "Fib(n - 1) + Fib(n
// - 2)", without the call: 32 bits that wrap, as p_Calculate gives them
inline p_variant p_CalculateInline(p_variant_operator op, const p_variant& left, const p_variant& right) {
    if (op <= QRVTX_MUL && left.Type() == QRVTX_VARIANT_INT && right.Type() == QRVTX_VARIANT_INT) {
        long long l = (int)left, r = (int)right;
        long long value = op == QRVTX_ADD ? l + r : op == QRVTX_SUB ? l - r : l * r;
        return p_variant((int)(unsigned)(unsigned long long)value);
    }
    return p_Calculate(op, left, right);
}
bool p_Compare(p_variant_relation relation, const p_variant& left, const p_variant& right);
p_variant p_Negate(const p_variant& value);
template <class V, QRVTX_IF_VARIANT(V)>
inline p_variant operator-(const V& value) {
    return p_Negate(value);
}
#define QRVTX_VARIANT_OPERATOR(symbol, op)                               \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline p_variant operator symbol(const V& l, const V& r) {           \
        return p_CalculateInline(op, l, r);                              \
    }                                                                    \
    template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)> \
    inline p_variant operator symbol(const V& l, T r) {                  \
        return p_CalculateInline(op, l, p_variant(r));                   \
    }                                                                    \
    template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)> \
    inline p_variant operator symbol(T l, const V& r) {                  \
        return p_CalculateInline(op, p_variant(l), r);                   \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline p_variant operator symbol(const V& l, const p_ptr& r) {       \
        return p_CalculateInline(op, l, p_variant(r));                   \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline p_variant operator symbol(const p_ptr& l, const V& r) {       \
        return p_CalculateInline(op, p_variant(l), r);                   \
    }
QRVTX_VARIANT_OPERATOR(+, QRVTX_ADD)
QRVTX_VARIANT_OPERATOR(-, QRVTX_SUB)
QRVTX_VARIANT_OPERATOR(*, QRVTX_MUL)
QRVTX_VARIANT_OPERATOR(/, QRVTX_DIV)
QRVTX_VARIANT_OPERATOR(%, QRVTX_MOD)
QRVTX_VARIANT_OPERATOR(&, QRVTX_AND)
QRVTX_VARIANT_OPERATOR(|, QRVTX_OR)
QRVTX_VARIANT_OPERATOR(^, QRVTX_XOR)
#define QRVTX_VARIANT_RELATION(symbol, relation)                         \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline bool operator symbol(const V& l, const V& r) {                \
        return p_Compare(relation, l, r);                                \
    }                                                                    \
    template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)> \
    inline bool operator symbol(const V& l, T r) {                       \
        return p_Compare(relation, l, p_variant(r));                     \
    }                                                                    \
    template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)> \
    inline bool operator symbol(T l, const V& r) {                       \
        return p_Compare(relation, p_variant(l), r);                     \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline bool operator symbol(const V& l, const p_string& r) {         \
        return p_Compare(relation, l, p_variant(r));                     \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline bool operator symbol(const p_string& l, const V& r) {         \
        return p_Compare(relation, p_variant(l), r);                     \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline bool operator symbol(const V& l, const p_ptr& r) {            \
        return p_Compare(relation, l, p_variant(r));                     \
    }                                                                    \
    template <class V, QRVTX_IF_VARIANT(V)>                              \
    inline bool operator symbol(const p_ptr& l, const V& r) {            \
        return p_Compare(relation, p_variant(l), r);                     \
    }
QRVTX_VARIANT_RELATION(==, QRVTX_EQ)
QRVTX_VARIANT_RELATION(!=, QRVTX_NE)
QRVTX_VARIANT_RELATION(<, QRVTX_LT)
QRVTX_VARIANT_RELATION(>, QRVTX_GT)
QRVTX_VARIANT_RELATION(<=, QRVTX_LE)
QRVTX_VARIANT_RELATION(>=, QRVTX_GE)
// A string and a procedure value join as strings
template <class V, QRVTX_IF_VARIANT(V)>
inline p_string operator+(const p_string& l, const V& r) {
    return l + p_string(r);
}
template <class V, QRVTX_IF_VARIANT(V)>
inline p_string operator+(const V& l, const p_string& r) {
    return p_string(l) + r;
}

// Conversions written by the translators: _S string, _SZ string of a
// literal holding NUL bytes, _L long, _D double, _V procedure value
// A number as STR$ writes it (p_IntToString, p_FloatToString: pstring.h)
template <class T, QRVTX_IF_NUMBER(T)>
inline p_string p_ToString(T number) {
    return std::is_floating_point<T>::value ? p_FloatToString((double)number) : p_IntToString((long)number);
}
p_string p_ToString(const p_string& text);
// A literal: strlen of it is a constant, the string is made without a call
template <size_t N>
inline p_string p_ToString(const char (&text)[N]) {
    return p_string::Literal(text, strlen(text));
}
p_string p_ToString(const p_variant& value);
// A string result moves on
inline p_string p_ToString(p_variant&& value) { return static_cast<p_variant&&>(value); }
p_string p_ToString(const char* bytes, int length);
// Floating-point numbers become integers by cutting off the decimals
long p_FloatToLong(double number);
template <class T, QRVTX_IF_NUMBER(T)>
inline long p_ToLong(T number) {
    return std::is_floating_point<T>::value ? p_FloatToLong((double)number) : (long)number;
}
long p_ToLong(const p_string& text);
inline long p_ToLong(const p_variant& value) { return (long)value; }
long p_ToLong(const p_ptr& pointer);
template <class T, QRVTX_IF_NUMBER(T)>
inline double p_ToDouble(T number) {
    return (double)number;
}
double p_ToDouble(const p_string& text);
inline double p_ToDouble(const p_variant& value) { return value.Double(); }
double p_ToDouble(const p_ptr& pointer);
// Inline: "return _V(0L)" ends every procedure
inline p_variant p_ToVariant(const p_variant& value) { return value; }
#define _S(x) p_ToString(x)
#define _SZ(x, length) p_ToString(x, length)
#define _L(x) p_ToLong(x)
#define _D(x) p_ToDouble(x)
#define _V(x) p_ToVariant(x)

// A procedure value added to or taken from a number (ADD, SUB, INC, DEC):
// a float as a float, anything else as an integer, as a variable of that
// type would be. The built-in operators alone fit int, long and double
// equally.
#define QRVTX_VARIANT_COMPOUND(symbol)                                   \
    template <class T, class V, QRVTX_IF_NUMBER(T), QRVTX_IF_VARIANT(V)> \
    inline T& operator symbol(T& l, const V& r) {                        \
        if (r.Type() == QRVTX_VARIANT_FLOAT) return l symbol r.Double(); \
        return l symbol(long) r;                                         \
    }
QRVTX_VARIANT_COMPOUND(+=)
QRVTX_VARIANT_COMPOUND(-=)
// "<<" of a procedure value: both sides as integers ("_L"), as ">>" (Shr)
// takes them
template <class V, QRVTX_IF_VARIANT(V)>
inline long operator<<(const V& l, const V& r) {
    return (long)l << (long)r;
}
template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)>
inline long operator<<(const V& l, T r) {
    return (long)l << p_ToLong(r);
}
template <class V, class T, QRVTX_IF_VARIANT(V), QRVTX_IF_NUMBER(T)>
inline long operator<<(T l, const V& r) {
    return p_ToLong(l) << (long)r;
}
template <class V, QRVTX_IF_VARIANT(V)>
inline long operator<<(const V& l, const p_ptr& r) {
    return (long)l << (long)r;
}
template <class V, QRVTX_IF_VARIANT(V)>
inline long operator<<(const p_ptr& l, const V& r) {
    return (long)l << (long)r;
}

// A literal passed as a character pointer (external and DLL calls)
char* p_LiteralPointer(const char* text);
char* p_LiteralPointer(const char* bytes, int length);
#define _LPS(x) p_LiteralPointer(x)
#define _LPSZ(x, length) p_LiteralPointer(x, length)

// Arguments of procedure calls: "Proc_f(2, PV_O(a), PV(b))". Each travels
// through the variable argument list as a pointer to its value; the first
// one of a call marks whether the call stands alone (_O) or in an
// expression (_N). The value lives in a p_param_slot, a temporary of the
// call's full expression: it lasts until the call has returned, whatever
// order the arguments were evaluated in, and costs no heap. Whoever reads
// the values (BuildStack, Test, ...) may move from them but never frees them.
enum p_param_position { QRVTX_PARAM_NEXT, QRVTX_PARAM_STATEMENT, QRVTX_PARAM_EXPRESSION };
// (The address is taken here, ahead of parray.h's address-of of strings,
// which a p_variant would reach through its conversion.)
struct p_param_slot {
    p_variant value;
    p_variant* Address() { return &value; }
};
inline p_variant* p_Param(p_param_position, const p_variant& value, p_param_slot&& slot) {
    slot.value = value;
    return slot.Address();
}
inline p_variant* p_Param(p_param_position, p_variant&& value, p_param_slot&& slot) {
    slot.value = static_cast<p_variant&&>(value);
    return slot.Address();
}
// A string variable passed: copied into the slot, a short one inline
p_variant* p_LongStringParam(const p_string& value, p_param_slot& slot);
inline p_variant* p_Param(p_param_position, const p_string& value, p_param_slot&& slot) {
    if (!value.IsShort()) return p_LongStringParam(value, slot);
    slot.value = p_variant(value.Shared());
    return slot.Address();
}
inline p_variant* p_Param(p_param_position, p_string&& value, p_param_slot&& slot) {
    slot.value = p_variant(static_cast<p_string&&>(value));
    return slot.Address();
}
// A number passed stays a number: without this a literal 0 (a CASEOF 0
// gives "PV(0L)") would fit the string overload as well, through the null
// pointer.
template <class T, QRVTX_IF_NUMBER(T)>
inline p_variant* p_Param(p_param_position position, T number, p_param_slot&& slot) {
    return p_Param(position, p_variant(number), static_cast<p_param_slot&&>(slot));
}
p_variant* p_PointerParam(p_param_position position, p_ptr& variable, p_param_slot&& slot);
p_variant* p_ArrayParam(p_param_position position, p_array array, int typeCode, p_param_slot&& slot);
#define PV(x) p_Param(QRVTX_PARAM_NEXT, x, p_param_slot())
#define PV_O(x) p_Param(QRVTX_PARAM_STATEMENT, x, p_param_slot())
#define PV_N(x) p_Param(QRVTX_PARAM_EXPRESSION, x, p_param_slot())
#define PVP(x) p_PointerParam(QRVTX_PARAM_NEXT, x, p_param_slot())
#define PVP_O(x) p_PointerParam(QRVTX_PARAM_STATEMENT, x, p_param_slot())
#define PVP_N(x) p_PointerParam(QRVTX_PARAM_EXPRESSION, x, p_param_slot())
#define PVA(a, t) p_ArrayParam(QRVTX_PARAM_NEXT, a, t, p_param_slot())
#define PVA_O(a, t) p_ArrayParam(QRVTX_PARAM_STATEMENT, a, t, p_param_slot())
#define PVA_N(a, t) p_ArrayParam(QRVTX_PARAM_EXPRESSION, a, t, p_param_slot())

// The parameter stack of the procedure that runs on this thread; index 0
// is the result of the last procedure that returned on it.
// g_MainParamStack is the one a DLL's export wrapper reads the result from.
class p_param_stack {
public:
    p_variant& operator[](long index);
};
extern p_param_stack g_ParamStack;
extern p_param_stack g_MainParamStack;

// One pointer for each thread, the state of its procedure calls: NULL
// until the thread's first call. A thread_local variable of MinGW goes
// through the threads library on every read, which takes longer than a
// whole procedure call; so on Windows the pointer is a slot of the thread's
// own block, read inline (procedures.cpp and thread_value.h).
#ifdef _WIN32
extern volatile DWORD p_nThreadSlot;
void* p_FarThreadValue(DWORD slot);
inline void* p_ThreadValue() {
    DWORD slot = p_nThreadSlot;
    // The block has 64 slots inline, the rest further out
    if (slot >= 64) return p_FarThreadValue(slot);
#if defined(__GNUC__)
    // GCC reads the slot straight from the block, in one load (its
    // NtCurrentTeb() warns of an array read out of bounds); volatile, as a
    // thread's first call sets the slot between two reads
    void* value;
#if defined(_WIN64)
    __asm__ volatile("movq %%gs:%c1(,%2,8), %0" : "=r"(value) : "i"(offsetof(TEB, TlsSlots)), "r"((size_t)slot));
#else
    __asm__ volatile("movl %%fs:%c1(,%2,4), %0" : "=r"(value) : "i"(offsetof(TEB, TlsSlots)), "r"((size_t)slot));
#endif
    return value;
#else
    return ((void**)((char*)NtCurrentTeb() + offsetof(TEB, TlsSlots)))[slot];
#endif
}
#else
// Natively a variable of the thread, without the wrapper of thread_local
extern __thread void* p_tThreadValue;
inline void* p_ThreadValue() { return p_tThreadValue; }
#endif

// What a procedure reads of its thread's calls inline, the rest of them
// out of line in procedures.cpp. Each running procedure has a frame: the
// addresses of its arguments, which are the caller's PV values (they live
// until the call has returned), so that entering a call copies no value.
// A procedure's frame lives on the machine stack, in the procedure itself
// (BuildStack declares it), and points to the frame of its caller: the
// bottom one, in the thread's state, stands for the main program. So a
// call needs no room of its own, and its end puts back the caller's frame
// it kept, without reading the thread's state again: the frames of a
// recursion make no chain of stores and loads through one counter.
struct p_call_frame {
    p_variant* const* params;
    int count;
    // Work for the way out of line (QRVTX_FRAME_...): none in a call that
    // opens no loop
    int flags;
    // %PCOUNT: the count, kept apart, as a procedure given to PROCADDR
    // sets it ("g_nPCount = n"), which builds no frame and so writes the
    // one it runs in when it is called by name
    int pcount;
    p_call_frame* caller;
    // Where the loops and blocks stood when the procedure opened its first
    // (QRVTX_FRAME_BLOCKS): the WHILELOOP and SELECT blocks, the saved loop
    // counters and the caller's loop counter
    size_t openWhileLoops, openSelects, openCounters;
    long openLoop;
};
enum {
    // The procedure opened a WHILELOOP, WHILE or SELECT: a RETURN from
    // inside them skips their ends, so the end cuts back to where they were
    QRVTX_FRAME_BLOCKS = 1,
    // The main program's frame, below every procedure
    QRVTX_FRAME_BOTTOM = 2,
    // A frame of the thread's state, made out of line (a sub-procedure's,
    // a callback's), given back at its end
    QRVTX_FRAME_LOOSE = 4
};
// The result of the last procedure the main program called, and the frame
// of the innermost running procedure
struct p_call_registers {
    p_variant result;
    p_call_frame* top;
    p_call_frame bottom;
};
// The thread's state, made at its first call
p_call_registers* p_NewCallRegisters();
inline p_call_registers* p_CallRegisters() {
    void* state = p_ThreadValue();
    return state ? (p_call_registers*)state : p_NewCallRegisters();
}
// A running procedure's own: BuildStack declares it as a local
// qrvtx_calls, which hides the function below, so that the procedure's
// parameters, result and end find its frame and the thread's state without
// reading the thread's slot again; elsewhere (the main program,
// sub-procedures and callbacks, which have no BuildStack) each use reads
// the slot. A result for a procedure stays here until the return moves it
// out; one for the main program goes to the thread's state, where a DLL's
// export wrapper reads it afterwards. Only the frame is seen from outside
// (the thread's state points to it), and a string result lives apart, so
// the compiler keeps the rest in registers: a number returned is its type
// and eight bytes stored into the return value, with no test of a string.
struct p_result_text {
    // Made only for a string result (p_procedure_call's type); the return
    // moves it out, which leaves nothing to free (no destructor, which
    // would keep the call's state in memory)
    alignas(p_string) unsigned char bytes[sizeof(p_string)];
    p_string* Text() { return (p_string*)(void*)bytes; }
};
struct p_procedure_call {
    p_call_registers* calls;
    p_call_frame* frame;
    // The result, a p_variant's type and eight bytes; a string in *text
    int type;
    long long bits;
    p_result_text* text;
    bool FromMain() const { return frame->caller == &calls->bottom; }
    // The string result made or replaced
    void SetText(p_string&& result) {
        if (type == QRVTX_VARIANT_STRING) {
            *text->Text() = static_cast<p_string&&>(result);
            return;
        }
        new (text->bytes) p_string(static_cast<p_string&&>(result));
        type = QRVTX_VARIANT_STRING;
    }
};
inline p_call_registers* qrvtx_calls() { return p_CallRegisters(); }
inline p_call_registers* p_RegistersOf(p_call_registers* (*read)()) { return read(); }
inline p_call_registers* p_RegistersOf(const p_procedure_call& call) { return call.calls; }
#define QRVTX_CALLS p_RegistersOf(qrvtx_calls)

// %PCOUNT and %PARCOUNT: the running procedure's count of parameters, kept
// in its frame, so that a call and its end store no global count
inline int& p_ParameterCount(p_call_registers* calls) { return calls->top->pcount; }
#define g_nPCount p_ParameterCount(QRVTX_CALLS)
#define g_nParCount p_ParameterCount(QRVTX_CALLS)

// Procedure entry and exit. BuildStack() must read the variable arguments of
// the procedure it stands in, so it is a macro over that procedure's "n".
// On Windows the variable arguments lie one behind the other, so the frame
// takes their addresses where they are; elsewhere they are copied into room
// on the procedure's stack.
inline void p_EnterCall(p_procedure_call& call, p_call_frame& frame, p_result_text& text, int n,
                        p_variant* const* params) {
    p_call_registers* calls = p_CallRegisters();
    call.calls = calls;
    call.frame = &frame;
    call.type = QRVTX_VARIANT_INT;
    call.bits = 0;
    call.text = &text;
    if (n < 0) n = 0;
    frame.params = params;
    frame.count = n;
    frame.flags = 0;
    frame.pcount = n;
    frame.caller = calls->top;
    calls->top = &frame;
}
#ifdef _WIN32
#define QRVTX_ARGUMENTS(list) ((p_variant* const*)(list))
#else
#include <alloca.h>
inline p_variant* const* p_CopyArguments(p_variant** room, int n, va_list list) {
    for (int i = 0; i < n; ++i) room[i] = va_arg(list, p_variant*);
    return room;
}
#define QRVTX_ARGUMENTS(list) \
    p_CopyArguments((p_variant**)alloca(sizeof(p_variant*) * (n > 0 ? (size_t)n : 1)), n, list)
#endif
// A frame out of line, for a sub-procedure given its arguments by the
// run-time library; it ends with the sub-procedure's RestoreStack()
void p_BuildStack(int n, va_list arguments);
#define BuildStack()                                                                        \
    va_list qrvtx_arguments;                                                                \
    va_start(qrvtx_arguments, n);                                                           \
    p_call_frame qrvtx_frame;                                                               \
    p_result_text qrvtx_text;                                                               \
    p_procedure_call qrvtx_calls;                                                           \
    p_EnterCall(qrvtx_calls, qrvtx_frame, qrvtx_text, n, QRVTX_ARGUMENTS(qrvtx_arguments)); \
    va_end(qrvtx_arguments)
// The frame dropped: inline when the procedure opened no loop
void p_LeaveSlowly(p_call_registers* calls, p_call_frame* frame);
inline void p_LeaveCall(p_procedure_call& call) {
    if (call.frame->flags) {
        p_LeaveSlowly(call.calls, call.frame);
        return;
    }
    call.calls->top = call.frame->caller;
}
inline void p_LeaveCall(p_call_registers* (*read)()) {
    p_call_registers* calls = read();
    p_call_frame* frame = calls->top;
    if (frame->flags) {
        p_LeaveSlowly(calls, frame);
        return;
    }
    calls->top = frame->caller;
}
#define RestoreStack() p_LeaveCall(qrvtx_calls)
// RETURN's value: in a procedure kept for its return, else (and for a
// procedure the main program called) in the thread's state
inline void p_PushParam(p_call_registers* (*read)(), const p_variant& result) { read()->result = result; }
inline void p_PushParam(p_call_registers* (*read)(), p_variant&& result) {
    read()->result = static_cast<p_variant&&>(result);
}
inline void p_PushParam(p_procedure_call& call, p_variant&& result) {
    if (call.FromMain()) {
        call.calls->result = static_cast<p_variant&&>(result);
        return;
    }
    if (result.Type() == QRVTX_VARIANT_STRING) {
        call.SetText(static_cast<p_string&&>(*result.StringValue()));
        return;
    }
    if (call.type == QRVTX_VARIANT_STRING) call.text->Text()->~p_string();
    call.type = result.Type();
    call.bits = result.Bits();
}
inline void p_PushParam(p_procedure_call& call, const p_variant& result) { p_PushParam(call, p_variant(result)); }
inline void p_PushParam(p_procedure_call& call, p_string&& result) {
    if (call.FromMain()) {
        call.calls->result = p_variant(static_cast<p_string&&>(result));
        return;
    }
    call.SetText(static_cast<p_string&&>(result));
}
inline void p_PushParam(p_procedure_call& call, const p_string& result) { p_PushParam(call, p_string(result)); }
inline void p_PushParam(p_call_registers* (*read)(), const p_string& result) { p_PushParam(read, p_variant(result)); }
inline void p_PushParam(p_call_registers* (*read)(), p_string&& result) {
    p_PushParam(read, p_variant(static_cast<p_string&&>(result)));
}
// "return 0": a number, never the null pointer the string form would take
template <class Calls, class T, QRVTX_IF_NUMBER(T)>
inline void p_PushParam(Calls& calls, T number) {
    p_PushParam(calls, p_variant(number));
}
// RETURN of a whole array: its address and element type code
p_variant p_ArrayResult(p_array* array, int typeCode);
template <class Calls>
inline void p_PushParam(Calls& calls, p_array* array, int typeCode) {
    p_PushParam(calls, p_ArrayResult(array, typeCode));
}
#define PushParam(...) p_PushParam(qrvtx_calls, __VA_ARGS__)
// "return *g_pResult": the result PushParam set, moved into the
// procedure's return value when a procedure called it (nothing reads it
// there again), shared for a call from the main program, whose result a
// DLL's export wrapper reads afterwards (a long string's block counted,
// as both stay on this thread; the program holds no pointer into a result,
// which PushParam copied from its variable)
inline p_variant p_SharedResult(const p_variant& result) {
    const p_string* text = result.StringValue();
    return text ? p_variant(text->Shared()) : result;
}
inline p_variant p_TakeResult(p_call_registers* calls) {
    if (calls->top != &calls->bottom) return static_cast<p_variant&&>(calls->result);
    return p_SharedResult(calls->result);
}
inline p_variant p_TakeResult(p_procedure_call& call) {
    if (call.FromMain()) return p_SharedResult(call.calls->result);
    if (call.type == QRVTX_VARIANT_STRING) return p_variant(static_cast<p_string&&>(*call.text->Text()));
    return p_variant::FromBits((p_variant_type)call.type, call.bits);
}
struct p_result_access {
    p_procedure_call* call;
    struct taken {
        p_procedure_call* call;
        operator p_variant() const { return call ? p_TakeResult(*call) : p_TakeResult(p_CallRegisters()); }
    };
    taken operator*() const {
        taken result = {call};
        return result;
    }
};
inline p_result_access p_ResultOf(p_call_registers* (*)()) { return p_result_access{NULL}; }
inline p_result_access p_ResultOf(p_procedure_call& call) { return p_result_access{&call}; }
#define g_pResult (p_ResultOf(qrvtx_calls))

// Parameters read by PARAMETERS, by position from 1; a number the call
// left out is 0. In a procedure they come from its own frame.
inline const p_variant* p_Passed(const p_call_frame* frame, long position) {
    return position >= 1 && position <= frame->count ? frame->params[position - 1] : NULL;
}
inline const p_variant* p_Passed(const p_call_registers* calls, long position) {
    return p_Passed(calls->top, position);
}
inline const p_variant* p_Passed(long position) { return p_Passed(p_CallRegisters(), position); }
inline const p_call_frame* p_FrameOf(p_call_registers* (*read)()) { return read()->top; }
inline const p_call_frame* p_FrameOf(const p_procedure_call& call) { return call.frame; }
// (A position passed always has a value: PV and its kin give no NULL)
inline int p_IntParam(const p_call_frame* frame, int position) {
    if (position >= 1 && position <= frame->count) return (int)*frame->params[position - 1];
    return 0;
}
inline long p_LongParam(const p_call_frame* frame, int position) {
    if (position >= 1 && position <= frame->count) return (long)*frame->params[position - 1];
    return 0;
}
inline double p_DoubleParam(const p_call_frame* frame, int position) {
    if (position >= 1 && position <= frame->count) return frame->params[position - 1]->Double();
    return 0;
}
// A string parameter: a short one copied where it is read, a long one
// sharing the block of the argument's copy, which the call made for it and
// which lives on this thread only until the call is over (so no bytes are
// copied a second time); "" for a position the call left out
p_string p_OtherStringParam(const p_variant* value);
inline p_string p_StringParam(const p_call_frame* frame, int position) {
    const p_variant* value = p_Passed(frame, position);
    if (value && value->Type() == QRVTX_VARIANT_STRING) return value->StringValue()->Shared();
    return p_OtherStringParam(value);
}
#define IntParam(position) p_IntParam(p_FrameOf(qrvtx_calls), position)
#define LongParam(position) p_LongParam(p_FrameOf(qrvtx_calls), position)
#define DoubleParam(position) p_DoubleParam(p_FrameOf(qrvtx_calls), position)
#define StringParam(position) p_StringParam(p_FrameOf(qrvtx_calls), position)
p_ptr PointerParam(int position);
long GetCallbackParam(int n, int position);
// The program's command-line parameters (par$(0) its own path) and the type
// letter of a parameter of the running procedure
p_string Param(long position);
p_string ParamType(long position);

// Locals saved around a procedure when all variables are global
void PushVar(int& variable);
void PushVar(long& variable);
void PushVar(double& variable);
void PushVar(p_string& variable);
void PushVar(p_ptr& variable);
void PopVar(int& variable);
void PopVar(long& variable);
void PopVar(double& variable);
void PopVar(p_string& variable);
void PopVar(p_ptr& variable);

// Assignment between memory variables; with the sizes when a side is an
// embedded structure member: (target, source), (target, size, source),
// (target, source, size, 0), (target, size, source, size)
// CLEAR of a memory variable: the memory it points to is filled with zeros
void Clear(p_ptr& pointer);
void AssignPointer(p_ptr& target, const p_ptr& source);
void AssignPointer(const p_ptr& target, long targetSize, const p_ptr& source, long sourceSize = 0);

// procaddr(): the address of a procedure of the program as a callback
// taking parameterCount parameters
long ProcAddr(const p_ptr& procedure, long parameterCount);

// The main thread and what the generated file defines for the run-time
extern DWORD g_dwMainThreadId;
DWORD WINAPI ProfanThreadProc(LPVOID lpParams);
extern LPVOID g_lpErrorProc;
extern LPVOID g_lpSubClassProc;
extern long g_Externals[];

// Class data: the generated file defines CLASS_DATA and NUM_CLASSES ahead
// of the headers when the program has structures or classes; the thread
// start hands them to the run-time (a DLL parses them when it is loaded)
#ifdef CLASS_DATA
#define QRVTX_CLASS_DATA CLASS_DATA, NUM_CLASSES
#else
#define QRVTX_CLASS_DATA NULL, 0
#endif
void p_WaitForMessageQueue(const char* classData, int classCount);
void p_ParseClassData(const char* classData, int classCount);
#define WAIT_FOR_MESSAGE_QUEUE() p_WaitForMessageQueue(QRVTX_CLASS_DATA)
#define PARSE_CLASS_DATA() p_ParseClassData(QRVTX_CLASS_DATA)

// Functions of a DLL made from the program
#define QRVTX_EXPORT __declspec(dllexport)

// Arithmetic and logic functions
long Not(long value);
long Shr(long value, long bits);
long RGB_prf(long red, long green, long blue);
double Pow(double base, double exponent);
// Abs, Sqrt, Sin and Cos inline, as the compiler's own: it sees that they
// change no variable of the program, so a loop keeps its values in
// registers across them, Sin(x) written twice is taken once, Sin and Cos of
// one value are one sincos, and a square root is one instruction. The root
// of a negative number stays the error; NaN gives NaN, as sqrt does.
[[noreturn]] void p_SqrtOfNegative();
#if defined(__GNUC__)
inline double Abs(double value) { return __builtin_fabs(value); }
inline double Sqrt(double value) {
    if (__builtin_expect(value < 0, 0)) p_SqrtOfNegative();
    return __builtin_sqrt(value);
}
inline double Sin(double value) { return __builtin_sin(value); }
inline double Cos(double value) { return __builtin_cos(value); }
#else
double Abs(double value);
double Sqrt(double value);
double Sin(double value);
double Cos(double value);
#endif
double Tan(double value);
double Arctan(double value);
double Exp(double value);
double Lg(double value);
double Log(double value);
double PI();
double Round(double value, int digits);
double Random();
long Random(long limit);

// Reads of memory at address + offset bytes: long(), word() and byte()
// (unsigned), float() (a double), stringw$() (UTF-16 up to its zero, as
// CP1252); TestBit is 1 when bit number bit (from 0) of value is set
long ReadLong(const p_ptr& address, long offset);
int ReadWord(const p_ptr& address, long offset);
int ReadByte(const p_ptr& address, long offset);
double ReadFloat(const p_ptr& address, long offset);
p_string ReadWideString(const p_ptr& address, long offset);
// The same in an embedded memory member of a structure (_MM, its bytes)
long ReadLong(const char* member, long offset);
int ReadWord(const char* member, long offset);
int ReadByte(const char* member, long offset);
double ReadFloat(const char* member, long offset);
p_string ReadWideString(const char* member, long offset);
// double() and single(): an 8-byte and a 4-byte floating-point number
double Double(const p_ptr& address, long offset);
double Single(const p_ptr& address, long offset);
int TestBit(long value, long bit);
// addr() of a string: where its bytes lie; a string member of a structure
// is its bytes already
char* Addr(p_string& text);
char* Addr(char* member);
// addr() of an embedded memory member (_A of pobject.h): the member's
// bytes, as no pointer variable holds them
p_ptr p_VariableAddress(char* member);

// System information
p_string DosVer();
p_string WinVer();
p_string GetWinPath();
p_string GetSysPath();
p_string Drive();
p_string ProgDir();
p_string TempDir();
p_string AppDataDir();
extern int g_bWin32;
extern int g_bWin16;
extern int g_bLFN;
extern int g_hInstance;
int GetProgEnd();

// Errors of the program and of Windows
extern int g_nErrorLevel;
extern int g_nErrorLine;
extern p_string g_sErrorFile;
extern p_string g_sErrorString;
int Error();
int ErrNumber();
int WinError();

// Loops, pattern matches and the SQL connection
extern long g_lLoop;
extern p_string g_sMatch;
extern int g_nMatchPos;
extern int g_nMatchLen;
extern long g_Dbc;
extern long g_Env;

// WHILELOOP: the counter, bound and direction of the loop that runs;
// g_lOldLoop is the counter of the enclosing loop while the bounds are read.
// PushWhileLoop saves all of them before a loop, PopWhileLoop after it.
extern long g_lBound;
extern long g_lOldLoop;
extern int g_nDir;
void PushWhileLoop();
void PopWhileLoop();

// SELECT: PushSelect keeps the selector of the block that opens, PopSelect
// drops it; Test compares it with count values ("Test(Equal,2,PV(1),PV(2))")
// and is true when any of them passes. All three are inline: a block often
// runs once per step of a loop, and an integer or a string against
// literals is then a compare each, without a copy of the selector or a call.
enum p_select_test { NotEqual, LessOrEqual, GreaterOrEqual, Less, Greater, Equal };
// How many WHILELOOP loops and SELECT blocks are open (a procedure's end
// cuts back to where they stood at its start), and the open blocks'
// selectors, innermost last (loops_select.cpp)
struct p_block_depths {
    size_t whileLoops, selects;
};
extern p_block_depths p_OpenBlocks;
struct p_select_stack {
    p_variant* values;
    size_t room;
};
extern p_select_stack p_Selectors;
void p_GrowSelectors();
[[noreturn]] void p_NoSelect(const char* function);
// procedures.cpp: where the loops and blocks stood, kept before the running
// procedure's first one opens; the main program keeps nothing
void p_NoteOpenBlocks();
inline void p_NoteBlockOpens() {
    if (!(p_CallRegisters()->top->flags & (QRVTX_FRAME_BLOCKS | QRVTX_FRAME_BOTTOM))) p_NoteOpenBlocks();
}
inline void PushSelect(p_variant* selector) {
    p_NoteBlockOpens();
    size_t count = p_OpenBlocks.selects;
    if (count == p_Selectors.room) p_GrowSelectors();
    if (selector)
        new (p_Selectors.values + count) p_variant(static_cast<p_variant&&>(*selector));
    else
        new (p_Selectors.values + count) p_variant();
    p_OpenBlocks.selects = count + 1;
}
inline void PopSelect() {
    size_t count = p_OpenBlocks.selects;
    if (count == 0) p_NoSelect("EndSelect");
    p_Selectors.values[count - 1].~p_variant();
    p_OpenBlocks.selects = count - 1;
}
// The pairs the inline path leaves, compared by p_Compare
bool p_SelectPassesSlowly(p_select_test test, const p_variant& selector, const p_variant& value);
inline bool p_SelectPasses(p_select_test test, const p_variant& selector, const p_variant& value) {
    p_variant_type type = selector.Type();
    if ((test == Equal || test == NotEqual) && type == QRVTX_VARIANT_STRING && value.Type() == QRVTX_VARIANT_STRING)
        return (*selector.StringValue() == *value.StringValue()) == (test == Equal);
    if (type != QRVTX_VARIANT_INT || value.Type() != QRVTX_VARIANT_INT)
        return p_SelectPassesSlowly(test, selector, value);
    long l = (long)selector, r = (long)value;
    int order = l < r ? -1 : l != r;
    switch (test) {
    case NotEqual: return order != 0;
    case LessOrEqual: return order <= 0;
    case GreaterOrEqual: return order >= 0;
    case Less: return order < 0;
    case Greater: return order > 0;
    default: return order == 0;
    }
}
// The values are PV pointers (the template takes nothing else); count of
// them are compared, one after the other as written, so that the compiler
// sees each value's type, and the first that passes ends the test (every
// value was made before the call, and a comparison changes nothing)
inline bool p_SelectAny(p_select_test, const p_variant&, int) { return false; }
template <class... V>
inline bool p_SelectAny(p_select_test test, const p_variant& selector, int count, p_variant* value, V*... rest) {
    if (count <= 0) return false;
    if (value && p_SelectPasses(test, selector, *value)) return true;
    return p_SelectAny(test, selector, count - 1, rest...);
}
template <class... V>
struct p_all_variants : std::true_type {};
template <class First, class... Rest>
struct p_all_variants<First, Rest...>
    : std::integral_constant<bool, std::is_same<First, p_variant>::value && p_all_variants<Rest...>::value> {};
template <class... V, typename std::enable_if<p_all_variants<V...>::value, int>::type = 0>
inline int Test(p_select_test test, int count, V*... values) {
    size_t open = p_OpenBlocks.selects;
    if (open == 0) p_NoSelect("CaseOf");
    return p_SelectAny(test, p_Selectors.values[open - 1], count, values...);
}

// DEF of an external function: FN gives the address of a system-DLL function
// kept in its g_Externals slot; the Call forms call an address, the External
// forms load dll and function by name. count arguments follow, each a long.
extern long g_Externals[];
// FN(slot, dll, function): the slots are the generated file's g_Externals
long p_FunctionAddress(long* slots, long slot, const p_string& dll, const p_string& function);
#define FN(slot, dll, function) p_FunctionAddress(g_Externals, slot, dll, function)
long Call_stdcall(long address, int count, ...);
long Call_ST_stdcall(long address, int count, ...);
long External_stdcall(const p_string& dll, const p_string& function, int count, ...);
long External_ST_stdcall(const p_string& dll, const p_string& function, int count, ...);
// call() of the language: the function at address with count arguments,
// each a long (Call_ST for the stdcall convention)
long Call(long address, int count, ...);
long Call_ST(long address, int count, ...);
// external() of the language: a function of any DLL, loaded by name
long External(const p_string& dll, const p_string& function, int count, ...);
long External_ST(const p_string& dll, const p_string& function, int count, ...);

// How numbers are written as text: decimal places and the field width
void Decimals(long digits);
void NumWidth(long width);

// Start-up and clean-up of the library, called by PrfMain.cpp; dll is true
// in a DLL made from the program
void pbase_InitLib(bool dll = false);
void pbase_CleanUp(bool dll = false);

#endif
