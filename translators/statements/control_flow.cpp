// IF, CASE, GOTO and SELECT blocks, the keyword list that runs them, and the
// word tests and block-stack helpers that the loop translators share.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/fixed_stack.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"
#include "translators/functions/function_translators.h"

// Rewrites block statements as C++ text by editing strings, one line at a time. A line enters
// through DispatchControlFlowCommands, gets a blank between a block keyword and its bracket, and
// is run against the keyword table; a translator that does not find its keyword hands back a copy.
// Blocks are tied together across lines by state alone: closePending in the engine says that a
// brace is still owed, and SelectNoCaseYet says that the current SELECT has opened no branch.
// SELECT saves that flag on SelectStack and ENDSELECT restores it, so statements must come in
// source order.
int SelectNoCaseYet = 0;

namespace {

// The statement as the user can recognise it in a message: literals back as
// written, the markers of the earlier passes resolved or dropped, cut short.
std::string StatementForMessage(const char* line) {
    char* text = CurrentStringList ? ReSubstituteStrings(line, CurrentStringList, false, false) : CopyString(line, 4);
    text = ReplaceAll(text, ArrowMarker, "->");
    const char* dropped[] = {ProcedureParenGuard, GotoLabelOpen, GotoLabelClose,
                             ProcAddrOpen,        ProcAddrClose, LpStringMarker};
    for (const char* marker : dropped) text = RemoveAll(text, marker);
    std::string shown = TakeString(text);
    for (char& c : shown) {
        if (c == '\n') c = ' ';
    }
    const size_t limit = 100;
    if (shown.size() > limit) shown = shown.substr(0, limit) + "...";
    return shown;
}

// The text of a line from its first "//" on (empty when there is none).
const char* CommentTail(const char* text) {
    const char* comment = std::strstr(text, "//");
    return comment ? comment : text + std::strlen(text);
}

}  // namespace

// The lead and the tail sit directly outside the quotes, so they bring their own blanks and
// punctuation.
void ReportStatementWarning(const char* lead, const char* line, const char* tail) {
    const std::string text = std::string(lead) + "\"" + StatementForMessage(line) + "\"" + tail;
    ReportTranslationWarning(text.c_str());
}

// Looks at the first occurrence only, and only at the byte before it. Callers put the blank into
// the keyword to fix the end of the word: "if " is found inside "endif x" but refused because of
// the "d" in front.
const char* FindKeywordAtWordStart(const char* line, const char* keyword) {
    const char* hit = std::strstr(line, keyword);
    if (!hit) return nullptr;
    if (hit > line && IsIdentifierByte(static_cast<unsigned char>(hit[-1]), NameKind::Command)) return nullptr;
    return hit;
}

// Replaces each whole-word occurrence and swallows the blanks on both sides, so "a else b" with
// "}" gives "a}b". The count in replaced lets a caller change block state only when something was
// really rewritten; it may be null.
char* ReplaceKeywordWords(const char* line, const char* keyword, const char* replacement, int* replaced) {
    const size_t length = std::strlen(keyword);
    std::string out;
    int count = 0;
    const char* read = line;
    for (const char* hit = std::strstr(read, keyword); hit; hit = std::strstr(read, keyword)) {
        // The offset is taken from the start of the line, not from read, so that the word test
        // sees the real neighbours. A hit inside a longer name is copied through unchanged and the
        // search goes on behind it.
        if (!IsWholeWord(line, static_cast<size_t>(hit - line), length, NameKind::Command)) {
            out.append(read, hit + length);
            read = hit + length;
            continue;
        }
        // The blanks in front go, but not back into what was already handled.
        const size_t floor = out.size();
        out.append(read, hit);
        while (out.size() > floor && IsBlank(static_cast<unsigned char>(out.back()))) out.pop_back();
        out += replacement;
        read = hit + length;
        while (IsBlank(static_cast<unsigned char>(*read))) ++read;
        ++count;
    }
    if (replaced) *replaced = count;
    if (count == 0) return CopyString(line, 4);
    out += read;
    return CopyString(out.c_str(), 4);
}

bool HoldsComparison(const char* text) { return std::strpbrk(text, "=<>") != nullptr; }

