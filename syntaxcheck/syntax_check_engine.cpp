/*
 * Carries one syntax check from start to end and keeps what it finds. Initialize opens the
 * prepared source, resets the shared state and loads the language tables, and CleanUp lists what
 * is still held back and empties the working tables. In between, findings come in through the free
 * report functions, which pass them to TheSyntaxCheckEngine and on to AddMessage. That method
 * groups findings by statement, caps and collapses them, and stores a SyntaxMessage plus a list
 * row pointing to it. Messages, rows and counts outlast CleanUp, so WriteReport can still use them
 * afterwards.
 */
#include "syntaxcheck/syntax_check_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/build_warnings.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/ui_services.h"
#include "syntaxcheck/syntax_message_texts.h"
#include "translators/statements/class_data.h"
#include "translators/statements/statement_translators.h"

std::map<std::string, uint32_t> FunctionTable;
std::map<std::string, uint16_t> CommandTable;
std::set<std::string> SystemVariableTable;
std::set<std::string> SubContainerTable;
std::map<std::string, uint32_t> SubFunctionTable;
std::set<std::string> PredeclaredNames;

bool HasCurrentFileName = false;
std::string CurrentFileName;
// A borrowed pointer: whoever sets it must keep the text alive for as long as ReportCurrentError
// or ReportCurrentWarning may be called. StartStatement copies the text, so stored messages do not
// depend on this buffer.
const char* CurrentLineText = "";
int32_t FirstLine = 0;
int32_t LastLine = 0;
std::vector<ScopeEvent> ScopeLog;
std::map<std::string, std::string> ProcedureParents;
std::map<std::string, std::set<std::string>> ProcedureLocals;
std::set<std::string> AnyProcedureLocals;
std::set<std::string> GlobalVariables;
std::map<std::string, std::string> ClassDefinitions;
std::set<std::string> ClassMemberNames;
std::set<std::string> DefinedProcedures;
std::set<std::string> DefinitionNames;
std::map<std::string, int32_t> AreaTypeTable;
std::vector<int32_t> BlockStack;
int32_t ProcedureDepth = 0;
int32_t LoopDepth = 0;
int32_t SelectDepth = 0;
bool NestedProcedureFound = false;
bool RuntimeImportsUsed = false;
bool FunctionTableLoaded = false;
bool CommandTableLoaded = false;
bool SystemVariablesLoaded = false;

SyntaxCheckEngine* TheSyntaxCheckEngine = nullptr;
SyntaxListSink* TheSyntaxListSink = nullptr;

namespace {

// With 20 ms between pumps, messages cause at most about 50 pumps a second, however many findings
// arrive. PassProgress pumps on its own account, outside this limit.
constexpr std::chrono::milliseconds MessagePumpInterval(20);

const char* const PredeclaredNameList[] = {"dim!",  "dim$",  "dim%",  "dim&", "listboxitem$",
                                           "list!", "list$", "list%", "list&"};

// The lines of a data file without their line ends (CR LF or LF); false when
// the file cannot be opened or reading fails.
bool ReadDataLines(const char* fileName, std::vector<std::string>& lines) {
    const std::string path = ProgramFilePath((std::string("data\\") + fileName).c_str());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string line;
    bool ok = true;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            // fgetc returns EOF both at the end and on a failure, so ferror has to tell them
            // apart. Lines read before a failure stay in the vector, and the callers still enter
            // them in their tables.
            ok = !std::ferror(file);
            // A last line without a line end still counts. A file that ends in a line feed leaves
            // nothing here, so no extra empty line is added.
            if (!line.empty()) lines.push_back(line);
            break;
        }
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(file);
    return ok;
}

