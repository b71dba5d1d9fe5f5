// The program's shell: its windows and program-wide objects, by file.
//   win_main.cpp            WinMain: start-up, the start project, shutdown
//   program_state.cpp       the program-wide handles, ExitProgram, the banner
//   main_window.cpp         MainWindowProc: children, commands, drops,
//                           private messages, replacing the current project
//   gui_services_win32.cpp  the services of project/gui_services.h and
//                           engine/ui_services.h on the main window's children
//   log_window.cpp          the log's and the console's copy, save and clear;
//                           LogEditSubclassProc, ConsoleWindowProc, LogoStaticProc
//   make_runner.cpp         make.bat on a worker thread, its completion
//   window_placement_win32.cpp  the first console's place beside the main window
//   plugin_menus.cpp        the plug-in menus' items and status-line help
//   project_files.cpp       loading and saving project files, the recent
//                           projects, the save question
//   help_pages.cpp          the help file's pages
//   crash_report.cpp        the end of an unattended run that crashed
//   explorer_registration_win32.cpp  the Explorer's verb and file type
//   project_page*.cpp       the project page (tab 1)
//   syntax_list_win32.cpp   the syntax list (tab 3) and the details dialog
//                           of one message
// All of it runs on the GUI thread, except the make worker (make_runner.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "project/host_api.h"
#include "project/plugin_host.h"  // VersionText, PluginOwnerWindow

class Project;

// Window messages of the program (GetHostApiMessage comes with the host
// API).
constexpr UINT ConsoleEditMessage = WM_USER + 100;  // console: its rich-edit child
constexpr UINT CloseAfterBuildMessage = WM_USER + 600;
// Posted by the make worker to the main window: lParam the run that ended.
constexpr UINT MakeFinishedMessage = WM_USER + 602;
// Posted by the keyboard hook to the main window: Esc during a make.bat run.
constexpr UINT StopMakeMessage = WM_USER + 603;
// Posted (and sent, at the end) by the make worker to the main window: the
// console has text waiting (ShowMakeOutput).
constexpr UINT MakeOutputMessage = WM_USER + 604;

// The background of the log and the console; the path buffers of the file
// dialogs.
constexpr COLORREF EditBackground = 0xDEFFFF;
constexpr size_t DialogPathSize = 292;

// Set up by WinMain and the main window's creation handler.
extern HINSTANCE ProgramInstance;
extern HWND MainWindow;
extern HACCEL MainAccelerators;
extern UINT RunPluginsMessage;
extern HWND ToolBar;
extern HWND StatusBar;
extern HWND TabControl;
extern HWND ProjectPage;
extern HWND LogWindow;
extern HWND SyntaxListView;

// The -o folder of the command line (CommandLinePathSize bytes), the output
// folder of projects made from dropped files.
extern char CommandLineOutputFolder[];

// The exit codes of a run, so that a script can tell what went wrong (the
// README lists them). 0 only when the build finished without a syntax error
// and, when make.bat ran, it ended with 0 and made the program file.
enum ExitCode : int {
    ExitBuilt = 0,
    ExitBadCommandLine = 2,      // an unknown option, a value missing or too long
    ExitInputUnreadable = 3,     // the source or the project file could not be read
    ExitTranslationFailed = 4,   // the build ended without its success report
    ExitOutputFolderFailed = 5,  // the output folder could not be made
    ExitMakeFailed = 6,          // make.bat did not run, failed (status not 0) or made no program file
    ExitNoWindow = 7,            // the main window could not be opened
    ExitSyntaxErrors = 8,        // the syntax check found errors (whether or not a program was made)
};

// The exit code WinMain returns (ExitCode); the first failure of a run
// sets it (FailRun).
extern int ProgramExitCode;

// program_state.cpp
[[noreturn]] void ExitProgram(int code);
// ProgramExitCode := code unless an earlier failure has set it.
void FailRun(int code);
// A fault that ends the program before the build, told on standard error;
// in a box only when there is no console to read it (a start from the
// Explorer), so that a script is never left with a box that waits. A
// hint (how to call the program) follows as a line of its own, in the box
// after a blank line.
void TellBeforeExit(const char* text, const char* title, const char* hint = nullptr);
// Start-up cannot open a window: TellBeforeExit why, then the program ends
// with ExitNoWindow.
[[noreturn]] void ExitWithoutWindow(const char* what);
// The banner "Quorvantix" and the version in red, as at start and after
// "Löschen".
void WriteBanner();

// main_window.cpp
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the current project and makes project current (null allowed).
void ReplaceCurrentProject(Project* project);
// Builds the current project; with -close the program ends afterwards when
// no make.bat run was started (that run ends it itself), with the exit code
// of the build's failure.
void BuildCurrentProject();
// After the build's make.bat run, or in its place when it could not start:
// one line in the log says how make ended, the program made or why not
// (make.bat's status not 0 or MakeBatNotRun, a missing program file or
// compiler). Unattended a failure is told as an error and, with -close,
// fails the run with ExitMakeFailed. Once per build.
constexpr DWORD MakeBatNotRun = 0xFFFFFFFFu;
// The user stopped the run (StopMakeRunByUser).
constexpr DWORD MakeBatStopped = 0xFFFFFFFEu;
// The command interpreter ended while programs it had started still ran
// (it was killed); they were ended with it.
constexpr DWORD MakeBatOrphaned = 0xFFFFFFFDu;
void CheckMadeProgram(DWORD makeStatus);

