// Block structure: brackets, the nesting of if, while, repeat, proc, with
// and select blocks, and the statements that only make sense inside one.

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/statement_reader.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"

namespace {

bool Is(const char* line, const char* word) { return std::strcmp(line, word) == 0; }
bool IsOrBegins(const char* line, const char* word) {
    const size_t length = std::strlen(word);
    return std::strncmp(line, word, length) == 0 && (line[length] == '\0' || line[length] == ' ');
}

// The depths follow from the open blocks, which are counted per kind as
// they open and close (counting the whole stack at every push and pop made
// deep nesting quadratic); an if block after its else counts as one before
// it, since else turns the one into the other in place.
int32_t OpenBlocks[BlockSelect + 1] = {};

// Beside each open block: whether a mismatched end already told of it. Such
// a block stays open for the lines behind the mismatch (its break, its
// until), gives way silently to an end that is not its own and is not
// reported again when the source ends.
std::vector<bool> Told;

int32_t& OpenOf(int32_t kind) { return OpenBlocks[kind == BlockElse ? BlockIf : kind]; }

void SetDepths() {
    ProcedureDepth = OpenBlocks[BlockProcedure];
    LoopDepth = OpenBlocks[BlockWhile] + OpenBlocks[BlockRepeat];
    SelectDepth = OpenBlocks[BlockSelect];
}

void Push(int32_t kind) {
    // The engine empties the stack between checks.
    if (BlockStack.empty()) {
        std::fill(std::begin(OpenBlocks), std::end(OpenBlocks), 0);
        Told.clear();
    }
    BlockStack.push_back(kind);
    Told.resize(BlockStack.size());
    ++OpenOf(kind);
    SetDepths();
}

void Pop() {
    --OpenOf(BlockStack.back());
    BlockStack.pop_back();
    Told.resize(BlockStack.size());
}

bool Fits(int32_t kind, int32_t block) {
    return kind == BlockIf ? (block == BlockIf || block == BlockElse) : block == kind;
}

// Closes the innermost block of kind (for endif: 1 or 2). A mismatch is told
// once, and the blocks are left as the rest of the source most likely reads
// them, so that the lines behind it get no message of its making: when a
// block of kind is open, it closes and the blocks above it stay open, told
// (their ends may follow, or were forgotten); when none is, the end was
// written for the innermost block. A procedure ends only at endproc, with
// everything opened in it: its return, break and local variables stay right.
void Close(int32_t kind, int32_t code) {
    Told.resize(BlockStack.size());
    while (!BlockStack.empty() && Told.back() && !Fits(kind, BlockStack.back())) Pop();
    if (BlockStack.empty()) {
        SetDepths();
        return;
    }
    const int32_t top = BlockStack.back();
    if (Fits(kind, top)) {
        Pop();
    } else {
        ReportCurrentError(code);
        SetSyntaxMessageInfo(BlockEndExpectedText(top));
        if (OpenOf(kind) == 0) {
            if (top != BlockProcedure) Pop();
        } else {
            size_t at = BlockStack.size();
            while (at > 0 && !Fits(kind, BlockStack[at - 1]) &&
                   (BlockStack[at - 1] != BlockProcedure || kind == BlockProcedure)) {
                --at;
            }
            if (kind != BlockProcedure && at > 0 && Fits(kind, BlockStack[at - 1])) {
                --OpenOf(BlockStack[at - 1]);
                BlockStack.erase(BlockStack.begin() + static_cast<std::ptrdiff_t>(at - 1));
                Told.erase(Told.begin() + static_cast<std::ptrdiff_t>(at - 1));
                std::fill(Told.begin() + static_cast<std::ptrdiff_t>(at - 1), Told.end(), true);
            } else {
                while (BlockStack.size() > at) Pop();
                if (!BlockStack.empty() && Fits(kind, BlockStack.back())) Pop();
            }
        }
    }
    SetDepths();
}

// The word that ends a block of kind
const char* BlockEndWord(int32_t kind) {
    switch (kind) {
    case BlockWhile: return "endwhile";
    case BlockProcedure: return "endproc";
    case BlockWith: return "endwith";
    case BlockRepeat: return "until";
    case BlockSelect: return "endselect";
    default: return "endif";
    }
}

}  // namespace

const char* BlockEndExpectedText(int kind) {
    switch (kind) {
    case BlockIf:
    case BlockElse: return "endif erwartet.";
    case BlockWhile: return "endwhile erwartet.";
    case BlockProcedure: return "endproc erwartet.";
    case BlockWith: return "endwith erwartet.";
    case BlockRepeat: return "until erwartet.";
    case BlockSelect: return "endselect erwartet.";
    default: return nullptr;
    }
}

