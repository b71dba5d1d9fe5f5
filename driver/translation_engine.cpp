#include "engine/text_predicates.h"
#include "driver/translation_engine.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "translators/statements/class_data.h"
#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/settings.h"
#include "engine/statement_reader.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "driver/target_writer.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"
#include "translators/statements/statement_translators.h"

StatementHook BeforeStatementHook;

namespace {

constexpr size_t MainGrowthStep = 8192;
constexpr size_t SectionGrowthStep = 4096;

// Progress: pass 1 shows 0..8 percent about sixteen times per file, pass 2
// 8..100 percent about 184 times.
constexpr int32_t GetInfoProgressSteps = 16;
constexpr int32_t TranslateProgressSteps = 184;

struct FreeStringDeleter {
    void operator()(char* text) const { FreeString(text); }
};
using HeapText = std::unique_ptr<char, FreeStringDeleter>;

HeapText NewStatementBuffer() { return HeapText(AllocateString(StatementBufferAllocation)); }

int32_t ProgressStep(int32_t lines, int32_t steps) {
    int32_t step = lines / steps;
    return step > 1 ? step : 1;
}

// The share of the pass done, mapped onto first..first+span percent. Without
// a known line count nothing is shown.
void ShowPassProgress(int32_t done, int32_t total, int32_t first, int32_t span) {
    if (total <= 0) return;
    int64_t percent = static_cast<int64_t>(done) * span / total + first;
    if (percent < first) percent = first;
    if (percent > first + span) percent = first + span;
    ShowProgress(static_cast<int32_t>(percent));
    PumpMessages();
}

bool IsIncludeMarkerLine(const char* statement) {
    return std::strncmp(statement, IncludeMarkerPrefix, std::strlen(IncludeMarkerPrefix)) == 0;
}

// In inline C++ mode only comments of the forms "'" and "rem " stay XProfan
// (so a directive of those forms can end the mode); replayed lines also keep
// "//" comments.
bool StaysXProfanInInlineMode(const char* statement, bool slashesToo) {
    const char* text = SkipLeadingControlChars(statement);
    return text[0] == '\'' || StartsWithNoCase(text, "rem ") || (slashesToo && text[0] == '/' && text[1] == '/');
}

void ReportException(const StructuredException& exception) {
    TraceException(static_cast<int32_t>(exception.code), 0, 0);
}

std::string EchoFilePath() {
    std::string path = ProgramDirectory;
    const bool forwardSlashes = path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += forwardSlashes ? '/' : '\\';
    return path + "echo.txt";
}

// Every module's reset at point, in one place (see engine/reset_point.h).
void ResetEveryModule(ResetPoint point) {
    ResetNeededFiles(point);
    ResetSymbolTables(point);
    ResetNestedProcedures(point);
    ResetClassData(point);
    ResetStatementTranslators(point);
    ResetTranslationState(point);
}

}  // namespace

void TranslationEngine::ReportFileFailure(const char* format, const char* path) {
    failed = 1;
    std::string text(format);
    text.replace(text.find("%s"), 2, path);
    ReportTranslationError(text.c_str());
}

void TranslationEngine::Initialize(TranslationJob* translatedProject) {
    TraceFunction("TranslationEngine::Initialize()");
    project = translatedProject;
    translateTimeMs = 0;
    lineCount = 0;
    inTranslatePass = 0;
    dllMode = 0;
    // Pass 1 sets it again from this source's "$dll" lines; left over from
    // an earlier build it would make a plain program a DLL.
    project->dllTarget = 0;
    closeAfterNextStatement = 0;
    closePending = 0;
    pendingStatement = nullptr;
    TraceMessage("Neue Übersetzung:\n");
    TraceMessage("  Quelle: ");
    TraceMessage(project->sourcePath);
    TraceMessage("\n");
    TraceMessage("  Ziel: ");
    TraceMessage(project->targetPath);
    TraceMessage("\n");

    TraceMessage("Erstelle Stream-Objekte...");
    OpenStreams();
    TraceMessage(" ok.\n");

    TraceMessage("Initialisiere...");
    SetSection(1);
    ResetEveryModule(ResetPoint::NewTranslation);
    TraceMessage(" ok.\n");
}

