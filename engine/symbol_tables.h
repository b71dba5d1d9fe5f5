// Symbol tables: what the source program declares, remembered between the
// passes. Every table is a global PointerList in insertion order (readers that
// walk a table walk that list) plus a global count equal to the list's own.
//
// Name tables hold heap copies of the names, compared exactly (byte for byte,
// case-sensitive); a name is stored once. Record tables hold heap records that
// own their strings; the first record of a key wins.
//
// Beside most lists this file keeps a look-up index, so that a find does not
// walk the list on every line of a long source. Change those tables only
// through their wrappers below: they keep list, count and index in step.
//
// Who empties what (see each table):
//   ResetSymbolTables: before and after a translation every table here; at
//   the end of pass 1 the tables pass 2 refills line by line.
//   SyntaxCheckEngine::Initialize and CleanUp empty the tables it fills.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/pointer_list.h"
#include "engine/reset_point.h"

using NameList = PointerList<char>;

// --- Name table primitives (work on any list of heap strings) ---

// Appends a copy of name unless it is stored already.
void AddUniqueString(NameList& list, int& count, const char* name);
// The stored string equal to name, first in insertion order, or null.
char* FindString(const NameList& list, int count, const char* name);
// Unlinks and frees the stored name; the new count, or 0 when it was absent.
int RemoveString(NameList& list, int& count, const char* name);
// ClearStrings(list, count) lives beside the lists (pointer_list.h).

// The index beside an indexed list: each stored name viewed in its own heap
// copy. An index that no longer matches the count is rebuilt from the list.
using NameIndex = std::unordered_map<std::string_view, char*>;
void AddIndexedString(NameList& list, int& count, NameIndex& index, const char* name);
char* FindIndexedString(const NameList& list, int count, NameIndex& index, const char* name);
int RemoveIndexedString(NameList& list, int& count, NameIndex& index, const char* name);
void ClearIndexedStrings(NameList& list, int& count, NameIndex& index);

// --- Name tables ---

// Arrays whose declaration was already emitted.
// Emptied by both engines' Initialize/CleanUp and at the end of pass 1.
extern NameList DeclaredArrayNames;
extern int DeclaredArrayNamesCount;
void AddDeclaredArrayName(const char* name);
char* FindDeclaredArrayName(const char* name);
int RemoveDeclaredArrayName(const char* name);
void ClearDeclaredArrayNames();

// Structures and classes. Emptied by both engines' Initialize/CleanUp.
extern NameList UserTypeNames;
extern int UserTypeNamesCount;
void AddUserTypeName(const char* name);
char* FindUserTypeName(const char* name);
int RemoveUserTypeName(const char* name);
void ClearUserTypeNames();

// DEF constants. Emptied by both engines' Initialize/CleanUp.
extern NameList ConstantNames;
extern int ConstantNamesCount;
void AddConstantName(const char* name);
char* FindConstantName(const char* name);
int RemoveConstantName(const char* name);
void ClearConstantNames();

// A name of a table that a statement holds: its place in the table's order
// and the stored name (see FindProcedureNamesEndingAt).
struct NameHit {
    int64_t order;
    const char* name;
};

// DEF external DLL functions. Emptied by TranslationEngine Initialize/CleanUp.
extern NameList ExternalFunctionNames;
extern int ExternalFunctionNamesCount;
void AddExternalFunctionName(const char* name);
char* FindExternalFunctionName(const char* name);
int RemoveExternalFunctionName(const char* name);
void ClearExternalFunctionNames();
// Each name equal to text[start, end) for some end of ends (the empty name
// at every end), once, in the table's order: the calls of a statement are
// found without trying every name on it.
std::vector<NameHit> FindExternalFunctionNamesEndingAt(const char* text, const std::vector<size_t>& ends);

// Every name a DEF macro or external function defined, as written; a second
// DEF of a present name is dropped. Emptied by TranslationEngine
// Initialize/CleanUp and at the end of pass 1 (not by the checker).
extern NameList DefNames;
extern int DefNamesCount;
void AddDefName(const char* name);
char* FindDefName(const char* name);
int RemoveDefName(const char* name);
void ClearDefNames();

