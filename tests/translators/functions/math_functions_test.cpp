/*
 * Checks the math translators one at a time: a table row names the translator, the statement it
 * gets and the exact text it must return. Comparisons, arithmetic and bit functions turn into C++
 * operators, so much of the checking concerns brackets and operand types, while other functions
 * just get a new name. The last test looks at a side effect instead, the registration of <math.h>
 * in the table of needed headers, which outlives a single call and so has to be cleared between
 * rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/needed_files.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace math_functions_test {

namespace {

// Operands are bracketed one by one, so equ(a + 1,b) style input keeps its grouping inside the
// comparison. Nested calls must be rewritten at both levels: sqr(sqr(y)) gives Pow(Pow(y,2),2). A
// letter or "$" before the call text makes it the tail of another name, as in cannot(a) and
// a$equ(1,2), whereas a dot does not, so obj.equ(a,b) is rewritten. Commas inside inner brackets,
// as in f(a,b) or g[1,2], must not split the operands.
TEST(MathFunctions, ComparisonsAndArithmeticBecomeInlineCpp) {
    const TranslatorCase cases[] = {
        {TranslateEQU, "x = equ(a,b)", "x = int((a) == (b))"},
        {TranslateEQU, "if equ(a,1)", "if int((a) == (1))"},
        {TranslateNEQ, "x = neq(a + 1,b)", "x = int((a + 1) != (b))"},
        {TranslateGT, "x = gt(a,b)", "x = int((a) > (b))"},
        {TranslateLT, "x = lt(a,b)", "x = int((a) < (b))"},
        {TranslateDIV, "x = div(7,2)", "x = (_D(7) / _D(2))"},
        {TranslateDIV_int, "x = div&(7,2)", "x = ((int)(7 / 2))"},
        {TranslateMOD, "x = mod(a + 1,b)", "x = (_L(a + 1) % _L(b))"},
        {TranslateNOT, "x = not(a)", "x = Not(a)"},
        {TranslateNOT, "x = cannot(a)", "x = cannot(a)"},
        {TranslateINT, "x = int(a / b)", "x = (int)(a / b)"},
        {TranslateABS, "a = abs(abs(x))", "a = Abs(_D(Abs(_D(x))))"},
        {TranslateRND, "x = rnd()", "x = Random()"},
        {TranslateRND, "x = rnd(6) + 1", "x = Random(6) + 1"},
        {TranslateSQR, "x = sqr(sqr(y))", "x = Pow(Pow(y,2),2)"},
        {TranslateCOT, "x = cot(a)", "x = (1 / Tan(a))"},
        // Several calls, nested ones and name tails in one line.
        {TranslateEQU, "y = myequ(1,2) + equ(a,b)", "y = myequ(1,2) + int((a) == (b))"},
        {TranslateEQU, "x = equ(equ(a,b),c)", "x = int((int((a) == (b))) == (c))"},
        {TranslateEQU, "x = equ(f(a,b),g[1,2])", "x = int((f(a,b)) == (g[1,2]))"},
        {TranslateEQU, "x = obj.equ(a,b)", "x = obj.int((a) == (b))"},
        {TranslateEQU, "x = a$equ(1,2)", "x = a$equ(1,2)"},
    };
    ExpectTranslations(cases);
}

// Brackets depend on how C++ ranks the operand's operator against the new one. "==" binds tighter
// than "&", so a == b stays bare in and(a == b,c), but "||" binds looser and needs them. For a
// second operand of equal rank the value is at stake: with 10, 5 and 2, sub(a,b - c) is 10 - (5 -
// 2) = 7, while 10 - 5 - 2 gives 3. Likewise 3 * (5 / 2) is 6 in integers, but 3 * 5 / 2 is 7.
TEST(MathFunctions, OperandsAreParenthesisedWhereCppWouldBindThemOtherwise) {
    // The rows without blanks matter as much as the spaced ones: nB-1 has to be seen as a
    // subtraction, yet the "-" of -nA and the "&" in the name div& must not count as operators.
    const TranslatorCase cases[] = {
        {TranslateADD, "x = add(a * b,c)", "x = (a * b + c)"},
        {TranslateADD, "x = add(a == b,c)", "x = ((a == b) + c)"},
        {TranslateADD, "x = add(a >= b,c)", "x = ((a >= b) + c)"},
        {TranslateADD, "x = add(a << 1,b >> 1)", "x = ((a << 1) + (b >> 1))"},
        {TranslateMUL, "x = mul(a + b,c - d)", "x = ((a + b) * (c - d))"},
        {TranslateAND, "x = and(a || b,c)", "x = ((a || b) & c)"},
        {TranslateAND, "x = and(a == b,c)", "x = (a == b & c)"},
        {TranslateOR, "x = or(a & b,c)", "x = (a & b | c)"},
        {TranslateOR, "x = or(a && b,c)", "x = ((a && b) | c)"},
        {TranslateXOR, "x = xor(a | b,c & d)", "x = ((a | b) ^ c & d)"},
        // A first operand of the same precedence needs nothing: C++ groups
        // from the left.
        {TranslateSUB, "x = sub(a - b,c)", "x = (a - b - c)"},
        {TranslateDIV_int, "x = div&(a * b,c)", "x = ((int)(a * b / c))"},
        // A second one does: the function computes its operands first.
        {TranslateSUB, "x = sub(a,b - c)", "x = (a - (b - c))"},
        {TranslateSUB, "x = sub(a,b + c)", "x = (a - (b + c))"},
        {TranslateADD, "x = add(a,b - c)", "x = (a + (b - c))"},
        {TranslateMUL, "x = mul(a,b / c)", "x = (a * (b / c))"},
        {TranslateMUL, "x = mul(a,b % c)", "x = (a * (b % c))"},
        {TranslateDIV_int, "x = div&(a,b * c)", "x = ((int)(a / (b * c)))"},
        {TranslateDIV_int, "x = div&(a,b / c)", "x = ((int)(a / (b / c)))"},
        {TranslateAND, "x = and(a,b & c)", "x = (a & (b & c))"},
        {TranslateOR, "x = or(a,b | c)", "x = (a | (b | c))"},
        {TranslateXOR, "x = xor(a,b ^ c)", "x = (a ^ (b ^ c))"},
        // A sign is no operator.
        {TranslateSUB, "x = sub(a,-b)", "x = (a - -b)"},
        // After an assignment the operators have lost their blanks.
        {TranslateSUB, "nC = sub(nA,nB-1)", "nC = (nA - (nB-1))"},
        {TranslateMUL, "nC = mul(nA+1,nB-1)", "nC = ((nA+1) * (nB-1))"},
        {TranslateAND, "nC = and(nA,_L(nB)|_L(1))", "nC = (nA & (_L(nB)|_L(1)))"},
        {TranslateADD, "nC = add(nA,nB+ -1)", "nC = (nA + (nB+ -1))"},
        {TranslateADD, "nC = add(-nA,nB)", "nC = (-nA + nB)"},
        {TranslateSUB, "nC = sub(nA,div&(nB,2))", "nC = (nA - div&(nB,2))"},
    };
    ExpectTranslations(cases);
}

// An operand counts as a float through a name such as dF, a literal with a decimal point, a _DMI
// read or a sqrt call. The brackets of the added _L already hold the operand together, so dF*2
// becomes _L(dF*2) without a second pair. Where the float is already inside _L or int, no further
// conversion is added, and only the precedence rule applies, as for nA | 1.
TEST(MathFunctions, TheBitFunctionsTakeAFloatAsAnInteger) {
    // C++ has no "&", "|" or "^" of a double.
    const TranslatorCase cases[] = {
        {TranslateAND, "nX = and(dF,1)", "nX = (_L(dF) & 1)"},
        {TranslateOR, "nX = or(nA,_DMI(pP,2,2))", "nX = (nA | _L(_DMI(pP,2,2)))"},
        {TranslateXOR, "nX = xor(2.5,dF*2)", "nX = (_L(2.5) ^ _L(dF*2))"},
        {TranslateAND, "nX = and(sqrt(nA) || nB,1)", "nX = (_L(sqrt(nA) || nB) & 1)"},
        // An integer of a float stays, and so does an integer operand.
        {TranslateAND, "nX = and((_L(dF) << 1),3)", "nX = ((_L(dF) << 1) & 3)"},
        {TranslateOR, "nX = or(int(dF),nA | 1)", "nX = (int(dF) | (nA | 1))"},
    };
    ExpectTranslations(cases);
}

// Only the name changes, so argument lists must come out character for character. In asin(1) +
// sin(2) the search has to step over the longer name and still reach the later call. pi is
// replaced only with empty brackets; pi(1) stays as it was.
TEST(MathFunctions, RenamedFunctionsKeepTheirArguments) {
    const TranslatorCase cases[] = {
        {TranslatePOW, "x = pow(a,2)", "x = Pow(a,2)"},
        {TranslateSQRT, "x = sqrt(a)", "x = Sqrt(a)"},
        {TranslateSIN, "x = asin(1) + sin(2)", "x = asin(1) + Sin(2)"},
        {TranslateSIN, "x = mysin(1)", "x = mysin(1)"},
        {TranslateSIN, "x = sin(sin(a))", "x = Sin(Sin(a))"},
        {TranslateCOS, "x = cos(a)", "x = Cos(a)"},
        {TranslateTAN, "x = tan(a)", "x = Tan(a)"},
        {TranslateARCTAN, "x = arctan(a)", "x = Arctan(a)"},
        {TranslateEXP, "x = exp(a)", "x = Exp(a)"},
        {TranslateLG, "x = lg(a)", "x = Lg(a)"},
        {TranslateLN, "x = ln(a)", "x = Log(a)"},
        {TranslatePI, "x = pi()", "x = PI()"},
        {TranslatePI, "x = pi(1)", "x = pi(1)"},
        {TranslateROUND, "x = round(a,2)", "x = Round(a,2)"},
        {TranslateRGB, "c = rgb(255,0,0)", "c = RGB_prf(255,0,0)"},
    };
    ExpectTranslations(cases);
}

// Two different triggers are pinned down here. The sqr translator registers the header only when
// it rewrites a call, while the sin translator does so as soon as "sin(" occurs in the text, even
// inside mysin(1). The round, pi and abs rows expect no header although their calls are
// translated.
TEST(MathFunctions, MathHeaderIsRegisteredAsTheHeadsRequire) {
    struct HeaderCase {
        LineTranslator translate;
        const char* in;
        bool registers;
    };
    // clang-format off
    const HeaderCase cases[] = {
        {TranslateSQR, "x = sqr(y)", true},
        {TranslateCOT, "x = cot(y)", true},
        {TranslateSQR, "x = mysqr(y)", false},  // nothing was translated
        {TranslateSIN, "x = sin(y)", true},
        {TranslateSIN, "x = mysin(1)", true},    // the call text occurs
        {TranslateLN, "x = ln(y)", true},
        {TranslateSIN, "x = y", false},
        {TranslateROUND, "x = round(y)", false},
        {TranslatePI, "x = pi()", false},
        {TranslateABS, "x = abs(y)", false},
    };
    // clang-format on
    for (const HeaderCase& c : cases) {
        // Both tables are shared by the whole program. Without clearing them for each row, the
        // header left by the cot row would make the following mysqr row fail.
        ClearNeededHeaders();
        ClearNeededLibs();  // earlier tests of the program may have left some
        // The returned text is a heap string owned by the caller. It is freed unread because just
        // the registration matters here.
        FreeString(c.translate(c.in));
        EXPECT_EQ(FindNeededHeader("<math.h>") != nullptr, c.registers) << c.in;
        EXPECT_EQ(NeededLibsCount, 0) << c.in;
    }
    // These are plain tests without a fixture, so nothing else in this test removes the header
    // that a row may have left behind.
    ClearNeededHeaders();
}

}  // namespace

}  // namespace math_functions_test
