/*
 * Turns a command statement into a C++ call, or hands back a copy of it, with a warning where it
 * is the command but its arguments do not fit. The usual path finds the keyword, cuts the text
 * behind it with the cutter, checks what was cut and what is left over, and then fills the
 * arguments into an output pattern. LineTranslatedFlag is the state shared with the rest of the
 * statement chain: a refused statement leaves it untouched, and the list walk can skip a statement
 * once it is set. The remaining functions serve translators that need only part of that path, and
 * the chain that asks whether a keyword list has anything to do.
 */
#include "translators/commands/command_arguments.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"
#include "translators/commands/command_translators.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace {

// More "(" and "[" than closers: the scan ran to the end of the statement.
bool LeavesBracketOpen(std::string_view argument) {
    // Both kinds of bracket share one counter, so "f(a[1]" ends at 1 and counts as open.
    int depth = 0;
    for (char c : argument) {
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
    }
    return depth > 0;
}

bool IsOptional(const char* spec, size_t index) { return spec && index < std::strlen(spec) && spec[index] == 'o'; }

// The stop byte of one spec letter.
char StopCharOf(char letter) { return letter == '-' || letter == '>' || letter == '=' ? letter : '\0'; }

// An argument behind one that ">" or "=" ends begins with that byte again
// ("k == v") or, behind a ",", holds it ("a, b > c"): a third operand the
// call has no place for.
bool SplitsAtStopChar(const char* spec, const std::vector<std::string_view>& cut) {
    // cut holds one entry for each spec byte, so the same index serves both. "-" is not tested: a
    // further minus in the second half of a pair stays part of that argument.
    for (size_t i = 0; spec[i] && i + 1 < cut.size(); ++i) {
        const char stop = spec[i];
        if (stop != '>' && stop != '=') continue;
        const std::string_view next = cut[i + 1];
        if (next.empty()) continue;
        // The scan below never stops at its first byte, so this case needs its own test: "k==v" is
        // cut into "k" and "=v".
        if (next.front() == stop) return true;
        // The scan is repeated with the earlier stop byte. With spec "=a", "a=b=c" gives "a" and
        // "b=c"; scanning the second again stops after 1 of its 3 bytes, which reveals the third
        // operand. It reads past the view, so the text behind it must still be alive.
        if (static_cast<size_t>(GetArgumentLength(next.data(), stop)) < next.size()) return true;
    }
    return false;
}

void Register(const char* header, const char* library) {
    if (header) AddNeededHeader(header);
    if (library) AddNeededLib(library);
}

// The ten lists in one family, built on first use.
const DispatchFamily& CommandListFamily() {
    static const DispatchFamily Family = [] {
        std::vector<DispatchFamily::Table> tables;
        for (const CommandKeywordList* list :
             {&DeclarationKeywordList, &WindowKeywordList, &ControlKeywordList, &FileKeywordList, &MenuKeywordList,
              &WaitKeywordList, &GraphicsKeywordList, &DatabaseKeywordList, &TextKeywordList, &MiscKeywordList}) {
            tables.push_back({list->entries, list->count});
        }
        return DispatchFamily(tables);
    }();
    return Family;
}

}  // namespace

// The flag test comes before any search, so a handled statement costs just a copy. A list that
// belongs to the family runs through it; any other is walked directly as a plain table.
char* RunCommandKeywordList(const char* line, const CommandKeyword* entries, size_t count, bool readsFlag) {
    if (readsFlag && LineTranslatedFlag) return CopyString(line, 4);
    const DispatchFamily& family = CommandListFamily();
    const int32_t table = family.Find(entries, count);  // -1 for a test's list
    if (table >= 0) return family.Run(line, static_cast<size_t>(table));
    return RunDispatchTable(line, entries, count);
}

