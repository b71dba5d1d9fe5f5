// What every command translator shares: the keyword-list walk, the word
// test, cutting a command's arguments and the one translator shape of the
// plain call forms.
//
// A command statement reads "keyword a1,a2;a3 - a4,a5 > a6,a7": "," and ";"
// are interchangeable, brackets nest, "-" ends the argument before it where
// a coordinate pair ends and ">" where a copy target begins. A statement
// that stops short of the arguments it needs, leaves a bracket open or
// gives more arguments than the command takes is given back unchanged with
// one German warning: a call with an empty argument would only move the
// complaint to the C++ compiler, without a hint to the source, and one with
// the surplus behind it would drop it in silence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "translators/translator_helpers.h"

// One row of a keyword list: the keyword the list looks for (a plain,
// case-sensitive substring of the incoming statement) and its translator.
using CommandKeyword = DispatchEntry;

// RunDispatchTable on line (kept). With readsFlag, a statement already
// handled (LineTranslatedFlag) is copied through untouched. Returns a new
// heap string with 4 spare bytes.
char* RunCommandKeywordList(const char* line, const CommandKeyword* entries, size_t count, bool readsFlag);
template <size_t N>
char* RunCommandKeywordList(const char* line, const CommandKeyword (&entries)[N], bool readsFlag) {
    return RunCommandKeywordList(line, entries, N, readsFlag);
}

// The first occurrence of keyword in line when it starts the statement or
// follows a byte outside CommandIdentifierCharacters; else null. A later
// occurrence is never tried.
const char* FindCommandKeyword(const char* line, const char* keyword);
// The same, and no identifier byte follows the keyword either: the whole
// word ("endwithx" is not ENDWITH).
const char* FindCommandWord(const char* line, const char* keyword);
// What may stand before a command that takes the whole statement: nothing,
// or a head that ends in ":" ("case 1:"), which the control-flow lists
// translate later.
bool IsStatementHead(std::string_view prefix);
// The deleted-line family (WITH, ENDWITH, TRACEON, TRACEOFF): the statement
// whose keyword is at found produces no code: DeletedLineMarker, and
// LineTranslatedFlag set. A statement head before it is kept instead
// (trailing blanks dropped), the flag left for the lists that translate the
// head. Returns a new heap string.
char* DropCommandStatement(const char* line, const char* found);

// Cuts the arguments of one command from the text behind its keyword. The
// text must stay alive (and NUL-terminated) while the cutter is used.
class CommandArgumentCutter {
public:
    explicit CommandArgumentCutter(const char* arguments);

    // The next argument, ended at depth 0 by ",", ";", a line feed, a
    // closing bracket, the end, or stopChar (0 for none; never the first
    // byte, so "-5" stays a number). The cursor then passes the argument and
    // the one separator behind it.
    std::string_view Next(char stopChar = 0);
    // The byte that ended the last argument (0 at the end of the text).
    char LastSeparator() const { return lastSeparator; }
    // Nothing is left to cut.
    bool AtEnd() const { return *cursor == '\0'; }
    // The text behind the last argument, its separator included.
    std::string_view Rest() const { return std::string_view(restStart); }
    // The text still to cut (behind the last separator).
    const char* Remaining() const { return cursor; }
    // An argument cut so far leaves a "(" or "[" unclosed.
    bool Unclosed() const { return unclosed; }

private:
    const char* cursor;
    const char* restStart;
    char lastSeparator = '\0';
    bool unclosed = false;
};

// The plain call forms: argument-call, coordinate and Windows-call family.
//   keyword   "rectangle ", with the blank the list keyword has.
//   arguments one byte per argument: 'a' an argument, '-' one that a "-"
//             may end (the first half of a coordinate pair), '>' one that a
//             ">" may end, '=' one that a "=" may end, 'o' an optional last
//             argument.
//   output    the call, "%1" ... "%9" standing for the arguments in order
//             ("Rectangle_prf(%1,%2,%3,%4)"); an empty optional argument is
//             left out together with the "," in front of its "%n".
//   header, library   registered when the statement is translated (null
//             for none): the header as its include line needs it.
// Blanks around "-" (and ">", "=") are removed from the arguments first.
// The header and library the drawing, picture and printing commands register.
inline constexpr const char* Gdi = "\"pgdi.h\"";
inline constexpr const char* GdiLib = "plibgdi.lib";

