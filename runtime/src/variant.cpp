// Procedure values: what a procedure returns and each argument travels as.
// Arithmetic follows XProfan: two integers give an integer (32 bits, the
// quotient cut towards zero), a floating-point operand gives a float, and
// "+" with a string operand joins the two as strings.
#include "pbase.h"
#include "pstring.h"
#include "pobject.h"
#include "runtime_internal.h"

#include <math.h>
#include <stdint.h>

// Each conversion looks at the type tag first and then reads the text or the member of m_number
// that belongs to it. p_Calculate, p_Compare and p_Negate work through these conversions, leave
// their operands unchanged and return a new result. A new type therefore needs a branch in the
// conversions before the operators can take it.
p_variant::p_variant(const p_string& text) : m_nType(QRVTX_VARIANT_STRING), m_sText(text) { m_number.real = 0; }

// Addresses stay below 2 GB (the generated code keeps them in a long)
p_variant::p_variant(const p_ptr& pointer) : m_nType(QRVTX_VARIANT_POINTER) {
    m_number.address = (intptr_t)pointer.Address();
}

// The last return takes the number as floating-point, so an integer variant must be handled before
// this is called; its whole member is not looked at here.
long p_variant::Long() const {
    if (m_nType == QRVTX_VARIANT_STRING) return p_ToLong(m_sText);
    if (m_nType == QRVTX_VARIANT_POINTER) return (long)m_number.address;
    return p_FloatToLong(m_number.real);
}

// Covers strings and pointers; integers and floats must be taken by the caller, since whatever is
// no string is read as an address.
double p_variant::OtherDouble() const {
    if (m_nType == QRVTX_VARIANT_STRING) return Value(m_sText);
    return (double)m_number.address;
}

// A string counts by its numeric value, not by its length, so a filled string can be false.
p_variant::operator bool() const {
    switch (m_nType) {
    case QRVTX_VARIANT_STRING: return Value(m_sText) != 0;
    case QRVTX_VARIANT_FLOAT: return m_number.real != 0;
    case QRVTX_VARIANT_POINTER: return m_number.address != 0;
    default: return m_number.whole != 0;
    }
}

p_variant::operator p_string() const& {
    switch (m_nType) {
    case QRVTX_VARIANT_STRING: return m_sText;
    case QRVTX_VARIANT_FLOAT: return p_FloatToString(m_number.real);
    default: return p_IntToString((long)*this);
    }
}

p_variant::operator p_ptr() const { return p_ptr((long)*this); }

static bool IsFloat(const p_variant& v) { return v.Type() == QRVTX_VARIANT_FLOAT; }
static bool IsString(const p_variant& v) { return v.Type() == QRVTX_VARIANT_STRING; }

// 32-bit integer arithmetic that wraps instead of overflowing
static int Wrap(int64_t value) { return (int)(uint32_t)(uint64_t)value; }

p_variant p_Calculate(p_variant_operator op, const p_variant& left, const p_variant& right) {
    if (op == QRVTX_ADD && (IsString(left) || IsString(right))) return p_variant((p_string)left + (p_string)right);
    // The test op <= QRVTX_DIV needs the four arithmetic operators to come first in the
    // enumeration. Mod and the bit operators take the integer path even with a float operand, and
    // so does a string operand of "-", "*" or "/" when the other one is no float.
    bool floating = (IsFloat(left) || IsFloat(right)) && op <= QRVTX_DIV;
    if (floating) {
        double l = left.Double(), r = right.Double();
        switch (op) {
        case QRVTX_ADD: return p_variant(l + r);
        case QRVTX_SUB: return p_variant(l - r);
        case QRVTX_MUL: return p_variant(l * r);
        default:
            if (r == 0) p_RuntimeError("Division", "Division durch Null");
            return p_variant(l / r);
        }
    }
    int64_t l = (int)left, r = (int)right;
    switch (op) {
    case QRVTX_ADD: return p_variant(Wrap(l + r));
    case QRVTX_SUB: return p_variant(Wrap(l - r));
    case QRVTX_MUL: return p_variant(Wrap(l * r));
    // Dividing in 64 bits keeps -2147483648 / -1 from overflowing: the quotient 2147483648 exists
    // there, and Wrap turns it into -2147483648.
    case QRVTX_DIV:
        if (r == 0) p_RuntimeError("Division", "Division durch Null");
        return p_variant(Wrap(l / r));
    case QRVTX_MOD:
        if (r == 0) p_RuntimeError("Mod", "Division durch Null");
        return p_variant(Wrap(l % r));
    case QRVTX_AND: return p_variant((int)(l & r));
    case QRVTX_OR: return p_variant((int)(l | r));
    default: return p_variant((int)(l ^ r));
    }
}

// Two strings are compared as text, any other pair as numbers. A NaN is neither less nor equal, so
// order becomes 1 and NE, GT and GE hold.
bool p_Compare(p_variant_relation relation, const p_variant& left, const p_variant& right) {
    int order;
    if (IsString(left) && IsString(right)) {
        p_string l = left, r = right;
        order = l < r ? -1 : (l == r ? 0 : 1);
    } else {
        double l = left.Double(), r = right.Double();
        order = l < r ? -1 : (l == r ? 0 : 1);
    }
    switch (relation) {
    case QRVTX_EQ: return order == 0;
    case QRVTX_NE: return order != 0;
    case QRVTX_LT: return order < 0;
    case QRVTX_GT: return order > 0;
    case QRVTX_LE: return order <= 0;
    default: return order >= 0;
    }
}

p_variant p_Negate(const p_variant& value) {
    if (IsFloat(value)) return p_variant(-value.Double());
    // Widening before the minus lets -2147483648 be negated; it wraps back to itself.
    return p_variant(Wrap(-(int64_t)(int)value));
}
