// make.bat on a worker thread. The worker owns its MakeJob: copies of every
// path it needs, so that the project may change or go while it runs. It
// starts make.bat hidden with its standard input on NUL (a "pause" or any
// read in the batch file gets end of file instead of waiting forever) and
// its output on a pipe, which it reads as fast as the compiler writes:
// make.txt gets every byte as it comes, the console window the last lines
// (KeepLastLines), in batches that the GUI thread appends when the worker
// tells it, so that the worker never waits for the window. It does nothing
// else of the program's: when the run has ended it posts
// MakeFinishedMessage, and the after-make part runs on the GUI thread, for
// the build that started the run only. The child runs in a job object, so
// that ending the program, a new build or the user (closing the console,
// Esc) can end the whole tree (the command interpreter and the compiler it
// started); so does the end of the command interpreter itself, for what it
// left running when it was killed. The run's last line in the console and
// in make.txt is ours and says in German how make ended.
#include <windows.h>
#include <richedit.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "project/build_services.h"
#include "project/gui_services.h"
#include "project/make_output.h"
#include "project/output_lock.h"
#include "project/precompiled_headers.h"
#include "project/project.h"

HWND ConsoleWindow = nullptr;

namespace {

struct MakeJob {
    HWND owner;               // receives MakeOutputMessage and MakeFinishedMessage
    std::string commandLine;  // the command interpreter running make.bat of the working folder
    std::string workingFolder;
    std::string logPath;  // empty with -notxt
    HeaderPrecompile precompile;
    uint32_t generation;
    char lastByte = '\n';  // of the output so far
    DWORD toldAt = 0;      // when the GUI thread was last told of console text
    std::vector<char> readBuffer;
};

// The console keeps this much of the output, in bytes (some 800 lines).
constexpr size_t ConsoleKeep = 65536;
// The pipe's size and the most the worker reads at once.
constexpr DWORD PipeSize = 1 << 20;
constexpr DWORD ReadSize = 65536;
// The GUI thread is told of new console text at most this often, and less
// often while an append costs it more.
constexpr DWORD ShortestConsoleWait = 100;

// The console text on its way from the worker to the GUI thread: the last
// lines of what came since the GUI thread last took it.
SRWLOCK feedLock = SRWLOCK_INIT;
std::string feedText;
bool feedCut = false;     // feedText lost its beginning: what the console shows is older
bool feedTold = false;    // a MakeOutputMessage is on its way
bool feedHasLog = false;  // the run writes make.txt (the console says where the rest is)
std::atomic<DWORD> consoleAppendCost{0};

// GUI thread only: the console's text as shown, the last lines of the run.
std::string consoleShown;

// GUI thread only.
uint32_t makeGeneration = 1;
uint32_t latestRunGeneration = 0;
HANDLE workerThread = nullptr;
HANDLE processTree = nullptr;  // the job object of the running child
std::atomic<bool> stopRequested{false};
// The user ended the run: it still ends as every run does, with its
// completion, but as stopped.
std::atomic<bool> userStopped{false};
// From the start of a run until its output has ended.
std::atomic<bool> runActive{false};

HWND ConsoleEdit() {
    return ConsoleWindow ? reinterpret_cast<HWND>(SendMessageA(ConsoleWindow, ConsoleEditMessage, 0, 0)) : nullptr;
}

// Past twice ConsoleKeep, text keeps its last ConsoleKeep bytes, so that
// the cut (and the console's rewrite) comes seldom; true when it came.
bool KeepConsoleLines(std::string& text) {
    if (!KeepLastLines(text, 2 * ConsoleKeep)) return false;
    KeepLastLines(text, ConsoleKeep);
    return true;
}

// Appends text to the console, or puts it there in place of everything
// (whole, after older output was left out) with a note first.
void PutIntoConsole(HWND edit, const std::string& text, bool whole) {
    if (!edit || (text.empty() && !whole)) return;
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_FACE | CFM_COLOR;
    format.crTextColor = 0x200000;
    format.bPitchAndFamily = FIXED_PITCH;
    lstrcpyA(format.szFaceName, "System");
    std::string shown = text;
    if (whole) {
        shown.insert(0, feedHasLog ? "[... die \xE4ltere Ausgabe steht in make.txt]\r\n"
                                   : "[... die \xE4ltere Ausgabe wird nicht gezeigt]\r\n");
    }
    SendMessageA(edit, EM_SETSEL, whole ? 0 : static_cast<WPARAM>(-1), -1);
    SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

}  // namespace

void ShowMakeOutput() {
    std::string text;
    bool cut = false;
    AcquireSRWLockExclusive(&feedLock);
    text.swap(feedText);
    cut = feedCut;
    feedCut = false;
    feedTold = false;
    ReleaseSRWLockExclusive(&feedLock);
    if (text.empty() && !cut) return;
    const DWORD start = GetTickCount();
    if (cut) {
        consoleShown = text;
    } else {
        consoleShown += text;
    }
    // The console holds twice ConsoleKeep at most; past that it is rewritten.
    if (KeepConsoleLines(consoleShown)) cut = true;
    PutIntoConsole(ConsoleEdit(), cut ? consoleShown : text, cut);
    consoleAppendCost = GetTickCount() - start;
}

namespace {

// Worker: text for the console, its last lines kept.
void FeedConsole(const std::string& text) {
    if (text.empty()) return;
    AcquireSRWLockExclusive(&feedLock);
    feedText += text;
    if (KeepConsoleLines(feedText)) feedCut = true;
    ReleaseSRWLockExclusive(&feedLock);
}

// Worker: tells the GUI thread of waiting console text, once at a time and
// not sooner than a wait after the last time.
void TellConsoleText(MakeJob& job) {
    const DWORD cost = consoleAppendCost;
    const DWORD wait = cost * 3 > ShortestConsoleWait ? cost * 3 : ShortestConsoleWait;
    if (GetTickCount() - job.toldAt < wait) return;
    AcquireSRWLockExclusive(&feedLock);
    const bool tell = !feedTold && (!feedText.empty() || feedCut);
    if (tell) feedTold = true;
    ReleaseSRWLockExclusive(&feedLock);
    if (!tell) return;
    job.toldAt = GetTickCount();
    if (!PostMessageA(job.owner, MakeOutputMessage, 0, 0)) {
        AcquireSRWLockExclusive(&feedLock);
        feedTold = false;
        ReleaseSRWLockExclusive(&feedLock);
    }
}

// One piece of output: OEM to ANSI, then to make.txt as it is and to the
// console in whole line breaks.
void TakeOutput(MakeJob& job, MakeOutputSplitter& splitter, HANDLE log, char* bytes, DWORD count) {
    OemToCharBuffA(bytes, bytes, count);
    if (count) job.lastByte = bytes[count - 1];
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(log, bytes, count, &written, nullptr);
    }
    FeedConsole(splitter.Take(bytes, count));
}

// Reads what the pipe holds now; false when it is broken (every writer
// gone). *any tells whether anything came.
bool ReadAvailable(MakeJob& job, MakeOutputSplitter& splitter, HANDLE pipe, HANDLE log, bool* any) {
    job.readBuffer.resize(ReadSize);
    char* buffer = job.readBuffer.data();
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) return true;
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, available < ReadSize ? available : ReadSize, &got, nullptr) || got == 0) {
            return GetLastError() != ERROR_BROKEN_PIPE;
        }
        if (any) *any = true;
        TakeOutput(job, splitter, log, buffer, got);
        TellConsoleText(job);
    }
}

