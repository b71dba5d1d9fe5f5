// The arithmetic, comparison, bitwise and mathematical functions. When they
// run, the line's operators already stand as C++ operators, though not all
// with their blanks: the operand tests look for them either way.

#include "translators/functions/function_translators.h"

#include "engine/diagnostic_hooks.h"
#include "engine/needed_files.h"

namespace {

// Rewrites calls such as add(a,b) or sin(x) as C++ expressions, keeping the grouping that the
// call's brackets gave. A Translate function hands the line to ExpandFunctionCalls with the call's
// opening text, its argument count and a Build function, which appends the C++ form of one call to
// out. Arithmetic and bitwise builders parenthesise an operand only if it holds an operator from a
// table, while the others always enclose it. Calls that need only a new name use FUNCTION_RENAME,
// which also carries the header they require.
const char MathHeader[] = "<math.h>";

// An operand is put in parentheses when it holds an operator that binds less
// tightly than the generated one. The second operand is also wrapped for an
// operator of the same precedence: C++ groups "a - b - c" as "(a - b) - c",
// but sub(a,b - c) means "a - (b - c)".

// clang-format off
const char* const AdditiveFirst[] = {
    " & ", " | ", " < ", " > ", " <= ", " >= ", " ^ ",
    " == ", " && ", " || ", " << ", " >> ", " != ", nullptr,
};
// clang-format on
// clang-format off
const char* const AdditiveSecond[] = {
    " & ", " | ", " < ", " > ", " <= ", " >= ", " ^ ",
    " == ", " && ", " || ", " << ", " >> ", " != ", " + ", " - ", nullptr,
};
// clang-format on
// clang-format off
const char* const MultiplicativeFirst[] = {
    " + ", " - ", " & ", " | ", " < ", " > ", " <= ", " >= ", " ^ ",
    " == ", " && ", " || ", " << ", " >> ", " != ", nullptr,
};
// clang-format on
// clang-format off
const char* const MultiplicativeSecond[] = {
    " + ", " - ", " & ", " | ", " < ", " > ", " <= ", " >= ", " ^ ",
    " == ", " && ", " || ", " << ", " >> ", " != ", " * ", " / ", " % ", nullptr,
};
// clang-format on
const char* const BitAndFirst[] = {" && ", " || ", " ^ ", " | ", nullptr};
// Comparisons and shifts are left out of the bitwise tables because C++ binds them more tightly
// than "&", "^" and "|": and(a == b,c) can stand as (a == b & c).
const char* const BitAndSecond[] = {" && ", " || ", " ^ ", " | ", " & ", nullptr};
// "|" is the weakest of the three bit operators, so "&" and "^" inside an operand keep their
// grouping without parentheses.
const char* const BitOrFirst[] = {" && ", " || ", nullptr};
const char* const BitOrSecond[] = {" && ", " || ", " | ", nullptr};
// "^" ranks between "&" and "|", so of these two only "|" has to be wrapped.
const char* const BitXorFirst[] = {" && ", " || ", " | ", nullptr};
const char* const BitXorSecond[] = {" && ", " || ", " | ", " ^ ", nullptr};

// open A op B close, each operand tested against its own list.
void AppendBinary(std::string& out, const std::string_view* arguments, const char* open,
                  const char* const* firstOperators, const char* op, const char* const* secondOperators,
                  const char* close) {
    // The result needs parentheses of its own, which open and close must supply: without them
    // add(a,b) * c would become a + b * c.
    out += open;
    AppendOperand(out, arguments[0], firstOperators);
    out += op;
    AppendOperand(out, arguments[1], secondOperators);
    out += close;
}

// open a middle b close, the arguments as they were written.
void AppendAround(std::string& out, const std::string_view* arguments, const char* open, const char* middle,
                  const char* close) {
    // No operator test is made here, so the three fragments must enclose both arguments
    // themselves, as those of all callers do.
    out += open;
    out += arguments[0];
    out += middle;
    out += arguments[1];
    out += close;
}

// open x close.
void AppendWrapped(std::string& out, std::string_view argument, const char* open, const char* close) {
    out += open;
    out += argument;
    out += close;
}

// The bit functions: C++ takes no double beside "&", "|" and "^", and
// XProfan takes a float there as an integer (as the operators do, "_L(").
void AppendBitwise(std::string& out, const std::string_view* arguments, const char* const* firstOperators,
                   const char* op, const char* const* secondOperators) {
    // The outer pair matters because "&", "^" and "|" bind less tightly than comparisons: and(a,b)
    // == c would otherwise be read as a & (b == c).
    out += '(';
    for (int i = 0; i < 2; ++i) {
        if (i == 1) out += op;
        // The brackets of _L( ) already enclose the operand, so the operator tables are consulted
        // only for one that cannot hold a float.
        if (MayHoldFloat(arguments[i])) {
            AppendWrapped(out, arguments[i], "_L(", ")");
        } else {
            AppendOperand(out, arguments[i], i == 0 ? firstOperators : secondOperators);
        }
    }
    out += ')';
}

// equ(a & b,c) gives int((a & b) == (c)); without the inner brackets C++ would compare b with c
// first. The int( ) turns the bool into a number. It is also the text TranslateINT searches for,
// and its (int)( ) form has the same value.
void BuildEQU(const std::string_view* a, std::string& out) { AppendAround(out, a, "int((", ") == (", "))"); }
void BuildNEQ(const std::string_view* a, std::string& out) { AppendAround(out, a, "int((", ") != (", "))"); }
void BuildGT(const std::string_view* a, std::string& out) { AppendAround(out, a, "int((", ") > (", "))"); }
void BuildLT(const std::string_view* a, std::string& out) { AppendAround(out, a, "int((", ") < (", "))"); }
// Both operands go through _D( ), unlike in BuildDIV_int, so that two whole numbers are not
// divided as integers.
void BuildDIV(const std::string_view* a, std::string& out) { AppendAround(out, a, "(_D(", ") / _D(", "))"); }
// C++ has no "%" for floating-point operands, hence _L( ) around both.
void BuildMOD(const std::string_view* a, std::string& out) { AppendAround(out, a, "(_L(", ") % _L(", "))"); }

void BuildADD(const std::string_view* a, std::string& out) {
    // A second operand with "+" or "-" is wrapped even here: regrouping a floating-point sum can
    // change its rounding.
    AppendBinary(out, a, "(", AdditiveFirst, " + ", AdditiveSecond, ")");
}
void BuildSUB(const std::string_view* a, std::string& out) {
    AppendBinary(out, a, "(", AdditiveFirst, " - ", AdditiveSecond, ")");
}
void BuildMUL(const std::string_view* a, std::string& out) {
    // The second table also holds "*", "/" and "%". In mul(4,1 / 2) the integer quotient is 0 and
    // so is the product, but 4 * 1 / 2 would give 2.
    AppendBinary(out, a, "(", MultiplicativeFirst, " * ", MultiplicativeSecond, ")");
}
void BuildDIV_int(const std::string_view* a, std::string& out) {
    // The cast covers the whole quotient, not just the first operand: 7.5 / 2 is 3.75 and gives 3.
    AppendBinary(out, a, "((int)(", MultiplicativeFirst, " / ", MultiplicativeSecond, "))");
}
void BuildAND(const std::string_view* a, std::string& out) { AppendBitwise(out, a, BitAndFirst, " & ", BitAndSecond); }
void BuildOR(const std::string_view* a, std::string& out) { AppendBitwise(out, a, BitOrFirst, " | ", BitOrSecond); }
void BuildXOR(const std::string_view* a, std::string& out) { AppendBitwise(out, a, BitXorFirst, " ^ ", BitXorSecond); }

void BuildNOT(const std::string_view* a, std::string& out) { AppendWrapped(out, a[0], "Not(", ")"); }
// The brackets behind the cast are needed: (int)(2.5 + 2.75) is 5, whereas (int)2.5 + 2.75 is
// 4.75.
void BuildINT(const std::string_view* a, std::string& out) { AppendWrapped(out, a[0], "(int)(", ")"); }
void BuildABS(const std::string_view* a, std::string& out) { AppendWrapped(out, a[0], "Abs(_D(", "))"); }
// The argument is optional, so a[0] may be empty and the call then reads Random().
void BuildRND(const std::string_view* a, std::string& out) { AppendWrapped(out, a[0], "Random(", ")"); }

// These two need the header only once a call was really translated.
void BuildSQR(const std::string_view* a, std::string& out) {
    AddNeededHeader(MathHeader);
    // sqr( squares its argument; the root is sqrt(, renamed further down. The comma of Pow( ends
    // the argument, so it needs no parentheses.
    AppendWrapped(out, a[0], "Pow(", ",2)");
}
void BuildCOT(const std::string_view* a, std::string& out) {
    AddNeededHeader(MathHeader);
    // The outer pair keeps the reciprocal whole: 2 / cot(x) must not turn into 2 / 1 / Tan(x).
    AppendWrapped(out, a[0], "(1 / Tan(", "))");
}

}  // namespace

