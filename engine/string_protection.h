// String-literal protection: literals are replaced by numbered placeholders
// while a statement is rewritten and put back as C++ string expressions
// afterwards (ReSubstituteStrings, with the resolution of the names the
// translators bracketed, is in translators/statements/line_finishing.cpp).
// Also AddBlanks, which spaces the operators of a translated line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/pointer_list.h"

struct RegExpProgram;

// One entry per replaced literal, in number order: the placeholder, the byte
// FF, then the literal as it stood in the source with its quotes.
using StringSubstitutionList = PointerList<char>;

// The two programs SubstituteStrings uses; compiled once at start.
extern RegExpProgram* StringLiteralRegexp;
extern RegExpProgram* TextBeforeQuoteRegexp;
extern const char StringLiteralPattern[];
extern const char TextBeforeQuotePattern[];
void CompileStringRegexps();
void FreeStringRegexps();

// The literals of the statement being translated, or null; set by the line
// translators, valid while that statement is handled.
extern StringSubstitutionList* CurrentStringList;

char* SubstituteStrings(const char* line, StringSubstitutionList* list, bool checkComment);  // keeps
// The length of the placeholder at text[at], or 0 when none begins there.
size_t PlaceholderLength(std::string_view text, size_t at);
// The literals of list put back in place of their placeholders: as they
// stood (cppForm false) or as _S("...") / _SZ("...",n) expressions, with the
// escapes translated when asked. Nothing else of the text changes.
char* RestoreStringLiterals(const char* text, const StringSubstitutionList* list, bool cppForm, bool escapes);  // keeps
// The number of characters the text of a C++ literal (between its quotes)
// stands for, reading its escapes as the compiler does; ProtectedDoubleSlash
// and EmbeddedQuoteMarker count as the "//" and the quote they become. The
// length an _SZ("...",n) form passes.
size_t CppLiteralLength(const std::string& inner);
// Nested string calls that putting literals back leaves ("_S(_S(", and the
// pointer forms behind LpStringMarker) merged into one.
char* MergeStringCalls(char* text);  // takes
char* AddBlanks(char* line);         // takes
