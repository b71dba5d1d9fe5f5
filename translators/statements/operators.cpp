// Operators: XProfan's word and single-character operators as C++, and the
// decision whether an "=" assigns or compares.
//
// Each translator cuts the operands next to its operator with
// GetOperandLength and rewrites operator and operands together. Where a later
// translator would misread what an earlier one wrote, the earlier one writes
// an operator placeholder instead; TranslateOperators resolves them all.

#include "translators/statements/statement_translators.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/translation_state.h"

namespace {

// Code bytes of the operator placeholders.
constexpr unsigned char CodeEqual = 0xEE;
constexpr unsigned char CodeNotEqual = 0xEB;
constexpr unsigned char CodeLessEqual = 0xEA;
constexpr unsigned char CodeGreaterEqual = 0xE9;
constexpr unsigned char CodePlusAssign = 0xED;
constexpr unsigned char CodeMinusAssign = 0xEC;
constexpr unsigned char CodeDivide = 0xE8;
constexpr unsigned char CodeModulo = 0xE7;
constexpr unsigned char CodeShiftLeft = 0xE6;
constexpr unsigned char CodeBitAnd = 0xE0;
constexpr unsigned char CodeBitOr = 0xDF;
constexpr unsigned char CodeShiftRight = 0xE5;
constexpr unsigned char CodeGreater = 0xE2;
constexpr unsigned char CodeLess = 0xE1;
constexpr unsigned char CodeLogicalAnd = 0xE4;
constexpr unsigned char CodeLogicalOr = 0xE3;

struct OperatorCode {
    unsigned char code;
    const char* text;  // the C++ the placeholder finally becomes
};

// Every placeholder code and its C++ text. "<<" is written without blanks
// where TranslateLT_op resolves its own guard.
// clang-format off
const OperatorCode OperatorCodes[] = {
    {CodeEqual, " == "},        {CodeNotEqual, " != "},   {CodeLessEqual, " <= "},
    {CodeGreaterEqual, " >= "}, {CodePlusAssign, " += "}, {CodeMinusAssign, " -= "},
    {CodeDivide, "/"},          {CodeModulo, "%"},        {CodeShiftLeft, " << "},
    {CodeBitAnd, " & "},        {CodeBitOr, " | "},       {CodeShiftRight, ">>"},
    {CodeGreater, ">"},         {CodeLess, "<"},          {CodeLogicalAnd, " && "},
    {CodeLogicalOr, " || "},
};
// clang-format on

// The placeholders TranslateOperators resolves at its end, in this order.
// clang-format off
const unsigned char FinalCodes[] = {
    CodeEqual,      CodeNotEqual,    CodeLessEqual, CodeGreaterEqual, CodePlusAssign,
    CodeMinusAssign, CodeDivide,     CodeModulo,    CodeShiftLeft,
};
// clang-format on

// The words before an "=" that make it a comparison.
const char* const ComparisonKeywords[] = {
    "case ", "casenot ", "until ", "while ", "whilenot ", "ifnot ", "if ", "if(",
};

// Characters an operand of a comparison may reach over.
const char ComparisonOperandChars[] = "*/\\|&%<>+-";

std::string Placeholder(unsigned char code) {
    std::string text = OperatorPlaceholderLead;
    text += static_cast<char>(code);
    text += OperatorPlaceholderTail;
    return text;
}

const char* CodeText(unsigned char code) {
    for (const OperatorCode& entry : OperatorCodes) {
        if (entry.code == code) return entry.text;
    }
    return "";
}

// Takes over text.
char* ResolvePlaceholder(char* text, unsigned char code, const char* replacement) {
    return ReplaceAll(text, Placeholder(code).c_str(), replacement);
}

char* ResolvePlaceholder(char* text, unsigned char code) { return ResolvePlaceholder(text, code, CodeText(code)); }

// Whether any placeholder may stand in text: most statements hold none, and
// resolving each code in turn would search the line once per code.
bool HoldsPlaceholder(const char* text) { return std::strstr(text, OperatorPlaceholderLead) != nullptr; }

std::string StringSide(const std::string& operand) {
    return StartsWithMemberAccessor(operand) ? "_S(" + operand + ")" : operand;
}

// Takes over text: every at sign gone, the blanks around each token removed.
char* RemoveBlanksAroundTokens(char* text, const char* const* tokens) {
    ReplacementRun run(text);
    run.RemoveAll("@");
    for (; *tokens; ++tokens) run.RemoveBlanksAround(*tokens);
    return run.Release();
}

struct PlaceholderToken {
    const char* token;
    unsigned char code;
};

// Takes over text: each token, in turn, replaced by its placeholder. A
// statement holds few of them, and the run tests for the others' bytes
// before it builds their placeholders or searches.
template <size_t N>
char* ReplaceByPlaceholders(char* text, const PlaceholderToken (&tokens)[N]) {
    ReplacementRun run(text);
    for (const PlaceholderToken& t : tokens) {
        if (run.MayHold(t.token)) run.ReplaceAll(t.token, Placeholder(t.code).c_str());
    }
    return run.Release();
}

// Where a left operand may begin at the earliest: behind the last
// declaration or assignment marker that ends before position. An operand
// never reaches back over an assignment.
size_t LeftBoundary(const char* text, size_t position) {
    size_t boundary = 0;
    for (const char* marker : {DeclarationAssignMarker, AssignMarker}) {
        const size_t length = std::strlen(marker);
        for (const char* found = std::strstr(text, marker);
             found && static_cast<size_t>(found - text) + length <= position;
             found = std::strstr(found + length, marker)) {
            boundary = std::max(boundary, static_cast<size_t>(found - text) + length);
        }
    }
    return boundary;
}

// The operands on both sides of the operator at [position, position + length).
struct OperandSpan {
    size_t leftStart;
    size_t rightStart;
    size_t rightEnd;
};

OperandSpan MeasureOperands(const char* text, size_t position, size_t length, size_t boundary, const char* allowed,
                            const char* leftAllowed = nullptr) {
    OperandSpan span;
    size_t leftLength = 0;
    if (position > boundary) {
        leftLength = static_cast<size_t>(
            GetOperandLength(text + position - 1, text + boundary, -1, leftAllowed ? leftAllowed : allowed));
    }
    span.leftStart = position - leftLength;
    span.rightStart = position + length;
    // A sign right behind the operator belongs to its operand ('a mod -3').
    size_t signed_ = span.rightStart;
    if (text[signed_] == '-' || text[signed_] == '+') {
        ++signed_;
        while (text[signed_] == ' ') ++signed_;
    }
    span.rightEnd = signed_ + static_cast<size_t>(GetOperandLength(text + signed_, text, 1, allowed));
    return span;
}

// --- The two-operand translators ---------------------------------------

using FormBuilder = std::string (*)(const std::string& left, const std::string& right);

struct TwoOperandOperator {
    const char* operatorText;
    const char* const* blankTokens;  // null-terminated
    const char* allowed;             // operator characters an operand may hold
    FormBuilder form;
    bool logical = false;               // the operands reach form already converted to long
    const char* leftAllowed = nullptr;  // for the left operand, when it differs
};

const char* const LogicalTokens[] = {",", "\\", "*", "/", "&", "%", "<", ">", "^", nullptr};
const char* const BitAndTokens[] = {",", "\\", "*", "/", "%", "<", ">", "^", nullptr};
const char* const CommaTokens[] = {",", nullptr};
const char* const NotEqualTokens[] = {",", "<>", "=", "|", "+", "-", nullptr};
const char* const DivideTokens[] = {",", "/", "\\", "*", "/", "&", "%", "<", ">", nullptr};
const char* const PowerTokens[] = {",", "^", nullptr};
const char* const ShiftRightTokens[] = {",", ">>", nullptr};
const char* const ShiftLeftTokens[] = {",", "<<", nullptr};

std::string LogicalOperand(const std::string& operand) { return "_L(" + operand + ")"; }

// A string: a literal, a string variable, element or member, a string
// system variable or a call of a string function.
bool IsStringOperand(const std::string& text) {
    return StartsWith(text, StringPlaceholderOpen) || StartsWith(text, "_S(") || StartsWithMemberAccessor(text) ||
           StartsWith(text, "(*(p_string*)") || StartsWith(text, "g_s") ||
           (text.size() > 1 && text[0] == 's' && text[1] >= 'A' && text[1] <= 'Z') ||
           text.find("$(") != std::string::npos;
}

// An operand of a logical operator as long, unless it is a string that a
// comparison on its other side compares: in 's$ = "x" and b%' that is
// "s$ == "x"", and C++ binds the comparison first all the same.
std::string LogicalOperand(const std::string& operand, bool compared) {
    return compared && IsStringOperand(operand) ? operand : LogicalOperand(operand);
}

// The "=" at position assigns, as far as the operator translators before the
// "=" translation can tell: the first "=" of a statement that is no
// comparison by its keyword and follows no assignment.
bool IsAssigningEquals(const char* text, size_t position) {
    if (position > 0 && std::strchr("<>!", text[position - 1])) return false;
    const std::string before(text, position);
    if (before.find('=') != std::string::npos) return false;
    if (before.find(AssignMarker) != std::string::npos) return false;
    for (const char* keyword : ComparisonKeywords) {
        if (before.find(keyword) != std::string::npos) return false;
    }
    return true;
}

bool IsComparisonAt(const char* text, size_t position) {
    const char c = text[position];
    return c == '<' || c == '>' || (c == '=' && !IsAssigningEquals(text, position));
}

// Whether a comparison operator stands beside an operand, blanks between
// them aside: before the one that starts at start, or after the one that
// ends at end.
bool ComparedBefore(const char* text, size_t start) {
    while (start > 0 && text[start - 1] == ' ') --start;
    return start > 0 && IsComparisonAt(text, start - 1);
}

bool ComparedAfter(const char* text, size_t end) {
    while (text[end] == ' ') ++end;
    return text[end] != '\0' && IsComparisonAt(text, end);
}

std::string AndForm(const std::string& left, const std::string& right) { return left + " && " + right; }

std::string BitAndForm(const std::string& left, const std::string& right) {
    return left + Placeholder(CodeBitAnd) + right;
}

std::string OrForm(const std::string& left, const std::string& right) { return left + " || " + right; }

std::string BitOrForm(const std::string& left, const std::string& right) {
    return left + Placeholder(CodeBitOr) + right;
}

std::string ModuloForm(const std::string& left, const std::string& right) {
    return LogicalOperand(left) + Placeholder(CodeModulo) + LogicalOperand(right);
}

std::string NotEqualForm(const std::string& left, const std::string& right) {
    return StringSide(left) + "!=" + StringSide(right);
}

// A member accessor anywhere in a division operand: divide its text's value.
std::string DivisionOperand(const std::string& operand) {
    const bool member = ContainsMemberAccessor(operand.c_str());
    return "_D(" + (member ? "_S(" + operand + ")" : operand) + ")";
}

std::string DivideForm(const std::string& left, const std::string& right) {
    return DivisionOperand(left) + Placeholder(CodeDivide) + DivisionOperand(right);
}

// Shifts and bit operators bind more loosely than "/" in C++.
std::string IntegerDivisionOperand(const std::string& operand) {
    std::string text = TakeString(TrimRight(TrimLeft(CopyString(operand.c_str(), 4))));
    const bool compound = text.find("<<") != std::string::npos || text.find(">>") != std::string::npos ||
                          text.find('&') != std::string::npos;
    return compound ? "(" + text + ")" : text;
}

std::string IntegerDivideForm(const std::string& left, const std::string& right) {
    return "(int)(" + IntegerDivisionOperand(left) + " / " + IntegerDivisionOperand(right) + ")";
}

std::string PowerForm(const std::string& left, const std::string& right) {
    AddNeededHeader("<math.h>");
    return "pow(" + left + "," + right + ")";
}

std::string ShiftRightForm(const std::string& left, const std::string& right) {
    return "Shr(" + left + "," + right + ")";
}

std::string ShiftLeftForm(const std::string& left, const std::string& right) {
    return "(" + left + Placeholder(CodeShiftLeft) + right + ")";
}

const TwoOperandOperator AndOperator = {" and ", LogicalTokens, "^", AndForm, true};
const TwoOperandOperator BitAndOperator = {" & ", BitAndTokens, "^", BitAndForm, true};
const TwoOperandOperator OrOperator = {" or ", LogicalTokens, "^%&*/\\<>", OrForm, true};
const TwoOperandOperator BitOrOperator = {" | ", LogicalTokens, "^%&*/\\<>", BitOrForm, true};
const TwoOperandOperator ModuloOperator = {" mod ", CommaTokens, "", ModuloForm};
const TwoOperandOperator NotEqualOperator = {"<>", NotEqualTokens, ComparisonOperandChars, NotEqualForm};
const TwoOperandOperator DivideOperator = {"/", DivideTokens, "", DivideForm};
// The left operand of "\\" takes in the "*" before it: 'a * 2 \\ 3' divides
// the product, as C++ would group 'a * 2 / 3'.
const TwoOperandOperator IntegerDivideOperator = {"\\", LogicalTokens, "", IntegerDivideForm, false, "*"};
const TwoOperandOperator PowerOperator = {"^", PowerTokens, "", PowerForm};
const TwoOperandOperator ShiftRightOperator = {">>", ShiftRightTokens, "", ShiftRightForm};
const TwoOperandOperator ShiftLeftOperator = {"<<", ShiftLeftTokens, "", ShiftLeftForm};

// Rewrites the operator's occurrences from the left, one per round; each
// round measures its operands on the result of the round before.
char* ApplyTwoOperandOperator(const TwoOperandOperator& op, const char* line) {
    if (!std::strstr(line, op.operatorText)) return CopyString(line, 4);
    const size_t operatorLength = std::strlen(op.operatorText);
    HeapString text(CopyString(line, 4));
    RewriteUntilCountStopsFalling(text, op.operatorText, [&](HeapString& current) {
        current.Reset(RemoveBlanksAroundTokens(current.Release(), op.blankTokens));
        const char* at = current.get();
        const char* found = std::strstr(at, op.operatorText);
        if (!found) return false;
        const size_t position = static_cast<size_t>(found - at);
        const OperandSpan span =
            MeasureOperands(at, position, operatorLength, LeftBoundary(at, position), op.allowed, op.leftAllowed);
        std::string left(at + span.leftStart, position - span.leftStart);
        std::string right(at + span.rightStart, span.rightEnd - span.rightStart);
        if (op.logical) {
            left = LogicalOperand(left, ComparedBefore(at, span.leftStart));
            right = LogicalOperand(right, ComparedAfter(at, span.rightEnd));
        }
        std::string result(at, span.leftStart);
        result += op.form(left, right);
        result += at + span.rightEnd;
        current.Reset(MakeHeapString(result));
        return true;
    });
    return text.Release();
}

// --- Comparisons of string members ------------------------------------

// ">" or "<" with a string member on either side compares the strings. The
// shift operator is guarded meanwhile and given back at the end.
char* TranslateComparison(const char* line, char operatorChar, const char* shift, unsigned char shiftCode,
                          unsigned char code) {
    const char operatorText[2] = {operatorChar, '\0'};
    const char* const tokens[] = {",", operatorText, "=", "|", "+", "-", nullptr};
    const std::string shiftGuard = Placeholder(shiftCode);
    HeapString text(CopyString(line, 4));
    bool rewritten = false;
    RewriteUntilCountStopsFalling(text, operatorText, [&](HeapString& current) {
        current.Reset(RemoveBlanksAroundTokens(current.Release(), tokens));
        current.Reset(ReplaceAll(current.Release(), shift, shiftGuard.c_str()));
        const char* at = current.get();
        const char* found = std::strchr(at, operatorChar);
        if (!found) return false;
        const size_t position = static_cast<size_t>(found - at);
        const OperandSpan span = MeasureOperands(at, position, 1, LeftBoundary(at, position), ComparisonOperandChars);
        std::string result(at, span.leftStart);
        result += StringSide(std::string(at + span.leftStart, position - span.leftStart));
        result += Placeholder(code);
        result += StringSide(std::string(at + span.rightStart, span.rightEnd - span.rightStart));
        result += at + span.rightEnd;
        current.Reset(MakeHeapString(result));
        rewritten = true;
        return true;
    });
    if (!rewritten) return CopyString(line, 4);
    char* resolved = ResolvePlaceholder(text.Release(), code, operatorText);
    return ResolvePlaceholder(resolved, shiftCode, shift);
}

// --- Assignment or comparison -----------------------------------------

std::string ComparisonSide(const std::string& operand) {
    if (StartsWithMemberAccessor(operand)) return "_S(" + operand + ")";
    if (operand.find_first_of("|&") != std::string::npos) return "(" + operand + ")";
    return operand;
}

std::string TypeCodeOf(const std::string& name) { return GetTypeCode(name.empty() ? '\0' : name[0]); }

// Index of the ")" that closes the "(" at open, or npos.
size_t ClosingParenthesis(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

std::string ArrayAssignment(const std::string& left, const std::string& right) {
    const size_t brackets = right.find("[]");
    if (brackets != std::string::npos) {
        const std::string name = right.substr(0, brackets);
        if (IsReservedName(name.c_str())) {
            return "AssignArray(" + left + "," + TypeCodeOf(left) + "," + right + ")";
        }
        return "AssignArray(" + left + "," + TypeCodeOf(left) + "," + name + "," + TypeCodeOf(name) + ")";
    }
    if (right.find("_INDEX_") != std::string::npos) {
        std::string expression = TakeString(ReplaceAll(MakeHeapString(right), "_INDEX_", "i"));
        return "ArrayLoop(" + left + "," + GetTypeName(left.empty() ? '\0' : left[0]) + "," + expression + ")";
    }
    return "AssignArray(" + left + "," + TypeCodeOf(left) + "," + right + ")";
}

bool IsPointerSide(const std::string& side) { return StartsWith(side, "p") || StartsWith(side, "_P("); }

// One side of a pointer assignment: without its "_P(" wrapper, and an
// embedded structure member as its address. Returns whether it is one.
bool PreparePointerSide(std::string& side) {
    if (StartsWith(side, "_P(")) {
        const size_t close = ClosingParenthesis(side, 2);
        if (close != std::string::npos) side.erase(close, 1);
        side.erase(0, 3);
    }
    const size_t dot = side.find('.');
    if (dot == std::string::npos) return false;
    const auto entry = MemberNameMap.find(side.substr(dot + 1) + "\xA7");
    if (entry == MemberNameMap.end()) return false;
    side = "_OM(" + side.substr(0, dot) + "," + std::to_string(entry->second->memberNumber) + ")";
    return true;
}

std::string MemberSize(const std::string& side) {
    std::string text = TakeString(ReplaceAll(MakeHeapString(side), "_OM(", "_SIZE("));
    return text;
}

std::string PointerAssignment(std::string left, std::string right) {
    const bool leftMember = PreparePointerSide(left);
    const bool rightMember = PreparePointerSide(right);
    std::string out = "AssignPointer(" + left + ",";
    if (leftMember) out += MemberSize(left) + ",";
    out += right;
    if (rightMember) {
        out += "," + MemberSize(right);
        if (!leftMember) out += ",0";
    }
    return out + ")";
}

// The member macro's object and number, without a fixed offset.
std::string MemberSizeArguments(const std::string& member) {
    const bool withOffset = StartsWith(member, "_SMI(") || StartsWith(member, "_MMI(");
    const char* arguments = member.c_str() + member.find('(') + 1;
    size_t length = static_cast<size_t>(GetArgumentLength(arguments, 0));
    for (int count = 1; !withOffset || count < 2; ++count) {
        const char separator = arguments[length];
        if (separator != ',' && separator != ';') break;
        length += 1 + static_cast<size_t>(GetArgumentLength(arguments + length + 1, 0));
    }
    return std::string(arguments, length);
}

std::string PlainAssignment(std::string left, const std::string& right) {
    if (StartsWith(left, "_P(")) left = "_AO(" + left.substr(3);
    if (StartsWithMemberAccessor(left)) {
        const bool memory = StartsWith(left, "_MM(") || StartsWith(left, "_MMI(");
        return "strcpy_prf(" + left + "," + right + ",_SIZE(" + MemberSizeArguments(left) + ")" +
               (memory ? ",false" : "") + ")";
    }
    return left + AssignMarker + right;
}

std::string Assignment(std::string left, const std::string& right) {
    const std::string element = std::string(ArrowMarker) + "elem(";
    const size_t elementCall = left.find(element);
    if (elementCall != std::string::npos && (StartsWith(left, "(*(") || StartsWith(left, "_P((*("))) {
        left.insert(elementCall + std::strlen(ArrowMarker) + 4, "_set");
    } else {
        const size_t brackets = left.find("[]");
        if (brackets != std::string::npos) {
            const std::string name = left.substr(0, brackets);
            if (!IsReservedName(name.c_str())) return ArrayAssignment(name, right);
        }
    }
    LineTranslatedFlag = 1;
    if (UseNewPtrAssignment && IsPointerSide(left) && IsPointerSide(right)) {
        return PointerAssignment(left, right);
    }
    return PlainAssignment(left, right);
}

// text with each guarded "&&" and "||" written over by a run of the same
// length that begins and ends with a blank.
std::string LogicalGuardsAsBlanks(const char* text) {
    std::string measured = text;
    for (unsigned char code : {CodeLogicalAnd, CodeLogicalOr}) {
        const std::string guard = Placeholder(code);
        const std::string blanks = " " + std::string(guard.size() - 2, '\x01') + " ";
        for (size_t at = measured.find(guard); at != std::string::npos; at = measured.find(guard, at + guard.size())) {
            measured.replace(at, guard.size(), blanks);
        }
    }
    return measured;
}

// The first "=" of a normalised text as a comparison or an assignment.
std::string RewriteFirstEquals(const char* text) {
    const size_t position = static_cast<size_t>(std::strchr(text, '=') - text);
    const std::string left(text, position);
    const std::string right(text + position + 1);
    // The guarded "&&" and "||" end an operand as the blanks around them did.
    const std::string measured = LogicalGuardsAsBlanks(text);
    const OperandSpan span =
        MeasureOperands(measured.c_str(), position, 1, LeftBoundary(text, position), ComparisonOperandChars);

    bool comparison = left.find(AssignMarker) != std::string::npos;
    for (const char* keyword : ComparisonKeywords) {
        if (left.find(keyword) != std::string::npos) comparison = true;
    }
    const size_t operandStart = span.leftStart == 1 ? 0 : span.leftStart;
    if (operandStart > 0 && text[operandStart - 1] != ':') comparison = true;
    if (!comparison) return Assignment(left, right);

    std::string result(text, span.leftStart);
    result += ComparisonSide(std::string(text + span.leftStart, position - span.leftStart));
    result += Placeholder(CodeEqual);
    result += ComparisonSide(std::string(text + span.rightStart, span.rightEnd - span.rightStart));
    result += text + span.rightEnd;
    return result;
}

// Takes over text.
// "&&" and "||" are guarded also where earlier translators took their blanks
// away, or they would no longer end an operand: 'a = 1 or b = 2' compares
// twice, as 'a = 1 and b = 2' does.
char* NormaliseForEquals(char* text) {
    static const char* const tokens[] = {",", ":", "=", "|", "+", "-", nullptr};
    static const PlaceholderToken logical[] = {
        {" || ", CodeLogicalOr}, {"||", CodeLogicalOr}, {" && ", CodeLogicalAnd}, {"&&", CodeLogicalAnd}};
    static const PlaceholderToken compound[] = {{"+=", CodePlusAssign},
                                                {"-=", CodeMinusAssign},
                                                {"!=", CodeNotEqual},
                                                {"<=", CodeLessEqual},
                                                {">=", CodeGreaterEqual}};
    text = ReplaceByPlaceholders(text, logical);
    text = RemoveBlanksAroundTokens(text, tokens);
    return ReplaceByPlaceholders(text, compound);
}

// --- The pass -----------------------------------------------------------

// Each test is looked for in the line as the pass received it.
// clang-format off
const DispatchEntry OperatorSteps[] = {
    {" mod ", TranslateMOD_op},
    {" and ", TranslateAND_op},
    {" & ", TranslateAND_op_bin},
    {" or ", TranslateOR_op},
    {" | ", TranslateOR_op_bin},
    {"<>", TranslateNEQ_op},
    {">", TranslateGT_op},
    {"<", TranslateLT_op},
    {"^", TranslatePOW_op},
    {"/", TranslateDIV_op},
    {"\\", TranslateDIV_int_op},
    {">>", TranslateSHR_op},
    {"<<", TranslateSHL_op},
    {"=", TranslateEQU_op},
};
// clang-format on

// Operators written with a blank inside, joined before the tests.
const char* const SplitOperators[][2] = {
    {"> =", ">="}, {"< =", "<="}, {"< >", "<>"}, {"< <", "<<"}, {"> >", ">>"},
};

// Copy commands whose ">" separates arguments.
// clang-format off
const char* const GreaterThanPrefixes[] = {
    "caseof ",        "dbcreate ",    "dbcreateindex ", "copy ",
    "copybmp ",       "copysizedbmp ", "mcopybmp ",     "mcopysizedbmp ",
    "copybmptomem ",  "copypic ",     "copysizedpic ",
};
// clang-format on

// Whether text holds a comparison outside brackets.
bool ComparesAtTopLevel(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && (c == '<' || c == '>' || (c == '=' && i > 0 && text[i - 1] == '=') ||
                                  (c == '=' && i > 0 && text[i - 1] == '!'))) {
            // "<<" and ">>" shift.
            const bool shift =
                (c == '<' || c == '>') && ((i + 1 < text.size() && text[i + 1] == c) || (i > 0 && text[i - 1] == c));
            if (!shift) return true;
        }
    }
    return false;
}