// log_window.cpp
LRESULT CALLBACK LogEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ConsoleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LogoStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs LogEditSubclassProc on a rich-edit control.
void SubclassLogEdit(HWND edit);
// The log's context menu (NM_RCLICK from LogWindow) and its commands.
void ShowLogContextMenu();
void CopyRichEditContent(HWND edit);
// The save-file (save) or open-file dialog with the first filter chosen;
// path (DialogPathSize bytes) holds the preset name; startFolder may be null
// or empty. Returns the chosen filter, 0 on Cancel.
int ChooseFileName(bool save, HWND owner, char* path, const char* filters, const char* extension, const char* title,
                   const char* startFolder = nullptr);
void SaveLogAs();
void ClearLog();

// crash_report.cpp: in an unattended run, a crash (an exception nobody
// catches, in our code or a plug-in's) ends the program with one line
// "Quorvantix: Fehler: Absturz ..." that names where it happened, and with
// ExitTranslationFailed; no debugger and no box of the system waits.
void InstallCrashReport();

// gui_services_win32.cpp
// One line "Quorvantix: title: text" (line breaks become blanks; a text that
// begins with "title:" loses that) on the standard error the starter gave,
// else on the console of the process that started this one. False when there
// is neither.
bool WriteToStandardError(const char* title, const char* text);
// text (ANSI, "\n" line ends) on standard output, found the same way.
bool WriteToStandardOutput(const std::string& text);
// MessageBoxA with the text's long runs, the paths it names, broken into
// lines that the box shows whole.
int ShowBox(HWND owner, const std::string& text, const char* title, UINT style);

// One line as it stands, without "Quorvantix: ", on standard error.
bool WriteLineToStandardError(const std::string& line);

// window_placement_win32.cpp
// The console's top-left corner when no position of the user's is kept:
// beside the main window, inside the work area of its screen.
void FirstConsolePosition(int xy[2], int width, int height);

// make_runner.cpp
extern HWND ConsoleWindow;
// A make.bat run is under way (its worker has not ended).
bool MakeRunning();
// Ends a running make.bat (its whole process tree) and waits for the worker.
void StopMakeRun();
// The user's stop (the console closed, Esc): ends the running make.bat's
// tree and says so in the log; the run then ends as every run does, as
// stopped (MakeBatStopped), without the after-make plug-ins. Nothing without
// a run.
void StopMakeRunByUser();
// Counts the builds and project changes, so that a run's completion acts
// only on the build that started it.
void NewMakeGeneration();
// The generation of the latest started run, 0 before any.
uint32_t LatestMakeRunGeneration();
uint32_t CurrentMakeGeneration();
// The after-make part for the current build, on the GUI thread; the
// after-make callbacks and plug-ins only for a run that was not stopped.
void OnMakeFinished(bool madeToItsEnd = true);
// The console's text that the worker has waiting goes there
// (MakeOutputMessage).
void ShowMakeOutput();
// The worker's end, delivered by MakeFinishedMessage (wParam make.bat's
// exit status, MakeBatNotRun when it did not start).
void OnMakeRunEnded(uint32_t generation, DWORD makeStatus);

// plugin_menus.cpp: commands 1000 to 3999.
bool IsPluginCommand(int command);
// Loads the plug-ins into the three plug-in menus of the window's menu bar.
void LoadPluginMenus(HWND window);
// Settings, run (or switch on and off) and about of the item's plug-in.
void RunPluginCommand(HWND window, int command);
// The status-line text of a plug-in item; empty for an item without one.
std::string PluginCommandHint(HWND window, int command);

// project_files.cpp
// "\nProjekt laden --->" in the log, before a project file is chosen or read.
void WriteLoadProjectHeading();
// Reads a project file into a new project that replaces the current one;
// false (the log says so, the current project stays) when it cannot be read.
bool LoadProjectFile(const char* path);
// The commands Open, Save, Save as and a recent project (6000 to 6004).
void OpenProjectFile();
void SaveCurrentProject();
void SaveCurrentProjectAsChosen();
void OpenRecentProject(int command);
// The recent list: its submenu rebuilt from RecentProjects; a path put in
// front in its long spelling (nothing changes when it is listed already);
// the list emptied. Each change is stored in the registry.
void BuildRecentProjectsMenu();
void AddRecentProject(const char* path);
void ClearRecentProjects();
// "Öffnet das Projekt ..." for a recent entry's command; empty for none.
std::string RecentProjectHint(int command);
// Asks whether a changed current project is saved first: true when the
// caller must stop (Cancel, or the save did not happen), false to go on.
bool AskSaveProject();
// Save and Save as (menu, and the Save button) usable only with a project.
void UpdateSaveCommands();

// help_pages.cpp
// Shows a page of the help file (null: its start); without the help file
// the user is told that the help is missing.
void ShowHelpPage(const char* page);

// explorer_registration_win32.cpp: the verb on .prf files and the project
// file type under HKEY_CLASSES_ROOT; each true when every entry was written
// (removing: when the verb was there and is gone).
bool AddShellVerb();
bool RemoveShellVerb();
bool RegisterProjectFileType();
// A command line beginning "admin " does its verb and ends the process (0
// done, 1 failed or unknown); any other line returns.
void HandleAdminCommandLine(const char* line);
// Starts the program's own file elevated; with wait, true only when it ended
// with 0 within 10 seconds.
bool RunElevated(const char* parameters, int show, bool wait);
// The commands 40017, 40015 and 40018: elevated where the system needs it;
// success is announced.
void RunRegistrationCommand(int command);

// gui_services_win32.cpp
// One line of text in the log, in colour (a COLORREF), then the usual colour.
void WriteLog(const char* text, uint32_t colour);
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM data);
extern HHOOK KeyboardHook;
