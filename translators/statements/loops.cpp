// WHILE, WHILENOT, WHILELOOP, REPEAT and FOR loops, their closing
// statements, and the keyword list that runs them.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/fixed_stack.h"
#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"
#include "translators/functions/function_translators.h"

namespace {

// Kinds on LoopStack. Only WhileLoopKind is ever tested; the others keep the
// pushes and pops paired.
enum LoopKind { WhileKind = 1, WhileNotKind = 2, WhileLoopKind = 3, RepeatKind = 4, ForKind = 5 };

void PushLoop(LoopKind kind, const char* line) {
    PushBlockLevel(LoopStack, kind, "Schleifen", line);
}

// WHILE and WHILENOT: the loop variable saved, then a test whose value the
// loop variable takes.
char* TranslateConditionLoop(const char* line, const char* keyword, const char* head,
                             const char* closer, LoopKind kind) {
    if (!FindKeywordAtWordStart(line, keyword)) return CopyString(line, 4);
    char* work = RemoveBlanksAround(CopyString(line, 4), keyword);
    const char* condition = std::strstr(work, keyword) + std::strlen(keyword);
    std::string out = TakeClosePending() ? "}\n" : "";
    out += head;
    out += " = ";
    char* test = ConditionTest(condition, condition + std::strlen(condition));
    out += test;
    FreeString(test);
    out += closer;
    FreeString(work);
    PushLoop(kind, line);
    return CopyString(out.c_str(), 4);
}

// WEND and ENDWHILE: the innermost open loop decides what is restored.
char* TranslateLoopEnd(const char* line, const char* keyword) {
    std::string replacement = IsClosePending() ? "}\n}\n" : "}\n";
    replacement += PeekBlockLevel(LoopStack) == WhileLoopKind ? "PopWhileLoop()" : "PopVar(g_lLoop)";
    int replaced = 0;
    char* result = ReplaceKeywordWords(line, keyword, replacement.c_str(), &replaced);
    if (replaced) {
        TakeClosePending();
        PopBlockLevel(LoopStack);
    }
    return result;
}

// The first occurrence of token outside brackets and parentheses, or null.
// With word set the token must end before a byte that is no name byte (the
// blank after a FOR word may have gone with an operator: "step-1").
const char* FindTopLevel(const char* text, const char* token, bool word = false) {
    const size_t length = std::strlen(token);
    int depth = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '(' || *p == '[') {
            ++depth;
        } else if ((*p == ')' || *p == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && std::strncmp(p, token, length) == 0) {
            const unsigned char after = static_cast<unsigned char>(p[length]);
            if (!word || after == 0 || !std::strchr(CommandIdentifierCharacters, after)) return p;
        }
    }
    return nullptr;
}

std::string Trimmed(const char* begin, const char* end) {
    while (begin < end && IsBlank(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && IsBlank(static_cast<unsigned char>(end[-1]))) --end;
    return std::string(begin, end);
}

// The "=" of a FOR head: the operator pass has made it a comparison "==",
// unless something took it for an assignment. "<=", ">=" and "!=" are not it.
const char* FindForEquals(const char* text, size_t* length) {
    for (const char* p = FindTopLevel(text, "="); p; p = FindTopLevel(p + 1, "=")) {
        if (p > text && (p[-1] == '<' || p[-1] == '>' || p[-1] == '!')) continue;
        *length = p[1] == '=' ? 2 : 1;
        return p;
    }
    return nullptr;
}

void WarnBadFor(const char* line) {
    ReportStatementWarning("Warnung: Die FOR-Anweisung ", line,
                           " braucht die Form \"for Variable = Anfang to Ende [step Schritt]\" und "
                           "bleibt unübersetzt.");
}

// NEXT and ENDFOR: the block of the FOR ends.
char* TranslateForEnd(const char* line, bool matches) {
    if (!matches) return CopyString(line, 4);
    const char* out = TakeClosePending() ? "}\n}" : "}";
    PopBlockLevel(LoopStack);
    return CopyString(out, 4);
}

}  // namespace