// Takes the range up to end, which need not be a terminator. A condition without "=", "<" or ">"
// becomes a test against zero: "a " gives "(a) != 0L", while "a=1" stays as it is. The added
// parentheses keep an expression such as a+b together.
char* ConditionTest(const char* condition, const char* end) {
    while (end > condition && IsBlank(static_cast<unsigned char>(end[-1]))) --end;
    std::string test(condition, end);
    if (!HoldsComparison(test.c_str())) test = "(" + test + ") != 0L";
    return CopyString(test.c_str(), 4);
}

bool IsClosePending() { return TheTranslationEngine && TheTranslationEngine->closePending; }

// Reads and clears the flag in one step, so that whoever gets true must write the "}" and nobody
// writes it twice. Without an engine the answer is false and nothing is touched.
bool TakeClosePending() {
    if (!IsClosePending()) return false;
    TheTranslationEngine->closePending = 0;
    return true;
}

namespace {

// The values of the levels nested deeper than a block stack holds: the stack
// only counts them, they wait here, one list per stack.
std::vector<int>& DeepLevels(const FixedStack<int>& stack) {
    // The key is the address of the stack, so a stack must stay where it is while levels are open.
    // The first lookup creates an empty list.
    static std::map<const FixedStack<int>*, std::vector<int>> levels;
    return levels[&stack];
}

// How many of the open levels lie beyond the stack's capacity.
int32_t LevelsBeyond(const FixedStack<int>& stack) { return stack.Depth() - stack.Capacity(); }

}  // namespace

// The value goes to the stack first, because its new depth decides whether it must also be kept in
// the deep list. With a capacity of 10, the twelfth push gives beyond = 2 and stores the value at
// index 1.
void PushBlockLevel(FixedStack<int>& stack, int value, const char* blocks, const char* line) {
    stack.Push(value);
    const int32_t beyond = LevelsBeyond(stack);
    if (beyond <= 0) return;
    std::vector<int>& deep = DeepLevels(stack);
    // Cuts off what an earlier, deeper nesting left behind, or fills gaps with 0, so that the
    // push_back lands exactly at index beyond - 1.
    deep.resize(static_cast<size_t>(beyond - 1));
    deep.push_back(value);
    // Only the step across the capacity warns; still deeper levels stay quiet.
    if (beyond != 1) return;
    const std::string lead = std::string("Hinweis: Mehr als ") + std::to_string(stack.Capacity()) + " verschachtelte " +
                             blocks + " ab der Anweisung ";
    ReportStatementWarning(lead.c_str(), line,
                           ". Die Übersetzung geht weiter; manche C++-Compiler lehnen so tiefe "
                           "Verschachtelung ab.");
}

int PeekBlockLevel(const FixedStack<int>& stack) {
    const int32_t beyond = LevelsBeyond(stack);
    if (beyond <= 0) return stack.Peek();
    const std::vector<int>& deep = DeepLevels(stack);
    // A level that is counted but has no stored value reads as 0.
    return static_cast<int32_t>(deep.size()) >= beyond ? deep[static_cast<size_t>(beyond - 1)] : 0;
}

int PopBlockLevel(FixedStack<int>& stack) {
    // Must be read before stack.Pop(), since the depth selects the place the value comes from.
    const int value = PeekBlockLevel(stack);
    const int32_t beyond = LevelsBeyond(stack);
    if (beyond > 0) {
        std::vector<int>& deep = DeepLevels(stack);
        if (static_cast<int32_t>(deep.size()) >= beyond) deep.resize(static_cast<size_t>(beyond - 1));
    }
    stack.Pop();
    return value;
}