// Passes are told apart by function address. A result of 0 or more is the number that
// CommandListLeavesUnchanged expects.
int32_t CommandListOfPass(LineTranslatorFunction pass) {
    // The lists that copy a handled statement; the declaration list also
    // rewrites what it is given, so it always runs.
    static const std::pair<LineTranslatorFunction, const CommandKeywordList*> Lists[] = {
        {DispatchWindowCommands, &WindowKeywordList},     {DispatchControlCommands, &ControlKeywordList},
        {DispatchFileCommands, &FileKeywordList},         {DispatchMenuCommands, &MenuKeywordList},
        {DispatchWaitCommands, &WaitKeywordList},         {DispatchGraphicsCommands, &GraphicsKeywordList},
        {DispatchDatabaseCommands, &DatabaseKeywordList}, {DispatchTextCommands, &TextKeywordList},
        {DispatchMiscCommands, &MiscKeywordList},
    };
    for (const auto& [dispatch, list] : Lists) {
        if (dispatch == pass) return CommandListFamily().Find(list->entries, list->count);
    }
    return -1;
}

// list must not be the -1 of CommandListOfPass: the cast would turn it into a huge index. The flag
// is tested first, so a handled statement is not searched.
bool CommandListLeavesUnchanged(int32_t list, const char* line) {
    return LineTranslatedFlag || CommandListFamily().FindsNothing(line, static_cast<size_t>(list));
}

const char* FindCommandKeyword(const char* line, const char* keyword) { return FindKeywordAtWordStart(line, keyword); }

const char* FindCommandWord(const char* line, const char* keyword) {
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return nullptr;
    const unsigned char after = static_cast<unsigned char>(found[std::strlen(keyword)]);
    // At the end of the line the byte read here is the terminating NUL, so the access stays within
    // the string.
    if (IsIdentifierByte(after, NameKind::Command)) return nullptr;
    return found;
}

bool IsStatementHead(std::string_view prefix) {
    while (!prefix.empty() && IsBlank(static_cast<unsigned char>(prefix.back()))) prefix.remove_suffix(1);
    // Trailing blanks are gone by now, so "case 1: " passes just as "case 1:" does, and a prefix
    // of nothing but blanks counts as empty.
    return prefix.empty() || prefix.back() == ':';
}

char* DropCommandStatement(const char* line, const char* found) {
    std::string_view head(line, static_cast<size_t>(found - line));
    while (!head.empty() && IsBlank(static_cast<unsigned char>(head.back()))) head.remove_suffix(1);
    // "case 1: traceon" comes back as "case 1:". Setting the flag here would make the lists that
    // honour it pass over the head.
    if (!head.empty() && head.back() == ':') return MakeHeapString(head);
    LineTranslatedFlag = 1;
    return CopyString(DeletedLineMarker, 4);
}

// Both pointers start at the same place, so Rest() before the first cut is the whole text.
CommandArgumentCutter::CommandArgumentCutter(const char* arguments) : cursor(arguments), restStart(arguments) {}

// For "a,b" the first call returns "a", Rest() is then ",b" and Remaining() is "b". The returned
// view points into the caller's text and is not a copy.
std::string_view CommandArgumentCutter::Next(char stopChar) {
    const int32_t length = GetArgumentLength(cursor, stopChar);
    std::string_view argument(cursor, static_cast<size_t>(length));
    // Set once and not cleared again, so a single check after the last cut covers all arguments
    // before it.
    if (LeavesBracketOpen(argument)) unclosed = true;
    restStart = cursor + length;
    lastSeparator = *restStart;
    // At the NUL the cursor stays put, so further calls return empty arguments instead of running
    // past the text.
    cursor = *restStart ? restStart + 1 : restStart;
    return argument;
}

// keyword as a warning names it: in capitals, its trailing blank dropped.
static std::string KeywordInCapitals(const char* keyword) {
    std::string name = keyword;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The cast matters for bytes above 127: toupper is undefined for negative values other than
    // EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void ReportIncompleteCommand(const char* keyword, const char* line) {
    const std::string lead =
        "Warnung: " + KeywordInCapitals(keyword) + " ist unvollständig (Argument fehlt oder Klammer offen): ";
    ReportStatementWarning(lead.c_str(), line, " bleibt unübersetzt.");
}