char* TranslateEQU(const char* line) {
    TraceFunction("TranslateEQU()");
    return ExpandFunctionCalls(line, "equ(", 2, BuildEQU);
}

char* TranslateNEQ(const char* line) {
    TraceFunction("TranslateNEQ()");
    return ExpandFunctionCalls(line, "neq(", 2, BuildNEQ);
}

char* TranslateGT(const char* line) {
    TraceFunction("TranslateGT()");
    return ExpandFunctionCalls(line, "gt(", 2, BuildGT);
}

char* TranslateLT(const char* line) {
    TraceFunction("TranslateLT()");
    return ExpandFunctionCalls(line, "lt(", 2, BuildLT);
}

char* TranslateADD(const char* line) {
    TraceFunction("TranslateADD()");
    return ExpandFunctionCalls(line, "add(", 2, BuildADD);
}

char* TranslateSUB(const char* line) {
    TraceFunction("TranslateSUB()");
    return ExpandFunctionCalls(line, "sub(", 2, BuildSUB);
}

char* TranslateMUL(const char* line) {
    TraceFunction("TranslateMUL()");
    return ExpandFunctionCalls(line, "mul(", 2, BuildMUL);
}

char* TranslateDIV(const char* line) {
    TraceFunction("TranslateDIV()");
    return ExpandFunctionCalls(line, "div(", 2, BuildDIV);
}

