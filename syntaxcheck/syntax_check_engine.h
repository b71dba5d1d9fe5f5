// The syntax checker: one SyntaxCheckEngine runs the check of one build
// (Initialize, Check, CleanUp), keeps the numbered messages of the last check
// until the next Initialize, and writes the saved report. The state that
// both passes and the line checks share is declared here as globals, each
// with who fills it and who empties it.
//
//   syntax_check_engine.cpp  life cycle, language tables, messages, report
//   pass_one.cpp             CollectInfo and its collectors
//   pass_two.cpp             Check, NormalizeLine, IsVariableDeclared
//   member_list_check.cpp    CheckMemberList: members declared twice
//   syntax_checks.h          the line checks, by family
//
// The checker is pure logic: the program's list view and the project reach
// it through SyntaxListSink and SyntaxCheckInput, which the layers above
// fill.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/plugin_calls.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"

// A statement's text, held once by all the messages about it: a statement
// of 32 KB with thousands of findings kept a copy per finding.
class SharedLine {
public:
    SharedLine() = default;
    SharedLine(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedLine(const char* text) : SharedLine(std::string(text)) {}
    const std::string& str() const { return text_ ? *text_ : Empty(); }
    const char* c_str() const { return str().c_str(); }
    bool operator==(const std::string& other) const { return str() == other; }
    bool operator==(const char* other) const { return str() == other; }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;
};

// One listed finding. Owned by the engine until its next Initialize.
struct SyntaxMessage {
    uint8_t kind = 0;    // 0 error, 1 warning
    uint8_t edited = 0;  // set by the source editor after it saved the file
    int32_t code = 0;
    int32_t firstLine = 0;
    int32_t lastLine = 0;  // -1 for a collapsed row
    bool hasFile = false;
    std::string file;
    SharedLine sourceLine;  // the raw statement without its leading blanks
    std::string procedure;  // empty outside procedures
    std::string text;
    bool hasInfo = false;
    std::string info;
    int32_t row = -1;  // set by the main window when it opens the details
    int32_t lastRow = -1;
};

// The list row images: error, warning, the "no findings" row, collapsed
// error, collapsed warning, the "skipped" row.
enum SyntaxRowImage {
    RowError = 0,
    RowWarning = 1,
    RowNote = 2,
    RowCollapsedError = 3,
    RowCollapsedWarning = 4,
    RowHint = 5
};

struct SyntaxListRow {
    int image = 0;
    std::string word;                  // column 0
    std::string codeText;              // column 1
    std::string fileName;              // column 2: the last path component
    std::string linesText;             // column 3
    std::string text;                  // column 4
    SyntaxMessage* message = nullptr;  // null for the plain rows
};

// Where the rows go besides the engine's own copy: the program's list view.
// It may show inserted rows in batches (a check of many findings redrew the
// list for each one); ShowAll shows whatever is still waiting, and the
// engine calls it once it has listed all it lists.
class SyntaxListSink {
public:
    virtual ~SyntaxListSink() = default;
    virtual void InsertRow(const SyntaxListRow& row) = 0;
    virtual void ShowAll() = 0;
    virtual void Clear() = 0;
};

// The program's list view, set by the main window when it makes the list
// (app/syntax_list_win32.cpp); null in tools and native tests. Every engine
// shows its rows there, whenever it was made.
extern SyntaxListSink* TheSyntaxListSink;

// What a check needs of the project (which lies above the checker).
struct SyntaxCheckInput {
    TranslationJob* job = nullptr;            // tempPath, sourcePath, lineCount, abortFlag
    std::vector<LineHookFunction> lineHooks;  // the plug-ins', stdcall
    const char* extraText = nullptr;          // plug-in declaration lines, or null
    uint8_t* nestedProcedures = nullptr;      // set when nested procedures were found
    const std::map<std::string, std::string>* headerDefinitions = nullptr;
    // Takes line; returns it when it holds no "~", else a new string.
    std::function<char*(char*)> resolveHeaderReference;
};

// FunctionSignature bits.
constexpr uint32_t SignatureExternal = 1u;
constexpr uint32_t SignatureOpen = 2u;
constexpr uint32_t SignatureBuiltIn = 4u;
// Up to six allowed counts of 4 bits each from bit 8; their number in bits 4-7.
uint32_t AddAllowedCount(uint32_t signature, int32_t count);
int32_t AllowedCountCount(uint32_t signature);
int32_t AllowedCount(uint32_t signature, int32_t k);
// One line of funcdb.dat or subfuncs.dat after its TAB: "1", "2,3", "1,999".
uint32_t ParseSignatureList(const char* list);

// The language tables: filled by Initialize (and pass 1 for FunctionTable),
// emptied by Initialize and CleanUp. All ordered by key, byte by byte.
extern std::map<std::string, uint32_t> FunctionTable;
extern std::map<std::string, uint16_t> CommandTable;  // 999 unchecked, 888 one or more
extern std::set<std::string> SystemVariableTable;
extern std::set<std::string> SubContainerTable;
extern std::map<std::string, uint32_t> SubFunctionTable;  // "container.sub"
extern std::set<std::string> PredeclaredNames;

// The checker's state tables; see each for who resets it.
extern bool HasCurrentFileName;      // CurrentFileName is set (null otherwise)
extern std::string CurrentFileName;  // the file of the last include marker line
extern const char* CurrentLineText;  // the raw statement being checked
extern int32_t FirstLine, LastLine;  // 0 by Initialize
// CurrentProcedureName and ProcedureNameStack (translation_state.h) hold the
// open procedures in both passes; the stack is emptied at the end of pass 1,
// both by Initialize and CleanUp.
// What pass 1 did with procedures and their locals, in order, for the
// scopes to be replayed where ProcedureParents cannot stand for them.
struct ScopeEvent {
    enum Kind { Open, Close, Declare } kind;
    std::string name;       // the procedure opened, or the local declared
    std::string procedure;  // the procedure a local is declared in
};
extern std::vector<ScopeEvent> ScopeLog;  // pass 1 only
// The procedure each procedure was opened in, where every name was opened
// once and every procedure closed: a procedure sees its own locals and
// those of the procedures around it. Empty otherwise, and ProcedureLocals
// holds the copies.
extern std::map<std::string, std::string> ProcedureParents;           // CleanUp
extern std::map<std::string, std::set<std::string>> ProcedureLocals;  // CleanUp
extern std::set<std::string> AnyProcedureLocals;                      // every name of ProcedureLocals, for pass 2
extern std::set<std::string> GlobalVariables;
extern std::map<std::string, std::string> ClassDefinitions;  // written in pass 1 only; CleanUp
extern std::set<std::string> ClassMemberNames;
extern std::set<std::string> DefinedProcedures;
extern std::set<std::string> DefinitionNames;
extern std::map<std::string, int32_t> AreaTypeTable;  // Initialize, CleanUp
// Open blocks (BlockKind values); pass 2's procedure, loop and select
// depths are counted from it, so one stray block end cannot skew the
// judgement of every later block.
extern std::vector<int32_t> BlockStack;
extern int32_t ProcedureDepth, LoopDepth, SelectDepth;
extern bool NestedProcedureFound;
extern bool RuntimeImportsUsed;

// Language tables that could not be read for this check: the checks that
// depend on one stand down (told once in the list) instead of calling every
// name unknown.
extern bool FunctionTableLoaded, CommandTableLoaded, SystemVariablesLoaded;

enum BlockKind : int32_t {
    BlockIf = 1,
    BlockElse = 2,
    BlockWhile = 3,
    BlockProcedure = 6,
    BlockWith = 7,
    BlockRepeat = 8,
    BlockSelect = 9
};

// The messages one statement gets listed; the rest are counted in one row.
constexpr int32_t MaxMessagesPerStatement = 100;

class SyntaxCheckEngine {
public:
    SyntaxCheckEngine();
    ~SyntaxCheckEngine();
    SyntaxCheckEngine(const SyntaxCheckEngine&) = delete;
    SyntaxCheckEngine& operator=(const SyntaxCheckEngine&) = delete;

