// The build: from the XProfan source to a folder the C++ compiler can
// build. It runs on the GUI thread; between the steps an abort test lets the
// user (or a failed step) end it. Once the translation has ended, the output
// files are written whatever the user presses, but a file that cannot be
// written ends the build without the success report.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/build_warnings.h"
#include "engine/command_line.h"
#include "engine/file_helpers.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "engine/translation_state.h"
#include "project/build_services.h"
#include "project/file_clash.h"
#include "project/gui_services.h"
#include "project/header_definitions.h"
#include "project/output_lock.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "project/project_text.h"

uint8_t AfterMakePending = 0;

namespace {

bool firstHeadingPending = false;

void SetText(char* field, size_t size, const std::string& text) {
    std::strncpy(field, text.c_str(), size - 1);
    field[size - 1] = '\0';
}

// After a step: when the build is to stop, end it. True when it ended.
bool AbortTest(Project& project, int tab) {
    if (!project.abortFlag) return false;
    if (project.buildStep < 6) CallAfterTranslationCallbacks();
    FinishBuild(&project);
    ReadSettings(true);
    SwitchTab(tab);
    return true;
}

std::string FolderOfSource(const char* source) {
    char full[ProjectPathSize * 2];
    size_t fileName = 0;
    if (!GetFullPath(source, full, sizeof full, &fileName)) return std::string();
    return std::string(full, fileName);
}

// The syntax question: %NE% and %NW% by the counts, singular for one warning.
std::string SyntaxQuestion(int32_t errors, int32_t warnings) {
    std::string text =
        "Der Syntax-Check ergab %NE% Fehler und %NW% Warnungen.\nEs wird empfohlen, jetzt abzubrechen "
        "und die Meldungen durchzusehen.\n\nMöchten Sie jetzt abbrechen?";
    text.replace(text.find("%NE%"), 4, std::to_string(errors));
    text.replace(text.find("%NW%"), 4, std::to_string(warnings));
    if (warnings == 1) text.replace(text.find("Warnungen"), 9, "Warnung");
    return text;
}

std::string WarningsText(int32_t warnings) {
    return std::to_string(warnings) + (warnings == 1 ? " Warnung" : " Warnungen");
}

// The findings as the step's line tells them: "2 Fehler, 0 Warnungen".
std::string FindingsText(int32_t errors, int32_t warnings, const char* joint) {
    return std::to_string(errors) + " Fehler" + joint + WarningsText(warnings);
}

// Why the user stopped the build at the question.
std::string SyntaxAbortMessage(int32_t errors, int32_t warnings) {
    const std::string found = errors == 0     ? WarningsText(warnings)
                              : warnings == 0 ? std::to_string(errors) + " Fehler"
                                              : FindingsText(errors, warnings, " und ");
    return "Abgebrochen: der Syntax-Check ergab " + found + ".";
}

// Creates folder and every folder above it that is missing, as users expect
// of an output folder. False at the first one that cannot be made, which
// failed names.
bool CreateFolderWithParents(const std::string& folder, std::string& failed) {
    for (size_t end = PathRootLength(folder); end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '\\' && folder[end] != '/') continue;
        const std::string level = folder.substr(0, end);
        if (level.empty() || level.size() <= PathRootLength(folder) || PathExists(level.c_str(), true)) continue;
        if (!CreateFolder(level.c_str())) {
            failed = level;
            return false;
        }
    }
    return true;
}

// The longest path the build and make.bat write below the output folder:
// the object file "obj\<name>.obj" or a library "lib\plibsmtp.lib".
size_t LongestOutputFile(const char* name) {
    return std::max(std::strlen("obj\\") + std::strlen(name) + std::strlen(".obj"), std::strlen("lib\\plibsmtp.lib"));
}

// How long a build waits for another one to let its output folder go: the
// other's make.bat may take a while, but a build server must not hang.
constexpr int OutputLockWaitSeconds = 600;

void LogNote(const std::string& text) {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 0x0060C0;
    *TheLogStream << "\n" << text << std::flush;
    TheLogStream->Buffer()->colour = 0;
}

