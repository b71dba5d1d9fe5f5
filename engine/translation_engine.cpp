#include "engine/text_predicates.h"
#include "engine/translation_engine.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "translators/statements/class_data.h"
#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/nested_procedures.h"
#include "engine/settings.h"
#include "engine/statement_reader.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/target_writer.h"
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

HeapText NewStatementBuffer() {
    return HeapText(AllocateString(StatementBufferAllocation));
}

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
    return text[0] == '\'' || StartsWithNoCase(text, "rem ") ||
           (slashesToo && text[0] == '/' && text[1] == '/');
}

void ReportException(const StructuredException& exception) {
    TraceException(static_cast<int32_t>(exception.code), 0, 0);
}

std::string EchoFilePath() {
    std::string path = ProgramDirectory;
    const bool forwardSlashes =
        path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += forwardSlashes ? '/' : '\\';
    return path + "echo.txt";
}

void ClearTranslationTables() {
    ClearNeededHeaders();
    ClearNeededLibs();
    ClearClassRecords();
    ClearUserTypeNames();
    ClearProcedureNames();
    ClearSubProcedures();
    ClearProcAddrNames();
    ClearClassMethods();
    ClearDllProcedures();
    ClearMacroNames();
    ClearArrayDimensions();
    ClearDeclaredArrayNames();
    ClearConstantNames();
    ClearExternalFunctionNames();
    ClearDeclaredVariableNames();
    ClearObjectVariableNames();
    ClearDefNames();
}

void ClearTranslationMaps() {
    ClearGlobalDeclarationCounts();
    ProcedureLocalNames.clear();
    ProcedureDeclaredVariables.clear();
    OutermostProcedureMap.clear();
    EnclosingProcedureMap.clear();
    ClassParentMap.clear();
    ParameterDeclarationCounts.clear();
    ProcedureParameterNames.clear();
    DllFunctionIndexMap.clear();
}

void ResetTranslationStacks() {
    GeneratedBlockStack.Reset();
    LoopStack.Reset();
    ResetProcedureStreamStack();
    ResetWithStack();
    SelectStack.Reset();
}

void ReplaceStructCatalogue() {
    FreeString(StructCatalogue);
    StructCatalogue = AllocateString(1);
}

template <typename T>
void DeleteAndClear(T*& pointer) {
    delete pointer;
    pointer = nullptr;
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
    TraceMessage("Neue Übersetzung:\n");
    TraceMessage("  Quelle: ");
    TraceMessage(project->sourcePath);
    TraceMessage("\n");
    TraceMessage("  Ziel: ");
    TraceMessage(project->targetPath);
    TraceMessage("\n");

    TraceMessage("Erstelle Stream-Objekte...");
    mainStream = new SectionStream(MainGrowthStep);
    proceduresStream = new SectionStream(SectionGrowthStep);
    classesStream = new SectionStream(SectionGrowthStep);
    globalsStream = new SectionStream(SectionGrowthStep);
    definitionsStream = new SectionStream(SectionGrowthStep);
    failed = 0;
    source = new SourceStream();
    target = new TextFileWriter();
    // An unreadable source or unwritable target must not end as an empty
    // translation that looks like success.
    if (!source->Open(project->tempPath)) {
        ReportFileFailure("Fehler: Die Quelldatei \"%s\" kann nicht gelesen werden.", project->tempPath);
    } else if (!target->Open(project->targetPath)) {
        ReportFileFailure("Fehler: Die Zieldatei \"%s\" kann nicht geschrieben werden.", project->targetPath);
    }
    echo = nullptr;
    if (TheCommandLineOptions.echo) {
        echo = new TextFileWriter();
        echo->Open(EchoFilePath().c_str());
    }
    TraceMessage(" ok.\n");

    TraceMessage("Initialisiere:\n");
    TraceMessage("  Ausgabe...");
    SetSection(1);
    RestoreMainSectionFlag = 0;
    RestoreProceduresSectionFlag = 0;
    TraceMessage(" ok.\n");

    TraceMessage("  Listen...");
    ClearTranslationTables();
    ClearNestedProcedureList();
    LoadBuiltinClassNames();
    TraceMessage(" ok.\n");

    TraceMessage("  Stacks...");
    ResetTranslationStacks();
    CurrentWithPrefix[0] = '\0';
    ClassNumberCounter = 0;
    MethodNumberCounter = 0;
    MemberNumberCounter = 1;
    SelectNoCaseYet = 0;  // a SELECT left open must not reach the next translation
    ClearDirectiveSwitches();
    ReplaceStructCatalogue();
    ProcedureNameStack.clear();
    CurrentProcedureName.clear();
    OutermostProcedureName.clear();
    CurrentProcedureKey.clear();
    ClosedProcedureName.clear();
    CurrentMethodProcedure.clear();
    ErrorProcCount = 0;
    SubClassProcCount = 0;
    LongestProcedureNameLength = 0;
    TraceMessage(" ok.\n");

    TraceMessage("  Maps...");
    ClearTranslationMaps();
    ClearMemberNameMap();
    TraceMessage(" ok.\n");

    pendingStatement = nullptr;
}