void CheckBracketBalance(const char* line) {
    if (CountOccurrences(line, "(") != CountOccurrences(line, ")") ||
        CountOccurrences(line, "[") != CountOccurrences(line, "]")) {
        ReportCurrentError(1);
    }
}

void CheckBlockNesting(const char* line) {
    if (IsOrBegins(line, "if") || IsOrBegins(line, "ifnot")) {
        Push(BlockIf);
    } else if (IsOrBegins(line, "while") || IsOrBegins(line, "whilenot") || IsOrBegins(line, "whileloop")) {
        Push(BlockWhile);
    } else if (Is(line, "repeat")) {
        Push(BlockRepeat);
    } else if (StartsWith(line, "proc ") || StartsWith(line, "subproc ") || Is(line, "errorproc") ||
               Is(line, "subclassproc")) {
        if (ProcedureDepth > 0) NestedProcedureFound = true;
        Push(BlockProcedure);
    } else if (IsOrBegins(line, "with")) {
        Push(BlockWith);
    } else if (IsOrBegins(line, "select")) {
        Push(BlockSelect);
    } else if (IsOrBegins(line, "endselect")) {
        // An end with text behind it still ends its block: the text is told
        // of on its own (E15), and the block is not told again as left open.
        Close(BlockSelect, 31);
    } else if (IsOrBegins(line, "endwith")) {
        Close(BlockWith, 17);
    } else if (Is(line, "endproc")) {
        Close(BlockProcedure, 4);
    } else if (IsOrBegins(line, "endwhile") || IsOrBegins(line, "wend")) {
        Close(BlockWhile, 3);
    } else if (IsOrBegins(line, "until")) {
        Close(BlockRepeat, 22);
    } else if (IsOrBegins(line, "endif")) {
        Close(BlockIf, 2);
    } else if (Is(line, "else")) {
        for (auto it = BlockStack.rbegin(); it != BlockStack.rend(); ++it) {
            if (*it == BlockElse && it == BlockStack.rbegin()) break;
            if (*it == BlockIf) {
                *it = BlockElse;
                break;
            }
        }
    } else if (StartsWith(line, "elseif ")) {
        if (!BlockStack.empty() && BlockStack.back() == BlockElse) ReportCurrentError(28);
    }
}

void CheckReturn(const char* line) {
    if (!StartsWith(line, "return") || (line[6] != '\0' && line[6] != ' ')) return;
    if (ProcedureDepth > 0 && LoopDepth == 0) return;
    if (ProcedureDepth == 0) ReportCurrentError(7);
    if (LoopDepth > 0) ReportCurrentError(38);
}

void CheckElseCondition(const char* line) {
    if (StartsWith(line, "else ") && std::strlen(line) >= 6) ReportCurrentError(8);
}

void CheckConditions(const char* line) {
    if (StartsWith(line, "if ") || StartsWith(line, "elseif ") || StartsWith(line, "ifnot ")) {
        if (line[std::strlen(line) - 1] == ':') ReportCurrentError(11);
        return;
    }
    for (const char* word : {"if", "ifnot", "case", "casenot", "while", "whilenot", "until"}) {
        if (Is(line, word)) {
            ReportCurrentError(34);
            return;
        }
    }
}

void CheckCase(const char* line) {
    if (!StartsWith(line, "case ") && !StartsWith(line, "casenot ")) return;
    if (!PendingStatementText) {
        ReportCurrentError(14);
        return;
    }
    std::string copy;
    for (const char* p = line; *p; ++p) {
        if (*p != ' ') copy += *p;
    }
    if (!copy.empty() && std::strchr(";,^", copy.back())) ReportCurrentError(14);
}

void CheckTextAfterBlockEnd(const char* line) {
    for (const char* head : {"endif ", "endwhile ", "wend ", "endproc ", "endwith ", "endselect "}) {
        if (StartsWith(line, head)) {
            ReportCurrentError(15);
            return;
        }
    }
}

void CheckElseifCondition(const char* line) {
    if (Is(line, "elseif")) ReportCurrentError(27);
}

void CheckBreakContinue(const char* line) {
    if (LoopDepth == 0 && (Is(line, "break") || Is(line, "continue"))) ReportCurrentError(29);
}

void CheckCaseofOtherwise(const char* line) {
    if (SelectDepth == 0 && (StartsWith(line, "caseof ") || Is(line, "otherwise"))) ReportCurrentError(32);
    if (Is(line, "caseof")) ReportCurrentWarning(11);
}

void CheckBlocksLeftOpen() {
    Told.resize(BlockStack.size());
    for (size_t at = BlockStack.size(); at-- > 0;) {
        if (!Told[at]) ReportCurrentError(43, BlockEndWord(BlockStack[at]));
    }
}