char* TranslateWHILE(const char* line) {
    TraceFunction("TranslateWHILE()");
    return TranslateConditionLoop(line, "while ", "PushVar(g_lLoop)\nwhile (g_lLoop", ")\n{", WhileKind);
}

char* TranslateWHILENOT(const char* line) {
    TraceFunction("TranslateWHILENOT()");
    return TranslateConditionLoop(line, "whilenot ", "PushVar(g_lLoop)\nwhile (!(g_lLoop", "))\n{",
                                  WhileNotKind);
}

char* TranslateWHILELOOP(const char* line) {
    TraceFunction("TranslateWHILELOOP()");
    if (!FindKeywordAtWordStart(line, "whileloop ")) return CopyString(line, 4);
    char* work = RemoveBlanksAround(CopyString(line, 4), ",");
    // Bounds that name the counter mean the counter of the enclosing loop.
    work = ReplaceAll(work, "g_lLoop", "g_lOldLoop");
    const char* keyword = std::strstr(work, "whileloop ");
    // Up to three arguments; b and c only behind a non-empty one.
    const char* a = keyword + 10;
    const size_t aLength = static_cast<size_t>(GetArgumentLength(a, 0));
    const char* rest = a + aLength;
    const char* b = rest;
    size_t bLength = 0;
    if (aLength > 0 && *rest) {
        b = rest + 1;
        bLength = static_cast<size_t>(GetArgumentLength(b, 0));
        if (bLength > 0) rest = b + bLength;
    }
    const char* c = rest;
    size_t cLength = 0;
    if (bLength > 0 && *rest) {
        c = rest + 1;
        cLength = static_cast<size_t>(GetArgumentLength(c, 0));
        if (cLength > 0) rest = c + cLength;
    }
    const std::string first(a, aLength), bound(b, bLength), step(c, cLength);

    std::string out = TakeClosePending() ? "}\n" : "";
    out += "PushWhileLoop()\n";
    out.append(static_cast<const char*>(work), keyword);
    if (aLength > 0 && bLength == 0) {
        out += "for (g_lLoop=1,g_lBound=" + first + "; g_lLoop <= g_lBound; g_lLoop++)\n{";
    } else if (aLength > 0 && cLength == 0) {
        out += "for (g_lLoop=" + first + ",g_lBound=" + bound + "; g_lLoop <= g_lBound; g_lLoop++)\n{";
    } else if (aLength > 0) {
        out += "for (g_lLoop=" + first + ",g_lBound=" + bound + ", g_nDir=" + step +
               " > 0 ; g_nDir ? g_lLoop <= g_lBound : g_lLoop >= g_lBound; g_lLoop += " + step +
               ")\n{";
    }
    out += rest;
    FreeString(work);
    PushLoop(WhileLoopKind, line);
    return CopyString(out.c_str(), 4);
}

char* TranslateREPEAT(const char* line) {
    TraceFunction("TranslateREPEAT()");
    if (std::strcmp(line, "repeat") != 0) return CopyString(line, 4);
    const char* out = TakeClosePending() ? "}\ndo\n{" : "do\n{";
    PushLoop(RepeatKind, line);
    return CopyString(out, 4);
}

char* TranslateWEND(const char* line) {
    TraceFunction("TranslateWEND()");
    return TranslateLoopEnd(line, "wend");
}

char* TranslateENDWHILE(const char* line) {
    TraceFunction("TranslateENDWHILE()");
    return TranslateLoopEnd(line, "endwhile");
}

char* TranslateUNTIL(const char* line) {
    TraceFunction("TranslateUNTIL()");
    if (!FindKeywordAtWordStart(line, "until ")) return CopyString(line, 4);
    char* work = RemoveBlanksAround(CopyString(line, 4), "until ");
    const char* condition = std::strstr(work, "until ") + 6;
    std::string out = TakeClosePending() ? "}\n}\n__while (!(" : "}\n__while (!(";
    char* test = ConditionTest(condition, condition + std::strlen(condition));
    out += test;
    FreeString(test);
    out += "))";
    FreeString(work);
    PopBlockLevel(LoopStack);
    return CopyString(out.c_str(), 4);
}