std::string LastPathComponent(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LinesText(int32_t first, int32_t last) {
    // -1 means open-ended, as the collapsed rows use it: (12, -1) gives "12 ff", (12, 12) gives
    // "12" and (12, 14) gives "12 - 14".
    if (last == -1) return std::to_string(first) + " ff";
    if (last == first) return std::to_string(first);
    return std::to_string(first) + " - " + std::to_string(last);
}

// The text with "%k" replaced by the k-th piece of arguments (split at 0xFF);
// a missing piece leaves its placeholder.
std::string FillPlaceholders(const char* text, const char* arguments) {
    std::string out = text;
    if (!arguments) return out;
    // There is at least one piece: an empty arguments string gives a single empty piece, so "%1"
    // is then replaced by nothing, while null arguments leave the text as it is.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* p = arguments;; ++p) {
        if (*p == '\0' || static_cast<unsigned char>(*p) == 0xFF) {
            pieces.push_back(piece);
            piece.clear();
            if (*p == '\0') break;
        } else {
            piece += *p;
        }
    }
    // Highest numbers first, so that "%1" does not eat the start of "%10".
    for (size_t k = pieces.size(); k >= 1; --k) {
        const std::string placeholder = "%" + std::to_string(k);
        std::string filled;
        size_t from = 0;
        // The search goes on behind the placeholder in the old text while the result grows in a
        // separate string. A piece that contains its own placeholder is therefore not replaced
        // again and cannot make this loop endless.
        for (size_t at; (at = out.find(placeholder, from)) != std::string::npos; from = at + placeholder.size()) {
            filled.append(out, from, at - from);
            filled += pieces[k - 1];
        }
        filled.append(out, from, std::string::npos);
        out = filled;
    }
    return out;
}

// The result points into the argument, so it is valid only as long as that text is.
const char* WithoutLeadingBlanks(const char* text) {
    while (*text == ' ' || *text == '\t' || static_cast<unsigned char>(*text) == 0xA0) ++text;
    return text;
}

// Runs at both ends of a check. The loaders use emplace, which keeps an entry that is already
// there, so an old signature left in FunctionTable would win over the one in the data file.
void ClearCheckerTables() {
    FunctionTable.clear();
    CommandTable.clear();
    AreaTypeTable.clear();
    SubFunctionTable.clear();
    ClearMemberNameMap();
}

void ClearSharedTables() {
    ClearProcedureNames();
    ClearSubProcedures();
    ClearProcAddrNames();
    ClearClassMethods();
    ClearDllProcedures();
    ClearArrayDimensions();
    ClearDeclaredArrayNames();
    ClearUserTypeNames();
    ClearDeclaredVariableNames();
    ClearConstantNames();
}

}  // namespace

// Appends one count to the packed signature. Starting from 4, adding 2 gives 0x214 (one count,
// value 2), and adding 3 to that gives 0x3224 (two counts, 2 and 3). Six counts fill bits 8 to 31,
// so a seventh is dropped instead of being shifted out of the word. A count keeps only its low
// four bits, so values above 15 do not survive.
uint32_t AddAllowedCount(uint32_t signature, int32_t count) {
    const int32_t k = AllowedCountCount(signature);
    if (k >= 6) return signature;
    signature |= (static_cast<uint32_t>(count) & 15u) << (8 + 4 * k);
    return (signature & ~0xF0u) | (static_cast<uint32_t>(k + 1) << 4);
}

int32_t AllowedCountCount(uint32_t signature) { return static_cast<int32_t>((signature >> 4) & 15u); }

// k must be from 0 to 5, as 6 would shift by the full 32 bits. An unused slot reads as 0, just
// like an allowed count of 0, so callers have to stop at AllowedCountCount.
int32_t AllowedCount(uint32_t signature, int32_t k) { return static_cast<int32_t>((signature >> (8 + 4 * k)) & 15u); }

// Reads up to six numbers separated by commas and stops quietly at whatever else it meets. "2,3"
// gives 0x3224, "1,999" gives 0x116 (the count 1 with the open bit), and an empty list gives just
// the built-in bit with no counts.
uint32_t ParseSignatureList(const char* list) {
    uint32_t signature = SignatureBuiltIn;
    const char* p = list;
    for (int numbers = 0; *p && numbers < 6; ++numbers) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) break;
        // This has to be tested before the value is packed: in four bits 999 would turn into an
        // allowed count of 7.
        if (value == 999) {
            signature |= SignatureOpen;
            break;
        }
        signature = AddAllowedCount(signature, static_cast<int32_t>(value));
        p = end;
        if (*p != ',') break;
        ++p;
    }
    return signature;
}

