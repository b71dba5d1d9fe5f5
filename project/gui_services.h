// The shell's services that a build uses to keep the window alive and show
// where it is (app/gui_services_win32.cpp on the main window's controls;
// project/gui_services_console.cpp stands in for tests and tools).
// ShowProgress and PumpMessages are declared with the engine's services.
// GUI thread only.
#pragma once

#include <cstdint>

#include "engine/ui_services.h"

// The tab shown: 1 project page, 2 log, 3 syntax list.
extern int CurrentTab;

// text null: the running build's statusText, "Aktuelles Projekt: " and the
// name, or "Kein Projekt geladen".
void SetStatusText(const char* text);
// Shows tab 1 or 3, any other value the log; returns the previous tab.
int SwitchTab(int tab);
// A busy mark at the end of the log: a blank, then "0%" (percent) or a
// blank; spinner starts the 100 ms spinner. Ignored while a mark is active.
void BeginBusy(bool spinner, bool percent);
// Removes the mark; ok writes "ok." in green, newline a line break.
void EndBusy(bool newline, bool ok);
void DisableCommands();
void EnableCommands();
// The project page becomes read-only; cancel turns Starten into Abbrechen.
void LockProjectPage(bool cancel);
void UnlockProjectPage();

// The one way a build or start-up tells the user something: a message box
// owned by the main window (German text and title), or, when the run is
// unattended (RunsUnattended), a line in the log and on standard error and
// no wait (a question is answered No). Returns true for Yes (question) and
// OK (the other kinds).
enum class MessageKind { Error, Warning, Question, WarningQuestion };
bool ShowMessage(const char* text, const char* title, MessageKind kind);

// One line "Quorvantix: where: text" on standard error and nothing else: a
// finding that an unattended run must report although it asks no question
// (the syntax check's messages, with where their file and line).
void WriteErrorLine(const char* where, const char* text);