namespace {

// IF, IFNOT, ELSEIF, CASE and CASENOT: a keyword with its blank, then the
// condition.
struct ConditionHead {
    const char* keyword;        // with its blank
    const char* bareStatement;  // the whole line that gives bareForm, or null
    // An empty condition counts as false, hence the constant 0 for IF and 1 for IFNOT.
    const char* bareForm;
    const char* prefix;
    // Has to close every parenthesis that prefix opens: two for the negated forms, one for the
    // others.
    const char* closer;
    bool oneStatementBody;  // CASE: the block holds the next statement only
};

// Builds prefix, condition, closer and comment in that order. "if a // note" becomes "if ((a) !=
// 0L)", a new line, then "{// note". A line without the keyword is translated only if it equals
// bareStatement exactly.
char* TranslateConditionHead(const char* line, const ConditionHead& head) {
    const char* hit = std::strstr(line, head.keyword);
    if (!hit) {
        if (head.bareStatement && std::strcmp(line, head.bareStatement) == 0) {
            std::string out = TakeClosePending() ? "}\n" : "";
            out += head.bareForm;
            return CopyString(out.c_str(), 4);
        }
        return CopyString(line, 4);
    }
    if (!FindKeywordAtWordStart(line, head.keyword)) return CopyString(line, 4);

    HeapString work(RemoveBlanksAround(CopyString(line, 4), head.keyword));
    const char* after = std::strstr(work.get(), head.keyword) + std::strlen(head.keyword);
    // The comment is split off so that the closer can go in front of it; behind the "//" the ")"
    // would be commented out.
    const char* comment = CommentTail(after);

    // A brace owed by an earlier one-statement block has to come before the new head, or the new
    // block would nest inside the old one.
    std::string out = TakeClosePending() ? "}\n" : "";
    out += head.prefix;
    if (HoldsComparison(after)) {
        out.append(after, comment);
    } else {
        out += TakeString(ConditionTest(after, comment));
    }
    while (!out.empty() && IsBlank(static_cast<unsigned char>(out.back()))) out.pop_back();
    out += head.closer;
    out += comment;

    // Set only after the previous pending brace was taken; this request belongs to the block just
    // opened.
    if (head.oneStatementBody && TheTranslationEngine) TheTranslationEngine->closeAfterNextStatement = 1;
    return CopyString(out.c_str(), 4);
}

// CASEOF item groups, in the order an item is matched against them.
struct CaseOfGroup {
    const char* prefix;  // what the item begins with; null: any other item
    const char* test;
    std::string values;
    int count;
};

// The first matching prefix wins, so the two-character operators must stand before "<" and ">":
// otherwise "<=5" would be taken as "<" with the value "=5". The entry with a null prefix must be
// last, as it accepts whatever is left, including a lone "<".
void AddCaseOfItem(CaseOfGroup* groups, size_t groupCount, const std::string& item) {
    for (size_t i = 0; i < groupCount; ++i) {
        CaseOfGroup& group = groups[i];
        size_t skip = 0;
        if (group.prefix) {
            const size_t length = std::strlen(group.prefix);
            if (item.size() <= 1 || item.compare(0, length, group.prefix) != 0) continue;
            skip = length;
        }
        group.values += ",PV(" + item.substr(skip) + ")";
        ++group.count;
        return;
    }
}

}  // namespace

char* TranslateIF(const char* line) {
    TraceFunction("TranslateIF()");
    static const ConditionHead head = {"if ", "if", "if (0)\n{", "if (", ")\n{", false};
    return TranslateConditionHead(line, head);
}

char* TranslateIFNOT(const char* line) {
    TraceFunction("TranslateIFNOT()");
    static const ConditionHead head = {"ifnot ", "ifnot", "if (1)\n{", "if (!(", "))\n{", false};
    return TranslateConditionHead(line, head);
}

char* TranslateELSEIF(const char* line) {
    TraceFunction("TranslateELSEIF()");
    static const ConditionHead head = {"elseif ", nullptr, nullptr, "}\nelse if (", ")\n{", false};
    return TranslateConditionHead(line, head);
}

char* TranslateCASE(const char* line) {
    TraceFunction("TranslateCASE()");
    static const ConditionHead head = {"case ", nullptr, nullptr, "if (", ")\n{", true};
    return TranslateConditionHead(line, head);
}

char* TranslateCASENOT(const char* line) {
    TraceFunction("TranslateCASENOT()");
    static const ConditionHead head = {"casenot ", nullptr, nullptr, "if (!(", "))\n{", true};
    return TranslateConditionHead(line, head);
}

char* TranslateELSE(const char* line) {
    TraceFunction("TranslateELSE()");
    const char* elseWord = std::strstr(line, "else");
    // When the first "else" is the start of "elseif", the line is left to TranslateELSEIF.
    if (!elseWord || elseWord == std::strstr(line, "elseif")) return CopyString(line, 4);
    int replaced = 0;
    // With a brace pending, the first "}" ends the one-statement block and the second the IF
    // branch. The flag is only looked at here and taken below, so a line that is not rewritten
    // does not lose its brace.
    char* result = ReplaceKeywordWords(line, "else", IsClosePending() ? "}\n}\nelse\n{" : "}\nelse\n{", &replaced);
    if (replaced) TakeClosePending();
    return result;
}

