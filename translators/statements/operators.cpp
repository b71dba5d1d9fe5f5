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
#include <utility>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/text_predicates.h"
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

// The length of the condition head's keyword (or PRINT's) that text
// begins with when a sign follows it directly, else 0.
size_t HeadBeforeSign(const char* text) {
    static const char* const Heads[] = {"if",    "ifnot", "elseif",  "while", "whilenot",
                                        "until", "case",  "casenot", "print"};
    for (const char* head : Heads) {
        const size_t length = std::strlen(head);
        if (std::strncmp(text, head, length) == 0 && (text[length] == '-' || text[length] == '+')) return length;
    }
    return 0;
}

// Takes over text: the blank behind a condition head's keyword (or PRINT's,
// whose argument may be a comparison too) put back where a sign took it away
// ('if -1 = a' read as "if-1"), so that the keyword is still seen.
char* KeepHeadBlank(char* text) {
    const size_t head = HeadBeforeSign(text);
    return head ? InsertString(text, head, " ") : text;
}

// Takes over text: every at sign gone, the blanks around each token removed.
char* RemoveBlanksAroundTokens(char* text, const char* const* tokens) {
    ReplacementRun run(text);
    run.RemoveAll("@");
    for (; *tokens; ++tokens) run.RemoveBlanksAround(*tokens);
    return KeepHeadBlank(run.Release());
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

// A span of the text that a leftward operand scan may step over whole (see
// OperandLengthLeftwards); to == 0 for none.
struct TransparentSpan {
    size_t from = 0;
    size_t to = 0;
    bool accessorHead = true;  // whether "_SM" or "_MM" may stand in it
};

// Whether a member accessor begins at text, without measuring the rest.
bool MemberAccessorAt(const char* text) {
    size_t length = 0;
    while (length < 5 && text[length]) ++length;
    return StartsWithMemberAccessor(std::string_view(text, length));
}

// With rightWhenMember the right operand is measured only where a member
// accessor begins it (rightEnd is rightStart otherwise): a comparison's
// right operand reaches over the rest of a chain.
OperandSpan MeasureOperands(const char* text, size_t position, size_t length, size_t boundary, const char* allowed,
                            const char* leftAllowed = nullptr, TransparentSpan skip = {}, int32_t* depthLeft = nullptr,
                            bool rightWhenMember = false) {
    OperandSpan span;
    size_t leftLength = 0;
    if (depthLeft) *depthLeft = 0;
    if (position > boundary) {
        leftLength = static_cast<size_t>(OperandLengthLeftwards(
            text + position - 1, text + boundary, leftAllowed ? leftAllowed : allowed,
            skip.to ? text + skip.from : nullptr, skip.to ? text + skip.to : nullptr, depthLeft));
    }
    span.leftStart = position - leftLength;
    span.rightStart = position + length;
    span.rightEnd = span.rightStart;
    if (rightWhenMember && !MemberAccessorAt(text + span.rightStart)) return span;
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

// An operator's form around its left operand: before, the bytes
// [keepFrom, keepTo) of the left operand, after (which holds the right
// one). The left operand stays where it is in the line: in a chain it is
// all the chain so far.
struct FormParts {
    std::string before;
    std::string after;
    size_t keepFrom = 0;
    size_t keepTo = std::string::npos;
};

// The left operand, and whether an accessor's head ("_SM", "_MM") stands in
// it: known for most of a chain's operand from the round before.
struct LeftOperand {
    std::string_view text;
    bool accessorHead;
};

using FormBuilder = FormParts (*)(const LeftOperand& left, const std::string& right);

FormParts Around(std::string before, std::string after) {
    FormParts parts;
    parts.before = std::move(before);
    parts.after = std::move(after);
    return parts;
}

struct TwoOperandOperator {
    const char* operatorText;
    const char* const* blankTokens;  // null-terminated
    const char* allowed;             // operator characters an operand may hold
    FormBuilder form;
    bool logical = false;               // the operands reach form already converted to long
    const char* leftAllowed = nullptr;  // for the left operand, when it differs
    // The form leaves a right operand that no member accessor begins as it
    // stands, so that it need not be measured.
    bool rightWhenMember = false;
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
bool IsStringOperand(std::string_view text) {
    return StartsWith(text, StringPlaceholderOpen) || StartsWith(text, "_S(") || StartsWithMemberAccessor(text) ||
           StartsWith(text, "(*(p_string*)") || StartsWith(text, "g_s") ||
           (text.size() > 1 && text[0] == 's' && text[1] >= 'A' && text[1] <= 'Z') ||
           text.find("$(") != std::string_view::npos;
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
    // A view: a chain of operators asks this once per operator.
    const std::string_view before(text, position);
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

FormParts BitAndForm(const LeftOperand&, const std::string& right) {
    return Around("", Placeholder(CodeBitAnd) + right);
}

FormParts BitOrForm(const LeftOperand&, const std::string& right) { return Around("", Placeholder(CodeBitOr) + right); }

FormParts ModuloForm(const LeftOperand&, const std::string& right) {
    return Around("_L(", ")" + Placeholder(CodeModulo) + LogicalOperand(right));
}

// The "!=" as its placeholder between blanks: the operators after this one
// would take a "!" into the operand before it ('a / 4!'), and the blanks end
// their operands there as those around "<>" did.
FormParts NotEqualForm(const LeftOperand& left, const std::string& right) {
    const bool member = StartsWithMemberAccessor(left.text);
    return Around(member ? "_S(" : "",
                  (member ? ")" : "") + (" " + Placeholder(CodeNotEqual) + " ") + StringSide(right));
}

// A member accessor anywhere in text; the expression runs only where one's
// head stands, and a chain's left operand is long.
bool HoldsAccessorHead(std::string_view text) {
    return text.find("_SM") != std::string_view::npos || text.find("_MM") != std::string_view::npos;
}

bool HoldsMemberAccessor(std::string_view text) {
    return HoldsAccessorHead(text) && ContainsMemberAccessor(std::string(text).c_str());
}

// A member accessor anywhere in a division operand: divide its text's value.
std::string DivisionOperand(const std::string& operand) {
    const bool member = HoldsMemberAccessor(operand);
    return "_D(" + (member ? "_S(" + operand + ")" : operand) + ")";
}

FormParts DivideForm(const LeftOperand& left, const std::string& right) {
    const bool member = left.accessorHead && ContainsMemberAccessor(std::string(left.text).c_str());
    return Around(member ? "_D(_S(" : "_D(", (member ? "))" : ")") + Placeholder(CodeDivide) + DivisionOperand(right));
}

// Shifts and bit operators bind more loosely than "/" in C++.
bool IsCompoundDivisionOperand(std::string_view text) {
    return text.find("<<") != std::string_view::npos || text.find(">>") != std::string_view::npos ||
           text.find('&') != std::string_view::npos;
}

std::string IntegerDivisionOperand(const std::string& operand) {
    std::string text = TakeString(TrimRight(TrimLeft(CopyString(operand.c_str(), 4))));
    return IsCompoundDivisionOperand(text) ? "(" + text + ")" : text;
}

FormParts IntegerDivideForm(const LeftOperand& operand, const std::string& right) {
    const std::string_view left = operand.text;
    size_t from = 0;
    size_t to = left.size();
    while (from < to && IsBlank(left[from])) ++from;
    while (to > from && IsBlank(left[to - 1])) --to;
    const bool compound = IsCompoundDivisionOperand(left.substr(from, to - from));
    FormParts parts = Around(compound ? "(int)((" : "(int)(",
                             (compound ? ")" : "") + std::string(" / ") + IntegerDivisionOperand(right) + ")");
    parts.keepFrom = from;
    parts.keepTo = to;
    return parts;
}

FormParts PowerForm(const LeftOperand&, const std::string& right) {
    AddNeededHeader("<math.h>");
    return Around("pow(", "," + right + ")");
}

FormParts ShiftRightForm(const LeftOperand&, const std::string& right) { return Around("Shr(", "," + right + ")"); }

// Whether text is the form of "<<" below: its last placeholder, the right
// operand measured behind it as the form measured it, and ")". A chain's
// left operand, all of the chain so far, is read no further back than its
// last right operand.
bool IsShiftLeftForm(std::string_view text) {
    static const std::string shift = Placeholder(CodeShiftLeft);
    if (text.empty() || text.back() != ')') return false;
    const size_t at = text.rfind(shift);
    if (at == std::string_view::npos || text[0] != '(') return false;
    // The bytes of text, a view into the line, go on behind its end: the
    // operand is measured in a copy of its end alone.
    const std::string right(text.substr(at + shift.size()));
    size_t from = 0;
    if (right[from] == '-' || right[from] == '+') {
        ++from;
        while (right[from] == ' ') ++from;
    }
    from += static_cast<size_t>(GetOperandLength(right.c_str() + from, right.c_str(), 1, ""));
    return from + 1 == right.size();
}

// C++ shifts no double: a float beside "<<" is taken as an integer, as "&",
// "|" and Mod take it ("_L(", the decimals cut off). A procedure's value
// needs nothing: the run-time library shifts it as an integer.
bool NeedsIntegerShiftOperand(std::string_view operand) { return !IsShiftLeftForm(operand) && MayHoldFloat(operand); }

FormParts ShiftLeftForm(const LeftOperand& left, const std::string& right) {
    const bool wrapLeft = NeedsIntegerShiftOperand(left.text);
    const std::string shifted = NeedsIntegerShiftOperand(right) ? "_L(" + right + ")" : right;
    return Around(wrapLeft ? "(_L(" : "(", (wrapLeft ? ")" : "") + Placeholder(CodeShiftLeft) + shifted + ")");
}

const TwoOperandOperator BitAndOperator = {" & ", BitAndTokens, "^", BitAndForm, true};
// A comparison beside "|" takes the whole "|" as its operand (see
// BracketBitOperands): its operands stop at "<" and ">".
const TwoOperandOperator BitOrOperator = {" | ", LogicalTokens, "^%&*/\\", BitOrForm, true};
const TwoOperandOperator ModuloOperator = {" mod ", CommaTokens, "", ModuloForm};
const TwoOperandOperator NotEqualOperator = {"<>", NotEqualTokens, ComparisonOperandChars, NotEqualForm, false, nullptr,
                                             true};
const TwoOperandOperator DivideOperator = {"/", DivideTokens, "", DivideForm};
// The left operand of "\\" takes in the "*" before it: 'a * 2 \\ 3' divides
// the product, as C++ would group 'a * 2 / 3'.
const TwoOperandOperator IntegerDivideOperator = {"\\", LogicalTokens, "", IntegerDivideForm, false, "*"};
const TwoOperandOperator PowerOperator = {"^", PowerTokens, "", PowerForm};
const TwoOperandOperator ShiftRightOperator = {">>", ShiftRightTokens, "", ShiftRightForm};
const TwoOperandOperator ShiftLeftOperator = {"<<", ShiftLeftTokens, "", ShiftLeftForm};

// One round of the operator at position of text (normalised): its form
// around the left operand, and in leftStart and rightEnd the span of the
// text it replaces. depthLeft receives the bracket depth where the left
// operand's scan ended.
FormParts OperatorForm(const TwoOperandOperator& op, const char* at, size_t position, size_t boundary,
                       size_t* leftStart, size_t* rightEnd, TransparentSpan skip = {}, int32_t* depthLeft = nullptr,
                       bool* accessorHead = nullptr) {
    const size_t operatorLength = std::strlen(op.operatorText);
    const OperandSpan span = MeasureOperands(at, position, operatorLength, boundary, op.allowed, op.leftAllowed, skip,
                                             depthLeft, op.rightWhenMember);
    const std::string_view left(at + span.leftStart, position - span.leftStart);
    std::string right(at + span.rightStart, span.rightEnd - span.rightStart);
    bool wrapLeft = false;
    if (op.logical) {
        wrapLeft = !(ComparedBefore(at, span.leftStart) && IsStringOperand(left));
        right = LogicalOperand(right, ComparedAfter(at, span.rightEnd));
    }
    *leftStart = span.leftStart;
    *rightEnd = span.rightEnd;
    // An accessor's head in the operand: the span stepped over is known.
    bool head;
    if (skip.to && skip.from >= span.leftStart && skip.to <= position && !skip.accessorHead) {
        const size_t before = std::min(skip.from + 2, position) - span.leftStart;
        const size_t after = skip.to - std::min<size_t>(skip.to - skip.from, 2);
        head = HoldsAccessorHead(left.substr(0, before)) ||
               HoldsAccessorHead(std::string_view(at + after, position - after));
    } else {
        head = HoldsAccessorHead(left);
    }
    if (accessorHead) *accessorHead = head;
    FormParts parts = op.form({left, head}, right);
    if (wrapLeft) {
        parts.before += "_L(";
        parts.after.insert(0, ")");
    }
    parts.keepTo = std::min(parts.keepTo, left.size());
    parts.keepFrom = std::min(parts.keepFrom, parts.keepTo);
    return parts;
}

// Rewrites the operator's occurrences from the left, one per round; each
// round measures its operands on the result of the round before. The
// rounds as written: the whole line normalised and searched again for
// each occurrence. Kept for the lines whose normalisation a second time
// would change them again.
char* ApplyTwoOperandOperatorByRounds(const TwoOperandOperator& op, const char* line) {
    HeapString text(CopyString(line, 4));
    RewriteUntilCountStopsFalling(text, op.operatorText, [&](HeapString& current) {
        current.Reset(RemoveBlanksAroundTokens(current.Release(), op.blankTokens));
        const char* at = current.get();
        const char* found = std::strstr(at, op.operatorText);
        if (!found) return false;
        const size_t position = static_cast<size_t>(found - at);
        size_t leftStart = 0, rightEnd = 0;
        const FormParts parts = OperatorForm(op, at, position, LeftBoundary(at, position), &leftStart, &rightEnd);
        std::string result(at, leftStart);
        result += parts.before;
        result.append(at + leftStart + parts.keepFrom, parts.keepTo - parts.keepFrom);
        result += parts.after;
        result += at + rightEnd;
        current.Reset(MakeHeapString(result));
        return true;
    });
    return text.Release();
}

bool IsTokenChar(const char* const* tokens, char c) {
    for (; *tokens; ++tokens) {
        if (std::strchr(*tokens, c)) return true;
    }
    return false;
}

bool HasLongToken(const char* const* tokens) {
    for (; *tokens; ++tokens) {
        if (std::strlen(*tokens) > 1) return true;
    }
    return false;
}

std::string Normalised(std::string_view text, const char* const* tokens) {
    return TakeString(RemoveBlanksAroundTokens(MakeHeapString(std::string(text)), tokens));
}

// The line of ApplyTwoOperandOperator and the count of the operator in it,
// kept as CountOccurrences would count it in the whole text. An edit
// recounts only around itself: a count from the left starts afresh behind
// any byte that no occurrence can hold.
//
// text() holds the line up to where the rounds have read, and a little
// more; the rest comes from rest_ as they need it (Load). An edit moves only
// the bytes behind it in text(): with all of the line there, each round of
// a chain of thousands moved the rest of the chain.
class CountedText {
public:
    CountedText(std::string text, const char* token)
        : rest_(std::move(text)), token_(token), count_(CountOccurrences(rest_.c_str(), token)) {}

    // Valid until the next Load or Replace.
    const std::string& text() const { return text_; }
    int count() const { return count_; }
    bool Loaded() const { return restAt_ == rest_.size(); }

    // text() at least up to size bytes, or all of the line.
    void Load(size_t size) {
        if (text_.size() >= size || Loaded()) return;
        const size_t count = std::min(size - text_.size(), rest_.size() - restAt_);
        text_.append(rest_, restAt_, count);
        restAt_ += count;
    }

    const std::string& All() {
        Load(std::string::npos);
        return text_;
    }

    void Replace(size_t from, size_t length, std::string_view replacement) {
        const int before = CountAround(from, from + length);
        text_.replace(from, length, replacement);
        count_ += CountAround(from, from + replacement.size()) - before;
    }

private:
    int CountAround(size_t from, size_t to) {
        while (from > 0 && std::strchr(token_, text_[from - 1])) --from;
        for (;;) {
            while (to < text_.size() && std::strchr(token_, text_[to])) ++to;
            if (to < text_.size() || Loaded()) break;
            Load(text_.size() + 64);
        }
        return CountOccurrences(text_.substr(from, to - from).c_str(), token_);
    }

    std::string text_;
    std::string rest_;   // the line as the rounds began it
    size_t restAt_ = 0;  // the first byte of rest_ not in text_
    const char* token_;
    int count_;
};

// The first byte of set in text[from, to), or to. strcspn would read on to
// the end of the line, in each round of a chain.
size_t FindAnyOf(const std::string& text, size_t from, size_t to, const char* set) {
    const size_t at = std::string_view(text).substr(from, to - from).find_first_of(set);
    return at == std::string_view::npos ? to : from + at;
}

// The runs of blanks in text[from, to) beside a byte of the one-byte
// tokens taken away, the normalisation of such tokens where nothing else
// changed.
void RemoveBlankRunsBesideTokens(CountedText& line, size_t from, size_t to, const char* const* tokens) {
    const std::string& text = line.text();
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t at = FindAnyOf(text, from, to, " \t\xA0"); at < to;) {
        size_t end = at;
        while (end < to && IsBlank(text[end])) ++end;
        if ((at > from && IsTokenChar(tokens, text[at - 1])) || (end < to && IsTokenChar(tokens, text[end]))) {
            runs.emplace_back(at, end);
        }
        if (end >= to) break;
        at = FindAnyOf(text, end, to, " \t\xA0");
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) line.Replace(run->first, run->second - run->first, "");
}

// The rounds of ApplyTwoOperandOperatorByRounds with the work of each kept
// to the part of the line it changes: the text outside the form is
// normalised already (a second normalisation leaves it as it is), the next
// occurrence cannot stand before the form, the count of occurrences changes
// only where the form went in, and the left operand stays in its place. In
// a chain the left operand is all the chain so far, and its scan steps over
// the part that the round before measured already. A chain of thousands of
// operators in one statement rescanned and copied the whole line each round.
char* ApplyTwoOperandOperator(const TwoOperandOperator& op, const char* line) {
    if (!std::strstr(line, op.operatorText)) return CopyString(line, 4);
    const char* const* tokens = op.blankTokens;
    const bool longTokens = HasLongToken(tokens);
    std::string normalised = TakeString(RemoveBlanksAroundTokens(CopyString(line, 4), tokens));
    // With a token of two bytes, taking blanks away can make one more, so
    // that the next round would find more to take away.
    if (longTokens && Normalised(normalised, tokens) != normalised) return ApplyTwoOperandOperatorByRounds(op, line);
    const size_t operatorLength = std::strlen(op.operatorText);
    // No round makes an assignment marker or takes one away; without one
    // the boundary is the start.
    const bool markers = normalised.find(DeclarationAssignMarker) != std::string::npos ||
                         normalised.find(AssignMarker) != std::string::npos;
    CountedText line_(std::move(normalised), op.operatorText);
    int remaining = CountOccurrences(line, op.operatorText);
    size_t searchFrom = 0;
    TransparentSpan skip;
    const auto widens = [&](char c) { return IsBlank(c) || (longTokens && IsTokenChar(tokens, c)); };
    // What a round reads behind the right operand, and how far behind the
    // operator the line is loaded.
    constexpr size_t LoadMargin = 64;
    size_t ahead = 256;
    for (;;) {
        size_t position = line_.text().find(op.operatorText, searchFrom);
        while (position == std::string::npos && !line_.Loaded()) {
            const size_t from = line_.text().size() >= operatorLength ? line_.text().size() - operatorLength + 1 : 0;
            line_.Load(line_.text().size() + ahead);
            position = line_.text().find(op.operatorText, std::max(from, searchFrom));
        }
        if (position == std::string::npos) break;
        size_t leftStart = 0, rightEnd = 0;
        int32_t depthLeft = 0;
        bool accessorHead = true;
        FormParts parts;
        for (;;) {
            line_.Load(position + ahead);
            const char* at = line_.text().c_str();
            parts = OperatorForm(op, at, position, markers ? LeftBoundary(at, position) : 0, &leftStart, &rightEnd,
                                 markers ? TransparentSpan() : skip, &depthLeft, &accessorHead);
            if (line_.Loaded() || rightEnd + LoadMargin <= line_.text().size()) break;
            ahead *= 2;
        }
        if (ahead > 4 * (rightEnd - position + LoadMargin) && ahead > 256) ahead /= 2;
        const size_t leftLength = position - leftStart;
        line_.Replace(leftStart + parts.keepTo, rightEnd - leftStart - parts.keepTo, parts.after);
        line_.Replace(leftStart, parts.keepFrom, parts.before);
        const size_t kept = parts.keepTo - parts.keepFrom;
        const size_t formEnd = leftStart + parts.before.size() + kept + parts.after.size();
        if (line_.count() == 0 || line_.count() >= remaining) break;
        line_.Load(formEnd + LoadMargin);
        const std::string& text = line_.text();
        remaining = line_.count();
        // The left operand, scanned whole from its end at depth 0 and left
        // at depth 0, can be stepped over by the next scan.
        skip = TransparentSpan();
        if (depthLeft == 0 && kept == leftLength && kept > 0) {
            skip = {leftStart + parts.before.size(), leftStart + parts.before.size() + kept, accessorHead};
        }
        // The next round's normalisation, where the form changed the text:
        // over the blanks (and with long tokens the token bytes) beside the
        // form and one byte more on each side.
        size_t from = leftStart;
        while (from > 0 && widens(text[from - 1])) --from;
        if (from > 0) --from;
        size_t to = formEnd;
        for (;;) {
            while (to < text.size() && widens(text[to])) ++to;
            if (to < text.size() || line_.Loaded()) break;
            line_.Load(text.size() + LoadMargin);
        }
        if (to < text.size()) ++to;
        // The normalisation takes only blanks and at signs away. With
        // one-byte tokens only those beside the left operand kept whole can
        // go (see below): in a chain it is all the chain so far.
        const char* const takenBytes = " \t\xA0@";
        const bool takes = skip.to && !longTokens ? FindAnyOf(text, from, skip.from + 1, takenBytes) < skip.from + 1 ||
                                                        FindAnyOf(text, skip.to - 1, to, takenBytes) < to
                                                  : FindAnyOf(text, from, to, takenBytes) < to;
        if (takes && !longTokens && !std::memchr(text.data() + from, '@', to - from)) {
            // One-byte tokens: each run of blanks beside a token goes, and
            // nothing else. The left operand kept whole begins and ends
            // with no blank, and its runs have the neighbours they had.
            // What goes behind it leaves it where it is; what goes before
            // it moves it.
            if (skip.to) {
                RemoveBlankRunsBesideTokens(line_, skip.to - 1, to, tokens);
                const size_t size = text.size();
                RemoveBlankRunsBesideTokens(line_, from, skip.from + 1, tokens);
                const size_t removed = size - line_.text().size();
                skip.from -= removed;
                skip.to -= removed;
            } else {
                RemoveBlankRunsBesideTokens(line_, from, to, tokens);
            }
        } else if (takes) {
            // The left operand kept is normalised already: the bytes on each
            // side of it are normalised again, each in a window that ends
            // inside it where neither a blank nor a token byte stands (in a
            // chain it is all the chain so far).
            const size_t keptFrom = leftStart + parts.before.size();
            const size_t keptTo = keptFrom + kept;
            size_t inner = keptFrom;
            while (inner < keptTo && widens(text[inner])) ++inner;
            if (inner < keptTo) ++inner;
            size_t outer = keptTo;
            while (outer > inner && widens(text[outer - 1])) --outer;
            if (outer > inner) --outer;
            std::vector<std::pair<size_t, size_t>> windows;  // the one behind first
            if (outer > inner) {
                windows = {{outer, to}, {from, inner}};
            } else {
                windows = {{from, to}};
            }
            for (const auto& window : windows) {
                const size_t length = window.second - window.first;
                const std::string normal = Normalised(std::string_view(text).substr(window.first, length), tokens);
                if (text.compare(window.first, length, normal) != 0) {
                    line_.Replace(window.first, length, normal);
                    skip = TransparentSpan();
                }
            }
        }
        // The windows take the blank behind a condition head for one beside
        // a sign ('if -1 <> a <> 2' became "if-1"): it goes back.
        if (const size_t head = HeadBeforeSign(line_.text().c_str())) {
            line_.Replace(head, 0, " ");
            if (skip.to && skip.from >= head) {
                ++skip.from;
                ++skip.to;
            }
        }
        searchFrom = from > operatorLength ? from - operatorLength + 1 : 0;
    }
    return MakeHeapString(line_.All());
}

// --- And and Or -----------------------------------------------------------

// Each operand of "and" and "or" is the whole comparison or arithmetic
// expression beside it: 'a + 1 > 2 or b < 3' is '_L(a + 1 > 2) || _L(b < 3)'.
// Arithmetic binds tighter than a comparison and a comparison tighter than
// these two, and a float compared keeps its decimals. "and" binds tighter
// than "or", as "&&" and "||" do: "or" runs after "and", and its operands
// reach over the "&&" written before.
struct LogicalOperator {
    const char* word;  // as it stands between its operands
    const char* cpp;
    bool overAnd;  // whether an operand reaches over "&&"
};

const LogicalOperator AndWord = {" and ", " && ", false};
const LogicalOperator OrWord = {" or ", " || ", true};

bool IsOperatorByte(char c) { return c != '\0' && std::strchr("+-*/\\^%&|<>=!", c) != nullptr; }

bool IsWordByte(char c) { return IsIdentifierByte(static_cast<unsigned char>(c), NameKind::Function); }

// The word of text that ends at end, or begins at from.
std::string_view WordEndingAt(const std::string& text, size_t end) {
    size_t from = end;
    while (from > 0 && IsWordByte(text[from - 1])) --from;
    return std::string_view(text).substr(from, end - from);
}

std::string_view WordBeginningAt(const std::string& text, size_t from) {
    size_t end = from;
    while (end < text.size() && IsWordByte(text[end])) ++end;
    return std::string_view(text).substr(from, end - from);
}

bool IsLogicalWord(std::string_view word) { return word == "and" || word == "or"; }

bool EndsWithAt(const std::string& text, size_t end, const char* marker) {
    return EndsWith(std::string_view(text).substr(0, end), marker);
}

bool IsAssignMarkerEnd(const std::string& text, size_t end) {
    return EndsWithAt(text, end, AssignMarker) || EndsWithAt(text, end, DeclarationAssignMarker);
}

bool IsAssignMarkerStart(const std::string& text, size_t at) {
    return text.compare(at, std::strlen(AssignMarker), AssignMarker) == 0 ||
           text.compare(at, std::strlen(DeclarationAssignMarker), DeclarationAssignMarker) == 0;
}

// For each "(" or "[" of text the index of the ")" or "]" that closes it and
// the other way round (any kind closes any), npos for a bracket left alone.
std::vector<size_t> PairBrackets(const std::string& text) {
    std::vector<size_t> match(text.size(), std::string::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') {
            open.push_back(i);
        } else if ((c == ')' || c == ']') && !open.empty()) {
            match[i] = open.back();
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

// A line read for the operands of one logical operator: its brackets
// paired, and its assigning "=".
class LogicalLine {
public:
    LogicalLine(const std::string& text, bool overAnd) : text_(text), overAnd_(overAnd), match_(PairBrackets(text)) {
        assigning_ = AssigningEquals();
    }

    // The operand that ends at end (blanks before end aside).
    size_t OperandStart(size_t end) const {
        size_t i = end;
        while (i > 0 && IsBlank(text_[i - 1])) --i;
        while (i > 0) {
            const char c = text_[i - 1];
            if (c == ')' && IsAssignMarkerEnd(text_, i)) break;
            if ((c == ')' || c == ']') && match_[i - 1] != npos) {
                i = match_[i - 1];
                continue;
            }
            if (c == '(' || c == '[' || c == ',' || c == ';' || c == ':') break;
            if (i >= 2 && text_[i - 2] == c && (c == '|' || (c == '&' && !overAnd_))) break;
            if (c == '=' && i - 1 == assigning_) break;
            if (IsBlank(c)) {
                size_t run = i - 1;
                while (run > 0 && IsBlank(text_[run - 1])) --run;
                if (run == 0 || !CrossesLeftwards(run, i)) break;
                i = run;
                continue;
            }
            --i;
        }
        while (i < end && IsBlank(text_[i])) ++i;
        return i;
    }

    // The end of the operand that begins at from (blanks after from aside),
    // without the blanks behind it.
    size_t OperandEnd(size_t from) const {
        size_t i = from;
        while (i < text_.size() && IsBlank(text_[i])) ++i;
        size_t end = i;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == '\xFF' && IsAssignMarkerStart(text_, i)) break;
            if ((c == '(' || c == '[') && match_[i] != npos) {
                i = match_[i] + 1;
                end = i;
                continue;
            }
            if (c == ')' || c == ']' || c == ',' || c == ';' || c == ':') break;
            if (i + 1 < text_.size() && text_[i + 1] == c && (c == '|' || (c == '&' && !overAnd_))) break;
            if (c == '=' && i == assigning_) break;
            if (IsBlank(c)) {
                size_t run = i;
                while (run < text_.size() && IsBlank(text_[run])) ++run;
                if (run == text_.size() || !CrossesRightwards(i, run)) break;
                i = run;
                continue;
            }
            end = ++i;
        }
        return end;
    }

private:
    static constexpr size_t npos = std::string::npos;

    // The blanks [from, to) stand inside an operand when an operator
    // stands beside them, or behind a "not"; a blank between two words
    // ('if a', 'print a', 'b or') ends it. A sign behind a statement's
    // first word ('if - 1 = a') begins the operand.
    bool CrossesLeftwards(size_t from, size_t to) const {
        const std::string_view before = WordEndingAt(text_, from);
        if (IsLogicalWord(before) || IsLogicalWord(WordBeginningAt(text_, to))) return false;
        if (before == "not" && IsWholeWordBefore(from - before.size())) return true;
        if (IsOperatorByte(text_[to]) && !IsOperatorByte(text_[from - 1])) {
            return !BeginsStatement(from - before.size());
        }
        return IsOperatorByte(text_[from - 1]) || IsOperatorByte(text_[to]);
    }

    bool CrossesRightwards(size_t from, size_t to) const {
        const std::string_view before = WordEndingAt(text_, from);
        if (IsLogicalWord(WordBeginningAt(text_, to))) return false;
        if (before == "not" && IsWholeWordBefore(from - before.size())) return true;
        return IsOperatorByte(text_[from - 1]) || IsOperatorByte(text_[to]);
    }

    bool IsWholeWordBefore(size_t at) const { return at == 0 || !IsWordByte(text_[at - 1]); }

    // Whether a word at at is the first of its statement (a command or a
    // keyword, not an operand).
    bool BeginsStatement(size_t at) const {
        while (at > 0 && IsBlank(text_[at - 1])) --at;
        return at == 0 || text_[at - 1] == ':';
    }

    // The "=" that assigns, as the "=" translation will tell: the first of a
    // statement that no keyword makes a comparison, with one operand before
    // it ('print a = 1' compares).
    size_t AssigningEquals() const {
        const size_t at = text_.find('=');
        if (at == npos || !IsAssigningEquals(text_.c_str(), at) || text_[at + 1] == '=') return npos;
        size_t from = text_.rfind(':', at);
        from = from == npos ? 0 : from + 1;
        size_t to = at;
        while (from < to && IsBlank(text_[from])) ++from;
        while (to > from && IsBlank(text_[to - 1])) --to;
        for (size_t i = from; i < to; ++i) {
            if (text_[i] == '(' || text_[i] == '[') {
                // An "=" inside a bracket is an argument's.
                if (match_[i] == npos || match_[i] > to) return npos;
                i = match_[i];
            } else if (IsBlank(text_[i])) {
                return npos;
            }
        }
        return at;
    }

    const std::string& text_;
    bool overAnd_;
    std::vector<size_t> match_;  // the partner of each paired bracket
    size_t assigning_ = npos;
};

// Every occurrence of the operator's word rewritten at once: its operands
// as long, the word as its C++. Between two words of one level the operand
// is the same and wrapped once. One pass over the line, its brackets paired
// beforehand: a chain of thousands stays linear.
char* ApplyLogicalOperator(const LogicalOperator& op, const char* line) {
    if (!std::strstr(line, op.word)) return CopyString(line, 4);
    // The blanks of a bit operation stay, for its own pass later: the
    // operands reach over them anyway
    const std::string text = TakeString(RemoveBlanksAroundTokens(CopyString(line, 4), BitAndTokens));
    const size_t wordLength = std::strlen(op.word);
    const LogicalLine reader(text, op.overAnd);
    std::vector<std::pair<size_t, size_t>> operands;
    std::vector<size_t> words;
    for (size_t at = text.find(op.word); at != std::string::npos; at = text.find(op.word, at + wordLength)) {
        const size_t rightFrom = at + wordLength;
        const size_t leftFrom = reader.OperandStart(at);
        size_t leftTo = at;
        while (leftTo > leftFrom && IsBlank(text[leftTo - 1])) --leftTo;
        operands.emplace_back(leftFrom, leftTo);
        size_t right = rightFrom;
        while (right < text.size() && IsBlank(text[right])) ++right;
        operands.emplace_back(right, std::max(right, reader.OperandEnd(rightFrom)));
        words.push_back(at);
    }
    std::sort(operands.begin(), operands.end());
    operands.erase(std::unique(operands.begin(), operands.end()), operands.end());

    // What goes in where: at one place the operands that end there close
    // (the inner first), an empty one stands, a word is replaced, then
    // operands open (the outer first).
    enum Kind { Close, Empty, Word, Open };
    struct Edit {
        size_t at;
        Kind kind;
        size_t key;  // the order among edits of one place and kind
    };
    std::vector<Edit> edits;
    edits.reserve(operands.size() * 2 + words.size());
    for (const auto& operand : operands) {
        if (operand.first == operand.second) {
            edits.push_back({operand.first, Empty, 0});
        } else {
            edits.push_back({operand.second, Close, ~operand.first});
            edits.push_back({operand.first, Open, ~operand.second});
        }
    }
    for (size_t at : words) edits.push_back({at, Word, 0});
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.key < b.key;
    });
    std::string out;
    out.reserve(text.size() + operands.size() * 4 + words.size() * 2);
    size_t copied = 0;
    for (const Edit& edit : edits) {
        if (edit.at < copied) continue;  // inside a word replaced
        out.append(text, copied, edit.at - copied);
        copied = edit.at;
        switch (edit.kind) {
        case Close: out += ')'; break;
        case Empty: out += "_L()"; break;
        case Open: out += "_L("; break;
        case Word:
            out += op.cpp;
            copied += wordLength;
            break;
        }
    }
    out.append(text, copied, std::string::npos);
    return MakeHeapString(out);
}

// --- Comparisons of string members ------------------------------------

// ">" or "<" with a string member on either side compares the strings: an
// operand that a member accessor begins is wrapped, the operator becomes its
// placeholder. Both operands reach over the rest of a chain.
FormParts StringComparisonForm(const LeftOperand& left, const std::string& right, unsigned char code) {
    const bool member = StartsWithMemberAccessor(left.text);
    return Around(member ? "_S(" : "", (member ? ")" : "") + Placeholder(code) + StringSide(right));
}

FormParts LessForm(const LeftOperand& left, const std::string& right) {
    return StringComparisonForm(left, right, CodeLess);
}

FormParts GreaterForm(const LeftOperand& left, const std::string& right) {
    return StringComparisonForm(left, right, CodeGreater);
}

const char* const LessTokens[] = {",", "<", "=", "|", "+", "-", nullptr};
const char* const GreaterTokens[] = {",", ">", "=", "|", "+", "-", nullptr};
const TwoOperandOperator LessOperator = {"<", LessTokens, ComparisonOperandChars, LessForm, false, nullptr, true};
const TwoOperandOperator GreaterOperator = {">",     GreaterTokens, ComparisonOperandChars, GreaterForm, false,
                                            nullptr, true};

// The shift operator is guarded meanwhile and given back at the end.
char* TranslateComparison(const char* line, const TwoOperandOperator& op, const char* shift, unsigned char shiftCode,
                          unsigned char code) {
    HeapString normal(RemoveBlanksAroundTokens(CopyString(line, 4), op.blankTokens));
    normal.Reset(ReplaceAll(normal.Release(), shift, Placeholder(shiftCode).c_str()));
    if (!std::strstr(normal.get(), op.operatorText)) return CopyString(line, 4);
    // Where no member accessor stands, no round changes an operand: each
    // puts its placeholder where the operator was.
    if (HoldsAccessorHead(normal.get())) normal.Reset(ApplyTwoOperandOperator(op, normal.get()));
    char* resolved = ResolvePlaceholder(normal.Release(), code, op.operatorText);
    return ResolvePlaceholder(resolved, shiftCode, shift);
}

// --- Assignment or comparison -----------------------------------------

// What a comparison puts around an operand: a string member is compared as
// a string, and "|" and "&" bind more loosely than "==" in C++.
struct SideWrap {
    const char* open;
    const char* close;
};

// Two searches of one byte each: find_first_of tests every byte against
// the set, and a chain asks this of long operands.
bool HoldsBitOperator(std::string_view text) {
    return text.find('|') != std::string_view::npos || text.find('&') != std::string_view::npos;
}

SideWrap ComparisonWrap(std::string_view operand, bool bitOperator) {
    if (StartsWithMemberAccessor(operand)) return {"_S(", ")"};
    if (bitOperator) return {"(", ")"};
    return {"", ""};
}

std::string ComparisonSide(const std::string& operand) {
    const SideWrap wrap = ComparisonWrap(operand, HoldsBitOperator(operand));
    return wrap.open + operand + wrap.close;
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

// "add p#.s$, x" comes here as "_SMI(pP,4,14) += x": the accessor reads the
// member's bytes into a new string, and "+=" would add to that copy and
// leave the member as it was. The member is written anew, as an assignment
// to it is. Takes over text.
char* AddToStringMember(char* input) {
    std::string text = TakeString(input);
    size_t from = 0;
    while (from < text.size() && IsBlank(text[from])) ++from;
    const std::string_view start = std::string_view(text).substr(from);
    if (StartsWith(start, "_SM(") || StartsWith(start, "_SMI(")) {
        const size_t close = ClosingParenthesis(text, text.find('(', from));
        size_t at = close == std::string::npos ? text.size() : close + 1;
        while (at < text.size() && IsBlank(text[at])) ++at;
        if (text.compare(at, 2, "+=") == 0) {
            const std::string member = text.substr(from, close + 1 - from);
            const std::string added = TrimmedBlanks(text.substr(at + 2));
            if (!added.empty()) text = text.substr(0, from) + PlainAssignment(member, "_S(" + member + ") + " + added);
        }
    }
    return MakeHeapString(text);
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

// What the normalisation before each "=" takes apart: the blanks beside
// these, the logical operators (guarded) and the compound ones.
const char* const EqualsBlankTokens[] = {",", ":", "=", "|", "+", "-", nullptr};
const PlaceholderToken EqualsLogicalTokens[] = {
    {" || ", CodeLogicalOr}, {"||", CodeLogicalOr}, {" && ", CodeLogicalAnd}, {"&&", CodeLogicalAnd}};
const PlaceholderToken EqualsCompoundTokens[] = {{"+=", CodePlusAssign},
                                                 {"-=", CodeMinusAssign},
                                                 {"!=", CodeNotEqual},
                                                 {"<=", CodeLessEqual},
                                                 {">=", CodeGreaterEqual}};

// Takes over text.
// "&&" and "||" are guarded also where earlier translators took their blanks
// away, or they would no longer end an operand: 'a = 1 or b = 2' compares
// twice, as 'a = 1 and b = 2' does.
char* NormaliseForEquals(char* text) {
    text = ReplaceByPlaceholders(text, EqualsLogicalTokens);
    text = RemoveBlanksAroundTokens(text, EqualsBlankTokens);
    return ReplaceByPlaceholders(text, EqualsCompoundTokens);
}

bool NormalisesToItself(const std::string& text) {
    return TakeString(NormaliseForEquals(MakeHeapString(text))) == text;
}

// Whether the two bytes around at are a pair the normalisation changes: an
// at sign, a blank beside one of its tokens, "&&", "||" or a compound
// operator. A text without any such pair normalises to itself.
bool NormalisesBetween(const std::string& text, size_t at) {
    if (at == 0 || at >= text.size()) return false;
    const char before = text[at - 1];
    const char after = text[at];
    if (before == '@' || after == '@') return true;
    if ((IsBlank(before) && IsTokenChar(EqualsBlankTokens, after)) ||
        (IsTokenChar(EqualsBlankTokens, before) && IsBlank(after))) {
        return true;
    }
    const char pair[] = {before, after, '\0'};
    for (const PlaceholderToken& t : EqualsLogicalTokens) {
        if (std::strcmp(t.token, pair) == 0) return true;
    }
    for (const PlaceholderToken& t : EqualsCompoundTokens) {
        if (std::strcmp(t.token, pair) == 0) return true;
    }
    return false;
}

// The rounds as written: each normalises the whole line again and rewrites
// its first "=". Kept for the lines EqualsChain cannot follow.
void RewriteEqualsByRounds(HeapString& text) {
    RewriteUntilCountStopsFalling(text, "=", [](HeapString& current) {
        HeapString work(NormaliseForEquals(CopyString(current.get(), 4)));
        if (!std::strchr(work.get(), '=')) return false;
        current.Reset(MakeHeapString(RewriteFirstEquals(work.get())));
        return true;
    });
}

// The texts a round reads from the whole line besides its operands: the
// assignment markers (an operand's left boundary, and an assignment before
// makes a comparison), the comparison keywords and the logical guards
// (blanks to the operand scans).
const std::vector<std::string>& TrackedTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list = {DeclarationAssignMarker, AssignMarker, Placeholder(CodeLogicalAnd),
                                         Placeholder(CodeLogicalOr)};
        for (const char* keyword : ComparisonKeywords) list.emplace_back(keyword);
        return list;
    }();
    return texts;
}

// The rounds of RewriteEqualsByRounds on a line that normalises to itself,
// each round's work kept to the part of the line it changes. A statement of
// thousands of "=" was normalised and copied whole for each of them.
//
// A comparison round puts the placeholder where the "=" was and wraps the
// operands in place; no byte it writes is a blank, a token of the
// normalisation or part of a pair it replaces, so the line still normalises
// to itself and the next round needs no normalisation. The next "=" stands
// behind the left operand and the placeholder. The markers, keywords and
// guards stay where they were unless one stands across a place where bytes
// go in or out: then that round, or the ones after it, are left to
// RewriteEqualsByRounds. An assignment round (a few per line at most) is
// RewriteFirstEquals on the whole line, which is read afresh after it.
//
// In a chain the left operand is all the chain so far. Its scan steps over
// the round before's form (left operand, placeholder, right operand) when
// that holds no end of an operand and as many "(" as ")", and whether a
// "|" or "&" stands in it is known from that round.
class EqualsChain {
public:
    // text: normalised.
    explicit EqualsChain(std::string text) { Restart(std::move(text)); }

    // The text with the rounds done.
    const std::string& text() {
        LoadAll();
        PutOpensIn();
        return text_;
    }
    int count() const { return count_; }

    // Rewrites the first "=" (the text holds one) as the rounds would;
    // false, with nothing changed, where it cannot tell what they would do.
    bool Round() {
        if (!sure_) return false;
        size_t position = text_.find('=', searchFrom_);
        while (position == std::string::npos && !Loaded()) {
            const size_t from = text_.size();
            Load(from + ahead_);
            position = text_.find('=', from);
        }
        if (position == std::string::npos) return false;
        ReadUpTo(position);
        TransparentSpan skip;
        if (form_.to && position >= form_.to && form_.leftWhole &&
            OperandIsWhole(Measured(), form_.rightFrom, form_.rightTo)) {
            skip.from = form_.from;
            skip.to = form_.to;
        }
        // The opens held back stand in the form stepped over; a scan into it
        // would find its ")" unpaired.
        if (opens_ && !skip.to) {
            PutOpensIn();
            return Round();
        }
        int32_t depthLeft = 0;
        OperandSpan span;
        for (;;) {
            Load(position + ahead_);
            span =
                MeasureOperands(Measured(), position, 1, boundary_, ComparisonOperandChars, nullptr, skip, &depthLeft);
            // The right operand and the bytes the round reads behind it are
            // in; else more of the line, and measure again.
            if (Loaded() || span.rightEnd + LoadMargin <= text_.size()) break;
            ahead_ *= 2;
        }
        if (ahead_ > 4 * (span.rightEnd - position + LoadMargin) && ahead_ > FirstAhead) ahead_ /= 2;
        const size_t operandStart = span.leftStart == 1 ? 0 : span.leftStart;
        if (!compared_ && !(operandStart > 0 && text_[operandStart - 1] != ':')) {
            LoadAll();
            PutOpensIn();
            Restart(RewriteFirstEquals(text_.c_str()));
            return true;
        }
        // Held back only while each left operand begins where they stand.
        if (opens_ && span.leftStart != opensAt_) {
            PutOpensIn();
            return Round();
        }
        return Compare(position, span, skip, depthLeft);
    }

private:
    // The form of the last comparison: [from, to) in the text, its right
    // operand [rightFrom, rightTo).
    struct Form {
        size_t from = 0;
        size_t to = 0;
        size_t rightFrom = 0;
        size_t rightTo = 0;
        bool leftWhole = false;  // the left operand's scan ended at depth 0
        bool bitOperator = false;
    };

    // text_ holds the line up to where the rounds have read, and a little
    // more; the rest is taken from rest_ as they need it. A round's edits
    // move only the bytes behind them in text_: with all of the line there,
    // each moved the rest of a chain of thousands.
    static constexpr size_t FirstAhead = 256;
    // What a round reads behind its right operand: the seams of its form
    // and the tracked texts across them.
    static constexpr size_t LoadMargin = 64;

    void Restart(std::string text) {
        rest_ = std::move(text);
        count_ = static_cast<int>(std::count(rest_.begin(), rest_.end(), '='));
        sure_ = NormalisesToItself(rest_);
        guards_ = rest_.find(Placeholder(CodeLogicalAnd)) != std::string::npos ||
                  rest_.find(Placeholder(CodeLogicalOr)) != std::string::npos;
        restMeasured_ = guards_ ? LogicalGuardsAsBlanks(rest_.c_str()) : std::string();
        text_.clear();
        measured_.clear();
        restAt_ = 0;
        ahead_ = FirstAhead;
        searchFrom_ = readFrom_ = boundary_ = 0;
        compared_ = false;
        form_ = Form();
        opens_ = 0;
    }

    bool Loaded() const { return restAt_ == rest_.size(); }

    // text_ (and measured_) at least up to size bytes, or all of the line.
    void Load(size_t size) {
        if (text_.size() >= size || Loaded()) return;
        const size_t count = std::min(size - text_.size(), rest_.size() - restAt_);
        text_.append(rest_, restAt_, count);
        if (guards_) measured_.append(restMeasured_, restAt_, count);
        restAt_ += count;
    }

    void LoadAll() { Load(std::string::npos); }

    // What the operand scans read: the guards as blanks where there are
    // any. Valid until the next Load.
    const char* Measured() const { return guards_ ? measured_.c_str() : text_.c_str(); }

    // The markers and keywords in [readFrom_, position).
    void ReadUpTo(size_t position) {
        const std::string_view read = std::string_view(text_).substr(readFrom_, position - readFrom_);
        for (const char* marker : {DeclarationAssignMarker, AssignMarker}) {
            const size_t length = std::strlen(marker);
            for (size_t at = read.find(marker); at != std::string_view::npos; at = read.find(marker, at + length)) {
                boundary_ = std::max(boundary_, readFrom_ + at + length);
                if (marker == AssignMarker) compared_ = true;
            }
        }
        for (const char* keyword : ComparisonKeywords) {
            if (!compared_ && read.find(keyword) != std::string_view::npos) compared_ = true;
        }
        readFrom_ = position;
    }

    // Whether a leftward operand scan may step over [from, to) of measured.
    static bool OperandIsWhole(const char* measured, size_t from, size_t to) {
        if (from == to) return true;
        int32_t depth = 0;
        const int32_t length = OperandLengthLeftwards(measured + to - 1, measured + from, ComparisonOperandChars,
                                                      nullptr, nullptr, &depth);
        return static_cast<size_t>(length) == to - from && depth == 0;
    }

    // Whether a tracked text stands across at of text, or the bytes around
    // it would be normalised.
    static bool Disturbed(const std::string& text, size_t at) {
        if (NormalisesBetween(text, at)) return true;
        for (const std::string& tracked : TrackedTexts()) {
            for (size_t back = 1; back < tracked.size() && back <= at; ++back) {
                if (text[at - back] == tracked[0] && text.compare(at - back, tracked.size(), tracked) == 0) return true;
            }
        }
        return false;
    }

    // The same at at of the text with the opens held back put in (at counts
    // them where they stand before it): near them, in a copy of the bytes
    // around at; further off, in text_ itself. No tracked text is as long
    // as Reach.
    bool Disturbed(size_t at) const {
        static constexpr size_t Reach = 32;
        if (!opens_ || at + Reach < opensAt_) return Disturbed(text_, at);
        if (at > opensAt_ + opens_ + Reach) return Disturbed(text_, at - opens_);
        // [from, to) of the text with the opens: the bytes of text_ before
        // them, the opens, the bytes of text_ behind them.
        const size_t from = at > Reach ? at - Reach : 0;
        const size_t to = at + Reach;
        std::string near;
        near.reserve(to - from);
        if (from < opensAt_) near.append(text_, from, std::min(to, opensAt_) - from);
        const size_t opensFrom = std::max(from, opensAt_);
        const size_t opensTo = std::min(to, opensAt_ + opens_);
        if (opensFrom < opensTo) near.append(opensTo - opensFrom, '(');
        const size_t behind = std::max(from, opensAt_ + opens_);
        if (behind < to && behind - opens_ < text_.size()) near.append(text_, behind - opens_, to - behind);
        return Disturbed(near, at - from);
    }

    // Where at of text_ stands once the opens held back are in: a place
    // behind them moves by their count.
    size_t WithOpens(size_t at) const { return opens_ && at > opensAt_ ? at + opens_ : at; }

    // The opens held back into text_ (and measured_), every place behind
    // them moved by their count. The form that begins where they stand
    // begins with them.
    void PutOpensIn() {
        if (!opens_) return;
        const std::string opens(opens_, '(');
        text_.insert(opensAt_, opens);
        if (guards_) measured_.insert(opensAt_, opens);
        for (size_t* at :
             {&searchFrom_, &readFrom_, &boundary_, &form_.from, &form_.to, &form_.rightFrom, &form_.rightTo}) {
            *at = WithOpens(*at);
        }
        opens_ = 0;
    }

    bool Compare(size_t position, const OperandSpan& span, const TransparentSpan& skip, int32_t depthLeft) {
        const size_t leftStart = span.leftStart;
        const size_t leftLength = position - leftStart;
        const size_t rightLength = span.rightEnd - span.rightStart;
        const std::string_view left(text_.data() + leftStart, leftLength);
        const std::string_view right(text_.data() + span.rightStart, rightLength);
        const bool steppedOver = skip.to && leftStart <= skip.from;
        const bool leftBit = steppedOver
                                 ? form_.bitOperator || HoldsBitOperator(left.substr(0, skip.from - leftStart)) ||
                                       HoldsBitOperator(std::string_view(text_).substr(skip.to, position - skip.to))
                                 : HoldsBitOperator(left);
        const bool rightBit = HoldsBitOperator(right);
        // With opens held back the left operand begins with one of them.
        const SideWrap leftWrap = ComparisonWrap(opens_ ? std::string_view("(") : left, leftBit);
        const SideWrap rightWrap = ComparisonWrap(right, rightBit);
        if ((*leftWrap.open && Disturbed(leftStart)) || (*rightWrap.close && Disturbed(WithOpens(span.rightEnd)))) {
            return false;
        }
        // A "(" around the left operand is held back: in a chain each left
        // operand is all of the chain so far, and each "(" put in moved it
        // all.
        const bool holdOpen = std::strcmp(leftWrap.open, "(") == 0;

        static const std::string equal = Placeholder(CodeEqual);
        const auto rewrite = [&](std::string& text) {
            std::string piece = leftWrap.close + equal + rightWrap.open;
            piece.append(text, span.rightStart, rightLength);
            piece += rightWrap.close;
            text.replace(position, span.rightEnd - position, piece);
            if (!holdOpen) text.insert(leftStart, leftWrap.open);
        };
        rewrite(text_);
        if (guards_) rewrite(measured_);
        --count_;
        if (holdOpen) {
            opensAt_ = leftStart;
            ++opens_;
        }

        // In text_, and where the bytes went in or out, with the opens.
        const size_t leftAt = leftStart + (holdOpen ? 0 : std::strlen(leftWrap.open));
        const size_t equalAt = leftAt + leftLength + std::strlen(leftWrap.close);
        const size_t rightAt = equalAt + equal.size() + std::strlen(rightWrap.open);
        const size_t rightTo = rightAt + rightLength;
        const size_t formEnd = rightTo + std::strlen(rightWrap.close);
        std::vector<size_t> seams = {WithOpens(equalAt), WithOpens(equalAt) + equal.size()};
        if (*leftWrap.open) {
            const size_t leftIn = holdOpen ? leftAt + opens_ : WithOpens(leftAt);
            seams.insert(seams.end(), {leftStart, leftIn, leftIn + leftLength});
        }
        if (*rightWrap.open) seams.insert(seams.end(), {WithOpens(rightAt), WithOpens(rightTo), WithOpens(formEnd)});
        for (size_t at : seams) {
            if (Disturbed(at)) sure_ = false;
        }
        searchFrom_ = readFrom_ = rightAt;
        form_.from = leftStart;
        form_.to = formEnd;
        form_.rightFrom = rightAt;
        form_.rightTo = rightTo;
        form_.leftWhole = depthLeft == 0;
        form_.bitOperator = leftBit || rightBit;
        return true;
    }

    std::string text_;
    std::string measured_;       // with guards_: LogicalGuardsAsBlanks of text_
    std::string rest_;           // the line as the chain began it
    std::string restMeasured_;   // with guards_: LogicalGuardsAsBlanks of rest_
    size_t restAt_ = 0;          // the first byte of rest_ not in text_
    size_t ahead_ = FirstAhead;  // how far behind an "=" text_ is filled
    bool guards_ = false;
    int count_ = 0;          // of "=" in text_
    bool sure_ = false;      // text_ normalises to itself, and the fields below are right
    size_t searchFrom_ = 0;  // no "=" before
    size_t readFrom_ = 0;    // the markers and keywords before are known
    size_t boundary_ = 0;    // the end of the last marker before readFrom_
    bool compared_ = false;  // an assignment marker or a comparison keyword stands before readFrom_
    Form form_;
    // The "(" of left operands held back, all at opensAt_ of text_ (the
    // start of the form they open); the places above are in text_ without
    // them.
    size_t opens_ = 0;
    size_t opensAt_ = 0;
};

// Every "=" of text turned into a comparison or an assignment, one after the
// other from the left, as RewriteEqualsByRounds does.
void RewriteEquals(HeapString& text) {
    std::string work = TakeString(NormaliseForEquals(CopyString(text.get(), 4)));
    // The first round finds none: the line stays as it came.
    if (work.find('=') == std::string::npos) return;
    // A line whose normalisation a second time would change it again goes
    // by the rounds from its first (the chain is not sure of it).
    EqualsChain chain(std::move(work));
    int remaining = CountOccurrences(text.get(), "=");
    bool begun = false;
    for (;;) {
        if (!chain.Round()) {
            // On from the line after the rounds done.
            if (begun) text.Reset(MakeHeapString(chain.text()));
            RewriteEqualsByRounds(text);
            return;
        }
        begun = true;
        const int now = chain.count();
        if (now == 0 || now >= remaining) break;
        remaining = now;
    }
    text.Reset(MakeHeapString(chain.text()));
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

// --- Bit operators beside comparisons ---------------------------------

// A comparison's operand is the whole bit or arithmetic expression beside
// it ('a & 6 <> 2' compares a & 6), but C++ binds "==", "!=", "<" and ">"
// tighter than "&" and "|": such an operand goes into brackets. It reaches
// over the operators and the blanks beside them, and ends at a bracket of
// its own level, a separator, "&&" or "||", an "=" (an assignment or
// another comparison), "<" or ">" (not of a shift), or a blank between two
// words. The brackets are paired beforehand and every operand is read at
// most twice, by the comparisons on its two sides: a chain stays linear.
class ComparisonOperands {
public:
    explicit ComparisonOperands(const std::string& text) : text_(text), match_(PairBrackets(text)) {}

    // The length of the comparison operator at at, or 0.
    size_t ComparisonAt(size_t at) const {
        const char c = text_[at];
        const char next = at + 1 < text_.size() ? text_[at + 1] : '\0';
        const char before = at > 0 ? text_[at - 1] : '\0';
        if ((c == '=' || c == '!') && next == '=') return 2;
        if (c != '<' && c != '>') return 0;
        if (next == '=') return 2;
        // A shift, or the "->" of a member.
        if (next == c || before == c || (c == '>' && before == '-')) return 0;
        return 1;
    }

    // The operand that ends at end: [*from, end), blanks at its start aside;
    // whether a "&" or "|" of its own level stands in it.
    bool Left(size_t end, size_t* from) const {
        bool bits = false;
        size_t i = end;
        while (i > 0 && IsBlank(text_[i - 1])) --i;
        while (i > 0) {
            const char c = text_[i - 1];
            if ((c == ')' || c == ']') && match_[i - 1] != npos) {
                i = match_[i - 1];
                continue;
            }
            if (EndsOperand(c)) break;
            if (c == '<' || c == '>') {
                // Only a shift or the "->" of a member goes on.
                if (i < 2 || (text_[i - 2] != c && !(c == '>' && text_[i - 2] == '-'))) break;
                i -= 2;
                continue;
            }
            if (c == '&' || c == '|') {
                if (i >= 2 && text_[i - 2] == c) break;
                bits = true;
            } else if (IsBlank(c)) {
                size_t run = i - 1;
                while (run > 0 && IsBlank(text_[run - 1])) --run;
                if (run == 0 || !CrossesLeftwards(run, i)) break;
                i = run;
                continue;
            }
            --i;
        }
        while (i < end && IsBlank(text_[i])) ++i;
        *from = i;
        return bits;
    }

    // The operand that begins at from (blanks after from aside): [*start,
    // *end) without the blanks around it.
    bool Right(size_t from, size_t* start, size_t* end) const {
        bool bits = false;
        size_t i = from;
        while (i < text_.size() && IsBlank(text_[i])) ++i;
        *start = *end = i;
        while (i < text_.size()) {
            const char c = text_[i];
            if ((c == '(' || c == '[') && match_[i] != npos) {
                i = *end = match_[i] + 1;
                continue;
            }
            if (EndsOperand(c)) break;
            const char next = i + 1 < text_.size() ? text_[i + 1] : '\0';
            if (c == '<' || c == '>') {
                if (next != c) break;
                i = *end = i + 2;
                continue;
            }
            if (c == '-' && next == '>') {
                i = *end = i + 2;
                continue;
            }
            if (c == '&' || c == '|') {
                if (next == c) break;
                bits = true;
            } else if (IsBlank(c)) {
                size_t run = i;
                while (run < text_.size() && IsBlank(text_[run])) ++run;
                if (run == text_.size() || !(IsOperatorByte(text_[i - 1]) || IsOperatorByte(text_[run]))) break;
                i = run;
                continue;
            }
            *end = ++i;
        }
        return bits;
    }

private:
    static constexpr size_t npos = std::string::npos;

    static bool EndsOperand(char c) { return std::strchr("([)],;:?=!", c) != nullptr; }

    // An operator beside the blanks [from, to) joins what stands on their two
    // sides, except a sign behind a statement's first word ('if -a & 1').
    bool CrossesLeftwards(size_t from, size_t to) const {
        if (IsOperatorByte(text_[from - 1])) return true;
        if (!IsOperatorByte(text_[to])) return false;
        size_t word = from;
        while (word > 0 && IsWordByte(text_[word - 1])) --word;
        while (word > 0 && IsBlank(text_[word - 1])) --word;
        return word > 0 && text_[word - 1] != ':';
    }

    const std::string& text_;
    std::vector<size_t> match_;  // the partner of each paired bracket
};

// Takes over text: every operand of a comparison that holds a "&" or "|" of
// its own level in brackets.
char* BracketBitOperands(char* input) {
    for (const char* prefix : GreaterThanPrefixes) {
        if (StartsWith(input, prefix)) return input;
    }
    const std::string text = TakeString(input);
    const ComparisonOperands operands(text);
    std::vector<std::pair<size_t, size_t>> wrapped;
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t length = operands.ComparisonAt(at);
        if (length == 0) continue;
        size_t from = 0, start = 0, end = 0;
        if (operands.Left(at, &from)) {
            size_t to = at;
            while (to > from && IsBlank(text[to - 1])) --to;
            wrapped.emplace_back(from, to);
        }
        if (operands.Right(at + length, &start, &end)) wrapped.emplace_back(start, end);
        at += length - 1;
    }
    if (wrapped.empty()) return MakeHeapString(text);
    // An operand between two comparisons is wrapped once; the others nest
    // or stand apart.
    std::sort(wrapped.begin(), wrapped.end());
    wrapped.erase(std::unique(wrapped.begin(), wrapped.end()), wrapped.end());
    std::vector<std::pair<size_t, char>> edits;  // where, and "(" after ")" at one place
    for (const auto& operand : wrapped) {
        edits.emplace_back(operand.first, '(');
        edits.emplace_back(operand.second, ')');
    }
    std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second == ')' && b.second == '(';
    });
    std::string out;
    out.reserve(text.size() + edits.size());
    size_t copied = 0;
    for (const auto& edit : edits) {
        out.append(text, copied, edit.first - copied);
        copied = edit.first;
        out += edit.second;
    }
    out.append(text, copied, std::string::npos);
    return MakeHeapString(out);
}

}  // namespace

