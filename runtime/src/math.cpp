// Arithmetic and logic functions. Integers are 32 bits; a function that
// has no value for its argument (the square root of -1, the logarithm of 0)
// is a run-time error rather than a silent NaN.
#include "pbase.h"
#include "runtime_internal.h"

#include <math.h>
#include <stdint.h>

long Not(long value) { return value == 0; }

long Shr(long value, long bits) {
    if (bits < 0 || bits > 31) return 0;
    return (long)(int32_t)((uint32_t)value >> bits);
}

long RGB_prf(long red, long green, long blue) { return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16); }

double Pow(double base, double exponent) {
    double result = pow(base, exponent);
    if (isnan(result)) p_RuntimeError("Sqr", "Ungültiges Argument");
    return result;
}

void p_SqrtOfNegative() { p_RuntimeError("Sqrt", "Wurzel aus einer negativen Zahl"); }

// Inline in pbase.h where the compiler has them as its own
#if !defined(__GNUC__)
double Abs(double value) { return fabs(value); }
double Sqrt(double value) {
    if (value < 0) p_SqrtOfNegative();
    return sqrt(value);
}
double Sin(double value) { return sin(value); }
double Cos(double value) { return cos(value); }
#endif
double Tan(double value) { return tan(value); }
double Arctan(double value) { return atan(value); }
double Exp(double value) { return exp(value); }

double Lg(double value) {
    if (value <= 0) p_RuntimeError("Lg", "Logarithmus einer Zahl kleiner oder gleich Null");
    return log10(value);
}

double Log(double value) {
    if (value <= 0) p_RuntimeError("Ln", "Logarithmus einer Zahl kleiner oder gleich Null");
    return log(value);
}

double PI() { return 3.14159265358979323846; }

// Half away from zero, as a person rounds
double Round(double value, int digits) {
    if (digits < 0) digits = 0;
    if (digits > 15) return value;
    double scale = pow(10.0, digits);
    return round(value * scale) / scale;
}

// A small generator of our own (xorshift), so that a program's sequence is
// the same on every system.
static uint32_t s_Seed = 2463534242u;

static uint32_t NextRandom() {
    s_Seed ^= s_Seed << 13;
    s_Seed ^= s_Seed >> 17;
    s_Seed ^= s_Seed << 5;
    return s_Seed;
}

void p_SeedRandom(unsigned int seed) {
    // xorshift never leaves 0
    s_Seed = seed ? seed : 2463534242u;
}

double Random() { return NextRandom() / 4294967296.0; }

// A whole number from 0 to limit - 1; 0 for a limit below 1
long Random(long limit) {
    if (limit < 1) return 0;
    return (long)(NextRandom() % (uint32_t)limit);
}

// SETBIT: value with bit number bit (from 0) set or cleared
long SetBit(long value, long bit, long state) {
    if (bit < 0 || bit > 31) return value;
    unsigned int mask = 1u << bit;
    return (long)(int)(state ? ((unsigned int)value | mask) : ((unsigned int)value & ~mask));
}

// NEARLY: whether two numbers differ by at most difference; 0 allows the
// rounding of a few calculations, relative to their size
int Nearly(double first, double second, double difference) {
    double allowed = difference > 0 ? difference : 1e-9 * fmax(1.0, fmax(fabs(first), fabs(second)));
    return fabs(first - second) <= allowed ? 1 : 0;
}

// RANGE: value held between the bounds; BETWEEN: whether it lies there
double Range(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

int Between(double value, double low, double high) { return value >= low && value <= high ? 1 : 0; }