// The system's own processes that a job's console program brings into the
// job: the console host of the command interpreter's hidden console, which
// ends a moment after it, and, in a session that has none yet, the desktop
// (under Wine both are started from within the first console program).
bool SystemHelper(const char* image) {
    const char* name = std::strrchr(image, '\\');
    name = name ? name + 1 : image;
    return lstrcmpiA(name, "conhost.exe") == 0 || lstrcmpiA(name, "explorer.exe") == 0;
}

// The programs of the run's job that still run, the system's helpers left
// out (all of them when the job cannot be read through).
DWORD ProgramsRunningInTree(HANDLE tree) {
    if (!tree) return 0;
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[255];
    } ids = {};
    if (!QueryInformationJobObject(tree, JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr) &&
        GetLastError() != ERROR_MORE_DATA) {
        return 0;
    }
    if (ids.list.NumberOfAssignedProcesses > ids.list.NumberOfProcessIdsInList)
        return ids.list.NumberOfAssignedProcesses;
    DWORD running = 0;
    for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList; ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                     static_cast<DWORD>(ids.list.ProcessIdList[i]));
        if (!process) continue;
        char image[MAX_PATH * 2] = "";
        DWORD length = sizeof image;
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT &&
            !(QueryFullProcessImageNameA(process, 0, image, &length) && SystemHelper(image))) {
            ++running;
        }
        CloseHandle(process);
    }
    return running;
}

