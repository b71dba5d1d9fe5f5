// The program's shell: its windows and program-wide objects, by file.
//   win_main.cpp            WinMain: start-up, the start project, shutdown
//   main_window.cpp         MainWindowProc: children, commands, drops,
//                           private messages, replacing the current project
//   gui_services_win32.cpp  the services of project/gui_services.h and
//                           engine/ui_services.h on the main window's children
//   log_window.cpp          the log's and the console's copy, save and clear;
//                           LogEditSubclassProc, ConsoleWindowProc, LogoStaticProc
//   make_runner.cpp         make.bat on a worker thread, its completion
//   project_page*.cpp       the project page (tab 1)
//   syntax_list_win32.cpp   the syntax list (tab 3) and the details dialog
//                           of one message
// All of it runs on the GUI thread, except the make worker (make_runner.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/host_api.h"
#include "project/plugin_host.h"  // VersionText, PluginOwnerWindow

class Project;

// Window messages of the program (GetHostApiMessage comes with the host
// API).
constexpr UINT ConsoleEditMessage = WM_USER + 100;  // console: its rich-edit child
constexpr UINT CloseAfterBuildMessage = WM_USER + 600;
// Posted by the make worker to the main window: lParam the run that ended.
constexpr UINT MakeFinishedMessage = WM_USER + 602;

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

// The exit code WinMain returns: 0, or 1 when a build started from the
// command line with -close did not reach its success report.
extern int ProgramExitCode;

// win_main.cpp
void ExitProgram(int code);
// The banner "Quorvantix" and the version in red, as at start and after
// "Löschen".
void WriteBanner();

// main_window.cpp
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the current project and makes project current (null allowed).
void ReplaceCurrentProject(Project* project);
// Builds the current project; with -close the program ends afterwards when
// no make.bat run was started (that run ends it itself).
void BuildCurrentProject();

// log_window.cpp
LRESULT CALLBACK LogEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ConsoleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LogoStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs LogEditSubclassProc on a rich-edit control.
void SubclassLogEdit(HWND edit);
// The log's context menu (NM_RCLICK from LogWindow) and its commands.
void ShowLogContextMenu();
void CopyRichEditContent(HWND edit);
void SaveLogAs();
void ClearLog();

// make_runner.cpp
extern HWND ConsoleWindow;
// A make.bat run is under way (its worker has not ended).
bool MakeRunning();
// Ends a running make.bat (its whole process tree) and waits for the worker.
void StopMakeRun();
// Counts the builds and project changes, so that a run's completion acts
// only on the build that started it.
void NewMakeGeneration();
// The generation of the latest started run, 0 before any.
uint32_t LatestMakeRunGeneration();
uint32_t CurrentMakeGeneration();
// The after-make part for the current build, on the GUI thread.
void OnMakeFinished();
// The worker's end, delivered by MakeFinishedMessage.
void OnMakeRunEnded(uint32_t generation);

// gui_services_win32.cpp
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM data);
extern HHOOK KeyboardHook;
