// WinMain: start-up in the order later steps rely on (the log needs the main
// window's log control, the start project needs the engines and the log),
// the message loop, and shutdown in the reverse order of what still runs.
#include <windows.h>
#include <richedit.h>

#include <clocale>
#include <cstring>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/custom_controls.h"
#include "app/project_page.h"
#include "app/resource.h"
#include "app/source_editor.h"
#include "app/syntax_colouring.h"
#include "app/syntax_list_win32.h"
#include "engine/command_line.h"
#include "engine/diagnostic_hooks.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "project/project_platform.h"
#include "syntaxcheck/syntax_check_engine.h"

namespace {

char commandLineSource[CommandLinePathSize] = "";
char commandLineProject[CommandLinePathSize] = "";
HMODULE richEditModule = nullptr;

constexpr COLORREF HeadingColour = 0xC80000;

// The program's folder becomes the current directory; its data folder must
// be there. The folder must fit the settings' path buffers: a longer one is
// refused rather than cut into another folder.
void CheckRuntimeData() {
    std::string program(32768, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, &program[0], static_cast<DWORD>(program.size()));
    if (length == 0 || length >= program.size()) {
        TellBeforeExit("Der Pfad des Programms konnte nicht ermittelt werden.\n\nDas Programm wird beendet.",
                       "Kritischer Fehler");
        ExitProgram(-1);
    }
    program.resize(length);
    const size_t separator = program.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : program.substr(0, separator + 1);
    if (folder.size() + std::strlen("data\\") >= sizeof ProgramDirectory) {
        TellBeforeExit(("Der Programmordner\n\n" + folder +
                        "\n\nhat einen zu langen Pfad. Bitte installieren Sie Quorvantix in einem Ordner mit "
                        "kürzerem Pfad.\n\nDas Programm wird beendet.")
                           .c_str(),
                       "Kritischer Fehler");
        ExitProgram(-1);
    }
    SetCurrentDirectoryA(folder.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("data", &found);
    if (search == INVALID_HANDLE_VALUE) {
        TellBeforeExit(
            "Quorvantix-Laufzeitdaten nicht gefunden!\nMögliche Ursache: Start aus falschem "
            "Verzeichnis.\n\nDas Programm wird beendet.",
            "Kritischer Fehler");
        ExitProgram(-1);
    }
    FindClose(search);
}

bool RegisterWindowClass(WNDCLASSEXA& windowClass, const char* name, WNDPROC procedure, const char* menu) {
    windowClass.lpszClassName = name;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszMenuName = menu;
    return RegisterClassExA(&windowClass) != 0;
}

void RegisterWindowClasses() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.hInstance = ProgramInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconA(ProgramInstance, MAKEINTRESOURCEA(IDI_PROGRAM));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(ProgramInstance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (!RegisterWindowClass(windowClass, "Quorvantix-Fenster", MainWindowProc, MAKEINTRESOURCEA(IDM_MAIN)) ||
        !RegisterWindowClass(windowClass, "Quorvantix-Konsole", ConsoleWindowProc, nullptr) ||
        !RegisterWindowClass(windowClass, "LogoStatic", LogoStaticProc, nullptr)) {
        ExitWithoutWindow("Fensterklasse");
    }
}

// A fault of the command line ends the program before anything else: a
// script must not get a program that waits for a user.
void RefuseBadCommandLine() {
    if (!CommandLineError[0]) return;
    TellBeforeExit(CommandLineError, "Fehler",
                   "Aufruf: Quorvantix.exe [-f Datei] [-o Pfad] [-p Datei] [Optionen]; -h zeigt alle Optionen.");
    ExitProgram(ExitBadCommandLine);
}

// Unattended the options go to standard output as well: the log window is
// gone at the end, and -h with -close and nothing else to do ends here, with
// no window needed.
void PrintHelpUnattended() {
    if (!TheCommandLineOptions.showHelp || !RunsUnattended()) return;
    std::ostringstream help;
    PrintCommandLineHelp(help);
    WriteToStandardOutput(help.str());
    if (TheCommandLineOptions.closeAfterBuild && !commandLineSource[0] && !commandLineProject[0]) {
        ExitProgram(ExitBuilt);
    }
}

// The arguments after the program's name as this ANSI program reads them,
// converted here from the system's UTF-16 command line so that a character
// the code page lacks becomes UnmappableCharacter: the system's own
// conversion makes it a "?" or a look-alike letter, naming another file.
std::string ArgumentsInCodePage(const char* given) {
    const wchar_t* line = GetCommandLineW();
    if (!line) return given;
    // The program's name, skipped as the C runtime skips it.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    const char unmappable[2] = {UnmappableCharacter, '\0'};
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, line, -1, nullptr, 0, unmappable, nullptr);
    if (size <= 0) return given;
    std::string arguments(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, line, -1, &arguments[0], size, unmappable, nullptr) != size) {
        return given;
    }
    arguments.resize(static_cast<size_t>(size) - 1);
    return arguments;
}

