// The translation engine: reads the prepared source twice, statement by
// statement. Pass 1 (GetInfo) fills the symbol tables; pass 2 (Translate)
// runs every statement through the rewrite chain into the output sections
// and writes the target C++ file from them.
#pragma once

#include <cstdint>

class Project;
class SectionStream;
class SourceStream;
class TextFileWriter;

// The numbered sections of the target file (SetSection takes the number;
// any other number means Main).
enum class OutputSection : uint32_t {
    Main = 1,
    Procedures = 2,
    Globals = 4,
    Definitions = 5,
    Classes = 6,
};

// One object for the program's lifetime, without a constructor: Initialize
// sets every field a pass reads, CleanUp releases what Initialize made.
class TranslationEngine {
public:
    int32_t translateTimeMs;  // the last complete pass 2; kept when pass 2 is aborted
    int32_t lineCount;        // physical source lines consumed by pass 2
    Project* project;         // null outside a translation
    SectionStream* mainStream;         // section 1: the main thread procedure
    SectionStream* proceduresStream;   // section 2: procedure bodies
    SectionStream* classesStream;      // section 6: structures, classes, class tables
    SectionStream* globalsStream;      // section 4: global declarations
    SectionStream* definitionsStream;  // section 5: DEF constants, macros, external functions
    SectionStream* currentStream;      // receives translated statements; set by SetSection only
    uint32_t currentSection;
    SourceStream* source;     // the prepared source
    TextFileWriter* target;   // the target C++ file
    TextFileWriter* echo;     // echo.txt beside the program, with -echo only
    uint8_t inTranslatePass;  // 1 only inside pass 2's statement loop
    uint8_t dllMode;          // the source asked for a DLL ("$dll", pass 1)
    uint8_t closeAfterNextStatement;  // a CASE body is one statement
    uint8_t closePending;             // a "}" follows the current statement
    char* pendingStatement;   // queued by a translator; taken (and freed) before the next read
    // The source could not be read or the target not be written; the user
    // has been told. The passes do nothing while it is set.
    uint8_t failed;

    void Initialize(Project* project);
    void GetInfo();
    void Translate();
    void CleanUp();

    void SetSection(uint32_t number);
    SectionStream* GetMainStream();
    SectionStream* GetGlobalsStream();
    uint32_t GetSection();

private:
    void ReportFileFailure(const char* format, const char* path);
};

extern TranslationEngine* TheTranslationEngine;

// Set by a translator that switched away from section 1 (or, inside a
// procedure, from section 2) for one statement only; the engine switches
// back after the statement and clears the flag.
extern uint8_t RestoreMainSectionFlag;
extern uint8_t RestoreProceduresSectionFlag;

// Called with every statement that a pass hands to the rewrite chain, just
// before the chain runs and inside the same safety net (null: nothing). For
// diagnostics and tests; the program leaves it null.
using StatementHook = void (*)(const char* statement);
extern StatementHook BeforeStatementHook;

// Bytes of a statement buffer; ReadStatement uses the first StatementBufferSize.
constexpr int32_t StatementBufferAllocation = 32784;