// The step is never below 1, because Advance divides by it. With a divisor of 50, 1000 lines give
// a step of 20 and 60 lines a step of 1. The divisor itself must not be 0.
PassProgress::PassProgress(int32_t lines, int32_t divisor, int32_t percentBase, int32_t percentSpan)
    : lineCount(lines), step(lines / divisor >= 2 ? lines / divisor : 1), base(percentBase), span(percentSpan) {}

void PassProgress::Advance(int32_t result, int32_t lines) {
    // A result of -1 takes one line off the total before the statement's lines are added.
    if (result == -1) --total;
    total += lines;
    // The display moves only when the total lands exactly on a multiple of the step. With a step
    // of 20, a statement that takes the total from 19 to 21 shows nothing. At 500 of 1000 lines,
    // with base 10 and span 40, the value shown is 30. The product is formed in 64 bits so that
    // long sources do not overflow it.
    if (total % step == 0 && lineCount > 0) {
        ShowProgress(static_cast<int32_t>(static_cast<int64_t>(total) * span / lineCount + base));
        PumpMessages();
    }
}

bool IsOperatorFunctionName(const std::string& name) {
    static const char OperatorFunctionNames[] =
        "add,sub,mul,div,div&,pow,mod,or,and,equ,neq,lt,gt,add$,equ$,neq$,lt$,gt$";
    return IsProfanVersionAtLeast(11) && std::strstr(OperatorFunctionNames, name.c_str());
}

std::string SyntaxCodeText(char letter, int32_t code) {
    // Four digits are the minimum width, not a limit: 12345 with 'E' gives "E12345". The buffer
    // holds the letter, any 32-bit number with its sign and the closing NUL.
    char text[24];
    std::snprintf(text, sizeof text, "%c%04d", letter, static_cast<int>(code));
    return text;
}

// Only codes in these sets are ever collapsed by AddMessage; the constructor enters warning 3 and
// no error code.
SyntaxCheckEngine::SyntaxCheckEngine() { WarningCollapseCodes.insert(3); }

SyntaxCheckEngine::~SyntaxCheckEngine() { FreeMessages(); }

// The row carries no SyntaxMessage, so the note appears in the list but neither in the counts nor
// in the saved report.
void SyntaxCheckEngine::AddTableNote(const char* fileName, const char* consequence) {
    const std::string text =
        std::string("Die Sprachtabelle ") + fileName + " fehlt oder ist nicht lesbar; " + consequence;
    InsertListRow(RowHint, "Hinweis", "---", "---", "---", text.c_str(), nullptr);
    ReportTranslationWarning(text.c_str());
}

// Reads five data files, and one that is missing costs only a note, not the check. In the files
// with a TAB, a line without one is skipped, and of two lines with the same name the first one
// holds. Because notes go into the list, this must run after the list has been cleared.
void SyntaxCheckEngine::LoadLanguageTables() {
    std::vector<std::string> lines;
    FunctionTableLoaded = ReadDataLines("funcdb.dat", lines);
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = line.substr(0, tab);
        if (IsOperatorFunctionName(name)) continue;
        FunctionTable.emplace(name, ParseSignatureList(line.c_str() + tab + 1));
    }
    if (!FunctionTableLoaded) {
        AddTableNote("funcdb.dat", "unbekannte Funktionen und die Anzahl ihrer Parameter werden nicht geprüft.");
    }

    lines.clear();
    CommandTableLoaded = ReadDataLines("cmddb.dat", lines);
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const long count = std::strtol(line.c_str() + tab + 1, nullptr, 10);
        CommandTable.emplace(line.substr(0, tab), static_cast<uint16_t>(count & 0xFFFF));
    }
    if (!CommandTableLoaded) {
        AddTableNote("cmddb.dat", "Befehle und die Anzahl ihrer Parameter werden nicht geprüft.");
    }

    lines.clear();
    SystemVariablesLoaded = ReadDataLines("sysvars.dat", lines);
    for (const std::string& line : lines) SystemVariableTable.insert(line);
    if (!SystemVariablesLoaded) {
        AddTableNote("sysvars.dat", "Konstanten und Systemvariablen werden nicht geprüft.");
    }

    lines.clear();
    const bool containersLoaded = ReadDataLines("subconts.dat", lines);
    for (const std::string& line : lines) SubContainerTable.insert(line);
    if (!containersLoaded) {
        AddTableNote("subconts.dat", "die Parameter von Funktionen mit Unterfunktionen werden nicht geprüft.");
    }

    lines.clear();
    const bool subFunctionsLoaded = ReadDataLines("subfuncs.dat", lines);
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        SubFunctionTable.emplace(line.substr(0, tab), ParseSignatureList(line.c_str() + tab + 1));
    }
    if (!subFunctionsLoaded) {
        AddTableNote("subfuncs.dat", "die Parameter von Unterfunktionen werden nicht geprüft.");
    }
}