char* TranslateENDIF(const char* line) {
    TraceFunction("TranslateENDIF()");
    // One brace is enough, because ELSE and ELSEIF close the branch before them and leave just one
    // open.
    return ReplaceKeywordWords(line, "endif", "}", nullptr);
}

char* TranslateGOTO(const char* line) {
    TraceFunction("TranslateGOTO()");
    if (!FindKeywordAtWordStart(line, "goto ")) return CopyString(line, 4);
    HeapString work(RemoveBlanksAround(CopyString(line, 4), ","));
    const char* hit = std::strstr(work.get(), "goto ");
    const char* label = hit + 5;
    const size_t length = static_cast<size_t>(GetArgumentLength(label, 0));
    std::string name(label, length);
    for (char& c : name) {
        // Neither character may stand in a C++ label, so "my.label" becomes "my_label".
        if (c == '.' || c == '?') c = '_';
    }
    std::string out(static_cast<const char*>(work.get()), hit);
    out += "goto ";
    out += GotoLabelOpen;
    out += name;
    out += GotoLabelClose;
    out += label + length;
    return CopyString(out.c_str(), 4);
}

char* TranslateSELECT(const char* line) {
    TraceFunction("TranslateSELECT()");
    if (!FindKeywordAtWordStart(line, "select ")) return CopyString(line, 4);
    HeapString work(RemoveBlanksAround(CopyString(line, 4), ","));
    const char* selector = std::strstr(work.get(), "select ") + 7;
    const size_t length = static_cast<size_t>(GetArgumentLength(selector, 0));
    std::string out = TakeClosePending() ? "}\n" : "";
    out += "PushSelect(PV(";
    out.append(selector, length);
    out += "))";
    out += selector + length;

    // The outer flag must be saved before it is overwritten in the next line; an inner SELECT
    // would otherwise make the outer one forget whether it already has a branch.
    PushBlockLevel(SelectStack, SelectNoCaseYet, "SELECT-Blöcke", line);
    SelectNoCaseYet = 1;
    return CopyString(out.c_str(), 4);
}

char* TranslateCASEOF(const char* line) {
    TraceFunction("TranslateCASEOF()");
    std::string out;
    if (!std::strstr(line, "caseof ")) {
        if (std::strcmp(line, "caseof") != 0) return CopyString(line, 4);
        if (TakeClosePending()) out += "}\n";
        // The first branch starts a plain "if"; each later one closes its predecessor and
        // continues the chain with "else".
        if (!SelectNoCaseYet) out += "}\nelse ";
        out += "if (0)\n{";
        SelectNoCaseYet = 0;
        return CopyString(out.c_str(), 4);
    }
    if (!FindKeywordAtWordStart(line, "caseof ")) return CopyString(line, 4);

    HeapString work(CopyString(line, 4));
    // The blank behind the keyword is masked while blanks around the operators are removed.
    // Without this, "caseof < 5" would shrink to "caseof<5" and the keyword with its blank would
    // be gone. It is put back once the loop is done.
    std::strstr(work.get(), "caseof ")[6] = '_';
    for (const char* token : {",", "<", ">", "="}) work.Reset(RemoveBlanksAround(work.Release(), token));
    char* keyword = std::strstr(work.get(), "caseof_");
    keyword[6] = ' ';

    // clang-format off
    CaseOfGroup groups[] = {
        {"<>", "Test(NotEqual,", "", 0},   {"<=", "Test(LessOrEqual,", "", 0},
        {"<", "Test(Less,", "", 0},        {">=", "Test(GreaterOrEqual,", "", 0},
        {">", "Test(Greater,", "", 0},     {nullptr, "Test(Equal,", "", 0},
    };
    // clang-format on
    const size_t groupCount = sizeof groups / sizeof groups[0];
    const char* items = keyword + 7;
    const char* end = items + std::strlen(items);
    const char* read = items;
    const char* rest = items;  // one separator counted after each item
    for (;;) {
        const size_t length = static_cast<size_t>(GetArgumentLength(read, 0));
        if (length == 0) break;
        AddCaseOfItem(groups, groupCount, std::string(read, length));
        read += length;
        // Steps over one separator but stops at the terminator, so after "1,<5" rest is the empty
        // end of the line.
        rest = read < end ? read + 1 : end;
        if (*read == ',') ++read;
    }

    if (TakeClosePending()) out += "}\n";
    if (!SelectNoCaseYet) out += "}\nelse ";
    out += "if (";
    // Written in this order whatever order the items had.
    const size_t order[] = {0, 1, 3, 2, 4, 5};
    bool first = true;
    for (size_t index : order) {
        const CaseOfGroup& group = groups[index];
        if (group.count == 0) continue;
        if (!first) out += " || ";
        first = false;
        // The count tells Test how many values follow. "caseof 1,2,>5" gives Test(Greater,1,PV(5))
        // || Test(Equal,2,PV(1),PV(2)).
        out += group.test + std::to_string(group.count) + group.values + ")";
    }
    // No item matches nothing; an empty "if ()" would not compile.
    if (first) out += "0";
    out += ")\n{";
    out += rest;
    SelectNoCaseYet = 0;
    return CopyString(out.c_str(), 4);
}

