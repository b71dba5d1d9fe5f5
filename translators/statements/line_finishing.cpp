// Finishing a translated line: the literals put back with the names the
// translators bracketed (GOTO labels, procedure addresses, embedded SQL host
// variables) resolved, the statement terminator chosen against the blocks
// open in the C++ being written, and PVAR(...) expanded in inline C++ lines.
// These call the variable translators, so they sit here and not with the
// string-literal protection below them.

#include "translators/statements/statement_translators.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/cp1252.h"
#include "engine/fixed_stack.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/string_protection.h"

FixedStack<int> GeneratedBlockStack(32);

namespace {

const size_t MarkerLength = 6;  // every bracket of the GOTO, PROCADDR and SQL pairs

// The text between a bracket pair as a C++ name: without the '_S("' and '")'
// its literal received, lower case, umlauts spelled out.
std::string NormaliseBracketedName(std::string name) {
    if (name.size() >= 6 && name.compare(0, 4, "_S(\"") == 0 && name.compare(name.size() - 2, 2, "\")") == 0) {
        name = name.substr(4, name.size() - 6);
    }
    for (char& c : name) c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
    ReplaceEveryIn(name, "\xE4", "ae");
    ReplaceEveryIn(name, "\xF6", "oe");
    ReplaceEveryIn(name, "\xFC", "ue");
    ReplaceEveryIn(name, "\xDF", "ss");
    return name;
}

// The first bracketed text of result from open to the end of close, or
// false when there is no complete pair.
bool FindBracketed(const char* result, const char* open, const char* close, std::string& bracketed,
                   std::string& middle) {
    const char* start = std::strstr(result, open);
    if (!start) return false;
    const char* end = std::strstr(start + MarkerLength, close);
    if (!end) return false;
    bracketed.assign(start, end + MarkerLength);
    middle.assign(start + MarkerLength, end);
    return true;
}

char* ResolveGotoLabel(char* result) {
    std::string bracketed, middle;
    if (!FindBracketed(result, GotoLabelOpen, GotoLabelClose, bracketed, middle)) return result;
    return ReplaceAll(result, bracketed.c_str(), NormaliseBracketedName(middle).c_str());
}

char* ResolveProcedureAddresses(char* result) {
    std::string bracketed, middle;
    while (FindBracketed(result, ProcAddrOpen, ProcAddrClose, bracketed, middle)) {
        std::string name = NormaliseBracketedName(middle);
        const std::string replacement = "Proc_" + TakeString(ReplaceTypeSuffixes(MakeHeapString(name, 4)));
        result = ReplaceAll(result, bracketed.c_str(), replacement.c_str());
    }
    return result;
}

}  // namespace

char* ReSubstituteStrings(const char* text, const StringSubstitutionList* list, bool cppForm, bool escapes) {
    if (!list) return RestoreStringLiterals(text, list, cppForm, escapes);
    // The SQL brackets are looked for before the literals come back: only
    // there can they be the ones SQLEXEC wrote, never bytes of a literal.
    // The first bracketed text is bound; without its closing bracket the
    // opening one goes and nothing is bound.
    const auto restore = [&](std::string_view piece) {
        return TakeString(RestoreStringLiterals(std::string(piece).c_str(), list, cppForm, escapes));
    };
    const std::string_view source(text);
    std::string out;
    const size_t open = source.find(SqlTextOpen);
    const size_t close = open == std::string_view::npos ? open : source.find(SqlTextClose, open + MarkerLength);
    if (open == std::string_view::npos) {
        out = restore(source);
    } else if (close == std::string_view::npos) {
        out = restore(source.substr(0, open)) + restore(source.substr(open + MarkerLength));
    } else {
        out = restore(source.substr(0, open));
        out += BindSqlHostVariables(restore(source.substr(open + MarkerLength, close - open - MarkerLength)));
        out += restore(source.substr(close + MarkerLength));
    }
    char* result = MakeHeapString(out, 32);
    result = ResolveGotoLabel(result);
    result = ResolveProcedureAddresses(result);
    return MergeStringCalls(result);
}