bool SyntaxCheckEngine::Initialize(const SyntaxCheckInput& checkInput) {
    TraceFunction("SyntaxCheckEngine::Initialize()");
    input = checkInput;
    // Kept as a copy because CleanUp resets input, while WriteReport needs the path for its title
    // after that.
    reportSourcePath = input.job ? input.job->sourcePath : "";
    const bool opened = input.job && source.Open(input.job->tempPath);
    sourceOpened = opened;
    // An empty text takes the place of the unreadable source, so the stream is open in either
    // case.
    if (!opened) source.OpenText("", 0);

    HasCurrentFileName = false;
    CurrentFileName.clear();
    CurrentLineText = "";
    FirstLine = LastLine = 0;
    LoopDepth = SelectDepth = ProcedureDepth = 0;
    NestedProcedureFound = false;
    CurrentProcedureName.clear();
    ScopeLog.clear();
    ProcedureParents.clear();
    RuntimeImportsUsed = false;
    MakeAllGlobalThisRun = 0;
    BlockStack.clear();

    ClearCheckerTables();
    ClearSharedTables();
    UseExternalStFlag = 0;
    UseCallStFlag = 0;
    InlineCppFlag = 0;

    errorCount = 0;
    warningCount = 0;
    // The rows go before the messages because they hold plain pointers to them.
    ClearListView();
    FreeMessages();
    // What the statement reader found while the header files were read (a
    // NUL, a marker byte, a cut statement) is a fault of the source too: it
    // stands in the list where the user looks for those, once.
    for (const std::string& warning : CollectedWarnings()) {
        InsertListRow(RowHint, "Hinweis", "---", "---", "---", warning.c_str(), nullptr);
    }

    LoadLanguageTables();
    LoadBuiltinClassNames();
    for (const char* name : PredeclaredNameList) PredeclaredNames.insert(name);

    // Set even when the source could not be opened; it is CleanUp that takes it back.
    checkRunning = true;
    // The history starts empty, so a run of equal codes at the end of the last check cannot
    // collapse the first messages of this one.
    for (int i = 0; i < 3; ++i) {
        lastCodes[i] = 0;
        lastKinds[i] = 0;
    }
    collapsed = false;
    statementLine = SharedLine();
    statementFile.clear();
    // -1 stands for "no statement yet", so the first message with a real line number starts a new
    // one.
    statementFirst = statementLast = -1;
    statementMessages = heldBack = 0;
    lastHeldBack = false;

    if (!opened) {
        const std::string text =
            std::string("Der Syntax-Check konnte nicht ausgeführt werden: die vorbereitete Quelle ist nicht lesbar (") +
            (input.job ? input.job->tempPath : "") + ").";
        InsertListRow(RowHint, "Hinweis", "---", "---", "---", text.c_str(), nullptr);
        ReportTranslationWarning(text.c_str());
    }
    return opened;
}

void SyntaxCheckEngine::CleanUp() {
    TraceFunction("SyntaxCheckEngine::CleanUp()");
    source.Close();
    // Held-back messages are normally listed when the next statement reports something. The last
    // statement has no successor, so its row is added here, and this must happen before ShowAll.
    ListHeldBackMessages();
    // sourceOpened is part of the test because a source that could not be read also ends with both
    // counts at 0, and must not be reported as free of findings.
    if (errorCount == 0 && warningCount == 0 && sourceOpened) {
        InsertListRow(RowNote, "Meldung", "---", "---", "---", "Keine Fehler oder Warnungen.", nullptr);
    }
    if (TheSyntaxListSink) TheSyntaxListSink->ShowAll();
    BlockStack.clear();
    ProcedureNameStack.clear();
    ScopeLog.clear();
    ProcedureParents.clear();
    CurrentProcedureName.clear();

    ClearCheckerTables();
    ClassMemberNames.clear();
    GlobalVariables.clear();
    ProcedureLocals.clear();
    AnyProcedureLocals.clear();
    PredeclaredNames.clear();
    DefinedProcedures.clear();
    DefinitionNames.clear();
    SystemVariableTable.clear();
    SubContainerTable.clear();
    ClassDefinitions.clear();
    ForgetMemberWalks();

    ClearSharedTables();
    ClearBuiltinClassNames();
    // Drops the pointers to the job and to the other data the caller lent for this check; from
    // here on Input() has a null job.
    input = SyntaxCheckInput();
    checkRunning = false;
}