void TranslationEngine::CleanUp() {
    TraceFunction("TranslationEngine::CleanUp()");
    TraceMessage("Räume auf:\n");
    TraceMessage("  Ausgabe...");
    FreeSavedLocalsList();  // a procedure that never reached its endproc
    dllMode = 0;
    if (source) source->Close();
    if (target && target->IsOpen() && !target->Close() && project) {
        ReportFileFailure("Fehler: Die Zieldatei \"%s\" konnte nicht vollständig geschrieben werden.",
                          project->targetPath);
    }
    DeleteAndClear(source);
    DeleteAndClear(target);
    DeleteAndClear(mainStream);
    DeleteAndClear(proceduresStream);
    DeleteAndClear(classesStream);
    DeleteAndClear(globalsStream);
    DeleteAndClear(definitionsStream);
    currentStream = nullptr;
    DeleteAndClear(echo);
    TraceMessage(" ok.\n");

    TraceMessage("  Listen...");
    ClearTranslationTables();
    ClearBuiltinClassNames();
    ClearNestedProcedureList();
    TraceMessage(" ok.\n");

    TraceMessage("  Stacks...");
    ResetTranslationStacks();
    project = nullptr;
    if (MakeAllGlobalThisRun) {
        MakeAllGlobalThisRun = 0;
        MakeAllGlobal = 0;
    }
    TraceMessage(" ok.\n");

    TraceMessage("  Maps...");
    ProcedureNameStack.clear();
    ClearMemberNameMap();
    ClearTranslationMaps();
    FreeString(StructCatalogue);
    StructCatalogue = nullptr;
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

void CollectStatement(const char* statement) {
    if (!statement[0]) return;
    try {
        if (BeforeStatementHook) BeforeStatementHook(statement);
        CollectLineInfo(statement);
    } catch (const StructuredException& exception) {
        ReportException(exception);
    } catch (...) {
        TraceException(0, 0, 0);
    }
}

}  // namespace