// DEF macros, in upper case. Emptied by TranslationEngine Initialize/CleanUp.
extern NameList MacroNames;
extern int MacroNamesCount;
void AddMacroName(const char* name);
char* FindMacroName(const char* name);
int RemoveMacroName(const char* name);
void ClearMacroNames();
// As FindExternalFunctionNamesEndingAt, with each name in lower case (the
// case of the statements).
std::vector<NameHit> FindMacroNamesEndingAt(const char* text, const std::vector<size_t>& ends);

// Procedures used with procaddr(. Emptied by both engines' Initialize/CleanUp.
extern NameList ProcAddrNames;
extern int ProcAddrNamesCount;
void AddProcAddrName(const char* name);
char* FindProcAddrName(const char* name);
int RemoveProcAddrName(const char* name);
void ClearProcAddrNames();

// Names declared by DECLARE, VAR and PARAMETERS.
// Emptied by both engines' Initialize/CleanUp and at the end of pass 1.
extern NameList DeclaredVariableNames;
extern int DeclaredVariableNamesCount;
void AddDeclaredVariableName(const char* name);
char* FindDeclaredVariableName(const char* name);
int RemoveDeclaredVariableName(const char* name);
void ClearDeclaredVariableNames();

// Variables holding objects (DIM with a type, new().
// Emptied by TranslationEngine Initialize/CleanUp.
extern NameList ObjectVariableNames;
extern int ObjectVariableNamesCount;
void AddObjectVariableName(const char* name);
char* FindObjectVariableName(const char* name);
int RemoveObjectVariableName(const char* name);
void ClearObjectVariableNames();

// Every procedure name, and per name the PROC definitions met.
// Both emptied by both engines' Initialize/CleanUp; the end of pass 1
// empties the counts only.
extern NameList ProcedureNames;
extern int ProcedureNamesCount;
extern std::map<std::string, int32_t> ProcedureDefinitionCounts;
// Adds the name; with countDefinition also counts one more definition of it.
void AddProcedureName(const char* name, bool countDefinition);
char* FindProcedureName(const char* name);
int RemoveProcedureName(const char* name);
void ClearProcedureNames();
// The definitions counted for name (0 when none were).
int32_t GetProcedureDefinitionCount(const char* name);
void ClearProcedureDefinitionCounts();

// The passes that try every procedure name in list order on each statement
// would make a long source quadratic; they ask for the names that stand in
// the statement instead. The result holds each name that equals some
// text[start, end) with end one of ends and startAccepted(start) true, once,
// in ProcedureNames order, as (place in that order, stored name).
using ProcedureNameHit = NameHit;
std::vector<ProcedureNameHit> FindProcedureNamesEndingAt(const char* text, const std::vector<size_t>& ends,
                                                         const std::function<bool(size_t start)>& startAccepted);

// The procedure names that start with prefix, in ProcedureNames order.
std::vector<ProcedureNameHit> FindProcedureNamesStartingWith(const char* prefix);

// The built-in classes of class.dat. Loaded by either engine's Initialize and
// emptied by its CleanUp (LoadBuiltinClassNames, ClearBuiltinClassNames, with
// the class data). Left without an index: it is filled by the primitives.
extern NameList BuiltinClassNames;
extern int BuiltinClassNamesCount;
char* FindBuiltinClassName(const char* name);

// --- Record tables ---
// Records are made with new, their strings with CopyString; the table frees
// both. Insert takes over its record: a duplicate is freed at once.

struct ArrayDimensionsRecord {
    char* name;
    // Indexes declared; 999 for an array declared again with another count,
    // 0 for an array parameter without dimensions.
    int32_t dimensionCount;
};

struct ClassRecord {
    char* name;
    int32_t typeNumber;  // running number of the STRUCT and CLASS definitions
};

struct ClassMethodRecord {
    char* methodName;
    char* procedureName;
    int32_t methodNumber;
    int32_t classTypeNumber;
};