// The length of the operand of a "not" starting at from: up to the end of
// its bracket or argument, or to a "&&" or "||" on its own level.
size_t NotOperandLength(const std::string& text, size_t from) {
    int depth = 0;
    size_t i = from;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth-- == 0) break;
        } else if (depth == 0 && (c == ',' || c == ';' || c == '?' || c == ':')) {
            break;
        } else if (depth == 0 && (text.compare(i, 2, "&&") == 0 || text.compare(i, 2, "||") == 0)) {
            break;
        }
    }
    while (i > from && text[i - 1] == ' ') --i;
    return i - from;
}

// "not" in front of a comparison negates all of it, but C++ reads
// 'not a == 1' as '(not a) == 1'. Takes over text.
char* NegateWholeComparisons(char* input) {
    std::string text = TakeString(input);
    for (size_t at = text.find("not "); at != std::string::npos; at = text.find("not ", at + 1)) {
        if (at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Function)) continue;
        const size_t from = at + 4;
        const size_t length = NotOperandLength(text, from);
        if (!ComparesAtTopLevel(std::string_view(text).substr(from, length))) continue;
        text.insert(from + length, ")");
        text.replace(at, 4, "!(");
    }
    return MakeHeapString(text);
}

}  // namespace

char* TranslateAND_op(const char* line) {
    TraceFunction("TranslateAND_op()");
    return ApplyTwoOperandOperator(AndOperator, line);
}

