// Conversions between numbers and strings as XProfan makes them: integers
// are 32 bits and wrap, floating-point numbers become integers by cutting
// off their decimals (saturating at the integer range), strings read as
// numbers by VAL's rules.
#include "pbase.h"
#include "pstring.h"
#include "runtime_internal.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int g_nDecimals = 6;

// The digits by hand: snprintf took most of the time of a line built as
// "Zeile " + str$(n) + "..."
p_string p_IntToString(long number) {
    char text[16];
    char* at = text + sizeof text - 1;
    *at = 0;
    int value = (int)number;
    // In unsigned, so that the smallest int has a magnitude
    unsigned int magnitude = value < 0 ? 0u - (unsigned int)value : (unsigned int)value;
    do {
        *--at = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--at = '-';
    return p_string::Literal(at, (size_t)(text + sizeof text - 1 - at));
}

p_string p_FloatToString(double number) {
    if (isnan(number)) return p_string("NAN");
    if (isinf(number)) return p_string(number < 0 ? "-INF" : "INF");
    char text[400];
    snprintf(text, sizeof text, "%.*f", g_nDecimals, number);
    return p_string(text);
}

long p_FloatToLong(double number) {
    if (isnan(number)) return 0;
    if (number >= 2147483647.0) return 2147483647L;
    if (number <= -2147483648.0) return -2147483647L - 1;
    return (long)(int)number;
}

p_string p_ToString(const p_string& text) { return text; }

p_string p_ToString(const p_variant& value) { return (p_string)value; }

p_string p_ToString(const char* bytes, int length) { return p_string(bytes, length); }

long p_ToLong(const p_string& text) { return p_FloatToLong(Value(text)); }

long p_ToLong(const p_ptr& pointer) { return (long)pointer; }

double p_ToDouble(const p_string& text) { return Value(text); }

double p_ToDouble(const p_ptr& pointer) { return (double)(long)pointer; }

// A literal handed to a DLL stays where it is for the program's life: the
// callee may keep the pointer.
char* p_LiteralPointer(const char* text) { return (char*)text; }

char* p_LiteralPointer(const char* bytes, int length) {
    (void)length;
    return (char*)bytes;
}