SourceStream& CheckSource(SyntaxCheckEngine& engine) { return engine.source; }

// Goes back to the start by opening the stream's own contents again as a text. The copy in the
// local string keeps that text available while the stream is reopened.
void RewindSource(SyntaxCheckEngine& engine) {
    const std::string text = engine.source.Contents();
    engine.source.OpenText(text);
}

// Compares the line number first, then the file, and the possibly long text last, so most messages
// about another statement are told apart cheaply. A null file counts as equal to an empty name
// here.
bool SyntaxCheckEngine::SameStatement(const char* file, const char* sourceLine, int32_t first) const {
    const char* line = WithoutLeadingBlanks(sourceLine ? sourceLine : "");
    return statementFirst == first && statementFile == (file ? file : "") && statementLine == line;
}

// Does not touch heldBack: AddMessage calls ListHeldBackMessages first, while the fields still
// describe the old statement. In the reverse order the summary row would carry the new statement's
// file, line and text.
void SyntaxCheckEngine::StartStatement(const char* file, const char* sourceLine, int32_t first) {
    statementLine = SharedLine(WithoutLeadingBlanks(sourceLine ? sourceLine : ""));
    statementFile = file ? file : "";
    statementFirst = first;
    statementMessages = 0;
}

// Adds one summary message for everything past the cap. A statement with 130 findings gets its
// first 100 treated normally and then a row that speaks of 30 more. The counts are left alone,
// since AddMessage raised them when it held each message back.
void SyntaxCheckEngine::ListHeldBackMessages() {
    if (heldBack == 0) return;
    auto message = std::make_unique<SyntaxMessage>();
    message->kind = heldBackKind;
    message->code = heldBackCode;
    message->firstLine = statementFirst;
    message->lastLine = statementLast;
    message->hasFile = !statementFile.empty();
    message->file = statementFile;
    message->sourceLine = statementLine;
    message->text = "… und " + std::to_string(heldBack) + " weitere Meldungen zu dieser Anweisung.";
    const std::string codeText = SyntaxCodeText(heldBackKind == 0 ? 'E' : 'W', heldBackCode);
    const std::string lines = LinesText(statementFirst, statementLast);
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid as the
    // vector grows, because only the owning pointers are moved and not the message itself.
    SyntaxMessage* listed = message.get();
    messages.push_back(std::move(message));
    InsertListRow(heldBackKind == 0 ? RowCollapsedError : RowCollapsedWarning, heldBackKind == 0 ? "Fehler" : "Warnung",
                  codeText.c_str(), listed->hasFile ? listed->file.c_str() : nullptr, lines.c_str(),
                  listed->text.c_str(), listed);
    heldBack = 0;
}