struct DllProcedureRecord {
    char* name;
    char* exportName;  // null when the DLLPROC line names none
    int32_t parameterCount;
};

struct SubProcedureRecord {
    char* name;
    char* ownerName;      // the text before the "." of the definition
    int32_t copyCounter;  // 1 when created
};

// In finds with two key parts a null name or a number of -1 matches any
// value; with both unset nothing matches.

// By name. Emptied by both engines' Initialize/CleanUp.
extern PointerList<ArrayDimensionsRecord> ArrayDimensions;
extern int ArrayDimensionsCount;
void AddArrayDimensions(const char* name, int32_t dimensionCount);
void InsertArrayDimensionsRecord(ArrayDimensionsRecord* record);
ArrayDimensionsRecord* FindArrayDimensions(const char* name);
int RemoveArrayDimensionsRecord(const char* name);
void ClearArrayDimensions();

// By name and type number. Emptied by TranslationEngine Initialize/CleanUp.
extern PointerList<ClassRecord> ClassRecords;
extern int ClassRecordsCount;
void AddClassRecord(const char* name, int32_t typeNumber);
void InsertClassRecord(ClassRecord* record);
ClassRecord* FindClassRecord(const char* name, int32_t typeNumber);
int RemoveClassRecord(const char* name, int32_t typeNumber);
void ClearClassRecords();

// By method and procedure name (the key of insert), or by method and class
// type number. Emptied by both engines' Initialize/CleanUp.
extern PointerList<ClassMethodRecord> ClassMethods;
extern int ClassMethodsCount;
void AddClassMethod(const char* methodName, const char* procedureName, int32_t methodNumber, int32_t classTypeNumber);
void InsertClassMethodRecord(ClassMethodRecord* record);
ClassMethodRecord* FindClassMethod(const char* methodName, const char* procedureName);
ClassMethodRecord* FindClassMethodByNumber(int32_t methodNumber, int32_t classTypeNumber);
int RemoveClassMethodRecord(const char* methodName, const char* procedureName);
void ClearClassMethods();
// Each method name equal to text[start, end) for some end of ends with
// startAccepted(start) (the empty name at every end), once, in the order of
// the name's first record, as that record's copy of the name.
std::vector<NameHit> FindMethodNamesEndingAt(const char* text, const std::vector<size_t>& ends,
                                             const std::function<bool(size_t start)>& startAccepted);

// By name and parameter count: one name may be exported with several counts.
// Emptied by both engines' Initialize/CleanUp.
extern PointerList<DllProcedureRecord> DllProcedures;
extern int DllProceduresCount;
void AddDllProcedure(const char* name, int32_t parameterCount, const char* exportName);
void InsertDllProcedureRecord(DllProcedureRecord* record);
DllProcedureRecord* FindDllProcedure(const char* name, int32_t parameterCount);
int RemoveDllProcedureRecord(const char* name, int32_t parameterCount);
void ClearDllProcedures();

// By name. Emptied by both engines' Initialize/CleanUp.
extern PointerList<SubProcedureRecord> SubProcedures;
extern int SubProceduresCount;
void AddSubProcedure(const char* name, const char* ownerName);
void InsertSubProcedureRecord(SubProcedureRecord* record);
SubProcedureRecord* FindSubProcedure(const char* name);
int RemoveSubProcedureRecord(const char* name);
void ClearSubProcedures();

// --- Declarations counted while every variable is made global ---

// Name -> declarations met. Counted only while MakeAllGlobal is set.
// Emptied by TranslationEngine Initialize/CleanUp.
extern std::map<std::string, int32_t> GlobalDeclarationCounts;
void CountGlobalDeclaration(const char* name);
// 0 while MakeAllGlobal is off; else the count, an unknown name getting an
// entry with 0.
int32_t GetGlobalDeclarationCount(const char* name);
void ClearGlobalDeclarationCounts();

// The translation's reset of every table above (see the head of this file).
void ResetSymbolTables(ResetPoint point);
