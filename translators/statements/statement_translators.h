// The statement translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>
#include <string>

#include "engine/fixed_stack.h"
#include "engine/reset_point.h"
#include "translators/translator_helpers.h"

// procedure_definitions.cpp
// The C++ spelling of a procedure name's suffix and separator characters;
// takes over name (ReplaceAll's ownership).
char* ReplaceTypeSuffixes(char* name);
// The keyword list of the procedure statements: PROC, ENDPROC, RETURN,
// DLLPROC, each when the line holds its keyword.
char* DispatchProcedureCommands(const char* line);
// A head becomes a C++ function in the procedures section; sets
// CurrentProcedureKey, CurrentMethodProcedure and OutermostProcedureName.
char* TranslatePROC(const char* line);
// The end of the procedure (whole word "endproc" only): pops the saved
// locals, returns, and asks the engine for the main section again.
char* TranslateENDPROC(const char* line);
char* TranslateRETURN(const char* line);
// Records the DLL export and translates the head as a PROC.
char* TranslateDLLPROC(const char* line);
// Pass 2 tail of every head: queues a "declare" for parameters that the
// procedure also declares, and the PushVar saves. Takes over text.
char* AddProcLocals(char* text);
// The procedure is called back by Windows (its address is taken, or it is
// the error or subclass procedure): no RestoreStack() on the way out.
bool IsCallbackProc(const char* name);
// Pass 1, a structure or class just defined: the procedures met before it
// whose names make them its methods ("type.method") are recorded as such,
// so that method calls written above the definitions are known in pass 2.
void RecordMethodsDefinedBefore(const char* typeName);
// The locals the current procedure saved on entry, in saving order: a
// decorated variable name, or "A" and an array name. Exists (heap strings
// owned by the list) only while MakeAllGlobal or SupportLocalArrays is on:
// each head makes a new one, ENDPROC frees it; DECLARE and PARAMETERS add.
template <typename T>
struct PointerList;
extern PointerList<char>* SavedLocalsList;
// Frees the list and its names; the engine's CleanUp may call it too.
void FreeSavedLocalsList();

// The statement translators' own globals (GeneratedBlockStack,
// SelectNoCaseYet, SavedLocalsList): nothing of them outlives a translation,
// and pass 2 finds what pass 1 left.
void ResetStatementTranslators(ResetPoint point);

// variable_names.cpp
// The generated C++ name of a variable; name is kept. declaring: the name is
// being declared (arrays keep their brackets, no "_P(" wrap); indexed: an
// index group follows the name; noPointerWrap: a "#" variable stands for
// itself, not for the memory it points to.
char* DecorateVariableName(const char* name, bool declaring, bool indexed, bool noPointerWrap);
// The C++ name of an array written "a%[]" (as an argument): decorated as
// declared, without its brackets.
std::string DecoratedArrayName(std::string_view array);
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
// A statement that calls one of the program's procedures ("draw 1,2").
char* TranslateProcedureCalls(const char* line);
// Procedure calls inside expressions ("x = area(2,3)").
char* TranslateProcFnCalls(const char* line);
// Method calls on objects, the WITH object, the own object and ".super".
char* TranslateMethodCalls(const char* line);

// declarations.cpp
// emit 0 in pass 1 (names are only collected), 1 in pass 2. Main-code
// declarations land in the globals section (the engine returns to the main
// section afterwards); array constructions go to the main stream, globals
// of procedures to the globals stream.
char* TranslateDECLARE(const char* line, int emit);
// The pass is taken from the engine; emit has no effect.
char* TranslateVAR(const char* line, int emit);

// structures.cpp
// Definitions of structures and classes: a P_CLASS( line for section 6, or
// DeletedLineMarker for a redefinition (its catalogue entry is replaced).
char* TranslateSTRUCT(const char* line);
char* TranslateCLASS(const char* line);
// "_CLASS_" and the type name in upper case, its suffix characters spelled
// out, as generated code names a structure or class; typeName is kept.
char* MakeClassTag(const char* typeName);
// Expands members, counts their uses (pass 1 only) and stores or replaces
// typeName's catalogue entry; *replaced is set when there was one.
void RegisterStructDefinition(const char* typeName, const char* members, bool* replaced, bool isClass);
// The expanded member list (new heap string); *first: the next item is the
// first of the list (no leading ","), cleared once an item is written.
char* ExpandStructMembers(const char* members, bool* first);
// Counts every typed member and sized member of the list in MemberNameMap.
void CountStructMemberUses(const char* expandedMembers);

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
// The text without its blanks, except one blank wherever two words would
// otherwise run together ("a% mod 2" keeps its blanks); *removed (may be
// null) tells how many blanks went. New heap string; text is kept.
char* RemoveBlanksBetweenNonWords(const char* text, int32_t* removed);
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
// The procedure's arguments as local declarations (globals with
// MakeAllGlobal); pass 1 only records the names and gives "".
char* TranslatePARAMETERS(const char* line);