void SyntaxCheckEngine::AddMessage(uint8_t kind, const char* file, const char* sourceLine, int32_t first, int32_t last,
                                   int32_t code, const char* arguments) {
    if (!SameStatement(file, sourceLine, first)) {
        ListHeldBackMessages();
        StartStatement(file, sourceLine, first);
    }
    ++statementMessages;
    statementLast = last;
    // Message 100 is still handled normally and 101 is the first one held back. SetMessageInfo
    // reads this flag, since a held-back finding has no entry in messages of its own.
    lastHeldBack = statementMessages > MaxMessagesPerStatement;
    if (lastHeldBack) {
        if (heldBack++ == 0) {
            heldBackKind = kind;
            heldBackCode = code;
        }
        if (kind == 0) {
            heldBackKind = 0;
            ++errorCount;
        } else {
            ++warningCount;
        }
        // Returning here also leaves the code history and the message pump untouched, so held-back
        // findings cost little more than the counting.
        return;
    }
    const char letter = kind == 0 ? 'E' : 'W';
    const std::string codeText = SyntaxCodeText(letter, code);
    // Shifts the last three codes and kinds by one, the newest at index 0. It has to run from the
    // end, or the first value would be copied over all of them.
    for (int i = 2; i > 0; --i) {
        lastCodes[i] = lastCodes[i - 1];
        lastKinds[i] = lastKinds[i - 1];
    }
    lastCodes[0] = code;
    lastKinds[0] = letter;
    const std::set<int32_t>& collapseCodes = kind == 0 ? ErrorCollapseCodes : WarningCollapseCodes;
    // True from the third message in a row with the same kind and code, if that code may collapse.
    // Of four W0003 in a row, two are listed in full, the third becomes the "Weitere
    // W0003-Meldungen." row and the fourth is only counted.
    const bool repeat = lastCodes[1] == code && lastCodes[2] == code && lastKinds[1] == letter &&
                        lastKinds[2] == letter && collapseCodes.count(code);

    auto message = std::make_unique<SyntaxMessage>();
    message->kind = kind;
    message->code = code;
    message->firstLine = first;
    message->hasFile = file != nullptr;
    if (file) message->file = file;
    message->sourceLine = statementLine;
    message->procedure = CurrentProcedureName;
    if (kind == 0) {
        ++errorCount;
    } else {
        ++warningCount;
    }
    if (repeat) {
        message->text = "Weitere " + codeText + "-Meldungen.";
        message->lastLine = -1;
        // Just the first repeat of a run is stored; the later ones are discarded with their
        // unique_ptr when the method returns, although the counts above include them.
        if (!collapsed) {
            collapsed = true;
            const std::string lines = LinesText(first, -1);
            SyntaxMessage* listed = message.get();
            messages.push_back(std::move(message));
            InsertListRow(kind == 0 ? RowCollapsedError : RowCollapsedWarning, kind == 0 ? "Fehler" : "Warnung",
                          codeText.c_str(), file, lines.c_str(), listed->text.c_str(), listed);
        }
    } else {
        // An ordinary message ends the run, so a later run gets a collapsed row of its own.
        collapsed = false;
        message->lastLine = last;
        message->text = FillPlaceholders(SyntaxMessageText(kind, code), arguments);
        const std::string lines = LinesText(first, last);
        SyntaxMessage* listed = message.get();
        messages.push_back(std::move(message));
        InsertListRow(kind == 0 ? RowError : RowWarning, kind == 0 ? "Fehler" : "Warnung", codeText.c_str(), file,
                      lines.c_str(), listed->text.c_str(), listed);
    }
    // The window's messages (Esc, the list filling) are served as the check
    // goes, but not for every message: a source of 100,000 findings spent
    // most of its check in the pumps.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump >= MessagePumpInterval) {
        // Set before the pump, so time spent handling window messages counts towards the next
        // interval.
        lastPump = now;
        PumpMessages();
    }
}

void SyntaxCheckEngine::AddError(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                                 const char* arguments) {
    AddMessage(0, file, sourceLine, first, last, code, arguments);
}

void SyntaxCheckEngine::AddWarning(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                                   const char* arguments) {
    AddMessage(1, file, sourceLine, first, last, code, arguments);
}

// Attaches the info to the newest stored message, so it has to be called directly after the report
// it belongs to. It does nothing when there is no message or when the last one was held back.
void SyntaxCheckEngine::SetMessageInfo(const char* info) {
    if (!info || messages.empty() || lastHeldBack) return;
    messages.back()->hasInfo = true;
    messages.back()->info = info;
}

// A null file leaves its column empty, but the word, code, lines and text must not be null, as
// they are assigned to std::string. A null message marks a plain row without details.
void SyntaxCheckEngine::InsertListRow(int image, const char* word, const char* codeText, const char* file,
                                      const char* linesText, const char* text, SyntaxMessage* message) {
    SyntaxListRow row;
    row.image = image;
    row.word = word;
    row.codeText = codeText;
    row.fileName = file ? LastPathComponent(file) : "";
    row.linesText = linesText;
    row.text = text;
    row.message = message;
    // The sink has to see the row before the next line moves its strings away.
    if (TheSyntaxListSink) TheSyntaxListSink->InsertRow(row);
    rows.push_back(std::move(row));
}

