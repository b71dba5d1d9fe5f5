// String-literal protection: literals are replaced by numbered placeholders
// while a statement is rewritten and put back as C++ string expressions
// afterwards. Also the two passes that finish a translated line (AddBlanks,
// AddSemicolon) and ExpandPVars for inline C++ lines.
#pragma once

#include "engine/fixed_stack.h"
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

// Kinds of the blocks open in the C++ being written (AddSemicolon).
// Reset by TranslationEngine::Initialize and CleanUp.
extern FixedStack<int> GeneratedBlockStack;

// The literals of the statement being translated, or null; set by the line
// translators, valid while that statement is handled.
extern StringSubstitutionList* CurrentStringList;

// Frees every stored string and node of a list and sets count to 0.
void ClearStrings(StringSubstitutionList& list, int& count);
// Frees the strings, the nodes and the list itself.
void DeleteStringList(StringSubstitutionList* list);

char* SubstituteStrings(const char* line, StringSubstitutionList* list, bool checkComment);  // keeps
char* ReSubstituteStrings(const char* text, const StringSubstitutionList* list,
                          bool cppForm, bool escapes);                                       // keeps
char* AddBlanks(char* line);            // takes
char* AddSemicolon(const char* line);   // keeps
char* ExpandPVars(const char* line);    // keeps
