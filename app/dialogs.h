// The program's modal dialogs, by file:
//   dialog_commands.cpp            the main window's commands that open them,
//                                  small control helpers (help pages: app.h)
//   translation_options_dialog.cpp dialogs 118 and 138, presets menu 154
//   compiler_dialogs.cpp           dialogs 108, 119, 117 and 155
//   new_project_dialog.cpp         dialog 107
//   about_dialog.cpp               dialog 116
//   setup_wizard.cpp               dialog 131 and its pages 132 to 139
// The tables behind them (presets, compiler list) are option_presets.h.
#pragma once

#include <windows.h>

#include <string>

#include "engine/settings.h"

class Project;

// Opens the dialog of a menu or tool-bar command of the main window; false
// for a command that opens none of these dialogs.
bool RunDialogCommand(HWND window, int command);

// Check boxes as 0 and 1.
inline void TickBox(HWND dialog, int id, int on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
inline int IsBoxTicked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

// The whole text of a control.
std::string ControlText(HWND control);

// The text of a list-box entry ("" for none).
std::string ListText(HWND list, LRESULT index);

// Appends a copy (4 spare bytes) of every entry of a list box, in order.
void AppendListEntries(HWND list, PointerList<char>& to);
// The folder browser "Pfad auswählen..." for an include folder: a folder the
// list does not hold yet (in any case) is appended. Its index, or LB_ERR.
LRESULT AddChosenFolder(HWND dialog, HWND list);

// The compiler drop-down list of dialog 108 and the wizard: its five texts,
// the position of kind selected; the kind selected (fallback for none).
void FillCompilerList(HWND list, int kind);
CompilerKind SelectedCompilerKind(HWND list, CompilerKind fallback);

// The control's font in bold; the caller deletes it.
HFONT MakeBoldFont(HWND control);

// The shell's folder browser owned by dialog; false when cancelled. folder
// holds at least MAX_PATH bytes.
bool ChooseFolder(HWND dialog, const char* title, char* folder);

// "Neues Projekt" for project (edited in place): 2 keep and build, 1 keep,
// 0 drop. multiFileDrop: one of several dropped files (only "Starten").
int ShowNewProjectDialog(Project* project, bool multiFileDrop);

// Runs the set-up wizard (dialog 131), modal on owner.
void RunSetupWizard(HWND owner);

INT_PTR CALLBACK TranslationOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK XProfanChangesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CompilerSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AdvancedCompilerSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK IncludePathsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditPathDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NewProjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SetupWizardDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