void CloseAfterStartFailed(int code) {
    if (!TheCommandLineOptions.closeAfterBuild) return;
    FailRun(code);
    PostMessageA(MainWindow, CloseAfterBuildMessage, 0, 0);
}

// A build the command line asked for. What keeps it from starting (the
// source missing) is the input's fault.
void BuildAtStart() {
    if (!CurrentProject->Validate()) {
        CloseAfterStartFailed(ExitInputUnreadable);
        return;
    }
    BuildCurrentProject();
}

// With -close the project is built as well: the program ends only after a
// build.
void LoadProjectAtStart() {
    WriteLoadProjectHeading();
    if (!LoadProjectFile(commandLineProject)) {
        CloseAfterStartFailed(ExitInputUnreadable);
        return;
    }
    if (TheCommandLineOptions.closeAfterBuild && !TheCommandLineOptions.wait) {
        if (TheCommandLineOptions.noMake) CurrentProject->autoMake = 0;
        SwitchTab(2);
        BuildAtStart();
    }
}

void NewProjectAtStart() {
    TheLogStream->Buffer()->colour = HeadingColour;
    *TheLogStream << "\nNeues Projekt --->\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
    Project* project = new Project;
    project->Init(commandLineSource, CommandLineOutputFolder);
    project->MakeName(true);
    project->NormalizePaths();
    ReplaceCurrentProject(project);
    project->autoMake = !TheCommandLineOptions.noMake;
    project->changed = 1;
    if (const char* copyTo = TheCommandLineOptions.copyToFolder) {
        lstrcpynA(project->copyToFolder, copyTo, sizeof project->copyToFolder - 1);
        const size_t length = std::strlen(project->copyToFolder);
        project->copyToEnabled = length > 0;
        if (length > 0 && project->copyToFolder[length - 1] != '\\' && project->copyToFolder[length - 1] != '/') {
            std::strcat(project->copyToFolder, "\\");
        }
    }
    project->LogPaths(7);
    RefreshProjectPage();
    if (TheCommandLineOptions.wait) {
        SwitchTab(1);
        return;
    }
    BuildAtStart();
}