// Another build of the same folder runs (in this program or another): wait
// for it, saying so once, or give up after the bound. False when the build
// is to stop (the user pressed Esc, or the wait was over).
bool WaitForOutputFolder(Project& project, const std::string& folder) {
    char full[ProjectPathSize * 2];
    const std::string lock = OutputLockName(GetFullPath(folder.c_str(), full, sizeof full, nullptr) ? full : folder);
    if (AcquireOutputLock(lock, 0)) return true;
    std::string text = "Der Ausgabe-Ordner " + folder +
                       " wird gerade von einer anderen Übersetzung benutzt; es wird gewartet, bis sie fertig ist.";
    LogNote(text);
    if (RunsUnattended()) WriteErrorLine("Hinweis", text.c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(OutputLockWaitSeconds);
    while (!project.abortFlag && std::chrono::steady_clock::now() < deadline) {
        PumpMessages();
        if (AcquireOutputLock(lock, 200)) return true;
    }
    if (project.abortFlag) return false;
    ShowMessage(
        ("Der Ausgabe-Ordner\n\n" + folder + "\n\nwurde auch nach " + std::to_string(OutputLockWaitSeconds / 60) +
         " Minuten nicht frei: eine andere Übersetzung benutzt ihn noch. Die Übersetzung wird abgebrochen.")
            .c_str(),
        "Fehler", MessageKind::Error);
    project.abortFlag = 1;
    return false;
}

// Tells the error that stops the build before it writes anything, marked
// as failure of its kind (the flag decides the exit code). False, for the
// callers to return.
bool StopBeforeWriting(Project& project, const std::string& text, uint8_t Project::*kind) {
    ShowMessage(text.c_str(), "Fehler", MessageKind::Error);
    project.abortFlag = 1;
    project.*kind = 1;
    return false;
}

// Before the build's first step: the output folder becomes this build's.
// A program an earlier build left there would pass for this one's when a
// later step fails, so it goes now. False when the build is to stop.
bool ClaimOutputFolder(Project& project) {
    std::string folder = project.outputFolder;
    std::string own = folder;
    if (own.size() > 3 && (own.back() == '\\' || own.back() == '/')) own.pop_back();
    // The folder might still be made, but not every file in it: say so
    // rather than fail at the first file that does not fit.
    const size_t longest = folder.size() + LongestOutputFile(project.name);
    if (longest > MaxWindowsPath) {
        return StopBeforeWriting(project,
                                 "Der Pfad des Ausgabe-Verzeichnisses ist zu lang:\n\n" + own +
                                     "\n\nDie Dateien darin hätten Pfade bis zu " + std::to_string(longest) +
                                     " Zeichen; Windows erlaubt höchstens " + std::to_string(MaxWindowsPath) +
                                     ". Bitte wählen Sie einen kürzeren Ausgabe-Ordner.",
                                 &Project::outputFolderFailed);
    }
    if (!WaitForOutputFolder(project, own)) return false;
    for (const char* extension : {project.screenSaver ? "scr" : "exe", "dll"}) {
        const std::string program = folder + project.name + "." + extension;
        RemoveFile(program.c_str());
        // What stays (a folder of that name, a program still running)
        // would keep the linker from writing this build's.
        if (PathExists(program.c_str(), false)) {
            project.FailOnFile(PathExists(program.c_str(), true)
                                   ? "An der Stelle des Programms steht ein Ordner, der nicht entfernt werden kann; "
                                     "das Programm könnte nicht geschrieben werden:"
                                   : "Das Programm einer früheren Übersetzung konnte nicht entfernt werden (läuft es "
                                     "noch?); das neue könnte nicht geschrieben werden:",
                               program.c_str());
            return false;
        }
    }
    return true;
}

// A project name whose files would be files the build writes for itself
// ("PrfMain" makes PrfMain.cpp): refused before anything is read or
// written. True when the build is to stop.
bool RefuseOwnFileName(Project& project) {
    const OwnNameClash clash = FindOwnNameClash(project.name);
    if (clash.named.empty()) return false;
    return !StopBeforeWriting(project,
                              std::string("Der Projektname \"") + project.name +
                                  "\" kann nicht verwendet werden: Die Datei " + clash.named +
                                  ", die die Übersetzung nach ihm benennt, wäre die Datei " + clash.own +
                                  ", die Quorvantix selbst schreibt. Bitte benennen Sie die Quelldatei (oder das "
                                  "Projekt) um.",
                              &Project::inputRefused);
}

// An output file that is one of the files the build reads would overwrite
// the user's program: refused before the output folder is touched. True
// when the build is to stop.
bool RefuseOutputOverInput(Project& project, const std::vector<ReadFile>& inputs) {
    const OutputInputClash clash = FindOutputInputClash(
        BuildOutputFiles(project.outputFolder, project.name, project.copyToEnabled ? project.copyToFolder : ""),
        inputs);
    if (clash.output.empty()) return false;
    // The output folder as the user gave it may hold "..".
    char output[1040];
    if (!GetFullPath(clash.output.c_str(), output, sizeof output, nullptr)) {
        SetText(output, sizeof output, clash.output);
    }
    return !StopBeforeWriting(project,
                              "Die Ausgabe-Datei\n\n" + std::string(output) + "\n\nwäre " + clash.whose + "\n\n" +
                                  clash.input +
                                  "\n\nund würde sie überschreiben. Bitte wählen Sie einen anderen Ausgabe-Ordner.",
                              &Project::outputFolderFailed);
}

std::vector<ReadFile> ReadFilesOf(const std::vector<std::string>& paths, const char* whose) {
    std::vector<ReadFile> files;
    for (const std::string& path : paths) files.push_back({path, whose});
    return files;
}

}  // namespace