void TranslationEngine::GetInfo() {
    if (failed) return;
    TraceFunction("TranslationEngine::GetInfo()");
    TraceMessage("Sammle Informationen...");
    HeapText buffer = NewStatementBuffer();
    ProcedureStreamStack.Push(nullptr);
    const int32_t total = project->lineCount;
    const int32_t step = ProgressStep(total, GetInfoProgressSteps);
    int32_t counter = 0;
    int32_t carriedLines = 0;  // lines of skipped inline C++ statements
    ProcedureNesting nesting;
    nesting.translatePass = false;

    auto countLines = [&](int32_t lines) {
        counter += lines;
        if (counter % step == 0) ShowPassProgress(counter, total, 0, 8);
    };

    for (;;) {
        int32_t lines = 0;
        int32_t r = ReadStatement(*source, buffer.get(), &lines);
        if (r == 0) break;
        if (r < 0) --counter;
        if (project->abortFlag) break;
        if (IsIncludeMarkerLine(buffer.get())) continue;
        if (InlineCppFlag && !IsNestedProcedureOpen() &&
            !StaysXProfanInInlineMode(buffer.get(), false)) {
            carriedLines += lines;
            continue;
        }
        HeapText statement(RewriteProcedureNameTags(CopyString(buffer.get(), 8)));
        if (HandleProcedureStatement(nesting, statement.get(), currentSection)) continue;

        countLines(carriedLines + lines);
        carriedLines = 0;
        CollectStatement(statement.get());
        ApplyRestoreFlags(*this);

        if (!nesting.replayDue) continue;
        nesting.replayDue = false;
        while (SectionStream* buffered = FirstNestedProcedure()) {
            size_t position = 0;
            std::string line;
            while (buffered->ReadLine(position, line)) {
                countLines(1);
                if (InlineCppFlag && !StaysXProfanInInlineMode(line.c_str(), false)) continue;
                CollectStatement(line.c_str());
                ApplyRestoreFlags(*this);
            }
            DropFirstNestedProcedure();
        }
    }

    ResetStatementReader();
    buffer.reset();
    CalculateMemberOffsets();
    source->Open(project->tempPath);
    SetSection(1);
    RestoreMainSectionFlag = 0;
    RestoreProceduresSectionFlag = 0;
    ClearDeclaredVariableNames();
    ClearProcedureDefinitionCounts();
    ClearDefNames();
    ClearDeclaredArrayNames();
    ClearNestedProcedureList();
    ResetProcedureStreamStack();
    ResetWithStack();
    SelectStack.Reset();
    OutermostProcedureMap.clear();
    ProcedureNameStack.clear();
    ClassNumberCounter = 0;
    MethodNumberCounter = 0;
    OutermostProcedureName.clear();
    ErrorProcCount = 0;
    SubClassProcCount = 0;
    ReplaceStructCatalogue();
    // Pass 2 reads the directives again from the start; a block left open at
    // the end of the source must not turn all of pass 2 into inline C++.
    ClearDirectiveSwitches();
    TraceMessage(" ok.\n");
}

