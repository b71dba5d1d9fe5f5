// "Neues Projekt" (dialog 107): fills in a fresh project in place; the
// caller keeps it, keeps and builds it, or drops it.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/path_fields.h"
#include "app/resource.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"
#include "project/project.h"
#include "project/project_platform.h"

namespace {

// The edits hand back at most this many characters.
constexpr int EditReadLength = 260;

Project* project = nullptr;
// The output folder follows the source until the user gives one himself
// (typed or chosen); sourceOfOutput is the source it was last made for.
bool outputGiven = false;
bool settingOutput = false;
std::string sourceOfOutput;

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
        if (!settingOutput) outputGiven = true;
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
    settingOutput = true;
    SetDlgItemTextA(dialog, 1005, project->outputFolder);
    settingOutput = false;
}

// The folder of the source's full path, or with -c the -o folder, below
// which "..." puts the output folder.
std::string OutputBaseFor(const char* source) {
    if (TheCommandLineOptions.useOutputAsDefault) return CommandLineOutputFolder;
    char full[DialogPathSize * 2];
    size_t fileName = 0;
    if (!GetFullPath(source, full, sizeof full, &fileName)) return std::string();
    return std::string(full, fileName);
}

// A source typed into its field gets its output folder as "..." gives one,
// when the user leaves the field or presses Starten, unless the user has
// given an output folder himself.
void FollowTypedSource(HWND dialog) {
    char typed[DialogPathSize] = "";
    ReadEdit(dialog, 1001, typed);
    if (!typed[0] || typed == sourceOfOutput || !project->name[0]) return;
    char output[DialogPathSize] = "";
    ReadEdit(dialog, 1005, output);
    if (outputGiven && output[0]) return;
    sourceOfOutput = typed;
    SetOutputBelow(dialog, OutputBaseFor(typed));
    outputGiven = false;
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
    if (!TheCommandLineOptions.useOutputAsDefault) base = OutputBaseFor(project->sourcePath);
    SetOutputBelow(dialog, base);
    sourceOfOutput = project->sourcePath;
    outputGiven = false;
}

void ChooseOutputFolder(HWND dialog) {
    char folder[MAX_PATH];
    if (!ChooseFolder(dialog, "Ausgabe-Verzeichnis wählen...", folder)) return;
    SetOutputBelow(dialog, folder);
    outputGiven = true;
}

void OnInit(HWND dialog, Project* edited) {
    project = edited;
    // The folder a new project comes with was made for its source (or is
    // the -o folder): it follows a source typed instead.
    outputGiven = false;
    sourceOfOutput = project->sourcePath;
    for (int id : {1001, 1005, 1002}) ShowPathShortened(GetDlgItem(dialog, id));
    // Each SetDlgItemText sends EN_CHANGE: the name and target are derived
    // once more from the source.
    SetDlgItemTextA(dialog, 1002, project->targetPath);
    settingOutput = true;
    SetDlgItemTextA(dialog, 1005, project->outputFolder);
    settingOutput = false;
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
    FollowTypedSource(dialog);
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
        if (HIWORD(wParam) == EN_KILLFOCUS && LOWORD(wParam) == 1001) {
            FollowTypedSource(dialog);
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
    case WM_CTLCOLORSTATIC:
        // The target is read-only (its whole path can be read and copied)
        // and greyed as a field the user does not edit.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, 1002)) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            SetBkColor(dc, GetSysColor(COLOR_3DFACE));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
        }
        return FALSE;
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