void TranslationEngine::OpenStreams() {
    ownedStreams_.main = std::make_unique<SectionStream>(MainGrowthStep);
    ownedStreams_.procedures = std::make_unique<SectionStream>(SectionGrowthStep);
    ownedStreams_.classes = std::make_unique<SectionStream>(SectionGrowthStep);
    ownedStreams_.globals = std::make_unique<SectionStream>(SectionGrowthStep);
    ownedStreams_.definitions = std::make_unique<SectionStream>(SectionGrowthStep);
    ownedStreams_.source = std::make_unique<SourceStream>();
    ownedStreams_.target = std::make_unique<TextFileWriter>();
    mainStream = ownedStreams_.main.get();
    proceduresStream = ownedStreams_.procedures.get();
    classesStream = ownedStreams_.classes.get();
    globalsStream = ownedStreams_.globals.get();
    definitionsStream = ownedStreams_.definitions.get();
    source = ownedStreams_.source.get();
    target = ownedStreams_.target.get();
    failed = 0;
    // An unreadable source or unwritable target must not end as an empty
    // translation that looks like success.
    if (!source->Open(project->tempPath)) {
        ReportFileFailure("Fehler: Die Quelldatei \"%s\" kann nicht gelesen werden.", project->tempPath);
    } else if (!target->Open(project->targetPath)) {
        ReportFileFailure("Fehler: Die Zieldatei \"%s\" kann nicht geschrieben werden.", project->targetPath);
    }
    echo = nullptr;
    if (TheCommandLineOptions.echo) {
        ownedStreams_.echo = std::make_unique<TextFileWriter>();
        echo = ownedStreams_.echo.get();
        echo->Open(EchoFilePath().c_str());
    }
}

void TranslationEngine::CloseStreams() {
    if (source) source->Close();
    if (target && target->IsOpen() && !target->Close() && project) {
        ReportFileFailure("Fehler: Die Zieldatei \"%s\" konnte nicht vollständig geschrieben werden.",
                          project->targetPath);
    }
    ownedStreams_ = OwnedStreams();
    source = nullptr;
    target = nullptr;
    echo = nullptr;
    mainStream = nullptr;
    proceduresStream = nullptr;
    classesStream = nullptr;
    globalsStream = nullptr;
    definitionsStream = nullptr;
    currentStream = nullptr;
}

void TranslationEngine::CleanUp() {
    TraceFunction("TranslationEngine::CleanUp()");
    TraceMessage("Räume auf...");
    dllMode = 0;
    CloseStreams();
    ResetEveryModule(ResetPoint::TranslationDone);
    project = nullptr;
    FreeString(pendingStatement);
    pendingStatement = nullptr;
    TraceMessage(" ok.\n\n");
    TraceMessage("Übersetzung erfolgreich abgeschlossen!");
}

namespace {

void ApplyRestoreFlags(TranslationEngine& engine) {
    if (RestoreMainSectionFlag) {
        RestoreMainSectionFlag = 0;
        engine.SetSection(1);
    } else if (RestoreProceduresSectionFlag) {
        RestoreProceduresSectionFlag = 0;
        engine.SetSection(2);
    }
}

// What a pass does with the statements that the shared read-and-replay loop
// (ReadAndReplay) hands it; the loop itself is the same for both passes.
class StatementPass {
public:
    StatementPass(TranslationEngine& engine, int32_t& counted, int32_t steps, int32_t firstPercent, int32_t spanPercent,
                  bool translating)
        : engine_(engine),
          counted_(counted),
          step_(ProgressStep(engine.project->lineCount, steps)),
          firstPercent_(firstPercent),
          spanPercent_(spanPercent),
          translating_(translating) {}
    virtual ~StatementPass() = default;

    TranslationEngine& Engine() { return engine_; }
    bool Translating() const { return translating_; }
    void CountLines(int32_t lines) {
        counted_ += lines;
        if (counted_ % step_ == 0) ShowPassProgress(counted_, engine_.project->lineCount, firstPercent_, spanPercent_);
    }
    // A read that ended a physical line without a statement.
    void UncountLine() { --counted_; }

    // A statement read from the source (not a replayed one).
    virtual void Echo(const char*) {}
    // A statement of an inline C++ block.
    virtual void KeepInlineCpp(const char*) {}
    // Before a statement (or a procedure head or end) is looked at.
    virtual void StartStatement() {}
    // queued: the statement was queued by a translator, not read.
    virtual void HandleStatement(const char* statement, bool queued) = 0;

private:
    TranslationEngine& engine_;
    int32_t& counted_;
    int32_t step_;
    int32_t firstPercent_;
    int32_t spanPercent_;
    bool translating_;
};

// Pass 1: every statement tells the symbol tables what it declares.
class CollectingPass : public StatementPass {
public:
    CollectingPass(TranslationEngine& engine, int32_t& counted)
        : StatementPass(engine, counted, GetInfoProgressSteps, 0, 8, false) {}