void TranslationEngine::Translate() {
    if (failed) return;
    TraceFunction("TranslationEngine::Translate()");
    TraceMessage("Übersetze...");
    lineCount = 0;
    ClearDirectiveSwitches();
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

    const auto started = std::chrono::steady_clock::now();
    HeapText buffer = NewStatementBuffer();
    ProcedureStreamStack.Push(nullptr);
    inTranslatePass = 1;
    lineCount = 0;
    const int32_t total = project->lineCount;
    const int32_t step = ProgressStep(total, TranslateProgressSteps);
    int32_t carriedLines = 0;  // lines of inline C++ statements, added with the next one
    ProcedureNesting nesting;
    nesting.translatePass = true;

    auto countLines = [&](int32_t lines) {
        lineCount += lines;
        if (lineCount % step == 0) ShowPassProgress(lineCount, total, 8, 92);
    };
    auto writeInlineCpp = [&](const char* statement) {
        char* expanded = ExpandPVars(SkipLeadingControlChars(statement));
        currentStream->Write(RawLineMarker);
        currentStream->WriteLine(expanded);
        FreeString(expanded);
    };
    // The end of a statement: translate it, close a one-statement block,
    // switch back a section that was changed for this statement only.
    auto translateStatement = [&](const char* statement, bool queued) {
        if (statement[0]) {
            try {
                if (BeforeStatementHook) BeforeStatementHook(statement);
                HeapText out(TranslateLine(statement, true));
                currentStream->WriteLine(out.get());
                if (queued) currentStream->WriteLine(" ");
            } catch (const StructuredException& exception) {
                ReportException(exception);
            } catch (...) {
                TraceException(0, 0, 0);
            }
        } else {
            currentStream->WriteLine(" ");
        }
        if (closePending) currentStream->WriteLine("}");
        ApplyRestoreFlags(*this);
    };
    auto takePendingStatement = [&]() {
        HeapText statement(pendingStatement);
        pendingStatement = nullptr;
        return statement;
    };

    for (;;) {
        int32_t lines = 0;
        if (!pendingStatement) {
            int32_t r = ReadStatement(*source, buffer.get(), &lines);
            if (r == 0) break;
            if (r < 0) --lineCount;
        }
        if (project->abortFlag) break;
        const bool queued = pendingStatement != nullptr;
        HeapText statement(queued ? takePendingStatement().release() : CopyString(buffer.get(), 8));
        if (IsIncludeMarkerLine(statement.get())) continue;
        if (TheCommandLineOptions.echo && echo) {
            echo->WriteLine(statement.get());
            echo->Flush();
        }
        if (InlineCppFlag && !IsNestedProcedureOpen() &&
            !StaysXProfanInInlineMode(statement.get(), false)) {
            writeInlineCpp(statement.get());
            carriedLines += lines;
            continue;
        }
        closePending = closeAfterNextStatement;
        closeAfterNextStatement = 0;
        statement.reset(RewriteProcedureNameTags(statement.release()));
        if (HandleProcedureStatement(nesting, statement.get(), currentSection)) continue;

        countLines(carriedLines + lines);
        carriedLines = 0;
        translateStatement(statement.get(), queued);

        if (!nesting.replayDue) continue;
        nesting.replayDue = false;
        while (SectionStream* buffered = FirstNestedProcedure()) {
            size_t position = 0;
            std::string line;
            for (;;) {
                // A statement queued by the line before comes first.
                const bool fromQueue = pendingStatement != nullptr;
                if (!fromQueue && !buffered->ReadLine(position, line)) break;
                closePending = closeAfterNextStatement;
                closeAfterNextStatement = 0;
                if (fromQueue) {
                    HeapText queuedStatement = takePendingStatement();
                    translateStatement(queuedStatement.get(), true);
                    continue;
                }
                countLines(1);
                if (InlineCppFlag && !StaysXProfanInInlineMode(line.c_str(), true)) {
                    writeInlineCpp(line.c_str());
                    continue;
                }
                translateStatement(line.c_str(), false);
            }
            DropFirstNestedProcedure();
        }
    }

    // A procedure that never reached its endproc took the procedures
    // defined inside it along: they were buffered, never translated.
    if (!project->abortFlag && (IsNestedProcedureOpen() || FirstNestedProcedure())) {
        const std::string text = "Warnung: Die Prozedur \"" + OutermostProcedureName +
                                 "\" endet nicht mit ENDPROC; die in ihr definierten Prozeduren "
                                 "fehlen in der Übersetzung.";
        ReportTranslationWarning(text.c_str());
    }

    inTranslatePass = 0;
    ResetStatementReader();
    buffer.reset();
    if (project->abortFlag) return;

    translateTimeMs = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - started)
                                               .count());

    mainStream->WriteLine(" ");
    if (dllMode) {
        mainStream->WriteLine("return 0");
    } else {
        mainStream->WriteLine("return !PostThreadMessage(g_dwMainThreadId, WM_QUIT, 0, 0)");
    }
    mainStream->WriteLine("}");
    TraceMessage(" ok.\n");

    ParseClassData();
    AppendClassTables(*classesStream);
    AppendExternalsTable(*globalsStream);

    TraceMessage("Schreibe Datei...");
    WriteInfoBlockToFile(*target, project->targetPath, project->sourcePath);
    WriteSwitchesToFile(*target);
    WriteHeadersToFile(*target);
    WritePrototypesToFile(*target);
    WriteRawStreamToFile(*definitionsStream, *target);
    WriteClassStreamToFile(*classesStream, *target);
    WriteRawStreamToFile(*globalsStream, *target);
    WriteRawStreamToFile(*mainStream, *target);
    WriteRawStreamToFile(*proceduresStream, *target);
    WriteSubProcTablesToFile(*target);
    if (dllMode) WriteExportsToFile(*target);
    WriteNeededLibsToFile(*target);
    target->Flush();
    TraceMessage(" ok.\n");
}