void TellSettingsProblems() {
    static std::set<std::string> told;
    for (const std::string& problem : SettingsProblems) {
        if (!told.insert(problem).second) continue;
        if (RunsUnattended()) {
            ShowMessage(problem.c_str(), "Warnung", MessageKind::Warning);
        } else if (TheLogStream) {
            TheLogStream->Buffer()->colour = 0x0060C0;
            *TheLogStream << problem << "\n" << std::flush;
            TheLogStream->Buffer()->colour = 0;
        }
    }
}

void Project::BeginStep(const char* heading, bool spinner, bool percent) {
    SetText(statusText, sizeof statusText, heading);
    if (TheLogStream) {
        TheLogStream->Buffer()->colour = 0;
        if (firstHeadingPending) *TheLogStream << "\n";
        *TheLogStream << heading << std::flush;
    }
    firstHeadingPending = false;
    SetStatusText(heading);
    BeginBusy(spinner, percent);
    PumpMessages();
}

void Project::FailOnFile(const char* message, const char* path) {
    EndBusy(true, false);
    PumpMessages();
    std::string text = std::string(message) + "\n\n" + path;
    ShowMessage(text.c_str(), "Fehler", MessageKind::Error);
    SetText(abortMessage, sizeof abortMessage, std::string("Abgebrochen: ") + message);
    abortFlag = 1;
    writeFailed = 1;
}

