// The main window's commands that open the dialogs, and what the dialogs
// share: the folder browser and small control helpers.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/option_presets.h"
#include "app/resource.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"

// Maps a menu command to a dialog template and its procedure, runs the dialog modally over the
// main window, and supplies helpers for moving paths and text between controls and strings. A
// false result means the command was not one of these; true says only that it was handled, since
// the dialog's own result is dropped. Folders travel from the shell's browser through ChooseFolder
// into a list box by AddChosenFolder, and AppendListEntries later reads the rows back through
// ListText.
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
    case CMD_ABOUT:
        dialog = IDD_ABOUT;
        procedure = AboutDialogProc;
        break;
    case CMD_SETUP_WIZARD: RunSetupWizard(window); return true;
    default: return false;
    }
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(dialog), window, procedure, 0);
    return true;
}

// The buffer behind folder must hold MAX_PATH characters; it stays untouched on cancel or when the
// chosen item has no file system path.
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
    // The shell hands ownership of the item list to the caller, so it is released before ok is
    // looked at.
    CoTaskMemFree(chosen);
    if (ok) lstrcpynA(folder, path, MAX_PATH);
    return ok;
}

std::string ControlText(HWND control) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, &text[0], length + 1);
    // The reported length can exceed the real text, so the string is cut at the first terminator.
    text.resize(lstrlenA(text.c_str()));
    return text;
}

std::string ListText(HWND list, LRESULT index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    // LB_ERR is -1, which would otherwise give a buffer of zero characters.
    if (length == LB_ERR) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(lstrlenA(text.c_str()));
    return text;
}

void FillCompilerList(HWND list, int kind) {
    for (const CompilerListEntry& entry : CompilerList) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text));
    }
    SendMessageA(list, CB_SETCURSEL, CompilerListPosition(kind), 0);
}

CompilerKind SelectedCompilerKind(HWND list, CompilerKind fallback) {
    // With nothing selected the position passed on is CB_ERR, -1.
    return CompilerKindAt(static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)), fallback);
}

// Changes only the weight of the control's font; the caller owns the new font and must delete it.
HFONT MakeBoldFont(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA description = {};
    GetObjectA(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    description.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&description);
}

void AppendListEntries(HWND list, PointerList<char>& to) {
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) to.Append(CopyString(ListText(list, i).c_str(), 4));
}

// Returns the new row's index, or LB_ERR alike for cancel, an empty path and a folder already
// listed. The test order matters: folder is uninitialised until ChooseFolder succeeds.
LRESULT AddChosenFolder(HWND dialog, HWND list) {
    char folder[MAX_PATH];
    // LB_FINDSTRINGEXACT compares without regard to case.
    if (!ChooseFolder(dialog, "Pfad auswählen...", folder) || !folder[0] ||
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(folder)) != LB_ERR) {
        return LB_ERR;
    }
    return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
}
