// String operators, conversions and the plain string functions. They run
// late in the chain: the arguments are C++ expressions by now, and members of
// structures stand as the member macros, which yield byte pointers and so
// need "_S(" wherever a string operator would otherwise meet two pointers.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/regexp.h"
#include "engine/scanners.h"

namespace {

// A member operand as a string, else the operand, in parentheses when it
// holds one of operators.
void AppendStringOperand(std::string& out, std::string_view operand, const char* const* operators) {
    if (StartsWithMemberAccessor(operand)) {
        out += "_S(";
        out += operand;
        out += ')';
    } else {
        AppendOperand(out, operand, operators);
    }
}

// Operators that bind less tightly than the generated one. A second operand
// also needs them for an operator of the same precedence: "a == (b == c)" is
// not "a == b == c".
const char* const ConcatenationOperators[] = {
    " < ", " > ", " <= ", " >= ", " != ", " == ", " && ", " || ", nullptr,
};
const char* const EqualityFirst[] = {" && ", " || ", nullptr};
const char* const EqualitySecond[] = {" && ", " || ", " == ", " != ", nullptr};
const char* const RelationalFirst[] = {" && ", " || ", " == ", " != ", nullptr};
const char* const RelationalSecond[] = {
    " && ", " || ", " == ", " != ", " < ", " > ", " <= ", " >= ", nullptr,
};
// What makes the argument of str$ a truth value or a bit pattern, which is
// printed as a whole number, when the argument is its value: a float that
// holds one inside one of its parts keeps its decimals.
const char* const TruthOperators[] = {
    " & ", " | ", " && ", " || ", " == ", " != ", " < ", " > ", " <= ", " >= ", nullptr,
};

void BuildADD_str(const std::string_view* a, std::string& out) {
    out += '(';
    AppendStringOperand(out, a[0], ConcatenationOperators);
    out += " + ";
    AppendStringOperand(out, a[1], ConcatenationOperators);
    out += ')';
}

void BuildEquality(const std::string_view* a, const char* op, std::string& out) {
    AppendStringOperand(out, a[0], EqualityFirst);
    out += op;
    AppendStringOperand(out, a[1], EqualitySecond);
}

// Two members would be compared as pointers: the first becomes a string.
// One member against a string compares as strings already.
void BuildRelational(const std::string_view* a, const char* op, std::string& out) {
    const std::string first(a[0]), second(a[1]);
    if (ContainsMemberAccessor(first.c_str()) && ContainsMemberAccessor(second.c_str())) {
        out += "_S(";
        out += a[0];
        out += ')';
    } else {
        AppendOperand(out, a[0], RelationalFirst);
    }
    out += op;
    AppendOperand(out, a[1], RelationalSecond);
}

void BuildSTR(const std::string_view* a, std::string& out) {
    out += "_S(";
    if (ContainsTopLevelOperator(a[0], TruthOperators)) {
        out += "_L(";
        out += a[0];
        out += ')';
    } else {
        out += a[0];
    }
    out += ')';
}

void BuildFORMAT(const std::string_view* a, std::string& out) {
    out += "FormatString(";
    out += a[0];
    out += ",_V(";
    out += a[1];
    out += "))";
}

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Whether the text in front of a comparison leaves it the whole of an
// expression: nothing, an opening bracket, a comma, an assigning "=" or a
// statement word such as "if ".
bool OpensExpression(const std::string& text, size_t end) {
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0) return true;
    const char c = text[end - 1];
    if (c == '(' || c == '[' || c == ',' || c == ';') return true;
    if (c == '=') return end < 2 || !std::strchr("=!<>+-*/%&|^", text[end - 2]);
    // A word of letters before the blank is a statement keyword, apart from
    // "not", which is left as the C++ word for "!" and binds as tightly.
    if (end == text.size() || text[end] != ' ') return false;
    size_t word = end;
    while (word > 0 && IsLowerLetter(text[word - 1])) --word;
    if (word == end || (word > 0 && text[word - 1] != ' ')) return false;
    return text.compare(word, end - word, "not") != 0;
}

// Whether the text from start on leaves the comparison the whole of an
// expression: the end of the line, a closing bracket or a separator.
bool ClosesExpression(const std::string& text, size_t start) {
    while (start < text.size() && text[start] == ' ') ++start;
    return start == text.size() || std::strchr(")],;", text[start]);
}

