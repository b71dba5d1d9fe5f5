// The main window's commands that open the dialogs, and what the dialogs
// share: their help pages and the folder browser.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/resource.h"
#include "engine/settings.h"

bool RunDialogCommand(HWND window, int command) {
    int dialog = 0;
    DLGPROC procedure = nullptr;
    switch (command) {
        case CMD_TRANSLATION_OPTIONS:
            dialog = IDD_TRANSLATION_OPTIONS;
            procedure = TranslationOptionsDialogProc;
            break;
        case CMD_COMPILER_SETTINGS:
            dialog = IDD_COMPILER_SETTINGS;
            procedure = CompilerSettingsDialogProc;
            break;
        case CMD_INCLUDE_PATHS:
            dialog = IDD_INCLUDE_PATHS;
            procedure = IncludePathsDialogProc;
            break;
        default: return false;
    }
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(dialog), window, procedure, 0);
    return true;
}

void ShowDialogHelp(const char* page) {
    const std::string file = std::string(ProgramDirectory) + "\\help\\Quorvantix.chm";
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MessageBoxA(GetActiveWindow(),
                    ("Die Hilfe-Datei\n\n" + file + "\n\nist nicht vorhanden; die Hilfe steht nicht zur Verfügung.")
                        .c_str(),
                    "Hinweis", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string topic = "\"" + file + "::/files/" + page + "\"";
    ShellExecuteA(GetActiveWindow(), "open", "hh.exe", topic.c_str(), nullptr, SW_SHOWNORMAL);
}

bool ChooseFolder(HWND dialog, const char* title, char* folder) {
    char display[MAX_PATH] = "";
    BROWSEINFOA browse = {};
    browse.hwndOwner = dialog;
    browse.pszDisplayName = display;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (!chosen) return false;
    char path[MAX_PATH] = "";
    const bool ok = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    if (ok) lstrcpynA(folder, path, MAX_PATH);
    return ok;
}

std::string ControlText(HWND control) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, &text[0], length + 1);
    text.resize(lstrlenA(text.c_str()));
    return text;
}