void Project::Build() {
    CloseMakeConsole();
    // A make.bat run that the line above ended held its folder until now.
    ReleaseOutputLock();
    DisableCommands();
    LockProjectPage(true);
    ResolveRelativePaths();
    // make.bat copies into the folder as Windows makes it ("kopie " as "kopie").
    SetText(copyToFolder, sizeof copyToFolder, NamesAsWindowsMakesThem(copyToFolder));
    abortFlag = nestedProcedures = syntaxChecked = 0;
    writeFailed = 0;
    outputFolderFailed = 0;
    inputRefused = 0;
    syntaxErrors = 0;
    programFile[0] = '\0';
    compilerPrograms.clear();
    includedFiles.clear();
    headerFiles.clear();
    buildRunning = 1;
    buildStep = 0;
    lineCount = 0;
    AfterMakePending = 1;
    SetText(abortMessage, sizeof abortMessage, "Abgebrochen!");
    firstHeadingPending = true;
    TellSettingsProblems();
    BeginWarningCollection();

    tempPath[0] = '\0';
    if (RefuseOwnFileName(*this) ||
        RefuseOutputOverInput(*this, {{sourcePath, "die Quelldatei"}, {projectFilePath, "die Projektdatei"}})) {
        AbortTest(*this, 2);
        return;
    }
    std::string sourceFolder = FolderOfSource(sourcePath);
    if (!sourceFolder.empty()) SetCurrentFolder(sourceFolder.c_str());
    if (!CreateTemporaryFile("QVX", tempPath, sizeof tempPath)) {
        FailOnFile("Die temporäre Datei konnte nicht angelegt werden.", "QVX*.tmp");
        AbortTest(*this, 2);
        return;
    }

    RunPluginsOfType(0);
    if (!ClaimOutputFolder(*this)) {
        AbortTest(*this, 2);
        return;
    }

    BeginStep("Binde Include-Dateien ein...", false, false);
    {
        TextFileWriter prepared;
        if (!prepared.Adopt(OpenFile(tempPath, "wb"))) {
            FailOnFile("Die temporäre Datei konnte nicht geschrieben werden:", tempPath);
        } else {
            InsertIncludeFiles(prepared, sourcePath, nullptr);
            if (!prepared.Close() && !abortFlag) {
                FailOnFile("Die temporäre Datei konnte nicht geschrieben werden:", tempPath);
            }
        }
    }
    if (AbortTest(*this, 2)) return;
    EndBusy(true, true);
    PumpMessages();

    ReadHeaderFiles(tempPath);
    // Read from the source's folder, as they were found.
    if (!abortFlag) {
        std::vector<ReadFile> read = ReadFilesOf(includedFiles, "die Include-Datei");
        for (const ReadFile& header : ReadFilesOf(headerFiles, "die Header-Datei")) read.push_back(header);
        if (RefuseOutputOverInput(*this, read)) {
            AbortTest(*this, 2);
            return;
        }
    }

    if (TheCommandLineOptions.noCheck || skipSyntaxCheck) {
        ShowSyntaxCheckSkipped();
    } else if (skipCheckOnce) {
        skipCheckOnce = 0;
        ShowSyntaxCheckSkipped();
    } else {
        CheckSyntax();
    }
    if (AbortTest(*this, syntaxChecked ? 3 : 2)) return;

    CreateOutputDirectories();
    if (AbortTest(*this, 2)) return;

    CallPreprocessors(tempPath);

    char firstFile[sizeof tempPath];
    std::memcpy(firstFile, tempPath, sizeof firstFile);
    if (!CreateTemporaryFile("QVX", tempPath, sizeof tempPath)) {
        std::memcpy(tempPath, firstFile, sizeof tempPath);
        FailOnFile("Die temporäre Datei konnte nicht angelegt werden.", "QVX*.tmp");
    } else {
        TextFileWriter replaced;
        if (!replaced.Adopt(OpenFile(tempPath, "wb"))) {
            FailOnFile("Die temporäre Datei konnte nicht geschrieben werden:", tempPath);
        } else {
            ReplaceHeaderDefinitions(replaced, firstFile);
            if (!replaced.Close() && !abortFlag) {
                FailOnFile("Die temporäre Datei konnte nicht geschrieben werden:", tempPath);
            }
        }
        RemoveFile(firstFile);
    }

    if (AbortTest(*this, 2)) return;
    Translate();
    if (AbortTest(*this, 2)) return;

    CallAfterTranslationCallbacks();
    RunPluginsOfType(1);

    // Esc no longer stops the build from here on; a file that cannot be
    // written does (writeFailed).
    CreateMainFile();
    if (!writeFailed) CopyHeaders();
    if (!writeFailed) CopyLibraries();
    if (!writeFailed) CopyResourceFile();
    if (!writeFailed) {
        SetText(programFile, sizeof programFile, std::string(outputFolder) + name + "." + ProgramExtension());
        GenerateMakefile();
    }
    if (!writeFailed && TheTranslationEngine->dllMode) CreateDllFiles();
    if (writeFailed) {
        if (buildStep > 6) buildStep = 6;
        FinishBuild(this);
        ReadSettings(true);
        SwitchTab(2);
        return;
    }
    FinishBuild(this);
    RunPluginsOfType(2);
    if (autoMake) {
        PrepareMakeRun();
        RunMakeBat();
    } else {
        // No make run reloads the settings after this build: what plug-ins
        // changed for it must not carry over into the next builds.
        ReadSettings(true);
    }
}

