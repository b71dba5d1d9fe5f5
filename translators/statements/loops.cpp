// WHILE, WHILENOT, WHILELOOP and REPEAT loops, their closing
// statements, and the keyword list that runs them.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <iterator>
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
enum LoopKind { WhileKind = 1, WhileNotKind = 2, WhileLoopKind = 3, RepeatKind = 4 };

// All loop kinds go on the one LoopStack, so a closing statement sees the innermost open loop
// whatever statement opened it.
void PushLoop(LoopKind kind, const char* line) { PushBlockLevel(LoopStack, kind, "Schleifen", line); }

// WHILE and WHILENOT: the loop variable saved, then a test whose value the
// loop variable takes.
char* TranslateConditionLoop(const char* line, const char* keyword, const char* head, const char* closer,
                             LoopKind kind) {
    // Another entry of the keyword list may have matched this line, so one without the keyword at
    // a word start comes back as an unchanged copy, before the pending brace or the stack is
    // touched.
    if (!FindKeywordAtWordStart(line, keyword)) return CopyString(line, 4);
    HeapString work(RemoveBlanksAround(CopyString(line, 4), keyword));
    const char* condition = std::strstr(work.get(), keyword) + std::strlen(keyword);
    std::string out = TakeClosePending() ? "}\n" : "";
    out += head;
    out += " = ";
    // The test is written as an assignment, so g_lLoop holds the value of the condition inside the
    // body. This overwrites an outer loop's value, which is why head begins with PushVar.
    out += TakeString(ConditionTest(condition, condition + std::strlen(condition)));
    out += closer;
    PushLoop(kind, line);
    return CopyString(out.c_str(), 4);
}

// WEND and ENDWHILE: the innermost open loop decides what is restored.
char* TranslateLoopEnd(const char* line, const char* keyword) {
    // Only looked at here, not taken: whether the keyword really stands in the line is known after
    // the replacement, and a line without it must leave the pending brace for a later statement.
    std::string replacement = IsClosePending() ? "}\n}\n" : "}\n";
    // The level is read before it is popped. The restoring call must match what the opening
    // statement wrote: PopWhileLoop() for PushWhileLoop(), PopVar(g_lLoop) for PushVar(g_lLoop).
    replacement += PeekBlockLevel(LoopStack) == WhileLoopKind ? "PopWhileLoop()" : "PopVar(g_lLoop)";
    int replaced = 0;
    char* result = ReplaceKeywordWords(line, keyword, replacement.c_str(), &replaced);
    if (replaced) {
        TakeClosePending();
        PopBlockLevel(LoopStack);
    }
    return result;
}

}  // namespace

char* TranslateWHILE(const char* line) {
    TraceFunction("TranslateWHILE()");
    return TranslateConditionLoop(line, "while ", "PushVar(g_lLoop)\nwhile (g_lLoop", ")\n{", WhileKind);
}

// The head opens two parentheses and the closer shuts both, so the negation covers the whole
// assignment: g_lLoop keeps the value of the condition itself, not its opposite.
char* TranslateWHILENOT(const char* line) {
    TraceFunction("TranslateWHILENOT()");
    return TranslateConditionLoop(line, "whilenot ", "PushVar(g_lLoop)\nwhile (!(g_lLoop", "))\n{", WhileNotKind);
}

char* TranslateWHILELOOP(const char* line) {
    TraceFunction("TranslateWHILELOOP()");
    if (!FindKeywordAtWordStart(line, "whileloop ")) return CopyString(line, 4);
    HeapString work(RemoveBlanksAround(CopyString(line, 4), ","));
    // Bounds that name the counter mean the counter of the enclosing loop.
    work.Reset(ReplaceAll(work.Release(), "g_lLoop", "g_lOldLoop"));
    // Searched for only after the replacement above, which may have put the text into another
    // buffer.
    const char* keyword = std::strstr(work.get(), "whileloop ");
    // Up to three arguments; b and c only behind a non-empty one.
    const char* a = keyword + 10;
    const size_t aLength = static_cast<size_t>(GetArgumentLength(a, 0));
    const char* rest = a + aLength;
    const char* b = rest;
    size_t bLength = 0;
    // For "whileloop 10,1,-3" the first argument is "10", this step reads "1" behind the comma,
    // and the next one reads "-3".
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
    // The saving call comes before any text that stood in front of the keyword. The cast gives
    // both ends the same pointer type, as the iterator form of append needs.
    out.append(static_cast<const char*>(work.get()), keyword);
    // A single argument is the upper bound and the count starts at 1: "whileloop 5" runs from 1 to
    // 5.
    if (aLength > 0 && bLength == 0) {
        out += "for (g_lLoop=1,g_lBound=" + first + "; g_lLoop <= g_lBound; g_lLoop++)\n{";
    } else if (aLength > 0 && cLength == 0) {
        out += "for (g_lLoop=" + first + ",g_lBound=" + bound + "; g_lLoop <= g_lBound; g_lLoop++)\n{";
    } else if (aLength > 0) {
        // The direction is settled once, on entry. With "10,1,-3" g_nDir becomes 0, so the test is
        // g_lLoop >= g_lBound and the counter takes 10, 7, 4 and 1. The step's text stands in the
        // loop twice, and the second one is evaluated again after each pass.
        out += "for (g_lLoop=" + first + ",g_lBound=" + bound + ", g_nDir=" + step +
               " > 0 ; g_nDir ? g_lLoop <= g_lBound : g_lLoop >= g_lBound; g_lLoop += " + step + ")\n{";
    }
    out += rest;
    PushLoop(WhileLoopKind, line);
    return CopyString(out.c_str(), 4);
}

char* TranslateREPEAT(const char* line) {
    TraceFunction("TranslateREPEAT()");
    // The whole line has to be the keyword; "repeat" inside a longer line changes nothing.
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
    HeapString work(RemoveBlanksAround(CopyString(line, 4), "until "));
    const char* condition = std::strstr(work.get(), "until ") + 6;
    // REPEAT runs until its condition holds, while a C++ do loop runs as long as its own does,
    // hence the negation. No variable is restored, because REPEAT saved none.
    std::string out = TakeClosePending() ? "}\n}\n__while (!(" : "}\n__while (!(";
    out += TakeString(ConditionTest(condition, condition + std::strlen(condition)));
    out += "))";
    PopBlockLevel(LoopStack);
    return CopyString(out.c_str(), 4);
}

char* TranslateBREAK(const char* line) {
    TraceFunction("TranslateBREAK()");
    // The word is the same in C++, so a copy is enough.
    return CopyString(line, 4);
}

char* TranslateCONTINUE(const char* line) {
    TraceFunction("TranslateCONTINUE()");
    return CopyString(line, 4);
}

namespace {

// Tested in this order on the line as it came in; several may run on one line.
// clang-format off
const DispatchEntry LoopKeywords[] = {
    {"while ", TranslateWHILE},
    {"whilenot ", TranslateWHILENOT},
    {"whileloop ", TranslateWHILELOOP},
    {"repeat", TranslateREPEAT},
    {"wend", TranslateWEND},
    {"endwhile", TranslateENDWHILE},
    {"until ", TranslateUNTIL},
    {"break", TranslateBREAK},
    {"continue", TranslateCONTINUE},
};
// clang-format on

}  // namespace

const DispatchEntry* GetLoopKeywords(size_t* count) {
    *count = std::size(LoopKeywords);
    return LoopKeywords;
}

char* DispatchLoopCommands(const char* line) {
    // Built on the first call and kept for the later ones.
    static const DispatchIndex Index(LoopKeywords);
    return RunKeywordList(line, Index);
}