void SyntaxCheckEngine::ClearListView() {
    rows.clear();
    if (TheSyntaxListSink) TheSyntaxListSink->Clear();
}

// Rows still point at these messages, so callers that go on using the list clear it first, as
// Initialize and ShowSkipped do.
void SyntaxCheckEngine::FreeMessages() { messages.clear(); }

void SyntaxCheckEngine::AddSkippedNote() {
    InsertListRow(RowHint, "Hinweis", "---", "---", "---", "Syntax-Check wurde übersprungen!", nullptr);
    if (TheSyntaxListSink) TheSyntaxListSink->ShowAll();
}

void SyntaxCheckEngine::ShowSkipped() {
    ClearListView();
    FreeMessages();
    errorCount = 0;
    warningCount = 0;
    AddSkippedNote();
}

bool SyntaxCheckEngine::WriteReport(const char* path) const {
    // Binary mode, because the text already carries CR LF and text mode on Windows would add a
    // second CR.
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const std::string dashes(58, '-');
    std::string out = "Ergebnis des Quorvantix-Syntax-Check für " + LastPathComponent(reportSourcePath) + "\r\n";
    const std::time_t now = std::time(nullptr);
    const char* stamp = std::ctime(&now);
    std::string date = stamp ? stamp : "\n";
    if (!date.empty() && date.back() == '\n') date.pop_back();
    out += date + "\r\n\r\n" + dashes + "\r\n";
    for (const auto& message : messages) {
        out += (message->kind == 0 ? "Fehler " : "Warnung ") +
               SyntaxCodeText(message->kind == 0 ? 'E' : 'W', message->code) + "\r\n";
        std::string lines;
        // Equality is tested first, so a message with both lines at 0 prints "0" and not "0 ff". A
        // collapsed message with -1 prints "12 ff", and a range prints "12 bis 14".
        if (message->lastLine == message->firstLine) {
            lines = std::to_string(message->firstLine);
        } else if (message->lastLine <= 0) {
            lines = std::to_string(message->firstLine) + " ff";
        } else {
            lines = std::to_string(message->firstLine) + " bis " + std::to_string(message->lastLine);
        }
        out += "in " + message->file + ", Zeile " + lines + ":\r\n";
        out += message->text + "\r\n";
        out += dashes + "\r\n";
    }
    if (errorCount || warningCount) {
        out += "\r\nAlle Meldungen sind in der Quorvantix-Hilfe beschrieben.";
    } else {
        out += "Keine Fehler oder Warnungen.";
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result matters too, because buffered data may fail to reach the disk only at this point.
    return std::fclose(file) == 0 && written;
}

// Without an engine the finding is dropped silently, so code that reports can also run where no
// checker has been made.
void ReportSyntaxError(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                       const char* arguments) {
    if (TheSyntaxCheckEngine) TheSyntaxCheckEngine->AddError(file, sourceLine, first, last, code, arguments);
}

void ReportSyntaxWarning(const char* file, const char* sourceLine, int32_t first, int32_t last, int32_t code,
                         const char* arguments) {
    if (TheSyntaxCheckEngine) TheSyntaxCheckEngine->AddWarning(file, sourceLine, first, last, code, arguments);
}

void SetSyntaxMessageInfo(const char* info) {
    if (TheSyntaxCheckEngine) TheSyntaxCheckEngine->SetMessageInfo(info);
}

// Takes the place from the shared globals, so these must already describe the statement being
// checked. Without a current file name it passes null, which leaves the file column of the row
// empty.
void ReportCurrentError(int32_t code, const char* arguments) {
    ReportSyntaxError(HasCurrentFileName ? CurrentFileName.c_str() : nullptr, CurrentLineText, FirstLine, LastLine,
                      code, arguments);
}

void ReportCurrentWarning(int32_t code, const char* arguments) {
    ReportSyntaxWarning(HasCurrentFileName ? CurrentFileName.c_str() : nullptr, CurrentLineText, FirstLine, LastLine,
                        code, arguments);
}