using ComparisonBuilder = void (*)(const std::string_view*, const char*, std::string&);

// Rewrites every call of callText into its comparison, which is put in
// parentheses when an operator stands next to it: "a == b + 1" would add
// to b, "!a == b" negate a.
char* ExpandComparisons(const char* line, const char* callText, const char* op, ComparisonBuilder build) {
    const size_t callLength = std::strlen(callText);
    std::string text = line;
    size_t from = 0;
    for (size_t call = text.find(callText); call != std::string::npos; call = text.find(callText, from)) {
        if (call > 0 && IsIdentifierByte(static_cast<unsigned char>(text[call - 1]), NameKind::Function)) {
            from = call + 1;
            continue;
        }
        CallArguments arguments;
        const size_t rest = CutCallArgumentList(text, call + callLength, arguments);
        if (rest == std::string::npos || arguments.size() != 2) {
            ReportUntranslatedCall(line, callText);
            return CopyString(line, 4);
        }
        std::string comparison;
        build(arguments.data(), op, comparison);
        const bool whole = OpensExpression(text, call) && ClosesExpression(text, rest);
        std::string expanded(text, 0, call);
        if (!whole) expanded += '(';
        expanded += comparison;
        if (!whole) expanded += ')';
        expanded.append(text, rest, std::string::npos);
        text.swap(expanded);
        from = call;
    }
    return MakeHeapString(text);
}

}  // namespace

char* TranslateLEN(const char* line) {
    TraceFunction("TranslateLEN()");
    // Every call that stands alone is renamed, also when an earlier one on
    // the line is the tail of a longer name ("mylen(a) + len(b)").
    return RenameFunctionCalls(line, "len(", "Len(", nullptr, nullptr);
}

char* TranslateEQU_str(const char* line) {
    TraceFunction("TranslateEQU_str()");
    return ExpandComparisons(line, "equ$(", " == ", BuildEquality);
}

char* TranslateNEQ_str(const char* line) {
    TraceFunction("TranslateNEQ_str()");
    return ExpandComparisons(line, "neq$(", " != ", BuildEquality);
}

char* TranslateGT_str(const char* line) {
    TraceFunction("TranslateGT_str()");
    return ExpandComparisons(line, "gt$(", " > ", BuildRelational);
}

char* TranslateLT_str(const char* line) {
    TraceFunction("TranslateLT_str()");
    return ExpandComparisons(line, "lt$(", " < ", BuildRelational);
}

char* TranslateADD_str(const char* line) {
    TraceFunction("TranslateADD_str()");
    return ExpandFunctionCalls(line, "add$(", 2, BuildADD_str);
}

char* TranslateSTR(const char* line) {
    TraceFunction("TranslateSTR()");
    return ExpandFunctionCalls(line, "str$(", 1, BuildSTR);
}

char* TranslateFORMAT(const char* line) {
    TraceFunction("TranslateFORMAT()");
    return ExpandFunctionCalls(line, "format$(", 2, BuildFORMAT);
}

// The base set of every program holds the string header and library, so the
// renames register nothing.
FUNCTION_RENAME(TranslateTRIM, "trim$(", "TrimString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateTRANSLATE, "translate$(", "TranslateString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateUPPER, "upper$(", "UpperString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLOWER, "lower$(", "LowerString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateBIN, "bin$(", "BinString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateHEX, "hex$(", "HexString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateOCT, "oct$(", "OctString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateANSITOOEM, "ansitooem$(", "AnsiToOem_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateOEMTOANSI, "oemtoansi$(", "OemToAnsi_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLEFT, "left$(", "LeftString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateRIGHT, "right$(", "RightString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMID, "mid$(", "MidString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateDEL, "del$(", "DelString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSUBSTR, "substr$(", "SubString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSPACE, "space$(", "SpaceString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateINS, "ins$(", "InsString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMKSTR, "mkstr$(", "MakeString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateINSTR, "instr(", "InString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateDTOC, "dtoc$(", "DtoC(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCTOD, "ctod$(", "CtoD(", nullptr, nullptr)
FUNCTION_RENAME(TranslateVAL, "val(", "Value(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCHR, "chr$(", "Char(", nullptr, nullptr)
FUNCTION_RENAME(TranslateORD, "ord(", "Ord(", nullptr, nullptr)
