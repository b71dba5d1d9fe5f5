// Numbers, their conversions and procedure values: 32-bit integers,
// truncation of floats, STR$ with six decimals, and operators on p_variant
// that compile without ambiguity.
#include "runtime_test.h"

#include <cmath>
#include <limits>

// Declared in pwin.h, which needs <windows.h>; defined in the portable core
long SetBit(long value, long bit, long state);
int Nearly(double first, double second, double difference = 0.0);
double Range(double value, double low, double high);
int Between(double value, double low, double high);

namespace values_test {

namespace {

p_variant Three() { return p_variant(3); }
p_variant Half() { return p_variant(0.5); }
p_variant Word() { return p_variant(p_string("ab")); }

class Values : public RuntimeTest {};

TEST_F(Values, ConvertAsXProfanDoes) {
    EXPECT_EQ(Bytes(_S(42)), "42");
    EXPECT_EQ(Bytes(_S(-7L)), "-7");
    // Integers are 32 bits: the ends of the range, and a wider long wraps
    EXPECT_EQ(Bytes(_S(0)), "0");
    EXPECT_EQ(Bytes(_S(2147483647L)), "2147483647");
    EXPECT_EQ(Bytes(_S(-2147483647L - 1)), "-2147483648");
    EXPECT_EQ(Bytes(_S((long)0x100000005LL)), "5");
    EXPECT_EQ(Bytes(_S(1.5)), "1.500000");
    EXPECT_EQ(Bytes(_S(_S("x"))), "x");
    EXPECT_EQ(_L(2.9), 2);
    EXPECT_EQ(_L(-2.9), -2);
    EXPECT_EQ(_L(1e12), 2147483647L);
    EXPECT_EQ(_L(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(_L(_S("12abc")), 12);
    EXPECT_DOUBLE_EQ(_D(_S("2.25")), 2.25);
    EXPECT_DOUBLE_EQ(_D(3), 3.0);
}

TEST_F(Values, ProcedureValuesCombineWithoutAmbiguity) {
    int n = Three() + Three();
    EXPECT_EQ(n, 6);
    n = Three() + 1;
    EXPECT_EQ(n, 4);
    n = 10 - Three();
    EXPECT_EQ(n, 7);
    double d = Three() * Half();
    EXPECT_DOUBLE_EQ(d, 1.5);
    d = Half();
    EXPECT_DOUBLE_EQ(d, 0.5);
    long l = Three() / 2;  // two integers: the quotient cut
    EXPECT_EQ(l, 1);
    EXPECT_EQ((int)(Three() % 2), 1);
    EXPECT_EQ((int)(-Three()), -3);
    EXPECT_TRUE(Three() > 2);
    EXPECT_TRUE(Three() == Three());
    EXPECT_TRUE(Word() == p_string("ab"));
    EXPECT_TRUE(Word() < p_string("b"));
    EXPECT_FALSE(!Three());
    p_string s = Word() + Three();
    EXPECT_EQ(Bytes(s), "ab3");
    s = p_string("x") + Half();
    EXPECT_EQ(Bytes(s), "x0.500000");
    s = Three();
    EXPECT_EQ(Bytes(s), "3");
    p_ptr p = p_ptr(100L);
    long moved = p + 4;  // a pointer plus a number stays the built-in sum
    EXPECT_EQ(moved, 104);
    EXPECT_EQ((long)(p_variant(p) + 1), 101);
}

// What ADD, SUB, INC and DEC write ("n += Proc_f()") and "<<" beside a
// procedure value: each as with a variable of the value's type
TEST_F(Values, CompoundAssignmentsAndShiftsTakeAProcedureValue) {
    int n = 10;
    n -= Three();
    EXPECT_EQ(n, 7);
    n += Half();  // as "n += 0.5": the sum cut to an integer
    EXPECT_EQ(n, 7);
    n += Half() + Half();
    EXPECT_EQ(n, 8);
    long l = 5;
    l += Three();
    EXPECT_EQ(l, 8);
    l -= Word();  // a text counts with its number, none here
    EXPECT_EQ(l, 8);
    double d = 1;
    d += Half();
    EXPECT_DOUBLE_EQ(d, 1.5);
    d -= Three();
    EXPECT_DOUBLE_EQ(d, -1.5);
    p_string s = "x";
    s += Three();
    EXPECT_EQ(Bytes(s), "x3");

    struct Case {
        long shifted, expected;
    };
    const p_ptr pointer = p_ptr(2L);
    unsigned char bytes[4] = {};
    p_long_member member(bytes);
    member = 1;
    // clang-format off
    const Case shifts[] = {
        {Three() << 2, 12}, {1 << Three(), 8}, {Three() << Three(), 24}, {Three() << 1L, 6}, {Half() << 3, 0},
        {Three() << 1.9, 6}, {pointer << Three(), 16}, {Three() << pointer, 12}, {member << Three(), 8},
        {Three() << member, 6}, {(long)(member + Three()), 4}, {(long)(Three() - member), 2},
    };
    // clang-format on
    for (size_t i = 0; i < sizeof shifts / sizeof shifts[0]; ++i) EXPECT_EQ(shifts[i].shifted, shifts[i].expected) << i;
    EXPECT_TRUE(member < Three());
    EXPECT_TRUE(Three() != member);
    EXPECT_TRUE(pointer < Three());
    EXPECT_TRUE(Three() == p_ptr(3L));
}

// ADD, SUB, INC and DEC into a number member ("_IMI(...) -= 0.5", the
// accessor's value): the value keeps its decimals until the result is
// stored, as with a variable
TEST_F(Values, ANumberMemberTakesWhatIsAddedAsAVariableWould) {
    unsigned char bytes[16] = {};
    unsigned char* const word = bytes;
    unsigned char* const whole = bytes + 2;
    unsigned char* const real = bytes + 8;
    struct Case {
        long start;
        void (*change)(unsigned char* word, unsigned char* real);
        long expected;
    };
    // clang-format off
    const Case cases[] = {
        {3, [](unsigned char* w, unsigned char*) { p_word_member{w} -= 0.5; }, 2},
        {-3, [](unsigned char* w, unsigned char*) { p_word_member{w} += 2.5; }, 0},
        {-3, [](unsigned char* w, unsigned char*) { p_word_member{w} += Half() * 5; }, 0},
        {5, [](unsigned char* w, unsigned char*) { p_word_member{w} += Three(); }, 8},
        {5, [](unsigned char* w, unsigned char*) { p_word_member{w} -= 1; }, 4},
        {5, [](unsigned char* w, unsigned char*) { p_word_member{w} += 1L; }, 6},
        {1, [](unsigned char* w, unsigned char* r) { p_word_member{w} += p_float_member{r}; }, 1},
        {1, [](unsigned char* w, unsigned char* r) { p_word_member{w} += p_float_member{r} + 1.5; }, 3},
    };
    // clang-format on
    p_float_member{real} = 0.75;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        p_word_member{word} = cases[i].start;
        cases[i].change(word, real);
        EXPECT_EQ((long)p_word_member{word}, cases[i].expected) << i;
    }
    p_long_member{whole} = 10;
    p_long_member{whole} -= 0.25;
    EXPECT_EQ((long)p_long_member{whole}, 9);
    p_float_member{real} = 1;
    p_float_member{real} += Half();
    p_float_member{real} -= 0.25;
    EXPECT_DOUBLE_EQ((double)p_float_member{real}, 1.25);
    p_float_member{real} += p_long_member{whole};
    EXPECT_DOUBLE_EQ((double)p_float_member{real}, 10.25);
}

// "s = 5": the number's text as STR$ writes it, never a character pointer
TEST_F(Values, ANumberPutIntoAStringIsItsText) {
    p_string s = "alt";
    s = 5;
    EXPECT_EQ(Bytes(s), "5");
    s = 0;
    EXPECT_EQ(Bytes(s), "0");
    s = -7L;
    EXPECT_EQ(Bytes(s), "-7");
    s = 2.5;
    EXPECT_EQ(Bytes(s), "2.500000");
    g_nDecimals = 2;  // as SET("DECIMALS", 2)
    s = 1.0 / 3;
    EXPECT_EQ(Bytes(s), "0.33");
    g_nDecimals = 6;
    unsigned char bytes[8] = {};
    p_float_member member(bytes);
    member = 0.25;
    s = member;
    EXPECT_EQ(Bytes(s), "0.250000");
    // A string member takes the text up to its size
    char field[4];
    strcpy_prf(field, 12345, sizeof field);
    EXPECT_STREQ(field, "123");
    strcpy_prf(field, member, sizeof field);
    EXPECT_STREQ(field, "0.2");
    // A memory variable: the text of its address, as PRINT writes it; a
    // procedure's value still goes as a string
    const p_ptr pointer = p_ptr(1234L);
    s = pointer;
    EXPECT_EQ(Bytes(s), "1234");
    s = p_ptr();
    EXPECT_EQ(Bytes(s), "0");
    strcpy_prf(field, pointer, sizeof field);
    EXPECT_STREQ(field, "123");
    s = Word();
    EXPECT_EQ(Bytes(s), "ab");
    strcpy_prf(field, Word(), sizeof field);
    EXPECT_STREQ(field, "ab");
}

TEST_F(Values, IntegersWrapAtThirtyTwoBits) {
    p_variant big(2147483647);
    EXPECT_EQ((long)(big + 1), -2147483647L - 1);
    EXPECT_EQ((long)(p_variant(65536) * 65536), 0);
}

TEST_F(Values, DivisionByZeroIsAnError) {
    EXPECT_NE(ERROR_OF(Three() / 0).find("Division durch Null"), std::string::npos);
    EXPECT_NE(ERROR_OF(Three() % 0).find("Division durch Null"), std::string::npos);
    EXPECT_NE(ERROR_OF(Half() / 0.0).find("Division"), std::string::npos);
}

TEST_F(Values, MathFunctions) {
    EXPECT_DOUBLE_EQ(Round(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(Round(-2.5, 0), -3);
    EXPECT_EQ(Not(0), 1);
    EXPECT_EQ(Not(5), 0);
    EXPECT_EQ(Shr(-1, 28), 15);
    EXPECT_EQ(RGB_prf(1, 2, 3), 0x030201);
    EXPECT_EQ(TestBit(4, 2), 1);
    EXPECT_EQ(TestBit(4, 40), 0);
    for (int i = 0; i < 100; ++i) {
        long r = Random(6);
        EXPECT_TRUE(r >= 0 && r < 6) << r;
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_NE(ERROR_OF(Sqrt(-1)).find("Sqrt"), std::string::npos);
    EXPECT_NE(ERROR_OF(Log(0)).find("Ln"), std::string::npos);
}

// Sqrt, Sin, Cos and Abs are inline, the compiler's own functions: at the
// edges they give what the C library gives, NaN stays NaN, and only the
// root of a number below zero (not of -0) is the error. The arguments are
// read at run time, so that the compiler cannot work the values out itself.
TEST_F(Values, MathFunctionsAtTheirEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* in;
        double (*function)(double);
        double argument, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"Sqrt(0)", Sqrt, 0, 0}, {"Sqrt(2)", Sqrt, 2, 1.4142135623730951}, {"Sqrt(inf)", Sqrt, inf, inf},
        {"Sqrt(-0)", Sqrt, -0.0, -0.0}, {"Sqrt(nan)", Sqrt, nan, nan},
        {"Sin(-pi/2)", Sin, -1.5707963267948966, -1}, {"Sin(-1e6)", Sin, -1e6, 0.34999350217129294},
        {"Cos(-pi)", Cos, -3.141592653589793, -1}, {"Cos(-1e6)", Cos, -1e6, 0.93675212753314474},
        {"Sin(inf)", Sin, inf, nan}, {"Cos(-inf)", Cos, -inf, nan}, {"Sin(nan)", Sin, nan, nan},
        {"Abs(-2147483648)", Abs, -2147483648.0, 2147483648.0}, {"Abs(2147483647)", Abs, 2147483647, 2147483647},
        {"Abs(-0.5)", Abs, -0.5, 0.5}, {"Abs(-inf)", Abs, -inf, inf}, {"Abs(nan)", Abs, nan, nan},
    };
    // clang-format on
    for (const Case& c : cases) {
        volatile double argument = c.argument;
        const double value = c.function(argument);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.in << " gave " << value;
        } else {
            EXPECT_EQ(value, c.expected) << c.in;
            EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.in;
        }
    }
    // Large arguments: what is left after the multiples of 2 pi, the same
    // for either sign
    for (double x : {1e22, 1e300, 4503599627370496.0}) {
        volatile double argument = x;
        const double s = Sin(argument), c = Cos(argument);
        EXPECT_NEAR(s * s + c * c, 1, 1e-15) << x;
        EXPECT_EQ(Sin(-argument), -s) << x;
        EXPECT_EQ(Cos(-argument), c) << x;
    }
    for (double x : {-1.0, -1e-300, -inf}) {
        volatile double argument = x;
        EXPECT_NE(ERROR_OF(Sqrt(argument)).find("Wurzel aus einer negativen Zahl"), std::string::npos) << x;
    }
}

TEST_F(Values, BitsBoundsAndNearness) {
    struct Case {
        long value, bit, state, result;
    };
    // clang-format off
    const Case bits[] = {
        {0, 3, 1, 8}, {15, 0, 0, 14}, {0, 31, 1, -2147483647L - 1}, {-1, 31, 0, 0x7FFFFFFF}, {5, 32, 1, 5}, {5, -1, 0, 5},
    };
    // clang-format on
    for (const Case& c : bits) EXPECT_EQ(SetBit(c.value, c.bit, c.state), c.result) << c.value << " bit " << c.bit;
    EXPECT_DOUBLE_EQ(Range(-3, 0, 10), 0);
    EXPECT_DOUBLE_EQ(Range(12, 0, 10), 10);
    EXPECT_DOUBLE_EQ(Range(4.5, 0, 10), 4.5);
    EXPECT_EQ(Between(10, 0, 10), 1);
    EXPECT_EQ(Between(10.5, 0, 10), 0);
    EXPECT_EQ(Nearly(0.1 + 0.2, 0.3), 1);
    EXPECT_EQ(Nearly(1e12 + 1, 1e12), 1);  // relative to the size
    EXPECT_EQ(Nearly(1.0, 1.001), 0);
    EXPECT_EQ(Nearly(1.0, 1.001, 0.01), 1);
}

}  // namespace

}  // namespace values_test