// def_statements.cpp
// DEF of a constant, a function macro or an external DLL function: a
// "#define" in the definitions section; a repeated name a deleted line.
char* ClassifyDEF(const char* line);
char* TranslateDEF_const(const char* line);
char* TranslateDEF_macro(const char* line);
char* TranslateDEF_extfn(const char* line);

// operators.cpp
// The operator pass: runs the translators below in a fixed order and turns
// the operator placeholders, assignment markers and string joins into C++.
char* TranslateOperators(const char* line);
char* TranslateAND_op(const char* line);
char* TranslateAND_op_bin(const char* line);
char* TranslateOR_op(const char* line);
char* TranslateOR_op_bin(const char* line);
char* TranslateMOD_op(const char* line);
char* TranslateNEQ_op(const char* line);
char* TranslateDIV_op(const char* line);
char* TranslateDIV_int_op(const char* line);
char* TranslatePOW_op(const char* line);
char* TranslateSHR_op(const char* line);
char* TranslateSHL_op(const char* line);
char* TranslateGT_op(const char* line);
char* TranslateLT_op(const char* line);
// Whether each "=" assigns or compares; sets LineTranslatedFlag for plain
// and pointer assignments.
char* TranslateEQU_op(const char* line);

// string_concatenation.cpp
// Single blanks around "-", "+", "/", "|", "^" and the backslash;
// two-character operators stay whole.
char* AddOperatorBlanks(const char* line);
// The right side of an assignment marker as a run-time string join.
char* TranslateStringConcatenations(const char* line);
// String and memory member accessors next to a "+" read as strings.
char* FixStructStringConcatenations(const char* line);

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
// A copy of line when LineTranslatedFlag is set; otherwise the table run on
// line (RunDispatchTable), a parenthesised head such as "if(" first
// separated from its keyword.
char* RunKeywordList(const char* line, const DispatchIndex& index);
// The keyword tables of the control-flow, loop and procedure statements and
// the system-variable names, readable as data (the language tables of the
// syntax checker are checked against them). GetSystemVariableName gives null
// past the last name.
const DispatchEntry* GetControlFlowKeywords(size_t* count);
const DispatchEntry* GetLoopKeywords(size_t* count);
const DispatchEntry* GetProcedureKeywords(size_t* count);
const char* GetSystemVariableName(size_t index);
// The statement with a blank between a block keyword at its start and the
// "(" that follows it directly ('while(x)'); else a plain copy.
char* SeparateParenthesisedHead(const char* line);  // keeps
// The first occurrence of keyword in line, when nothing that belongs to a name
// stands before it; else null (also when keyword does not occur).
const char* FindKeywordAtWordStart(const char* line, const char* keyword);
// A copy of line in which every occurrence of keyword that is a word of its
// own, with the blanks around it, became replacement; *replaced (may be
// null) tells how many.
char* ReplaceKeywordWords(const char* line, const char* keyword, const char* replacement, int* replaced);
// Warns the user: lead, the statement in quotes as it can be recognised
// (literals back as written, markers dropped, cut short), then tail.
void ReportStatementWarning(const char* lead, const char* line, const char* tail);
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
// The block stacks of SELECT and the loops: levels nested deeper than the
// stack holds keep their values too. The push that first goes beyond tells
// the user that blocks of that kind ("Schleifen") are nested that deeply.
template <typename T>
class FixedStack;
void PushBlockLevel(FixedStack<int>& stack, int value, const char* blocks, const char* line);
int PeekBlockLevel(const FixedStack<int>& stack);
int PopBlockLevel(FixedStack<int>& stack);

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

// embedded_sql.cpp
// sql, the restored C++ expression of an SQL text that SQLEXEC bracketed,
// with its host variables bound to the program's variables (string values
// quoted through SQL_Quote, also inside an SQL literal the author wrote).
std::string BindSqlHostVariables(const std::string& sql);

// line_finishing.cpp
// The literals of list put back (see RestoreStringLiterals), then the
// bracketed GOTO labels, procedure addresses and embedded-SQL host variables
// resolved and the nested string calls merged.
char* ReSubstituteStrings(const char* text, const PointerList<char>* list, bool cppForm, bool escapes);  // keeps
// Ends a translated line with ";" (or " 1;" for a label) unless it opens or
// closes a block; keeps GeneratedBlockStack. Keeps line.
char* AddSemicolon(const char* line);
// Kinds of the blocks open in the C++ being written (AddSemicolon).
// Reset by TranslationEngine::Initialize and CleanUp.
extern FixedStack<int> GeneratedBlockStack;
// PVAR(name) in an inline C++ line becomes the name's C++ form. Keeps line.
char* ExpandPVars(const char* line);
