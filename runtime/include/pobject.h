// Structures and classes of generated programs: member access, object
// pointers and method calls.
#ifndef QRVTX_POBJECT_H
#define QRVTX_POBJECT_H

#include "pbase.h"

#include <string.h>

// A number member of a structure: its bytes lie where the layout puts
// them, without alignment, so a reference to one copies them in and out.
// Integer members are two bytes wide (a signed word), long members four,
// float members eight.
template <class T, class Stored>
class p_member {
public:
    explicit p_member(unsigned char* address) : m_pAddress(address) {}
    operator T() const {
        Stored value;
        memcpy(&value, m_pAddress, sizeof value);
        return (T)value;
    }
    p_member& operator=(T value) {
        Stored stored = (Stored)value;
        memcpy(m_pAddress, &stored, sizeof stored);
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

// Member access by member number, or with the byte offset when it is fixed
// (the "I" forms): _IM int, _LM long, _DM double, _SM string and _MM memory
// members (the address of their bytes)
p_word_member p_IntMember(const p_ptr& object, int member);
p_long_member p_LongMember(const p_ptr& object, int member);
p_float_member p_DoubleMember(const p_ptr& object, int member);
char* p_BytesMember(const p_ptr& object, int member);
p_word_member p_IntMemberAt(const p_ptr& object, int member, int offset);
p_long_member p_LongMemberAt(const p_ptr& object, int member, int offset);
p_float_member p_DoubleMemberAt(const p_ptr& object, int member, int offset);
char* p_BytesMemberAt(const p_ptr& object, int member, int offset);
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
int p_MethodNumber(int method);
// CallMethod(object, method, n, arguments...): the method table is the
// one the generated file defines, g_Methods[]: a row per method a class
// defines, ordered by method and class, and a last row { -1, -1, 0L }
struct p_method {
    int method;
    int classNumber;
    p_ptr procedure;
};
p_variant p_CallMethod(const p_method* methods, int count, const p_ptr& object, int method, int n, ...);
#define CallMethod(...) p_CallMethod(g_Methods, (int)(sizeof(g_Methods) / sizeof(p_method)) - 1, __VA_ARGS__)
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