static void ReportSurplusArguments(const char* keyword, const char* line) {
    const std::string lead = "Warnung: " + KeywordInCapitals(keyword) + " hat zu viele Argumente: ";
    ReportStatementWarning(lead.c_str(), line, " bleibt unübersetzt.");
}

bool RefusesSurplusArguments(std::string_view rest, const char* keyword, const char* line) {
    // Another first byte, such as a line feed, is no further argument; the caller then keeps that
    // text behind the call.
    if (rest.empty() || (rest[0] != ',' && rest[0] != ';')) return false;
    // A ";" that ends the statement ends the C++ statement as well.
    if (rest == ";") return false;
    ReportSurplusArguments(keyword, line);
    return true;
}

bool RestHoldsEmptyArgument(const char* rest) {
    if (*rest != ',' && *rest != ';') return false;
    // A ";" that ends the statement ends the C++ statement as well.
    if (rest[0] == ';' && rest[1] == '\0') return false;
    CommandArgumentCutter cutter(rest + 1);
    for (;;) {
        // The loop ends for every text, because a cut at the end is empty. For ",a," it takes "a",
        // sees the "," and then finds the empty argument; for ",a" it stops at the NUL and returns
        // false.
        if (cutter.Next().empty()) return true;
        if (cutter.LastSeparator() != ',' && cutter.LastSeparator() != ';') return false;
    }
}

bool CutCommandArguments(CommandArgumentCutter& cutter, const char* spec, const char* line, const char* keyword,
                         std::vector<std::string_view>& arguments) {
    // A failure does not end the loop: cutting goes on, so one statement gives one warning and
    // arguments grows by one entry per spec byte. Surplus arguments are not judged here; that is
    // left to the caller.
    bool complete = true;
    for (size_t i = 0; spec[i]; ++i) {
        const bool optional = spec[i] == 'o';
        if (optional && cutter.AtEnd()) {
            // The empty entry keeps positions in step with the spec, so "%n" still finds its
            // argument and ExpandCommandOutput can drop it.
            arguments.emplace_back();
            continue;
        }
        const bool missing = cutter.AtEnd();
        std::string_view argument = cutter.Next(StopCharOf(spec[i]));
        if (!optional && (missing || argument.empty())) complete = false;
        arguments.push_back(argument);
    }
    if (cutter.Unclosed()) complete = false;
    if (!complete) ReportIncompleteCommand(keyword, line);
    return complete;
}

// Arguments are appended without being scanned again, so a "%1" inside an argument stays as
// written.
std::string ExpandCommandOutput(const char* output, const std::vector<std::string_view>& arguments, const char* spec) {
    std::string out;
    for (const char* p = output; *p; ++p) {
        if (*p != '%' || !std::isdigit(static_cast<unsigned char>(p[1]))) {
            out += *p;
            continue;
        }
        size_t number = 0;
        while (std::isdigit(static_cast<unsigned char>(p[1]))) number = number * 10 + static_cast<size_t>(*++p - '0');
        const size_t index = number - 1;
        // For "%0" the index has wrapped to the largest size_t, so it is skipped like a number
        // beyond the arguments: nothing is written for it.
        if (number == 0 || index >= arguments.size()) continue;
        if (arguments[index].empty() && IsOptional(spec, index)) {
            // With "F(%1,%2)", "x" and an empty optional second argument, the "," already written
            // is taken back and the result is "F(x)".
            if (!out.empty() && out.back() == ',') out.pop_back();
            continue;
        }
        out += arguments[index];
    }
    return out;
}