char* TranslateAND_op_bin(const char* line) {
    TraceFunction("TranslateAND_op_bin()");
    return ResolvePlaceholder(ApplyTwoOperandOperator(BitAndOperator, line), CodeBitAnd);
}

char* TranslateOR_op(const char* line) {
    TraceFunction("TranslateOR_op()");
    return ApplyTwoOperandOperator(OrOperator, line);
}

char* TranslateOR_op_bin(const char* line) {
    TraceFunction("TranslateOR_op_bin()");
    return ResolvePlaceholder(ApplyTwoOperandOperator(BitOrOperator, line), CodeBitOr);
}

char* TranslateMOD_op(const char* line) {
    TraceFunction("TranslateMOD_op()");
    return ApplyTwoOperandOperator(ModuloOperator, line);
}

char* TranslateNEQ_op(const char* line) {
    TraceFunction("TranslateNEQ_op()");
    if (StartsWith(line, "caseof ")) return CopyString(line, 4);
    return ApplyTwoOperandOperator(NotEqualOperator, line);
}

char* TranslateDIV_op(const char* line) {
    TraceFunction("TranslateDIV_op()");
    return ApplyTwoOperandOperator(DivideOperator, line);
}

char* TranslateDIV_int_op(const char* line) {
    TraceFunction("TranslateDIV_int_op()");
    return ApplyTwoOperandOperator(IntegerDivideOperator, line);
}

