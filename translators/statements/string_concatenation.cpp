// String concatenation and the blanks around operators: the rewrites that
// frame the operator pass.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/fixed_stack.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "translators/functions/function_translators.h"

namespace {

struct OperatorGuard {
    const char* text;
    const char* guard;
};

// Two-character operators, hidden while blanks go around single characters.
// clang-format off
const OperatorGuard OperatorGuards[] = {
    {"||", "\xD4\xD8"}, {"&&", "\xD5\xD8"}, {"+=", "\xD6\xD8"}, {"-=", "\xD7\xD8"},
    {"==", "\xD8\xD8"}, {"<=", "\xD3\xD8"}, {">=", "\xD2\xD8"}, {"!=", "\xD9\xD8"},
    {"++", "\xDA\xD8"}, {"--", "\xDB\xD8"}, {"//", "\xDC\xD8"}, {"/*", "\xDD\xD8"},
    {"*/", "\xDE\xD8"}, {"->", "\xDF\xD8"},
};
// clang-format on

// The operators that get one blank on each side, in this order.
const char* const SpacedOperators[][2] = {
    {"-", " - "}, {"+", " + "}, {"/", " / "}, {"|", " | "}, {"^", " ^ "}, {"\\", " \\ "},
};

// A pattern compiled once for the run of the program.
class CompiledPattern {
public:
    explicit CompiledPattern(const char* pattern) : program(CompileRegExp(pattern)) {}
    ~CompiledPattern() { FreeRegExp(program); }
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    // The span of the first match in text from offset on, as offsets.
    bool Find(const std::string& text, size_t from, size_t& start, size_t& end) {
        if (!program || from > text.size()) return false;
        const char* subject = text.c_str() + from;
        if (!ExecuteRegExp(program, subject)) return false;
        start = from + static_cast<size_t>(RegExpMatchStart(program) - subject);
        end = from + static_cast<size_t>(RegExpMatchEnd(program) - subject);
        return true;
    }

private:
    RegExpProgram* program;
};

// "_SM(...)" or "_MM(...)", with or without an offset ("_SMI("), with its
// closing parentheses and a "+" behind: the accessor is read as a string.
// Both kinds give the address of the member's bytes, and two addresses do
// not add up to a string.
std::string WrapLeftOperands(const std::string& text) {
    static CompiledPattern pattern("_[SM]M[I]?\\([^\\)]*\\)+\\+");
    std::string out;
    size_t copied = 0;
    size_t from = 0;
    size_t start = 0;
    size_t end = 0;
    while (pattern.Find(text, from, start, end)) {
        from = start + 4;
        if (start < copied) continue;  // inside an accessor already wrapped
        size_t begin = start;
        while (begin > copied && text[begin - 1] == '(') --begin;
        out.append(text, copied, begin - copied);
        copied = begin;
        if (begin > 0 && IsIdentifierByte(static_cast<unsigned char>(text[begin - 1]), NameKind::Function)) {
            continue;  // the tail of a longer name, or already inside a call
        }
        // Up to the "+" that ends the match: a "+" inside the accessor's
        // arguments belongs to it.
        const size_t plus = end - 1;
        out += "_S(";
        out.append(text, begin, plus - begin);
        out += ")";
        copied = plus;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// The placeholders that the operator pass leaves for "==", "!=", "<=", ">=",
// "+=", "-=" and "<<" until its end: each binds looser than a "+".
bool IsLooseOperatorPlaceholder(const char* p) {
    static const char codes[] = "\xEE\xEB\xEA\xE9\xED\xEC\xE6";
    return p[0] == OperatorPlaceholderLead[0] && p[1] != '\0' && std::strchr(codes, p[1]) &&
           std::strncmp(p + 2, OperatorPlaceholderTail, std::strlen(OperatorPlaceholderTail)) == 0;
}

// A comparison at operand[i]; not the ">" of a member's "->".
bool EndsConcatenatedOperand(const char* operand, size_t i) {
    const char c = operand[i];
    return c == '<' || c == '=' || (c == '>' && (i == 0 || operand[i - 1] != '-'));
}

// How far the operand behind a "+" reaches: its argument, up to a
// comparison at its own level, which binds looser than the "+"
// ('sA+_SMI(..)>x' compares the sum; it does not add the truth value of a
// comparison to sA).
size_t ConcatenatedOperandLength(const char* operand) {
    const size_t length = static_cast<size_t>(GetArgumentLength(operand, 0));
    int depth = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = operand[i];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && (EndsConcatenatedOperand(operand, i) || IsLooseOperatorPlaceholder(operand + i))) {
            while (i > 0 && operand[i - 1] == ' ') --i;
            return i;
        }
    }
    return length;
}

// A "+" followed by an accessor: the operand behind the "+" is read as a
// string.
std::string WrapRightOperands(const std::string& text) {
    static CompiledPattern pattern("\\+[\\(]*_[SM]M[I]?\\([^\\)]*\\)");
    std::string out;
    size_t copied = 0;
    size_t from = 0;
    size_t plus = 0;
    size_t end = 0;
    while (pattern.Find(text, from, plus, end)) {
        from = plus + 1;
        // An argument measured before may have reached over this "+".
        if (plus < copied) continue;
        out.append(text, copied, plus + 1 - copied);
        const size_t argument = plus + 1;
        const size_t length = ConcatenatedOperandLength(text.c_str() + argument);
        out += "_S(";
        out.append(text, argument, length);
        out += ")";
        copied = argument + length;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// The blank between a statement's word and a sign behind it, which the blank
// removal around "+" took: "if+a" or "print+a" is no statement any
// translator after this one knows. Every "+" has blanks around it by now
// (AddOperatorBlanks), so a word directly before one had its blank.
std::string KeepSignBlanks(std::string text) {
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        size_t end = at;
        while (end < text.size() &&
               ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) {
            ++end;
        }
        if (end > at && end + 1 < text.size() && text[end] == '+' && text[end + 1] != '+' && text[end + 1] != '=') {
            text.insert(end, 1, ' ');
        }
        // The next statement of the line begins behind a ":" ('case 1 : print +a').
        const size_t colon = text.find(':', end);
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return text;
}

}  // namespace

char* AddOperatorBlanks(const char* line) {
    TraceFunction("AddOperatorBlanks()");
    ReplacementRun run(CopyString(line, 4));
    for (const OperatorGuard& entry : OperatorGuards) run.ReplaceAll(entry.text, entry.guard);
    for (const auto& spaced : SpacedOperators) run.ReplaceAll(spaced[0], spaced[1]);
    for (const OperatorGuard& entry : OperatorGuards) run.ReplaceAll(entry.guard, entry.text);
    char* text = run.Release();
    while (std::strstr(text, "  ")) text = ReplaceAll(text, "  ", " ");
    return text;
}

namespace {

// A literal or a string variable ("s" and a capital, "sName"); a lower-case
// "s" begins a function that is still to be translated ("sqrt(").
bool BeginsString(const char* p) {
    return std::strncmp(p, StringPlaceholderOpen, std::strlen(StringPlaceholderOpen)) == 0 ||
           (p[0] == 's' && p[1] >= 'A' && p[1] <= 'Z');
}

}  // namespace

char* TranslateStringConcatenations(const char* line) {
    TraceFunction("TranslateStringConcatenations()");
    const char* marker = std::strstr(line, AssignMarker);
    if (!marker) return CopyString(line, 4);

    const char* p = marker + std::strlen(AssignMarker);
    std::string out(line, static_cast<size_t>(p - line));
    // One flag per open parenthesis: 1 when it opened a call.
    FixedStack<int> callFlags(32);
    bool converting = false;
    int callDepth = 0;
    bool afterName = false;

    for (; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsIdentifierByte(c, NameKind::Function)) {
            if (!converting && callDepth == 0 &&
                (StartsWithNoCase(p, "_SM(") || StartsWithNoCase(p, "_MM(") || StartsWithNoCase(p, "_SMI(") ||
                 StartsWithNoCase(p, "_MMI("))) {
                out += "_S(";
                converting = true;
            }
            out += *p;
            afterName = true;
            continue;
        }
        if (converting && callDepth == 0 &&
            (IsLooseOperatorPlaceholder(p) || EndsConcatenatedOperand(line, static_cast<size_t>(p - line)))) {
            // The string ends before a comparison: 'nX = sA + _SM(..) = sB'
            // compares the sum.
            size_t blanks = 0;
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
                ++blanks;
            }
            out += ')';
            out.append(blanks, ' ');
            converting = false;
        }
        if (c == '(') {
            callFlags.Push(afterName ? 1 : 0);
            if (afterName) ++callDepth;
            out += '(';
        } else if (c == ')') {
            if (callFlags.Pop() == 1 && callDepth > 0) --callDepth;
            out += ')';
        } else if ((c == ';' || c == ',') && callDepth == 0) {
            if (converting) out += ')';
            out += c == ';' ? "+" : "+_S(\" \")+";
            // The operand behind is read as a string unless it is one: after
            // a "," too, or 's$ = "a", n%' would add a number to a string.
            converting = !BeginsString(p + 1);
            if (converting) out += "_S(";
        } else {
            out += *p;
        }
        afterName = false;
    }
    if (converting) out += ')';
    return CopyString(out.c_str(), 4);
}

char* FixStructStringConcatenations(const char* line) {
    TraceFunction("FixStructStringConcatenations()");
    if (!ContainsMemberAccessor(line)) return CopyString(line, 4);
    const std::string text =
        KeepSignBlanks(WrapRightOperands(WrapLeftOperands(TakeString(RemoveBlanksAround(CopyString(line, 4), "+")))));
    return CopyString(text.c_str(), 4);
}
