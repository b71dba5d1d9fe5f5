// The per-translation globals that the engine resets but whose translators
// live elsewhere (loops, SELECT, WITH, structures and classes, procedures,
// parameters, DLL function numbering, directive comments). Each line says
// who resets the global and when; TranslationEngine is in translation_engine.h.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/fixed_stack.h"

// Kinds of the open loops. Reset by TranslationEngine::Initialize and CleanUp.
extern FixedStack<int> LoopStack;
// Flags of the open SELECT blocks. Reset by Initialize, CleanUp and at the end of pass 1.
extern FixedStack<int> SelectStack;
// Heap copies of the WITH prefixes that enclose the current one; the popper
// frees what it pops. Reset (entries freed) by Initialize, CleanUp and at the end of pass 1.
extern FixedStack<char*> WithStack;
// The object of the innermost WITH block (at most 255 characters).
// Emptied by Initialize; survives into pass 2.
extern char CurrentWithPrefix[256];

// Running numbers of the STRUCT/CLASS definitions and of class methods.
// Zeroed by Initialize and at the end of pass 1.
extern int32_t ClassNumberCounter;
extern int32_t MethodNumberCounter;
// The next member number. Set to 1 by Initialize.
extern int32_t MemberNumberCounter;

// Every STRUCT and CLASS definition of the current pass, as one heap string.
// A new empty string at Initialize and at the end of pass 1; freed by CleanUp.
extern char* StructCatalogue;

struct MemberUseRecord {
    int32_t memberNumber;
    int32_t useCount;
    int32_t fixedOffset;  // -1 until CalculateMemberOffsets sets it
};
// Member key -> its use record (owned by the map's entries).
// Emptied (records deleted) by Initialize and CleanUp; survives into pass 2.
extern std::map<std::string, MemberUseRecord*> MemberNameMap;
void ClearMemberNameMap();

// Structure or class number -> the number of the type named first in its
// definition. Emptied by Initialize and CleanUp.
extern std::map<int32_t, int32_t> ClassParentMap;

// The generated name of the procedure whose head was translated last.
// Emptied by Initialize.
extern std::string CurrentProcedureKey;
// The class method being translated (or the nearest enclosing one).
// Emptied by Initialize.
extern std::string CurrentMethodProcedure;
// Error and subclass procedures met in the current pass.
// Zeroed by Initialize and at the end of pass 1.
extern int32_t ErrorProcCount;
extern int32_t SubClassProcCount;
// The longest procedure name of pass 1. Zeroed by Initialize.
extern uint32_t LongestProcedureNameLength;

// Per-procedure sets and counts, keyed by CurrentProcedureKey (or, for
// ProcedureDeclaredVariables, by OutermostProcedureName); sets iterate in byte
// order. All emptied by Initialize and CleanUp; they survive into pass 2.
extern std::map<std::string, std::set<std::string>> ProcedureLocalNames;
extern std::map<std::string, std::set<std::string>> ProcedureDeclaredVariables;
extern std::map<std::string, int32_t> ParameterDeclarationCounts;
extern std::map<std::string, std::set<std::string>> ProcedureParameterNames;

// Windows and OpenGL function -> its slot in g_Externals, numbered from 0 in
// order of first use. Emptied by Initialize and CleanUp.
extern std::map<std::string, int32_t> DllFunctionIndexMap;

// Switches of the directive comments. Cleared by Initialize and again when
// pass 2 begins, so that a block left open at the end of the source does not
// carry over into pass 2.
extern uint8_t UseExternalStFlag;
extern uint8_t UseCallStFlag;
extern uint8_t InlineCppFlag;
void ClearDirectiveSwitches();

// Set together with MakeAllGlobal when the user agrees to make every variable
// global for this build only; TranslationEngine::CleanUp then switches both off.
extern uint8_t MakeAllGlobalThisRun;

// Frees the WITH prefixes still on WithStack and resets it.
void ResetWithStack();