char* TranslateAND_op(const char* line) {
    TraceFunction("TranslateAND_op()");
    return ApplyLogicalOperator(AndWord, line);
}

char* TranslateAND_op_bin(const char* line) {
    TraceFunction("TranslateAND_op_bin()");
    return ResolvePlaceholder(ApplyTwoOperandOperator(BitAndOperator, line), CodeBitAnd);
}

char* TranslateOR_op(const char* line) {
    TraceFunction("TranslateOR_op()");
    return ApplyLogicalOperator(OrWord, line);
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
    return TranslateComparison(line, GreaterOperator, ">>", CodeShiftRight, CodeGreater);
}

char* TranslateLT_op(const char* line) {
    TraceFunction("TranslateLT_op()");
    if (!std::strchr(line, '<') || StartsWith(line, "caseof ")) return CopyString(line, 4);
    return TranslateComparison(line, LessOperator, "<<", CodeShiftLeft, CodeLess);
}

char* TranslateEQU_op(const char* line) {
    TraceFunction("TranslateEQU_op()");
    if (!std::strchr(line, '=') || StartsWith(line, "caseof ")) return CopyString(line, 4);
    HeapString text(CopyString(line, 4));
    RewriteEquals(text);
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
    if (std::strstr(text, "+=")) text = AddToStringMember(text);
    if (std::strchr(incoming.get(), '+')) {
        HeapString operand(text);
        text = FixStructStringConcatenations(operand.get());
    }
    text = ReplaceAll(text, DeclarationAssignMarker, " = ");
    if (HoldsPlaceholder(text)) {
        // The blanks that NotEqualForm put around its placeholder give way to
        // those of its text.
        text = RemoveBlanksAround(text, Placeholder(CodeNotEqual).c_str());
        for (unsigned char code : FinalCodes) text = ResolvePlaceholder(text, code);
    }
    if (std::strpbrk(text, "&|") && std::strpbrk(text, "<>=")) text = BracketBitOperands(text);
    if (std::strstr(incoming.get(), "not ")) text = NegateWholeComparisons(text);
    // Taking the blanks around "+" and "-" away joins an operator and the
    // sign behind it ('a - -b'), and C++ would read "--" as a decrement.
    for (const char* joined : {"--", "++"}) {
        const char spaced[] = {joined[0], ' ', joined[1], '\0'};
        while (std::strstr(text, joined)) text = ReplaceAll(text, joined, spaced);
    }
    return text;
}