// The bracket belongs to the searched text, so "div(" does not match inside "div&(" and the two
// translators cannot take each other's calls.
char* TranslateDIV_int(const char* line) {
    TraceFunction("TranslateDIV_int()");
    return ExpandFunctionCalls(line, "div&(", 2, BuildDIV_int);
}

char* TranslateMOD(const char* line) {
    TraceFunction("TranslateMOD()");
    return ExpandFunctionCalls(line, "mod(", 2, BuildMOD);
}

char* TranslateAND(const char* line) {
    TraceFunction("TranslateAND()");
    return ExpandFunctionCalls(line, "and(", 2, BuildAND);
}

// "or(" is also the tail of "xor(", so ExpandFunctionCalls must pass over matches inside a longer
// name, unless xor( was expanded before.
char* TranslateOR(const char* line) {
    TraceFunction("TranslateOR()");
    return ExpandFunctionCalls(line, "or(", 2, BuildOR);
}

char* TranslateXOR(const char* line) {
    TraceFunction("TranslateXOR()");
    return ExpandFunctionCalls(line, "xor(", 2, BuildXOR);
}

char* TranslateNOT(const char* line) {
    TraceFunction("TranslateNOT()");
    return ExpandFunctionCalls(line, "not(", 1, BuildNOT);
}

char* TranslateINT(const char* line) {
    TraceFunction("TranslateINT()");
    return ExpandFunctionCalls(line, "int(", 1, BuildINT);
}

char* TranslateABS(const char* line) {
    TraceFunction("TranslateABS()");
    return ExpandFunctionCalls(line, "abs(", 1, BuildABS);
}

char* TranslateSQR(const char* line) {
    TraceFunction("TranslateSQR()");
    return ExpandFunctionCalls(line, "sqr(", 1, BuildSQR);
}

char* TranslateCOT(const char* line) {
    TraceFunction("TranslateCOT()");
    return ExpandFunctionCalls(line, "cot(", 1, BuildCOT);
}

char* TranslateRND(const char* line) {
    TraceFunction("TranslateRND()");
    // rnd() is the floating-point form.
    return ExpandFunctionCalls(line, "rnd(", 0, 1, BuildRND);
}

// "ln(" becomes Log(, while "lg(" keeps its own function Lg(. "pi()" is searched with both
// brackets, as it has no argument. RGB_prf( stays clear of the RGB macro in the Windows headers.
FUNCTION_RENAME(TranslatePOW, "pow(", "Pow(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateSQRT, "sqrt(", "Sqrt(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateSIN, "sin(", "Sin(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateCOS, "cos(", "Cos(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateTAN, "tan(", "Tan(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateARCTAN, "arctan(", "Arctan(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateEXP, "exp(", "Exp(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateLG, "lg(", "Lg(", MathHeader, nullptr)
FUNCTION_RENAME(TranslateLN, "ln(", "Log(", MathHeader, nullptr)
FUNCTION_RENAME(TranslatePI, "pi()", "PI()", nullptr, nullptr)
FUNCTION_RENAME(TranslateROUND, "round(", "Round(", nullptr, nullptr)
FUNCTION_RENAME(TranslateRGB, "rgb(", "RGB_prf(", nullptr, nullptr)