void Project::CheckSyntax() {
    if (abortFlag) return;
    buildStep = 2;
    BeginStep("Überprüfe Syntax...", false, true);
    if (!RunSyntaxCheck(this)) {
        EndBusy(true, false);
        PumpMessages();
        return;
    }
    if (!abortFlag) syntaxChecked = 1;
    int32_t errors = 0;
    int32_t warnings = 0;
    GetSyntaxCheckCounts(&errors, &warnings);
    syntaxErrors = errors;
    // A check that found errors has not passed: its line ends with what it
    // found, in red, instead of "ok.".
    if (errors && TheLogStream) {
        EndBusy(false, false);
        TheLogStream->Buffer()->colour = 210;
        *TheLogStream << FindingsText(errors, warnings, ", ") << "\n" << std::flush;
        TheLogStream->Buffer()->colour = 0;
    } else {
        EndBusy(true, true);
    }
    PumpMessages();
    // Unattended nobody reads the list and nobody is asked: each finding
    // goes to standard error, and the errors fail the run at its end.
    if (RunsUnattended()) TellSyntaxMessages(sourcePath);
    if (!abortFlag && (errors || warnings) && !RunsUnattended()) {
        if (ShowMessage(SyntaxQuestion(errors, warnings).c_str(), "Syntax-Check - Meldung",
                        MessageKind::WarningQuestion)) {
            SetText(abortMessage, sizeof abortMessage, SyntaxAbortMessage(errors, warnings));
            abortFlag = 1;
        }
    }
    if (!abortFlag && nestedProcedures) {
        const bool yes =
            RunsUnattended() || ShowMessage(
                                    "Der Profan²/XProfan-Code, der übersetzt werden soll, enthält verschachtelte "
                                    "Prozeduren.\n\nDa hierdurch beim Kompilieren des übersetzten Codes mit C++ unter "
                                    "Umständen Probleme\nauftreten können, wird empfohlen, in den Übersetzungsoptionen "
                                    "\"Alle Variablen global\ndeklarieren\" zu aktivieren.\n\nMöchten Sie diese Option "
                                    "für den aktuellen Übersetzungsvorgang aktivieren?",
                                    "Frage", MessageKind::Question);
        if (yes) {
            MakeAllGlobal = 1;
            MakeAllGlobalThisRun = 1;
        }
    }
    EndSyntaxCheck();
}

void Project::PrepareMakeRun() {
    // A program file left by an earlier build would pass for this one's when
    // the compiler fails now.
    if (programFile[0]) RemoveFile(programFile);
    // The copy recipe needs its folder, made as the output folder is; one
    // that cannot be made fails the copy and so make.bat.
    if (copyToEnabled && copyToFolder[0]) {
        std::string folder = copyToFolder;
        if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
        std::string failed;
        if (!CreateFolderWithParents(folder, failed)) {
            ShowMessage(("Der Ordner für das fertige Programm konnte nicht erstellt werden!\n\n" + failed).c_str(),
                        "Fehler", MessageKind::Error);
        }
    }
}

void Project::CreateOutputDirectories() {
    buildStep = 4;
    BeginStep("Erstelle Verzeichnisse...", true, false);
    std::string folder = outputFolder;
    std::string own = folder;
    if (own.size() > 3 && (own.back() == '\\' || own.back() == '/')) own.pop_back();
    for (const std::string& path : {own, folder + "lib", folder + "res", folder + "obj"}) {
        std::string failed;
        if (!CreateFolderWithParents(path, failed)) {
            EndBusy(true, false);
            PumpMessages();
            ShowMessage(("Das Ausgabe-Verzeichnis konnte nicht erstellt werden!\n\n" + failed).c_str(), "Fehler",
                        MessageKind::Error);
            abortFlag = 1;
            outputFolderFailed = 1;
            return;
        }
    }
    EndBusy(true, true);
    PumpMessages();
}

