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

// A "+" followed by an accessor: the argument behind the "+" is read as a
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
        const size_t length = static_cast<size_t>(GetArgumentLength(text.c_str() + argument, 0));
        out += "_S(";
        out.append(text, argument, length);
        out += ")";
        copied = argument + length;
    }
    out.append(text, copied, std::string::npos);
    return out;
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
        WrapRightOperands(WrapLeftOperands(TakeString(RemoveBlanksAround(CopyString(line, 4), "+"))));
    return CopyString(text.c_str(), 4);
}