// "rectangle 1,2 - 3,4" with the spec "a-aa" first becomes "1,2-3,4" behind the keyword, is cut
// into 1, 2, 3 and 4, and fills "Rectangle_prf(%1,%2,%3,%4)". The pieces are views into the local
// copy of the arguments, which must therefore live until out is built.
char* TranslateCommandCall(const char* line, const CommandCall& call) {
    const char* found = FindCommandKeyword(line, call.keyword);
    if (!found) return CopyString(line, 4);

    // Only the arguments lose their blanks around "-" and ">": the keyword
    // and what stands before it stay as written, so a first coordinate that
    // starts with a minus keeps the blank behind the keyword.
    HeapString arguments(CopyString(found + std::strlen(call.keyword), 4));
    for (const char* joined : {"-", ">", "="}) {
        // Blanks are closed up only around bytes the spec uses as stops, so other commands keep
        // their spacing.
        if (std::strchr(call.arguments, joined[0])) arguments.Reset(RemoveBlanksAround(arguments.Release(), joined));
    }

    CommandArgumentCutter cutter(arguments.get());
    std::vector<std::string_view> cut;
    if (!CutCommandArguments(cutter, call.arguments, line, call.keyword, cut)) return CopyString(line, 4);
    const std::string_view rest = cutter.Rest();
    if (StartsWithStrayClose(rest) || SplitsAtStopChar(call.arguments, cut)) {
        ReportIncompleteCommand(call.keyword, line);
        return CopyString(line, 4);
    }
    if (RefusesSurplusArguments(rest, call.keyword, line)) return CopyString(line, 4);
    std::string out(line, static_cast<size_t>(found - line));
    out += ExpandCommandOutput(call.output, cut, call.arguments);
    out += rest;

    // Registration waits until every refusal is past, so a statement left untranslated adds no
    // header or library.
    Register(call.header, call.library);
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

std::vector<std::string_view> CutArgumentsUpToEmpty(CommandArgumentCutter& cutter) {
    std::vector<std::string_view> arguments;
    for (;;) {
        // The cut is tried on a copy and adopted only when it is good. For "a,b,,c" the result is
        // "a" and "b", and the caller's Rest() is still ",,c". A cutter that is already unclosed
        // yields nothing.
        CommandArgumentCutter next = cutter;
        const std::string_view argument = next.Next();
        if (argument.empty() || next.Unclosed()) return arguments;
        cutter = next;
        arguments.push_back(argument);
    }
}

char* TranslateTracedCall(const char* name, const char* line, const CommandCall& call) {
    TraceFunction(name);
    return TranslateCommandCall(line, call);
}

char* TranslateWholeCommand(const char* line, const char* keyword, const char* output, const char* header,
                            const char* library) {
    const char* found = FindCommandKeyword(line, keyword);
    // The keyword must end the line exactly; even a blank behind it makes this a different
    // statement, which is copied.
    if (!found || found[std::strlen(keyword)] != '\0') return CopyString(line, 4);
    const std::string_view head(line, static_cast<size_t>(found - line));
    if (!IsStatementHead(head)) return CopyString(line, 4);
    Register(header, library);
    // Behind a head such as "case 1:" the flag stays as it was, so that later lists can still
    // translate the head.
    if (head.empty()) LineTranslatedFlag = 1;
    return MakeHeapString(std::string(head) + output);
}

const char* FindBareCommand(const char* line, const char* keyword) {
    const char* colon = std::strchr(line, ':');
    // The search starts inside line, not in a copy, so the result can go to ReplaceBareCommand as
    // found.
    return FindCommandWord(colon ? colon + 1 : line, keyword);
}

// found must point into line, at the spelling of keyword: its distance from the start gives the
// text kept in front, and the keyword's length gives where the tail begins. LineTranslatedFlag is
// left to the caller.
char* ReplaceBareCommand(const char* line, const char* found, const char* keyword, const char* output, bool keepTail) {
    std::string out(line, static_cast<size_t>(found - line));
    out += output;
    if (keepTail) out += found + std::strlen(keyword);
    return MakeHeapString(out);
}

// No stop byte is used, so "1 - 2" counts as one argument. An empty argument in the middle and a
// missing one both give an empty string, and the caller cannot tell them apart.
std::string CommandArgument(const char* line, const char* keyword, size_t index) {
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return std::string();
    CommandArgumentCutter cutter(found + std::strlen(keyword));
    std::string_view argument;
    for (size_t i = 0; i <= index; ++i) {
        if (cutter.AtEnd()) return std::string();
        argument = cutter.Next();
    }
    return std::string(argument);
}