void Project::CallPreprocessors(const char* path) {
    if (preprocessorCount == 0) return;
    BeginStep("Rufe Präprozessoren auf...", false, false);
    HostApiTable* api = PrepareHostApiTable(0);
    PointerListIterator<void> entries(preprocessors);
    while (void* entry = entries.Next()) {
        PluginCallScope scope("", "Präprozessor");
        if (reinterpret_cast<Preprocessor>(entry)(path, api) != 0) break;
    }
    CountSourceLines(path);
    EndBusy(true, true);
    PumpMessages();
}

void Project::Translate() {
    buildStep = 5;
    BeginStep("Übersetze...", false, true);
    TranslationEngine* engine = RunningTranslationEngine();
    engine->Initialize(this);
    engine->GetInfo();
    engine->Translate();
    // The engine has told the user why it could not read or write.
    const bool failed =
        TheTranslationEngine->failed || (TheTranslationEngine->target && TheTranslationEngine->target->Failed());
    if (failed) {
        abortFlag = 1;
        writeFailed = 1;
    }
    EndBusy(true, !failed);
}

void FinishBuild(Project* project) {
    project->buildSucceeded = project->buildStep >= 9;
    LogStream* log = TheLogStream;
    if (log) {
        log->Buffer()->colour = 0xC80000;
        if (project->buildStep < 9) {
            *log << "\n" << project->abortMessage << "\n" << std::flush;
        } else {
            // The engine counts the program's own lines; the include marker
            // lines of the prepared file are not among them.
            const int32_t lines = TheTranslationEngine->lineCount;
            *log << "\nProjekt erfolgreich übersetzt!\n" << std::flush;
            *log << "[" << lines << (lines == 1 ? " Zeile in " : " Zeilen in ") << TheTranslationEngine->translateTimeMs
                 << " ms]\n"
                 << std::flush;
            // The user went on past the check's errors: the translation is
            // done, but not a program that compiles.
            if (project->syntaxErrors) {
                log->Buffer()->colour = 210;
                *log << "Der Syntax-Check hatte " << project->syntaxErrors
                     << " Fehler gefunden: das übersetzte Programm lässt sich so wahrscheinlich nicht kompilieren.\n"
                     << std::flush;
            }
        }
    }
    PumpMessages();
    if (log) log->Buffer()->colour = 0;
    // The warnings went to the log as they came; one box sums them up.
    const std::string warnings = WarningSummary(CollectedWarnings());
    EndWarningCollection();
    if (!warnings.empty() && !RunsUnattended()) {
        ShowMessage(warnings.c_str(), "Warnung", MessageKind::Warning);
    }
    if (project->buildStep >= 5) RunningTranslationEngine()->CleanUp();
    // A build that ended while translating (Esc, a full disk) has only part
    // of the translation; closed now, it can go.
    if (project->buildStep == 5 && project->targetPath[0]) RemoveFile(project->targetPath);
    if (project->tempPath[0]) RemoveFile(project->tempPath);
    project->tempPath[0] = '\0';
    HeaderDefinitionMap.clear();
    std::fflush(nullptr);
    // A build that goes on to make.bat holds its folder until that run ends.
    if (project->buildStep < 9 || !project->autoMake) ReleaseOutputLock();
    project->buildRunning = 0;
    project->statusText[0] = '\0';
    SetStatusText(nullptr);
    PumpMessages();
    if (!project->autoMake) {
        std::memcpy(project->sourcePath, project->savedSourcePath, sizeof project->sourcePath);
        std::memcpy(project->targetPath, project->savedTargetPath, sizeof project->targetPath);
        std::memcpy(project->outputFolder, project->savedOutputFolder, sizeof project->outputFolder);
    }
    while (PointerListNode<void>* node = project->lineHooks.first) {
        project->lineHooks.Unlink(node);
        delete node;
    }
    project->lineHookCount = 0;
    while (PointerListNode<void>* node = project->preprocessors.first) {
        project->preprocessors.Unlink(node);
        delete node;
    }
    project->preprocessorCount = 0;
    std::free(project->extraText);
    project->extraText = nullptr;
    EnableCommands();
    UnlockProjectPage();
    project->buildStep = -1;
}
