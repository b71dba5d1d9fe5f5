// "Neues Projekt" (dialog 107): fills in a fresh project in place; the
// caller keeps it, keeps and builds it, or drops it.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/resource.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"
#include "project/project.h"
#include "project/project_platform.h"

namespace {

// The edits hand back at most this many characters.
constexpr int EditReadLength = 260;

Project* project = nullptr;

void ReadEdit(HWND dialog, int id, char* field) { GetDlgItemTextA(dialog, id, field, EditReadLength); }

void EnableNewMenuItem(bool on) {
    EnableMenuItem(GetSubMenu(GetMenu(MainWindow), 0), 0, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void ShowTarget(HWND dialog) { SetDlgItemTextA(dialog, 1002, project->targetPath); }

void OnEditChanged(HWND dialog, int id) {
    if (id == 1001) {
        ReadEdit(dialog, 1001, project->sourcePath);
        project->MakeName(true);
    } else if (id == 1005) {
        ReadEdit(dialog, 1005, project->outputFolder);
    } else {
        return;
    }
    project->NormalizePaths();
    ShowTarget(dialog);
}

// base, a separator when it has none, the name and "_cpp\": the project's
// own folder below the chosen one. A result that does not fit is not taken.
void SetOutputBelow(HWND dialog, const std::string& base) {
    std::string folder = base;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    folder += std::string(project->name) + "_cpp\\";
    if (folder.size() >= sizeof project->outputFolder) return;
    std::memcpy(project->outputFolder, folder.c_str(), folder.size() + 1);
    SetDlgItemTextA(dialog, 1005, project->outputFolder);
}

void ChooseSource(HWND dialog) {
    // No custom filter: one without a pattern makes the dialog drop every
    // filter and list all files.
    OPENFILENAMEA open = {};
    open.lStructSize = sizeof open;
    open.hwndOwner = dialog;
    open.lpstrFilter = "XProfan-Quellcode (*.prf;*.xprf;*.p32)\0*.prf;*.xprf;*.p32\0Alle Dateien (*.*)\0*.*\0";
    open.nFilterIndex = 1;
    open.lpstrFile = project->sourcePath;
    open.nMaxFile = sizeof project->sourcePath;
    open.lpstrTitle = "Eingabe-Datei auswählen...";
    open.lpstrDefExt = "prf";
    open.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&open)) return;
    SetDlgItemTextA(dialog, 1001, project->sourcePath);
    std::string base = project->outputFolder;
    if (!TheCommandLineOptions.useOutputAsDefault) {
        char full[DialogPathSize * 2];
        size_t fileName = 0;
        if (GetFullPath(project->sourcePath, full, sizeof full, &fileName)) base.assign(full, fileName);
    }
    SetOutputBelow(dialog, base);
}

void ChooseOutputFolder(HWND dialog) {
    char folder[MAX_PATH];
    if (ChooseFolder(dialog, "Ausgabe-Verzeichnis wählen...", folder)) SetOutputBelow(dialog, folder);
}

void OnInit(HWND dialog, Project* edited) {
    project = edited;
    // Each SetDlgItemText sends EN_CHANGE: the name and target are derived
    // once more from the source.
    SetDlgItemTextA(dialog, 1002, project->targetPath);
    SetDlgItemTextA(dialog, 1005, project->outputFolder);
    SetDlgItemTextA(dialog, 1001, project->sourcePath);
    EnableNewMenuItem(false);
    TickBox(dialog, 1012, 1);
    if (project->multiFileDrop) EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    if (TheLogStream) {
        TheLogStream->Buffer()->colour = 0xC80000;
        *TheLogStream << "\nNeues Projekt --->\n" << std::flush;
        TheLogStream->Buffer()->colour = 0;
    }
}

void OnKeep(HWND dialog, int result) {
    ReadEdit(dialog, 1001, project->sourcePath);
    ReadEdit(dialog, 1002, project->targetPath);
    if (!project->Validate()) return;
    project->autoMake = static_cast<uint8_t>(IsBoxTicked(dialog, 1012));
    project->changed = 1;
    project->NormalizePaths();
    EndDialog(dialog, result);
    SetActiveWindow(MainWindow);
    UpdateWindow(MainWindow);
}

void OnCancel(HWND dialog) {
    EndDialog(dialog, 0);
    SetActiveWindow(MainWindow);
    if (TheLogStream) *TheLogStream << "...abgebrochen.\n" << std::flush;
}

}  // namespace

INT_PTR CALLBACK NewProjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(dialog, reinterpret_cast<Project*>(lParam)); return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            OnEditChanged(dialog, LOWORD(wParam));
            return TRUE;
        }
        switch (LOWORD(wParam)) {
        case 1003: ChooseSource(dialog); break;
        case 1004: ChooseOutputFolder(dialog); break;
        case 1000: OnKeep(dialog, 2); break;
        case IDOK: OnKeep(dialog, 1); break;
        case IDCANCEL: OnCancel(dialog); break;
        }
        return TRUE;
    case WM_HELP: ShowHelpPage("step0.html"); return TRUE;
    case WM_DESTROY: EnableNewMenuItem(true); return FALSE;
    }
    return FALSE;
}

int ShowNewProjectDialog(Project* edited, bool multiFileDrop) {
    edited->multiFileDrop = multiFileDrop ? 1 : 0;
    return static_cast<int>(DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_NEW_PROJECT), MainWindow,
                                            NewProjectDialogProc, reinterpret_cast<LPARAM>(edited)));
}