void FreeProgramObjects() {
    delete TheLogStream;
    TheLogStream = nullptr;
    delete RunningTranslationEngine();
    TheTranslationEngine = nullptr;
    delete TheSyntaxCheckEngine;
    TheSyntaxCheckEngine = nullptr;
    delete CurrentProject;
    CurrentProject = nullptr;
    FreeStringRegexps();
    UnregisterCustomControls();
    FreeKeywordTable();
    if (richEditModule) FreeLibrary(richEditModule);
    FreeSettings();
    // Writes each plug-in's Active value and frees the DLLs.
    UnloadPlugins();
    FreeIncludePathList();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The elevated copy's work ends the process here.
    HandleAdminCommandLine(commandLine);

    ProgramInstance = instance;
    LoadStringA(instance, IDS_VERSION, VersionText, sizeof VersionText);
    richEditModule = LoadLibraryA("RICHED32.DLL");

    // Relative values on the command line mean the folder the user was in.
    const DWORD startLength = GetCurrentDirectoryA(sizeof StartDirectory, StartDirectory);
    if (startLength == 0 || startLength >= sizeof StartDirectory) StartDirectory[0] = '\0';
    CheckRuntimeData();
    // What a killed build left in the temporary folder goes (its own files
    // and those of the compiler folders' programs); a build running beside
    // this one keeps its own.
    for (const char* prefix : {"QVX", "qdo", "qds"}) RemoveLeftOverTemporaryFiles(prefix);
    ReadSettings(false);
    ReadIncludePathList();
    ReadRecentProjects();
    SetRegExpErrorHandler(RaiseRegexpException);
    std::setlocale(LC_ALL, "English");
    RegisterWindowClasses();
    RegisterCustomControls();
    BuildKeywordTable();

    std::string arguments = ArgumentsInCodePage(commandLine);
    ParseCommandLine(&arguments[0], commandLineSource, CommandLineOutputFolder, commandLineProject);
    RefuseBadCommandLine();
    InstallCrashReport();
    PrintHelpUnattended();
    RunPluginsMessage = RegisterWindowMessageA("QuorvantixRunPlugins");
    MainAccelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));

    int position[2];
    ReadWindowPosition(position, false);
    if (!CreateWindowExA(0, "Quorvantix-Fenster", "Quorvantix", 0x82CA0000, position[0], position[1], 615, 470, nullptr,
                         nullptr, instance, nullptr)) {
        ExitWithoutWindow("Hauptfenster");
    }

    PluginOwnerWindow = MainWindow;
    SyntaxHelpViewer = ShowHelpPage;
    SyntaxSourceEditor = ShowSourceEditor;
    LoadPluginMenus(MainWindow);
    TheLogStream = new LogStream(LogWindow);
    SendMessageA(LogWindow, EM_HIDESELECTION, TRUE, 0);
    SendMessageA(LogWindow, EM_SETSEL, 0, -1);
    SendMessageA(LogWindow, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    SendMessageA(LogWindow, EM_HIDESELECTION, FALSE, 0);
    WriteBanner();
    if (TheCommandLineOptions.showHelp) PrintCommandLineHelp(*TheLogStream);
    TellSettingsProblems();

    TheTranslationEngine = new TranslationEngine;
    TheSyntaxCheckEngine = new SyntaxCheckEngine;
    CompileStringRegexps();
    ShowWindow(MainWindow, SW_SHOW);
    UpdateWindow(MainWindow);

    if (commandLineProject[0]) {
        LoadProjectAtStart();
    } else if (commandLineSource[0]) {
        NewProjectAtStart();
    } else if (TheCommandLineOptions.closeAfterBuild) {
        // Nothing to build (the command line refuses that, and -h has ended
        // the run already): -close ends the program at once.
        PostMessageA(MainWindow, CloseAfterBuildMessage, 0, 0);
    }

    // The set-up wizard waits for a user; an unattended run leaves it to the
    // next start with a user.
    if (!RunsUnattended() && IsFirstRun()) {
        MessageBoxA(MainWindow,
                    "Quorvantix wurde zum ersten Mal nach der Installation gestartet.\n"
                    "Zum Vornehmen der wichtigsten Einstellungen wird deshalb nun der Einrichtungs-Assistent "
                    "ausgeführt.\n\nSie können den Assistenten über das Menü \"Extras\" auch jederzeit erneut "
                    "starten.",
                    "Hinweis", MB_OK | MB_ICONINFORMATION);
        RunSetupWizard(MainWindow);
    }

    MSG message;
    int exitCode = ProgramExitCode;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0) break;
        if (!TranslateAcceleratorA(MainWindow, MainAccelerators, &message) && !IsProjectPageTab(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // The worker of a make.bat run reports to windows that are gone now; it
    // must have ended before what it could still reach is freed.
    StopMakeRun();
    FreeProgramObjects();
    return exitCode;
}