struct CommandCall {
    const char* keyword;
    const char* arguments;
    const char* output;
    const char* header;
    const char* library;
};

// line translated by call: the text before the keyword, the call, then the
// text behind the last argument taken; sets LineTranslatedFlag. An
// unchanged copy when line is not the command (or is incomplete; then with
// a warning). line is kept; returns a new heap string.
char* TranslateCommandCall(const char* line, const CommandCall& call);

// TranslateCommandCall behind the trace call of the translator named.
char* TranslateTracedCall(const char* name, const char* line, const CommandCall& call);

// The no-argument form: line must be keyword, alone or behind a statement
// head; it then becomes the head and output (registering header and
// library, null for none). The flag is set when no head stands before it.
// Any other line is copied. Returns a new heap string.
char* TranslateWholeCommand(const char* line, const char* keyword, const char* output, const char* header,
                            const char* library);

// The bare form of a command that also takes arguments ("cls", "repaint"):
// keyword as a whole word, searched only behind the first ":" when the
// statement holds one ("case 2:cls" is CLS, "cls:x" is not). Null when the
// statement is not that form.
const char* FindBareCommand(const char* line, const char* keyword);
// line with the bare keyword at found replaced by output; the text behind
// the keyword is kept (keepTail) or dropped. Returns a new heap string.
char* ReplaceBareCommand(const char* line, const char* found, const char* keyword, const char* output, bool keepTail);
// Argument index (from 0) of the command at the first word-test match of
// keyword, empty when the statement has fewer; for forms chosen by an
// argument.
std::string CommandArgument(const char* line, const char* keyword, size_t index);

// The pieces, for translators with a grammar of their own.
// Cuts one argument per byte of spec (as CommandCall::arguments) from
// cutter. False, with the warning given, when a required argument is
// missing or empty or a bracket stays open.
bool CutCommandArguments(CommandArgumentCutter& cutter, const char* spec, const char* line, const char* keyword,
                         std::vector<std::string_view>& arguments);
// The arguments cut from cutter up to the first one that is empty or leaves
// a bracket open; that one stays uncut, for the caller to judge what follows.
std::vector<std::string_view> CutArgumentsUpToEmpty(CommandArgumentCutter& cutter);
// rest, the text behind a command's last argument, holds a further argument
// that is empty (",,2", a "," at the end): behind the call it would be C++
// that does not compile. A ";" at the end does not count. rest must be
// NUL-terminated.
bool RestHoldsEmptyArgument(const char* rest);
// rest, the text behind a command's arguments, begins with a closing
// bracket that none of them opened ("print a%)"): behind the call it would
// close the call's own bracket.
inline bool StartsWithStrayClose(std::string_view rest) { return !rest.empty() && (rest[0] == ')' || rest[0] == ']'); }
// The warning for an incomplete statement of keyword (written as the
// source spells it, in capitals, trailing blank dropped).
void ReportIncompleteCommand(const char* keyword, const char* line);
// rest, the text behind the last argument a command takes, holds another
// one, empty or not: behind the call it would be a C++ comma expression that
// drops it, or no C++ at all. True, with the warning for keyword given; the
// caller then leaves line as written, so that the compiler stops at it. A
// ";" at the end does not count.
bool RefusesSurplusArguments(std::string_view rest, const char* keyword, const char* line);
// output with "%1" ... "%9" replaced by arguments (see CommandCall).
std::string ExpandCommandOutput(const char* output, const std::vector<std::string_view>& arguments, const char* spec);