char* TranslateOTHERWISE(const char* line) {
    TraceFunction("TranslateOTHERWISE()");
    std::string replacement = IsClosePending() ? "}\n" : "";
    // Without an earlier branch there is no "if" that an "else" could follow, so the block gets a
    // condition that is true.
    replacement += SelectNoCaseYet ? "if (1)\n{" : "}\nelse\n{";
    int replaced = 0;
    char* result = ReplaceKeywordWords(line, "otherwise", replacement.c_str(), &replaced);
    if (replaced) {
        TakeClosePending();
        SelectNoCaseYet = 0;
    }
    return result;
}

char* TranslateENDSELECT(const char* line) {
    TraceFunction("TranslateENDSELECT()");
    int replaced = 0;
    char* result =
        ReplaceKeywordWords(line, "endselect", SelectNoCaseYet ? "PopSelect()" : "}\nPopSelect()", &replaced);
    // Brings back the flag of the enclosing SELECT, and only when the keyword was really there, so
    // that pushes and pops stay paired.
    if (replaced) SelectNoCaseYet = PopBlockLevel(SelectStack);
    return result;
}

namespace {

// Tested in this order on the line as it came in; several may run on one line.
const DispatchEntry ControlFlowKeywords[] = {
    {"if", TranslateIF},
    {"ifnot", TranslateIFNOT},
    {"else", TranslateELSE},
    {"elseif ", TranslateELSEIF},
    {"endif", TranslateENDIF},
    {"case ", TranslateCASE},
    {"casenot ", TranslateCASENOT},
    {"goto ", TranslateGOTO},
    {"select ", TranslateSELECT},
    {"caseof", TranslateCASEOF},
    {"otherwise", TranslateOTHERWISE},
    {"endselect", TranslateENDSELECT},
};

}  // namespace

// Block statements whose condition or argument may follow the keyword
// without a blank: 'if(a = 1)', 'while(x)'.
static const char* const ParenthesisedHeads[] = {"if",     "ifnot", "elseif",   "case",      "casenot",
                                                 "select", "while", "whilenot", "whileloop", "until"};

// The statement with a blank between such a keyword at its start and the
// "(", so that the keyword tests find it; else a plain copy.
char* SeparateParenthesisedHead(const char* line) {
    for (const char* keyword : ParenthesisedHeads) {
        const size_t length = std::strlen(keyword);
        // The bracket must follow at once, which also tells the keywords apart: "ifnot(a)" fails
        // for "if" because an "n" follows, and is caught by the next entry.
        if (std::strncmp(line, keyword, length) == 0 && line[length] == '(') {
            std::string text(line, length);
            text += ' ';
            text += line + length;
            return CopyString(text.c_str(), 4);
        }
    }
    return CopyString(line, 4);
}

const DispatchEntry* GetControlFlowKeywords(size_t* count) {
    *count = sizeof ControlFlowKeywords / sizeof ControlFlowKeywords[0];
    return ControlFlowKeywords;
}

char* RunKeywordList(const char* line, const DispatchIndex& index) {
    // A statement already translated in full, as DECLARE and VAR mark theirs, is not searched for
    // keywords again.
    if (LineTranslatedFlag) return CopyString(line, 4);
    HeapString incoming(SeparateParenthesisedHead(line));
    return RunDispatchTable(incoming.get(), index);
}

char* DispatchControlFlowCommands(const char* line) {
    // Built on the first call and reused for every later line.
    static const DispatchIndex Index(ControlFlowKeywords);
    return RunKeywordList(line, Index);
}