    // Prepares a check; false (after a row and a German warning saying so)
    // when the prepared source cannot be read: the check cannot run.
    bool Initialize(const SyntaxCheckInput& input);
    void Check();
    void CleanUp();
    // The passes (pass_one.cpp, pass_two.cpp).
    void CollectInfo();

    void AddError(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                  const char* arguments);
    void AddWarning(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                    const char* arguments);
    void SetMessageInfo(const char* info);
    void InsertListRow(int image, const char* word, const char* codeText, const char* file, const char* linesText,
                       const char* text, SyntaxMessage* message);
    void ClearListView();
    void FreeMessages();
    void AddSkippedNote();
    // The check was skipped: the last check's rows, messages and counts go,
    // and the list holds only the note saying so.
    void ShowSkipped();
    // The report of the last check; false when the file cannot be written.
    bool WriteReport(const char* path) const;

    const std::vector<std::unique_ptr<SyntaxMessage>>& Messages() const { return messages; }
    const std::vector<SyntaxListRow>& Rows() const { return rows; }
    int32_t ErrorCount() const { return errorCount; }
    int32_t WarningCount() const { return warningCount; }
    bool CheckRunning() const { return checkRunning; }
    const SyntaxCheckInput& Input() const { return input; }

private:
    void AddMessage(uint8_t kind, const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                    const char* arguments);
    // Whether a message belongs to the statement of the one before, whose
    // text the messages share; StartStatement keeps a new one's.
    bool SameStatement(const char* file, const char* sourceLine, int32_t first) const;
    void StartStatement(const char* file, const char* sourceLine, int32_t first);
    // The one row for the messages a statement had past the cap.
    void ListHeldBackMessages();
    void LoadLanguageTables();
    void AddTableNote(const char* fileName, const char* consequence);

