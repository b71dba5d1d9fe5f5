// Calls of DEF macros, DEF external functions and imported DLL functions.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "translators/call_rewrite_line.h"

namespace {

const size_t OpenLength = sizeof(StringPlaceholderOpen) - 1;
const size_t CloseLength = sizeof(StringPlaceholderClose) - 1;
// Open and close around a number of one to three digits.
const size_t LoneLiteralMaxLength = 11;

bool StartsWithLiteral(std::string_view argument) { return argument.substr(0, OpenLength) == StringPlaceholderOpen; }

bool IsLoneLiteral(std::string_view argument) {
    return StartsWithLiteral(argument) && argument.size() <= LoneLiteralMaxLength &&
           argument.size() >= OpenLength + CloseLength &&
           argument.substr(argument.size() - CloseLength) == StringPlaceholderClose;
}

// The call test shared by macros and external functions; "def " in front
// keeps the defining statement as it is.
bool IsCallAt(const std::string& text, size_t at, size_t searchFrom, bool dotEndsCall) {
    if (at == searchFrom) return true;
    if (at > 0) {
        unsigned char before = static_cast<unsigned char>(text[at - 1]);
        if (IsIdentifierByte(before, NameKind::Function)) return false;
        if (dotEndsCall && before == '.') return false;
    }
    if (at - searchFrom >= 4 && StartsWithNoCase(text.c_str() + at - 4, "def ")) return false;
    return true;
}

std::string MacroCallName(const char* name) {
    std::string out = "P_";
    for (const char* p = name; *p; ++p) {
        unsigned char c = ToUpperCp1252(static_cast<unsigned char>(*p));
        switch (c) {
        case '%': out += "_Int_"; break;
        case '&': out += "_Lng_"; break;
        case '$': out += "_Str_"; break;
        case '!': out += "_Dbl_"; break;
        case '#': out += "_Ptr_"; break;
        case '.': out += '_'; break;
        default: out += static_cast<char>(c);
        }
    }
    return out + "(";
}

// Marks the string arguments of the call whose list starts at position;
// blanks in front of an argument do not hide its literal.
void MarkExternalArguments(std::string& text, size_t position) {
    for (;;) {
        int32_t n = GetArgumentLength(text.c_str() + position, 0);
        if (n <= 0) return;
        size_t start = position;
        while (start < position + n && text[start] == ' ') ++start;
        std::string_view argument(text.c_str() + start, position + n - start);
        if (IsLoneLiteral(argument)) {
            text.insert(start, LpStringMarker);
            n += sizeof(LpStringMarker) - 1;
        } else if (StartsWithLiteral(argument)) {
            text.insert(position + n, ")");
            text.insert(start, "(p_ptr)Addr(");
            n += 1 + sizeof("(p_ptr)Addr(") - 1;
        }
        position += n;
        if (position < text.size() && text[position] == ',') ++position;
    }
}

// Where the names in front of a "(" end.
std::vector<size_t> ParenthesisPositions(const char* line) {
    std::vector<size_t> ends;
    for (const char* p = std::strchr(line, '('); p; p = std::strchr(p + 1, '('))
        ends.push_back(static_cast<size_t>(p - line));
    return ends;
}

bool IsImportNameChar(unsigned char c) {
    static const ByteSet Marks("_~%&!$#?.");
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == 0 || Marks.Has(c);
}

// clang-format off
const char* const ImportExclusions[] = {
    "if ", "!(", "&& ", "? (", "& (", "for ", "int(", "while ", "_msize", "sizeof(",
    "strcpy(", "memset(", "__while ", "p_string(", "strcpy_prf(",
    // Word operators the logic passes write in lower case.
    "not ", "not(", "xor ",
};
// clang-format on

// The leftmost "name (" at or behind from: its start and length.
bool FindImportPattern(std::string_view text, size_t from, size_t& start, size_t& length) {
    size_t s = from;
    while (s < text.size()) {
        // A name starts with a letter or "_": "%(1)" is a DEF parameter.
        unsigned char first = static_cast<unsigned char>(text[s]);
        if (!((first >= 'a' && first <= 'z') || first == '_')) {
            ++s;
            continue;
        }
        size_t e = s;
        while (e < text.size() && IsImportNameChar(static_cast<unsigned char>(text[e]))) ++e;
        size_t r = e;
        while (r < text.size() && text[r] == ' ') ++r;
        if (r < text.size() && text[r] == '(') {
            start = s;
            length = r + 1 - s;
            return true;
        }
        // A later start inside the same run ends at the same byte.
        s = e;
    }
    return false;
}

// An exclusion, or a call of a built-in function that its translator told
// of and left as written: the warning is the whole answer, it is no import.
bool IsExcludedImport(std::string_view text, size_t at) {
    for (const char* exclusion : ImportExclusions) {
        if (text.compare(at, std::strlen(exclusion), exclusion) == 0) return true;
    }
    for (const std::string& call : UntranslatedCalls()) {
        if (text.compare(at, call.size(), call) == 0) return true;
    }
    return false;
}

}  // namespace