    void HandleStatement(const char* statement, bool) override {
        if (statement[0]) {
            try {
                if (BeforeStatementHook) BeforeStatementHook(statement);
                CollectLineInfo(statement);
            } catch (const StructuredException& exception) {
                ReportException(exception);
            } catch (...) {
                TraceException(0, 0, 0);
            }
        }
        ApplyRestoreFlags(Engine());
    }
};

// Pass 2: every statement runs through the rewrite chain into the current
// section.
class TranslatingPass : public StatementPass {
public:
    explicit TranslatingPass(TranslationEngine& engine)
        : StatementPass(engine, engine.lineCount, TranslateProgressSteps, 8, 92, true) {}

    void Echo(const char* statement) override {
        TranslationEngine& engine = Engine();
        if (TheCommandLineOptions.echo && engine.echo) {
            engine.echo->WriteLine(statement);
            engine.echo->Flush();
        }
    }
    void KeepInlineCpp(const char* statement) override {
        const HeapString expanded(ExpandPVars(SkipLeadingControlChars(statement)));
        Engine().currentStream->Write(RawLineMarker);
        Engine().currentStream->WriteLine(expanded.get());
    }
    // A CASE body is one statement: the block closes behind the next one.
    void StartStatement() override {
        TranslationEngine& engine = Engine();
        engine.closePending = engine.closeAfterNextStatement;
        engine.closeAfterNextStatement = 0;
    }
    // Translate it, close a one-statement block, switch back a section that
    // was changed for this statement only.
    void HandleStatement(const char* statement, bool queued) override {
        TranslationEngine& engine = Engine();
        if (statement[0]) {
            try {
                if (BeforeStatementHook) BeforeStatementHook(statement);
                HeapText out(TranslateLine(statement, true));
                engine.currentStream->WriteLine(out.get());
                if (queued) engine.currentStream->WriteLine(" ");
            } catch (const StructuredException& exception) {
                ReportException(exception);
            } catch (...) {
                TraceException(0, 0, 0);
            }
        } else {
            engine.currentStream->WriteLine(" ");
        }
        if (engine.closePending) engine.currentStream->WriteLine("}");
        ApplyRestoreFlags(engine);
    }
};

HeapText TakePendingStatement(TranslationEngine& engine) {
    HeapText statement(engine.pendingStatement);
    engine.pendingStatement = nullptr;
    return statement;
}

// The nested procedures closed so far, buffered while their enclosing
// procedure was read, statement by statement behind it. A statement queued
// by the line before comes first.
void ReplayNestedProcedures(StatementPass& pass) {
    TranslationEngine& engine = pass.Engine();
    while (SectionStream* buffered = FirstNestedProcedure()) {
        size_t position = 0;
        std::string line;
        for (;;) {
            const bool fromQueue = engine.pendingStatement != nullptr;
            if (!fromQueue && !buffered->ReadLine(position, line)) break;
            pass.StartStatement();
            if (fromQueue) {
                HeapText queued = TakePendingStatement(engine);
                pass.HandleStatement(queued.get(), true);
                continue;
            }
            pass.CountLines(1);
            // Replayed lines of pass 2 keep their "//" comments too.
            if (InlineCppFlag && !StaysXProfanInInlineMode(line.c_str(), pass.Translating())) {
                pass.KeepInlineCpp(line.c_str());
                continue;
            }
            pass.HandleStatement(line.c_str(), false);
        }
        DropFirstNestedProcedure();
    }
}

// The loop both passes share: read a statement (or take the one a
// translator queued), set inline C++ and nested procedures aside, hand the
// rest to the pass, and replay the nested procedures once their enclosing
// procedure is closed.
void ReadAndReplay(StatementPass& pass) {
    TranslationEngine& engine = pass.Engine();
    HeapText buffer = NewStatementBuffer();
    ProcedureStreamStack.Push(nullptr);
    int32_t carriedLines = 0;  // lines of inline C++ statements, counted with the next one
    ProcedureNesting nesting;
    nesting.translatePass = pass.Translating();

    for (;;) {
        int32_t lines = 0;
        if (!engine.pendingStatement) {
            const int32_t read = ReadStatement(*engine.source, buffer.get(), &lines);
            if (read == 0) break;
            if (read < 0) pass.UncountLine();
        }
        if (engine.project->abortFlag) break;
        const bool queued = engine.pendingStatement != nullptr;
        HeapText statement(queued ? TakePendingStatement(engine).release() : CopyString(buffer.get(), 8));
        if (IsIncludeMarkerLine(statement.get())) continue;
        pass.Echo(statement.get());
        if (InlineCppFlag && !IsNestedProcedureOpen() && !StaysXProfanInInlineMode(statement.get(), false)) {
            pass.KeepInlineCpp(statement.get());
            carriedLines += lines;
            continue;
        }
        pass.StartStatement();
        statement.reset(RewriteProcedureNameTags(statement.release()));
        if (HandleProcedureStatement(nesting, statement.get(), engine.currentSection)) continue;

        pass.CountLines(carriedLines + lines);
        carriedLines = 0;
        pass.HandleStatement(statement.get(), queued);

        if (!nesting.replayDue) continue;
        nesting.replayDue = false;
        ReplayNestedProcedures(pass);
    }
    ResetStatementReader();
}

}  // namespace