// 'for i = a to b [step c]' as a C++ for loop on the variable itself.
char* TranslateFOR(const char* line) {
    TraceFunction("TranslateFOR()");
    if (std::strncmp(line, "for ", 4) != 0) return CopyString(line, 4);
    // A C++ for loop already: its parts are parted by ";", which a FOR head
    // never holds (its variable may be an element, "(*(int*)...)").
    if (line[4] == '(' && std::strchr(line, ';')) return CopyString(line, 4);
    const char* head = line + 4;
    size_t equalsLength = 0;
    const char* equals = FindForEquals(head, &equalsLength);
    const char* to = equals ? FindTopLevel(equals, " to", true) : nullptr;
    const char* step = to ? FindTopLevel(to + 3, " step", true) : nullptr;
    const std::string variable = equals ? Trimmed(head, equals) : std::string();
    const std::string first = to ? Trimmed(equals + equalsLength, to) : std::string();
    const char* boundEnd = step ? step : to ? to + std::strlen(to) : nullptr;
    const std::string bound = to ? Trimmed(to + 3, boundEnd) : std::string();
    const std::string increment = step ? Trimmed(step + 5, step + std::strlen(step)) : std::string();
    if (variable.empty() || first.empty() || bound.empty() || (step && increment.empty())) {
        WarnBadFor(line);
        return CopyString(line, 4);
    }

    // The end and the step are taken once, before the variable starts, as
    // a counting loop in BASIC does; the step's sign gives the direction.
    std::string out = TakeClosePending() ? "}\n" : "";
    out += "for (double qrvtx_end = " + bound + ", qrvtx_step = (" + variable + " = " + first + ", " +
           (step ? increment : std::string("1")) + "); ";
    out += step ? "qrvtx_step > 0 ? " + variable + " <= qrvtx_end : " + variable + " >= qrvtx_end"
                : variable + " <= qrvtx_end";
    out += "; " + variable + " += qrvtx_step)\n{";
    PushLoop(ForKind, line);
    return CopyString(out.c_str(), 4);
}

char* TranslateNEXT(const char* line) {
    TraceFunction("TranslateNEXT()");
    // "next" alone or with the loop variable, which C++ does not need
    return TranslateForEnd(line, std::strcmp(line, "next") == 0 || std::strncmp(line, "next ", 5) == 0);
}

char* TranslateENDFOR(const char* line) {
    TraceFunction("TranslateENDFOR()");
    return TranslateForEnd(line, std::strcmp(line, "endfor") == 0);
}

char* TranslateBREAK(const char* line) {
    TraceFunction("TranslateBREAK()");
    return CopyString(line, 4);
}

char* TranslateCONTINUE(const char* line) {
    TraceFunction("TranslateCONTINUE()");
    return CopyString(line, 4);
}

namespace {

// Tested in this order on the line as it came in; several may run on one line.
const KeywordListEntry LoopKeywords[] = {
    {"while ", TranslateWHILE},
    {"whilenot ", TranslateWHILENOT},
    {"whileloop ", TranslateWHILELOOP},
    {"repeat", TranslateREPEAT},
    {"wend", TranslateWEND},
    {"endwhile", TranslateENDWHILE},
    {"until ", TranslateUNTIL},
    {"break", TranslateBREAK},
    {"continue", TranslateCONTINUE},
    {"for ", TranslateFOR},
    {"next", TranslateNEXT},
    {"endfor", TranslateENDFOR},
};

}  // namespace

char* DispatchLoopCommands(const char* line) {
    return RunKeywordList(line, LoopKeywords, static_cast<int32_t>(sizeof LoopKeywords / sizeof LoopKeywords[0]));
}