// Only the names that end in front of a "(" of the line are walked, in the
// list's order: a rewrite writes capitals, "Ext_" and markers, in which no
// later name's call can begin, so no other name can have a call.
char* TranslateMacroCalls(const char* line) {
    TraceFunction("TranslateMacroCalls()");
    if (!std::strchr(line, '(')) return CopyString(line, 4);
    std::string text = line;
    for (const NameHit& hit : FindMacroNamesEndingAt(line, ParenthesisPositions(line))) {
        std::string search = hit.name;
        for (char& c : search) c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
        search += '(';
        std::string call = MacroCallName(hit.name);
        size_t from = 0;
        for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
            if (IsCallAt(text, at, from, false)) {
                text.replace(at, search.size(), call);
                from = at + call.size();
            } else {
                from = at + search.size();
            }
        }
    }
    return MakeHeapString(text);
}

char* TranslateExtFuncCalls(const char* line) {
    TraceFunction("TranslateExtFuncCalls()");
    if (!std::strchr(line, '(')) return CopyString(line, 4);
    std::string text = line;
    for (const NameHit& hit : FindExternalFunctionNamesEndingAt(line, ParenthesisPositions(line))) {
        std::string search = std::string(hit.name) + "(";
        size_t from = 0;
        for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
            if (IsCallAt(text, at, from, true)) {
                MarkExternalArguments(text, at + search.size());
                text.insert(at, "Ext_");
                from = at + 4 + search.size();
            } else {
                from = at + search.size();
            }
        }
    }
    return MakeHeapString(text);
}

void AppendDllArgument(std::string& out, std::string_view argument) {
    if (IsLoneLiteral(argument)) {
        out += LpStringMarker;
        out += argument;
    } else if (StartsWithLiteral(argument)) {
        out += "_L(Addr(";
        out += argument;
        out += "))";
    } else {
        out += "_L(";
        out += argument;
        out += ')';
    }
}

void AppendDllArguments(std::string& out, const CallArguments& arguments, size_t from) {
    // An empty argument at the end ("call(p,)") passes nothing.
    size_t end = arguments.size();
    if (end > from && arguments.back().empty()) --end;
    out += ',';
    out += std::to_string(end > from ? end - from : 0);
    for (size_t i = from; i < end; ++i) {
        out += ',';
        AppendDllArgument(out, arguments[i]);
    }
}

namespace {

// Every import call behind from, on the whole line.
void RewriteImportCallsFrom(std::string& text, size_t from) {
    size_t at = 0;
    size_t length = 0;
    while (FindImportPattern(text, from, at, length)) {
        if ((at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Function)) ||
            IsExcludedImport(text, at)) {
            from = at + length;
            continue;
        }
        std::string name;
        for (size_t i = at; i + 1 < at + length; ++i) {
            if (text[i] != ' ') name += text[i];
        }
        std::string arguments;
        int count = 0;
        size_t position = at + length;
        for (;;) {
            int32_t n = GetArgumentLength(text.c_str() + position, 0);
            if (n <= 0) break;
            std::string_view argument(text.c_str() + position, n);
            ++count;
            arguments += ',';
            AppendDllArgument(arguments, argument);
            position += n;
            if (position < text.size() && text[position] == ',') ++position;
        }
        // An argument left out before others: the call stays as written
        // (its translator has named the statement).
        if (position < text.size() && text[position] == ',') {
            from = at + length;
            continue;
        }
        // An unclosed list ends with the line; the call is closed anyway.
        if (position < text.size() && text[position] == ')') ++position;
        std::string head = "CallImport(_I(\"" + name + "\")," + std::to_string(count);
        text.replace(at, position - at, head + arguments + ")");
        from = at + head.size();
    }
}

// Moves line's cursor to where FindImportPattern finds the next "name ("
// ahead, its length bytes long; false when there is none.
bool AdvanceToImportPattern(CallRewriteLine& line, size_t& length) {
    while (line.AheadSize() > 0) {
        const unsigned char first = static_cast<unsigned char>(line.Ahead(0));
        if (!((first >= 'a' && first <= 'z') || first == '_')) {
            line.Advance(1);
            continue;
        }
        size_t e = 0;
        while (e < line.AheadSize() && IsImportNameChar(static_cast<unsigned char>(line.Ahead(e)))) ++e;
        size_t r = e;
        while (r < line.AheadSize() && line.Ahead(r) == ' ') ++r;
        if (r < line.AheadSize() && line.Ahead(r) == '(') {
            length = r + 1;
            return true;
        }
        line.Advance(e);
    }
    return false;
}

bool IsExcludedImportAhead(CallRewriteLine& line) {
    const auto ahead = [&](const char* text) {
        size_t i = 0;
        while (text[i] && line.Ahead(i) == text[i]) ++i;
        return !text[i];
    };
    for (const char* exclusion : ImportExclusions) {
        if (ahead(exclusion)) return true;
    }
    for (const std::string& call : UntranslatedCalls()) {
        if (ahead(call.c_str())) return true;
    }
    return false;
}