    std::vector<std::unique_ptr<SyntaxMessage>> messages;
    std::vector<SyntaxListRow> rows;
    SyntaxCheckInput input;
    SourceStream source;
    bool sourceOpened = false;
    std::string reportSourcePath;  // the source of the last check, for the report title
    int32_t errorCount = 0;
    int32_t warningCount = 0;
    bool checkRunning = false;
    int32_t lastCodes[3] = {0, 0, 0};
    char lastKinds[3] = {0, 0, 0};
    bool collapsed = false;
    // The statement of the last message, its messages so far and those held
    // back past MaxMessagesPerStatement (the first one's kind and code).
    SharedLine statementLine;
    std::string statementFile;
    int32_t statementFirst = -1;
    int32_t statementLast = -1;
    int32_t statementMessages = 0;
    int32_t heldBack = 0;
    uint8_t heldBackKind = 1;
    int32_t heldBackCode = 0;
    bool lastHeldBack = false;
    // When a message last let the window handle what waits for it.
    std::chrono::steady_clock::time_point lastPump;
    std::set<int32_t> ErrorCollapseCodes;
    std::set<int32_t> WarningCollapseCodes;

    friend void RewindSource(SyntaxCheckEngine& engine);
    friend SourceStream& CheckSource(SyntaxCheckEngine& engine);
};

// The one engine, made by the program at start; the report functions reach
// it through this pointer.
extern SyntaxCheckEngine* TheSyntaxCheckEngine;

// What the line checks call; null arguments mean none. Arguments for "%1",
// "%2", ... are separated by the byte 0xFF.
void ReportSyntaxError(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                       const char* arguments);
void ReportSyntaxWarning(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                         const char* arguments);
void SetSyntaxMessageInfo(const char* info);
// The same with CurrentFileName, CurrentLineText, FirstLine and LastLine.
void ReportCurrentError(int32_t code, const char* arguments = nullptr);
void ReportCurrentWarning(int32_t code, const char* arguments = nullptr);

// Language version 11 writes these functions as operators: neither
// funcdb.dat nor a procedure or DEF of that name stands for them. The name
// counts when it occurs anywhere in the list, as the checker has always read
// it; false before version 11.
bool IsOperatorFunctionName(const std::string& name);

// "E0009", "W0012".
std::string SyntaxCodeText(char letter, int32_t code);

// pass_two.cpp
// The normalised, lower-case line (a new heap string; statement is kept).
// With list given, the literals' list is handed over through it (null when
// the line holds no literal).
char* NormalizeLine(const char* statement, StringSubstitutionList** list);
bool IsVariableDeclared(const std::string& name, bool* possiblyUnavailable);

// The progress display of one pass over lineCount physical lines: every
// lineCount / divisor lines (at least every 2, or every line for short
// sources) the percentage base + lines read * span / lineCount.
class PassProgress {
public:
    PassProgress(int32_t lineCount, int32_t divisor, int32_t base, int32_t span);
    // A statement read with ReadStatement's result and line count.
    void Advance(int32_t result, int32_t lines);

private:
    int32_t lineCount;
    int32_t step;
    int32_t base;
    int32_t span;
    int32_t total = 0;
};

// pass_one.cpp
// The member text of a class or struct line; one that begins with "~" is
// replaced by the header definition it names, normalised, when there is one.
std::string MembersFromHeader(const std::string& members);
void LoadBuiltinClass(const std::string& name);
void CollectDeclaredVariables(const char* line);
void CollectArraysAndClasses(const char* line);

// member_list_check.cpp
// E41 for every name that the member list of a CLASS or STRUCT line declares
// again, its parents' members included (recursively), and E42 for a parent
// that derives from itself.
void CheckMemberList(const std::string& memberList);
// Forgets the members of each type that CheckMemberList keeps: they hold for
// one collection of ClassDefinitions and type names (the end of pass 1, and
// CleanUp).
void ForgetMemberWalks();