// The line that ends the run's output: make.bat's own last line ("Finished.")
// comes whether make succeeded or not.
std::string EndLine(DWORD status) {
    if (status == MakeBatStopped || status == MakeBatOrphaned) return "make.bat wurde abgebrochen.";
    if (status == MakeBatNotRun) return "make.bat konnte nicht gestartet werden.";
    if (status == 0) return "make.bat wurde erfolgreich beendet.";
    return "make.bat ist fehlgeschlagen (Status " + std::to_string(static_cast<long>(status)) + ").";
}

// The end line after the output, in the console and in make.txt alike.
void WriteEndLine(MakeJob& job, HANDLE log, DWORD status) {
    std::string text = job.lastByte == '\n' ? "" : "\r\n";
    text += EndLine(status) + "\r\n";
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    FeedConsole(text);
}

DWORD WINAPI MakeThreadProc(void* parameter) {
    MakeJob* job = static_cast<MakeJob*>(parameter);
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE outputRead = nullptr, outputWrite = nullptr, errorWrite = nullptr;
    HANDLE input =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    bool piped = CreatePipe(&outputRead, &outputWrite, &inheritable, PipeSize) &&
                 SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0) &&
                 DuplicateHandle(GetCurrentProcess(), outputWrite, GetCurrentProcess(), &errorWrite, 0, TRUE,
                                 DUPLICATE_SAME_ACCESS);
    HANDLE log = INVALID_HANDLE_VALUE;
    if (!job->logPath.empty()) {
        log = CreateFileA(job->logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Sleep(500);
    // Before make: its compiles take the precompiled headers only once
    // they are there (project/precompiled_headers.h). Off the GUI thread,
    // in the run's job object; silent, whatever comes of it.
    if (!stopRequested && !userStopped) PrecompileRuntimeHeaders(job->precompile, processTree);

    PROCESS_INFORMATION process = {};
    bool started = false;
    if (piped && input != INVALID_HANDLE_VALUE && !stopRequested && !userStopped) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        startup.hStdInput = input;
        startup.hStdOutput = outputWrite;
        startup.hStdError = errorWrite;
        std::string commandLine = job->commandLine;
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                 job->workingFolder.c_str(), &startup, &process);
        if (started) {
            if (processTree) AssignProcessToJobObject(processTree, process.hProcess);
            // A stop that came before the child was in the job.
            if (stopRequested || userStopped) TerminateProcess(process.hProcess, 1);
            ResumeThread(process.hThread);
        }
    }
    // Only the child keeps the write ends: the pipe breaks when it is done.
    if (outputWrite) CloseHandle(outputWrite);
    if (errorWrite) CloseHandle(errorWrite);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);

    MakeOutputSplitter splitter;
    DWORD status = MakeBatNotRun;
    bool orphaned = false;
    if (started) {
        for (;;) {
            bool came = false;
            const bool open = ReadAvailable(*job, splitter, outputRead, log, &came);
            TellConsoleText(*job);
            DWORD exitCode = 0;
            if (!GetExitCodeProcess(process.hProcess, &exitCode) || exitCode != STILL_ACTIVE) {
                ReadAvailable(*job, splitter, outputRead, log, nullptr);
                break;
            }
            if (!open) {
                WaitForSingleObject(process.hProcess, INFINITE);
                break;
            }
            if (!came) Sleep(10);
        }
        // The command interpreter waits for every program it starts: one
        // that still runs when it has ended lost it (it was killed), and a
        // compiler going on would write the program after the run was told
        // as over. Its whole tree goes, and the run has failed.
        if (!stopRequested && !userStopped && ProgramsRunningInTree(processTree) > 0) {
            orphaned = true;
            TerminateJobObject(processTree, 1);
            for (int waited = 0; waited < 10000 && ProgramsRunningInTree(processTree) > 0; waited += 20) Sleep(20);
            ReadAvailable(*job, splitter, outputRead, log, nullptr);
        }
    }
    FeedConsole(splitter.Finish());
    Sleep(100);
    if (outputRead) CloseHandle(outputRead);
    if (started) {
        // A failed step must not pass for a build because an old program
        // file or a later recipe hides it: the status counts.
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &status)) {
            status = MakeBatNotRun;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (orphaned) status = MakeBatOrphaned;
    if (userStopped) status = MakeBatStopped;
    // A run that a new build or the end of the program stopped tells
    // nothing: its console goes.
    if (!stopRequested) {
        WriteEndLine(*job, log, status);
        // The console shows the whole run before make.txt is let go.
        SendMessageA(job->owner, MakeOutputMessage, 0, 0);
    }
    // Over before make.txt is let go: whoever sees the file closed sees the
    // run ended.
    runActive = false;
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);

    if (!stopRequested) {
        Sleep(500);
        PostMessageA(job->owner, MakeFinishedMessage, status, static_cast<LPARAM>(job->generation));
    }
    delete job;
    return 0;
}