// The rewrite of the import call whose "name (" (length bytes) stands at
// the cursor of line, as RewriteImportCallsFrom makes it; false, and line
// unchanged, where only the whole line can say what it becomes.
bool RewriteImportCall(CallRewriteLine& line, size_t length) {
    std::string name;
    for (size_t i = 0; i + 1 < length; ++i) {
        if (line.Ahead(i) != ' ') name += line.Ahead(i);
    }
    const CallRewriteLine::CallList list = line.CutList(length, false);
    // An argument left out before others: the call stays as written.
    if (line.Ahead(list.rest) == ',') {
        line.Advance(length);
        return true;
    }
    const std::string head = "CallImport(_I(\"" + name + "\")," + std::to_string(list.arguments.size());
    const size_t written = line.WrittenAhead();
    const auto wrapped = [&](const std::string& taken, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text += ',';
            AppendDllArgument(text, std::string_view(taken).substr(list.arguments[i].start, list.arguments[i].length));
        }
        return text;
    };
    if (line.LastArgumentStays(list) && list.arguments.back().length > LoneLiteralMaxLength) {
        // An argument that ends with the line stays where it is.
        const CallRewriteLine::Argument& last = list.arguments.back();
        bool literal = true;
        for (size_t i = 0; i < OpenLength && literal; ++i) {
            literal = line.Ahead(last.start + i) == StringPlaceholderOpen[i];
        }
        const bool closerTaken = list.rest > last.start + last.length;
        const std::string taken = line.Take(last.start);
        line.AppendBehind(head);
        line.PutAhead(wrapped(taken, list.arguments.size() - 1) + (literal ? ",_L(Addr(" : ",_L("));
        if (closerTaken) line.RemoveCloser();
        line.AddClosers(literal ? 3 : 2);
        return true;
    }
    if (list.arguments.empty() && list.rest > written) {
        // The ")" behind "name (" is a counted one.
        line.Take(length);
        line.RemoveCloser();
        line.AppendBehind(head);
        line.PutAhead(")");
        return true;
    }
    if (list.rest > written) return false;
    // The arguments stay where they are, wrapped as AppendDllArgument wraps
    // them, so that the calls inside are not copied.
    std::vector<CallRewriteLine::Wrap> wraps;
    for (const CallRewriteLine::Argument& argument : list.arguments) {
        const size_t end = argument.start + argument.length;
        bool literal = argument.length >= OpenLength;
        for (size_t i = 0; i < OpenLength && literal; ++i) {
            literal = line.Ahead(argument.start + i) == StringPlaceholderOpen[i];
        }
        bool lone = literal && argument.length <= LoneLiteralMaxLength && argument.length >= OpenLength + CloseLength;
        for (size_t i = 0; i < CloseLength && lone; ++i) {
            lone = line.Ahead(end - CloseLength + i) == StringPlaceholderClose[i];
        }
        CallRewriteLine::Wrap wrap;
        if (lone) {
            wrap.before = std::string(",") + LpStringMarker;
        } else if (literal) {
            wrap.before = ",_L(Addr(";
            wrap.after = "))";
        } else {
            wrap.before = ",_L(";
            wrap.after = ")";
        }
        wraps.push_back(std::move(wrap));
    }
    line.WrapList(length, list, head, "", wraps);
    return true;
}

}  // namespace

// An unclosed call's list reaches to the end of the line, and so does that
// of every call inside it: CallRewriteLine keeps them from reading the line
// again for each.
char* TranslateImportCalls(const char* line) {
    size_t start = 0;
    size_t length = 0;
    // Without a "name (" nothing is rewritten, either way below.
    if (!std::strchr(line, '(')) return CopyString(line, 4);
    // Most lines hold only "name (" texts that both rewrites below pass
    // over ("if (", a method's call): such a line is copied as it is.
    const std::string_view original(line);
    for (size_t from = 0;; from = start + length) {
        if (!FindImportPattern(original, from, start, length)) return CopyString(line, 4);
        const bool behindName =
            start > 0 && IsIdentifierByte(static_cast<unsigned char>(original[start - 1]), NameKind::Function);
        if (!behindName && !IsExcludedImport(original, start)) break;
    }
    if (!CallRewriteLine::Takes(line)) {
        std::string text = line;
        RewriteImportCallsFrom(text, 0);
        return MakeHeapString(text);
    }
    CallRewriteLine rewrite(line);
    while (AdvanceToImportPattern(rewrite, length)) {
        const std::string& behind = rewrite.Behind();
        if ((!behind.empty() && IsIdentifierByte(static_cast<unsigned char>(behind.back()), NameKind::Function)) ||
            IsExcludedImportAhead(rewrite)) {
            rewrite.Advance(length);
            continue;
        }
        if (!RewriteImportCall(rewrite, length)) {
            const size_t from = rewrite.Behind().size();
            std::string text = rewrite.Text();
            RewriteImportCallsFrom(text, from);
            return MakeHeapString(text);
        }
    }
    return MakeHeapString(rewrite.Text());
}