void TranslationEngine::GetInfo() {
    if (failed) return;
    TraceFunction("TranslationEngine::GetInfo()");
    TraceMessage("Sammle Informationen...");
    int32_t counted = 0;
    CollectingPass pass(*this, counted);
    ReadAndReplay(pass);

    // Offsets of members used in one definition only, before the catalogue
    // is made anew for pass 2.
    CalculateMemberOffsets();
    source->Open(project->tempPath);
    SetSection(1);
    ResetEveryModule(ResetPoint::SecondPass);
    TraceMessage(" ok.\n");
}

void TranslationEngine::Translate() {
    if (failed) return;
    TraceFunction("TranslationEngine::Translate()");
    TraceMessage("Übersetze...");
    lineCount = 0;
    ClearDirectiveSwitches();
    WriteMainProcedureHead();

    const auto started = std::chrono::steady_clock::now();
    inTranslatePass = 1;
    TranslatingPass pass(*this);
    ReadAndReplay(pass);
    WarnOfUnclosedProcedure();
    inTranslatePass = 0;
    if (project->abortFlag) return;
    translateTimeMs = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());

    WriteMainProcedureEnd();
    TraceMessage(" ok.\n");

    ParseClassData();
    AppendClassTables(*classesStream);
    AppendExternalsTable(*globalsStream);

    TraceMessage("Schreibe Datei...");
    WriteTargetFile();
    TraceMessage(" ok.\n");
}

// The head of the main thread procedure, and what every program includes.
void TranslationEngine::WriteMainProcedureHead() {
    AddNeededHeader("<windows.h>");
    AddNeededHeader("\"pbase.h\"");
    AddNeededHeader("\"pstring.h\"");
    AddNeededHeader("\"parray.h\"");
    AddNeededHeader("\"pwin.h\"");
    AddNeededLib("plibbase.lib");
    AddNeededLib("plibstr.lib");
    AddNeededLib("plibwin.lib");

    mainStream->WriteLine("DWORD WINAPI ProfanThreadProc(LPVOID lpParams)");
    mainStream->WriteLine("{");
    mainStream->WriteLine(dllMode ? "if (lpParams) PARSE_CLASS_DATA();" : "WAIT_FOR_MESSAGE_QUEUE()");
    mainStream->WriteLine(" ");
}

// A procedure that never reached its endproc took the procedures defined
// inside it along: they were buffered, never translated.
void TranslationEngine::WarnOfUnclosedProcedure() {
    if (project->abortFlag || !(IsNestedProcedureOpen() || FirstNestedProcedure())) return;
    const std::string text = "Warnung: Die Prozedur \"" + OutermostProcedureName +
                             "\" endet nicht mit ENDPROC; die in ihr definierten Prozeduren "
                             "fehlen in der Übersetzung.";
    ReportTranslationWarning(text.c_str());
}

void TranslationEngine::WriteMainProcedureEnd() {
    mainStream->WriteLine(" ");
    if (dllMode) {
        mainStream->WriteLine("return 0");
    } else {
        mainStream->WriteLine("return !PostThreadMessage(g_dwMainThreadId, WM_QUIT, 0, 0)");
    }
    mainStream->WriteLine("}");
}

// The sections in the order the target file holds them, with the tables
// made from the symbol tables between them.
void TranslationEngine::WriteTargetFile() {
    WriteInfoBlockToFile(*target, project->targetPath, project->sourcePath);
    WriteSwitchesToFile(*target);
    WriteHeadersToFile(*target);
    WritePrototypesToFile(*target);
    WriteRawStreamToFile(*definitionsStream, *target);
    WriteClassStreamToFile(*classesStream, *target);
    WriteRawStreamToFile(*globalsStream, *target);
    WriteMainProcedureOptions(*mainStream, *target);
    WriteRawStreamToFile(*mainStream, *target);
    WriteRawStreamToFile(*proceduresStream, *target);
    WriteSubProcTablesToFile(*target);
    if (dllMode) WriteExportsToFile(*target);
    WriteNeededLibsToFile(*target);
    target->Flush();
}