char* TranslatePOW_op(const char* line) {
    TraceFunction("TranslatePOW_op()");
    return ApplyTwoOperandOperator(PowerOperator, line);
}

char* TranslateSHR_op(const char* line) {
    TraceFunction("TranslateSHR_op()");
    return ApplyTwoOperandOperator(ShiftRightOperator, line);
}

char* TranslateSHL_op(const char* line) {
    TraceFunction("TranslateSHL_op()");
    return ApplyTwoOperandOperator(ShiftLeftOperator, line);
}

char* TranslateGT_op(const char* line) {
    TraceFunction("TranslateGT_op()");
    if (!std::strchr(line, '>')) return CopyString(line, 4);
    for (const char* prefix : GreaterThanPrefixes) {
        if (StartsWith(line, prefix)) return CopyString(line, 4);
    }
    return TranslateComparison(line, '>', ">>", CodeShiftRight, CodeGreater);
}

char* TranslateLT_op(const char* line) {
    TraceFunction("TranslateLT_op()");
    if (!std::strchr(line, '<') || StartsWith(line, "caseof ")) return CopyString(line, 4);
    return TranslateComparison(line, '<', "<<", CodeShiftLeft, CodeLess);
}

char* TranslateEQU_op(const char* line) {
    TraceFunction("TranslateEQU_op()");
    if (!std::strchr(line, '=') || StartsWith(line, "caseof ")) return CopyString(line, 4);
    HeapString text(CopyString(line, 4));
    // Each round turns one "=" into a comparison or an assignment.
    RewriteUntilCountStopsFalling(text, "=", [](HeapString& current) {
        HeapString work(NormaliseForEquals(CopyString(current.get(), 4)));
        if (!std::strchr(work.get(), '=')) return false;
        current.Reset(MakeHeapString(RewriteFirstEquals(work.get())));
        return true;
    });
    if (!HoldsPlaceholder(text.get())) return text.Release();
    char* resolved = ResolvePlaceholder(text.Release(), CodeLogicalAnd);
    return ResolvePlaceholder(resolved, CodeLogicalOr);
}