namespace {

enum class Terminator { None, Semicolon, Label };

// Block kinds on GeneratedBlockStack.
enum BlockKind { IfBlock = 1, ElseBlock = 2, WhileBlock = 3, ForBlock = 4, StructBlock = 5, DoBlock = 8 };

Terminator DecideTerminator(const std::string& code) {
    if (code.empty()) return Terminator::None;
    if (code[0] == '#') return Terminator::None;
    if (StartsWithNoCase(code, "if ")) {
        GeneratedBlockStack.Push(IfBlock);
        return Terminator::None;
    }
    if (StartsWithNoCase(code, "else")) {
        GeneratedBlockStack.Push(ElseBlock);
        return Terminator::None;
    }
    if (StartsWithNoCase(code, "while ")) {
        GeneratedBlockStack.Push(WhileBlock);
        return Terminator::None;
    }
    // The closing line of a do-loop: the "}" before it has already closed
    // the loop's block, so it pops nothing (a second pop would drop the
    // enclosing level, and a structure closed later would lose its ";").
    if (StartsWithNoCase(code, "__while ")) return Terminator::Semicolon;
    if (StartsWithNoCase(code, "for ")) {
        GeneratedBlockStack.Push(ForBlock);
        return Terminator::None;
    }
    if (code == "do") {
        GeneratedBlockStack.Push(DoBlock);
        return Terminator::None;
    }
    if (StartsWithNoCase(code, "struct ")) {
        GeneratedBlockStack.Push(StructBlock);
        return Terminator::None;
    }
    if (StartsWithNoCase(code, "p_variant ") || StartsWith(code, "DWORD ") || StartsWith(code, "LRESULT ")) {
        return Terminator::None;
    }
    if (StartsWith(code, DeletedLineMarker) || StartsWith(code, "//")) return Terminator::None;
    if (code[0] == '{') return Terminator::None;
    if (EndsWith(code, ":")) return Terminator::Label;
    if (EndsWith(code, ";")) return Terminator::None;
    if (code[0] == '}') {
        return GeneratedBlockStack.Pop() == StructBlock ? Terminator::Semicolon : Terminator::None;
    }
    return Terminator::Semicolon;
}

}  // namespace

char* AddSemicolon(const char* line) {
    std::string code(line);
    size_t comment = code.find("//", 1);
    if (comment != std::string::npos) code.erase(comment);
    while (!code.empty() && IsBlank(code.back())) code.pop_back();

    const Terminator terminator = DecideTerminator(code);
    std::string out(line);
    if (terminator != Terminator::None) {
        if (StartsWithNoCase(out, "__while ")) out.erase(0, 2);
        // The terminator goes in front of the blanks before a comment.
        const size_t headEnd = std::min(out.find("//"), out.size());
        size_t spaces = 0;
        while (spaces < headEnd && out[headEnd - 1 - spaces] == ' ') ++spaces;
        out.insert(headEnd - spaces, terminator == Terminator::Label ? " 1;" : ";");
    }
    ReplaceEveryIn(out, ProtectedDoubleSlash, "//");
    if (terminator == Terminator::Label) {
        for (char& c : out) {
            if (c == '.' || c == '?') c = '_';
        }
    }
    return MakeHeapString(out, 4);
}

char* ExpandPVars(const char* line) {
    static const char Token[] = "PVAR(";
    const size_t tokenLength = sizeof Token - 1;
    const char* hit = std::strstr(line, Token);
    if (!hit) return CopyString(line, 4);

    std::string out;
    const char* read = line;
    while (hit) {
        out.append(read, hit);
        const char* argument = hit + tokenLength;
        const size_t length = static_cast<size_t>(GetArgumentLength(argument, 0));
        std::string name(argument, length);
        for (char& c : name) c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
        const HeapString sysVars(TranslateSysVars(name.c_str()));
        out += TakeString(TranslateVariables(sysVars.get()));
        read = argument + length;
        if (*read == ')') ++read;
        hit = std::strstr(read, Token);
    }
    out += read;
    return MakeHeapString(out, 4);
}