// The compiler's bin folder on the PATH that the child inherits.
void PutCompilerOnPath() {
    std::string bin = std::string(CompilerPath) + "\\bin";
    char shortForm[MAX_PATH * 2];
    const DWORD shortLength = GetShortPathNameA(bin.c_str(), shortForm, sizeof shortForm);
    if (shortLength > 0 && shortLength < sizeof shortForm) bin = shortForm;
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    std::string path(size, '\0');
    if (size) path.resize(GetEnvironmentVariableA("PATH", &path[0], size));
    std::string joined;
    if (AppendToSearchPath(path, bin, &joined)) SetEnvironmentVariableA("PATH", joined.c_str());
}

std::string CommandInterpreter() {
    char buffer[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableA("ComSpec", buffer, sizeof buffer);
    if (length > 0 && length < sizeof buffer) return buffer;
    return "cmd.exe";
}

const char MakeStoppedLine[] = "Der laufende make.bat-Vorgang wurde abgebrochen.";

void LogLine(const std::string& text, uint32_t colour) {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = colour;
    *TheLogStream << text << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}

}  // namespace

bool MakeRunning() { return runActive; }

void StopMakeRun() {
    if (!workerThread) return;
    stopRequested = true;
    if (processTree) TerminateJobObject(processTree, 1);
    // The worker may be sending text to the console: serve its messages
    // while waiting, and give up after a bounded time.
    const DWORD deadline = GetTickCount() + 15000;
    while (GetTickCount() < deadline) {
        const DWORD result =
            MsgWaitForMultipleObjects(1, &workerThread, FALSE, deadline - GetTickCount(), QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1) break;
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(workerThread);
    workerThread = nullptr;
    stopRequested = false;
    runActive = false;
}

void NewMakeGeneration() { ++makeGeneration; }
uint32_t CurrentMakeGeneration() { return makeGeneration; }
uint32_t LatestMakeRunGeneration() { return latestRunGeneration; }

void StopMakeRunByUser() {
    if (!MakeRunning() || userStopped) return;
    userStopped = true;
    if (processTree) TerminateJobObject(processTree, 1);
    LogLine(MakeStoppedLine, 210);
}

void CloseMakeConsole() {
    // A new build: a run still going on belongs to the build before and
    // would write into the same folder, so it ends here.
    if (MakeRunning()) {
        StopMakeRun();
        LogLine(MakeStoppedLine, 210);
    } else if (workerThread) {
        StopMakeRun();
    }
    NewMakeGeneration();
    if (ConsoleWindow) DestroyWindow(ConsoleWindow);
    ConsoleWindow = nullptr;
}

void Project::RunMakeBat() {
    if (workerThread) StopMakeRun();
    // Without the compiler's programs make.bat could only fail, in the
    // command interpreter's English: the build says in German what is
    // missing instead.
    if (!MissingCompilerProgram().empty()) {
        ReleaseOutputLock();
        CheckMadeProgram(MakeBatNotRun);
        return;
    }
    const std::string title = std::string(name) + " - Ausgabe von make.bat";
    int position[2];
    ReadWindowPosition(position, true);
    if (position[0] == CW_USEDEFAULT) FirstConsolePosition(position, 640, 320);
    ConsoleWindow =
        CreateWindowExA(WS_EX_TOOLWINDOW, "Quorvantix-Konsole", title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        position[0], position[1], 640, 320, MainWindow, nullptr, ProgramInstance, nullptr);
    if (!ConsoleWindow) {
        ReleaseOutputLock();
        LogLine("Das Ausgabefenster von make.bat konnte nicht geöffnet werden; make.bat wurde nicht gestartet.", 210);
        return;
    }
    ShowWindow(ConsoleWindow, SW_SHOW);
    UpdateWindow(ConsoleWindow);

    MakeJob* job = new MakeJob;
    job->owner = MainWindow;
    // The folder is the working folder, never part of cmd's command line,
    // where cmd would expand a %NAME% in it.
    job->workingFolder = outputFolder;
    job->commandLine = CommandInterpreter() + " /c make.bat";
    if (!TheCommandLineOptions.noTxt) job->logPath = std::string(outputFolder) + "make.txt";
    job->precompile = headerPrecompile;
    job->generation = makeGeneration;

    PutCompilerOnPath();
    if (!processTree) {
        processTree = CreateJobObjectA(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (processTree) {
            SetInformationJobObject(processTree, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
    }
    stopRequested = false;
    userStopped = false;
    feedText.clear();
    feedCut = feedTold = false;
    feedHasLog = !job->logPath.empty();
    consoleShown.clear();
    runActive = true;
    workerThread = CreateThread(nullptr, 0, MakeThreadProc, job, 0, nullptr);
    if (!workerThread) {
        runActive = false;
        delete job;
        ReleaseOutputLock();
        LogLine("make.bat konnte nicht gestartet werden.", 210);
        return;
    }
    latestRunGeneration = makeGeneration;
    SetStatusText(nullptr);
}

void OnMakeFinished(bool madeToItsEnd) {
    // The after-make part belongs to a build that has ended; while another
    // one runs, neither its paths nor its settings may be touched.
    if (CurrentProject && CurrentProject->buildRunning) return;
    if (AfterMakePending && CurrentProject) {
        Project& project = *CurrentProject;
        lstrcpynA(project.sourcePath, project.savedSourcePath, sizeof project.sourcePath);
        lstrcpynA(project.targetPath, project.savedTargetPath, sizeof project.targetPath);
        lstrcpynA(project.outputFolder, project.savedOutputFolder, sizeof project.outputFolder);
        // A stopped run made nothing for them to work on, as a build that
        // Esc stopped runs no later plug-in.
        if (madeToItsEnd) {
            CallAfterMakeCallbacks();
            RunPluginsOfType(3);
        }
        AfterMakePending = 0;
    }
    ReadSettings(true);
}

void OnMakeRunEnded(uint32_t generation, DWORD makeStatus) {
    if (workerThread && WaitForSingleObject(workerThread, 0) == WAIT_OBJECT_0) {
        CloseHandle(workerThread);
        workerThread = nullptr;
    }
    // A run of a build or project that has been replaced since: its
    // completion is not this build's.
    if (generation == makeGeneration) {
        OnMakeFinished(makeStatus != MakeBatStopped);
        CheckMadeProgram(makeStatus);
    }
    // The hint to stop the run goes with it.
    SetStatusText(nullptr);
    // The build's hold on its output folder lasts until its program has
    // been checked; a newer build holds the folder for itself.
    if (generation == makeGeneration) ReleaseOutputLock();
    if (TheCommandLineOptions.closeAfterBuild) PostMessageA(MainWindow, CloseAfterBuildMessage, 0, 0);
}