char* TranslateOperators(const char* line) {
    // The tests read the line with its split operators joined, so that
    // 'a < > b' is tested as an inequality.
    HeapString incoming(CopyString(line, 4));
    if (std::strpbrk(line, "<>")) {
        for (const auto& split : SplitOperators) incoming.Reset(ReplaceAll(incoming.Release(), split[0], split[1]));
    }
    static const DispatchIndex Index(OperatorSteps);
    char* text = RunDispatchTable(incoming.get(), Index);
    if (std::strstr(text, AssignMarker)) {
        HeapString operand(text);
        text = ReplaceAll(TranslateStringConcatenations(operand.get()), AssignMarker, " = ");
    }
    if (std::strchr(incoming.get(), '+')) {
        HeapString operand(text);
        text = FixStructStringConcatenations(operand.get());
    }
    text = ReplaceAll(text, DeclarationAssignMarker, " = ");
    if (HoldsPlaceholder(text)) {
        for (unsigned char code : FinalCodes) text = ResolvePlaceholder(text, code);
    }
    if (std::strstr(incoming.get(), "not ")) text = NegateWholeComparisons(text);
    // Taking the blanks around "+" and "-" away joins an operator and the
    // sign behind it ('a - -b'), and C++ would read "--" as a decrement.
    for (const char* joined : {"--", "++"}) {
        const char spaced[] = {joined[0], ' ', joined[1], '\0'};
        while (std::strstr(text, joined)) text = ReplaceAll(text, joined, spaced);
    }
    return text;
}
