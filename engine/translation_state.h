// The per-translation globals that the engine resets but whose translators
// live elsewhere (loops, SELECT, WITH, structures and classes, procedures,
// parameters, DLL function numbering, directive comments), and what the
// translators see of the engine: its sections, pass and requests. Each line
// says who resets the global and when. The engine itself (the passes) is the
// driver's TranslationEngine in translation_engine.h; the translators sit
// below it and reach it only through what is declared here.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "engine/fixed_stack.h"
#include "engine/reset_point.h"

class SectionStream;
class SourceStream;
class TextFileWriter;

// Room of the project's path fields, terminating NUL included.
constexpr int32_t ProjectPathSize = 292;

// What a translation reads of the project it translates and reports back to
// it; the project (one layer up) is one.
struct TranslationJob {
    char sourcePath[ProjectPathSize] = {};
    char tempPath[ProjectPathSize] = {};    // the prepared source during a build
    char targetPath[ProjectPathSize] = {};  // outputFolder + name + ".cpp"
    int32_t lineCount = 0;                  // physical lines of the prepared source
    uint8_t abortFlag = 0;                  // the running build is to stop
    uint8_t dllTarget = 0;                  // the source asked for a DLL ("$dll")
};

// The numbered sections of the target file (SetSection takes the number;
// any other number means Main).
enum class OutputSection : uint32_t {
    Main = 1,
    Procedures = 2,
    Globals = 4,
    Definitions = 5,
    Classes = 6,
};

// The engine's state as every layer sees it. The driver's TranslationEngine
// derives from it and adds the passes; without a constructor, its Initialize
// sets every field a pass reads and CleanUp releases what Initialize made.
class TranslationEngineState {
public:
    int32_t translateTimeMs;           // the last complete pass 2; kept when pass 2 is aborted
    int32_t lineCount;                 // physical source lines consumed by pass 2
    TranslationJob* project;           // null outside a translation
    SectionStream* mainStream;         // section 1: the main thread procedure
    SectionStream* proceduresStream;   // section 2: procedure bodies
    SectionStream* classesStream;      // section 6: structures, classes, class tables
    SectionStream* globalsStream;      // section 4: global declarations
    SectionStream* definitionsStream;  // section 5: DEF constants, macros, external functions
    SectionStream* currentStream;      // receives translated statements; set by SetSection only
    uint32_t currentSection;
    SourceStream* source;             // the prepared source
    TextFileWriter* target;           // the target C++ file
    TextFileWriter* echo;             // echo.txt beside the program, with -echo only
    uint8_t inTranslatePass;          // 1 only inside pass 2's statement loop
    uint8_t dllMode;                  // the source asked for a DLL ("$dll", pass 1)
    uint8_t closeAfterNextStatement;  // a CASE body is one statement
    uint8_t closePending;             // a "}" follows the current statement
    char* pendingStatement;           // queued by a translator; taken (and freed) before the next read
    // The source could not be read or the target not be written; the user
    // has been told. The passes do nothing while it is set.
    uint8_t failed;

    void SetSection(uint32_t number);
    SectionStream* GetMainStream();
    SectionStream* GetGlobalsStream();
    uint32_t GetSection();
};

// The engine of the running translation (null: none). Set by whoever runs
// the passes; tests set a bare state.
extern TranslationEngineState* TheTranslationEngine;

// The classes section's stream while pass 2 translates statements; null in
// pass 1 and outside a translation. What a translator hands on to code that
// writes a definition only when pass 2 meets it.
SectionStream* Pass2ClassesStream();

// True only inside the engine's translating pass (false without an engine).
bool InTranslatePass();

// Set by a translator that switched away from section 1 (or, inside a
// procedure, from section 2) for one statement only; the engine switches
// back after the statement and clears the flag.
extern uint8_t RestoreMainSectionFlag;
extern uint8_t RestoreProceduresSectionFlag;

// Set by a translator that has handled the statement; cleared by
// TranslateLine before its passes run.
extern uint8_t LineTranslatedFlag;

// The whole rewrite chain of one statement (TranslateLine), for a translator
// that must run a construction of its own through it. The line chain installs
// itself here when the program starts; null only where no line chain is
// linked in.
using LineChainFunction = char* (*)(const char* statement, bool lowerCase);
extern LineChainFunction TranslateLineChain;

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

// Pass-2 procedure state. All reset by TranslationEngine::Initialize;
// ProcedureNameStack, OutermostProcedureName and OutermostProcedureMap also at
// the end of pass 1. Kept by the nested-procedure handling of the passes.
extern std::deque<std::string> ProcedureNameStack;  // the procedures open at the current statement
extern std::string CurrentProcedureName;            // the innermost of them, "" outside procedures
extern std::string OutermostProcedureName;          // the top-level procedure around the current statement
extern std::string ClosedProcedureName;             // the top-level procedure whose "endproc" is translated
extern std::map<std::string, std::string> EnclosingProcedureMap;  // "" for a top-level procedure
extern std::map<std::string, std::string> OutermostProcedureMap;

// The name of a "proc " or "dllproc " head, normalised (lower case, no "@",
// umlauts spelled out, a trailing comment dropped).
std::string GetProcedureHeadName(const char* head);
// Pass 2, a head or an "endproc" being translated. A replayed nested
// procedure is not met by the passes' procedure handling again, so without
// these its return and end statements would read the names of the procedure
// closed before it. Both act only while no procedure of the source is open
// (which is the case during a replay).
void EnterReplayedProcedure(const std::string& name);
void LeaveReplayedProcedure();

// Set together with MakeAllGlobal when the user agrees to make every variable
// global for this build only; TranslationEngine::CleanUp then switches both off.
extern uint8_t MakeAllGlobalThisRun;

// Frees the WITH prefixes still on WithStack and resets it.
void ResetWithStack();

// The globals declared in this header (the engine's own fields aside) at
// point.
void ResetTranslationState(ResetPoint point);
