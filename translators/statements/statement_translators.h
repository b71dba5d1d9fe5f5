// The statement translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>

// procedure_definitions.cpp
// The C++ spelling of a procedure name's suffix and separator characters;
// takes over name (ReplaceAll's ownership).
char* ReplaceTypeSuffixes(char* name);
char* DispatchProcedureCommands(const char* line);
char* TranslatePROC(const char* line);
char* TranslateENDPROC(const char* line);

// variable_names.cpp
// The generated C++ name of a variable; name is kept. declaring: the name is
// being declared (arrays keep their brackets, no "_P(" wrap); indexed: an
// index group follows the name; noPointerWrap: a "#" variable stands for
// itself, not for the memory it points to.
char* DecorateVariableName(const char* name, bool declaring, bool indexed, bool noPointerWrap);
// The element-type code of a type letter for array arguments: "1", "2", "3"
// or "" (also for 'p').
const char* GetTypeCode(char typeLetter);
// The C++ type of a type letter ("int" for 'p' and unknown letters).
const char* GetTypeName(char typeLetter);
// "name[]" with only name characters in front of the brackets.
bool IsArrayName(const char* text);
// The text occurs anywhere in the list of generated names that take no
// element call (a substring test: "int" and "" count too).
bool IsReservedName(const char* text);

// variable_passes.cpp
// The variables of a line as C++; line is kept. Runs the passes below, each
// only when the line holds its character.
char* TranslateVariables(const char* line);
// One pass per type suffix: the variables ending in it become their C++
// names. Each keeps line.
char* TranslateIntegers(const char* line);
char* TranslateLongInts(const char* line);
char* TranslateDoubles(const char* line);
char* TranslateStrings(const char* line);
char* TranslatePointers(const char* line);
// File channels ("#1", "#f&") get FileChannelMarker in place of their "#".
char* TranslateFileVars(const char* line);
// Array index groups become element calls (ArrowMarker "elem(" ... ")").
char* TranslateBrackets(const char* line);
// How many characters in front of position belong to the same variable
// reference, never reaching before textStart; with noChain false a member
// chain through an index group ("a#[i].b%") counts as one reference.
int32_t MeasureNameBackwards(const char* position, const char* textStart, bool noChain);
// The length of the bracket group text begins with (0 when it does not begin
// with "["), up to its matching "]" or the end of the text.
int32_t MeasureBrackets(const char* text);

// system_variables.cpp
// The system variables of a line as run-time calls; line is kept.
char* TranslateSysVars(const char* line);

// procedure_calls.cpp
char* TranslateProcedureCalls(const char* line);
char* TranslateProcFnCalls(const char* line);
char* TranslateMethodCalls(const char* line);

// declarations.cpp
// emit 0 in pass 1 (names are only collected), 1 in pass 2.
char* TranslateDECLARE(const char* line, int emit);
char* TranslateVAR(const char* line, int emit);

// structures.cpp
char* TranslateSTRUCT(const char* line);
char* TranslateCLASS(const char* line);

// let_dim_dispose.cpp
char* TranslateLET(const char* line);
char* TranslateDIM(const char* line);
char* TranslateDISPOSE(const char* line);

// memory_writes.cpp
char* TranslateLONG_cmd(const char* line);
char* TranslateWORD_cmd(const char* line);
char* TranslateBYTE_cmd(const char* line);
char* TranslateFLOAT_cmd(const char* line);
char* TranslateSTRING_cmd(const char* line);
char* TranslateSTRINGW_cmd(const char* line);
char* TranslateCHAR_cmd(const char* line);
char* TranslateADD_cmd(const char* line);
char* TranslateSUB_cmd(const char* line);
char* TranslateINC(const char* line);
char* TranslateDEC(const char* line);

// typed_lists.cpp
char* TranslateDIM_dbl(const char* line);
char* TranslateDIM_str(const char* line);
char* TranslateDIM_int(const char* line);
char* TranslateDIM_lng(const char* line);
char* TranslateLIST_dbl_cmd(const char* line);
char* TranslateLIST_str_cmd(const char* line);
char* TranslateLIST_int_cmd(const char* line);
char* TranslateLIST_lng_cmd(const char* line);
char* TranslateCLEAR(const char* line);

// procedure_parameters.cpp
char* TranslatePARAMETERS(const char* line);

// def_statements.cpp
char* ClassifyDEF(const char* line);

// operators.cpp
char* TranslateOperators(const char* line);

// string_concatenation.cpp
char* AddOperatorBlanks(const char* line);

// control_flow.cpp
// The block statements become C++ blocks; each keeps line. The keyword list
// runs them in a fixed order, each when the line holds its keyword.
char* DispatchControlFlowCommands(const char* line);
char* TranslateIF(const char* line);
char* TranslateIFNOT(const char* line);
char* TranslateELSEIF(const char* line);
char* TranslateELSE(const char* line);
char* TranslateENDIF(const char* line);
char* TranslateCASE(const char* line);
char* TranslateCASENOT(const char* line);
char* TranslateGOTO(const char* line);
char* TranslateSELECT(const char* line);
char* TranslateCASEOF(const char* line);
char* TranslateOTHERWISE(const char* line);
char* TranslateENDSELECT(const char* line);
// 1 from a SELECT until its first CASEOF or OTHERWISE, else 0; the values of
// the enclosing SELECT blocks wait on SelectStack.
extern int SelectNoCaseYet;
// Shared with the loop translators:
// One row of a keyword list: the test string and its translator.
struct KeywordListEntry {
    const char* test;
    char* (*translate)(const char* line);
};
// A copy of line when LineTranslatedFlag is set; otherwise each entry whose
// test string occurs in line (as it came in) runs on the working copy.
char* RunKeywordList(const char* line, const KeywordListEntry* entries, int32_t count);
// The first occurrence of keyword in line, when nothing that belongs to a name
// stands before it; else null (also when keyword does not occur).
const char* FindKeywordAtWordStart(const char* line, const char* keyword);
// A copy of line in which every occurrence of keyword that is a word of its
// own, with the blanks around it, became replacement; *replaced (may be
// null) tells how many.
char* ReplaceKeywordWords(const char* line, const char* keyword, const char* replacement,
                          int* replaced);
// The text holds "=", "<" or ">".
bool HoldsComparison(const char* text);
// The condition from condition to end (trailing blanks dropped) as a C++
// test: as it is when it compares, else "(" condition ") != 0L". New heap
// string.
char* ConditionTest(const char* condition, const char* end);
// Whether a one-statement CASE block is still open (the engine would close it
// after this statement). TakeClosePending also closes it: the caller writes
// the "}" itself.
bool IsClosePending();
bool TakeClosePending();
// Pushes value; the push that first nests deeper than the stack holds warns
// the user that blocks of that kind ("Schleifen") are nested too deeply.
template <typename T>
class FixedStack;
void PushBlockLevel(FixedStack<int>& stack, int value, const char* blocks, const char* consequence,
                    const char* line);

// loops.cpp
// The loop statements; each keeps line. LoopStack holds the kinds of the
// open loops.
char* DispatchLoopCommands(const char* line);
char* TranslateWHILE(const char* line);
char* TranslateWHILENOT(const char* line);
char* TranslateWHILELOOP(const char* line);
char* TranslateREPEAT(const char* line);
char* TranslateWEND(const char* line);
char* TranslateENDWHILE(const char* line);
char* TranslateUNTIL(const char* line);
char* TranslateBREAK(const char* line);
char* TranslateCONTINUE(const char* line);
