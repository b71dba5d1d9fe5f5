// "Compiler-Einstellungen" (108), "Erweiterte Compiler-Einstellungen"
// (119), "Include- & Header-Pfade" (117) and "Pfad bearbeiten..." (155).
// Every text read back from an edit or a list is cut to the buffer it goes
// into.
#include <windows.h>

#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/option_presets.h"
#include "app/resource.h"
#include "engine/settings.h"

namespace {

// Moves the compiler and path settings between the program's globals and four modal dialogs. Each
// init handler fills the controls from the globals, and each OK handler reads them back, stores
// them and ends the dialog. The include-path dialog works on its list box alone until OK, and
// opens the path editor on a buffer of its own. This message makes it set its Edit and Remove
// buttons anew: wParam 1 turns them on, 0 lets the selection decide.
constexpr UINT UpdatePathButtonsMessage = WM_USER + 400;
// Dialog 155 edits a buffer of this size (260 characters and the NUL).
constexpr size_t EditPathSize = 261;

// The folder remembered under CompilerPaths for a kind; "" when none.
std::string RememberedCompilerFolder(CompilerKind kind) {
    // A kind without a name gives null and is caught before the key is opened, so nothing has to
    // be closed on that way out.
    const char* name = GetCompilerKindName(kind);
    std::string folder;
    HKEY key;
    if (!name || RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(SettingsRegistryKey) + "\\CompilerPaths").c_str(), 0,
                               KEY_READ, &key) != ERROR_SUCCESS) {
        return folder;
    }
    // The registry may hold a string without its NUL. One byte less than the buffer is offered, so
    // the last byte stays zero and ends the text. A longer value makes the query fail and the
    // folder stays empty.
    char value[293] = "";
    DWORD size = 292;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        folder = value;
    }
    RegCloseKey(key);
    return folder;
}

// A folder from the browser straight into a setting of 296 bytes, shown in
// the edit beside it.
void ChooseFolderInto(HWND dialog, const char* title, char* setting, int edit) {
    char folder[MAX_PATH];
    if (!ChooseFolder(dialog, title, folder)) return;
    // At most 259 characters and the NUL are copied. The setting changes here already, not on OK,
    // and the edit then shows what was stored.
    lstrcpynA(setting, folder, MAX_PATH);
    SetDlgItemTextA(dialog, edit, setting);
}

void OnCompilerInit(HWND dialog) {
    FillCompilerList(GetDlgItem(dialog, 1061), Compiler);
    SetDlgItemTextA(dialog, 1006, CompilerPath);
    // Any value other than 0 or 1 ticks neither button, and OnCompilerOk then leaves the value as
    // it was.
    if (DirectorySeparator == 0) CheckRadioButton(dialog, 1026, 1027, 1026);
    if (DirectorySeparator == 1) CheckRadioButton(dialog, 1026, 1027, 1027);
    // With a null control this finds the dialog's first tab stop. The dialog procedure returns
    // FALSE so that this focus stays.
    SetFocus(GetNextDlgTabItem(dialog, nullptr, FALSE));
}

void OnCompilerOk(HWND dialog) {
    GetDlgItemTextA(dialog, 1006, CompilerPath, 260);
    Compiler = SelectedCompilerKind(GetDlgItem(dialog, 1061), Compiler);
    if (IsBoxTicked(dialog, 1026)) DirectorySeparator = 0;
    if (IsBoxTicked(dialog, 1027)) DirectorySeparator = 1;
    // WriteSettings comes after the globals have taken the controls' values, or the old ones would
    // be stored.
    WriteSettings();
    EndDialog(dialog, 0);
}

void EnableAdvancedControls(HWND dialog, bool on) {
    // The tick box 1029 is not among them: it has to stay usable to turn the others on again.
    for (int id : {1006, 1007, 1008, 1010, 1031, 1009}) EnableWindow(GetDlgItem(dialog, id), on);
}

void OnAdvancedInit(HWND dialog) {
    TickBox(dialog, 1029, UseAdvancedSettings);
    EnableAdvancedControls(dialog, UseAdvancedSettings != 0);
    SetDlgItemTextA(dialog, 1006, AdvancedCompilerPaths.CompilerPath);
    SetDlgItemTextA(dialog, 1007, AdvancedCompilerPaths.LinkerPath);
    SetDlgItemTextA(dialog, 1008, AdvancedCompilerPaths.IncludePaths ? AdvancedCompilerPaths.IncludePaths : "");
    SetDlgItemTextA(dialog, 1010, AdvancedCompilerPaths.LibraryPaths ? AdvancedCompilerPaths.LibraryPaths : "");
}

void OnAdvancedOk(HWND dialog) {
    // The paths below are read even when the box is not ticked, so they are kept for the next time
    // it is.
    UseAdvancedSettings = IsBoxTicked(dialog, 1029);
    GetDlgItemTextA(dialog, 1006, AdvancedCompilerPaths.CompilerPath, 260);
    GetDlgItemTextA(dialog, 1007, AdvancedCompilerPaths.LinkerPath, 260);
    // The list's address is passed, as the pointer itself may be null and is replaced.
    ReplacePathList(&AdvancedCompilerPaths.IncludePaths, ControlText(GetDlgItem(dialog, 1008)).c_str());
    ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, ControlText(GetDlgItem(dialog, 1010)).c_str());
    WriteSettings();
    EndDialog(dialog, 0);
}

void UpdatePathButtons(HWND dialog, bool forceOn) {
    const bool on = forceOn || SendDlgItemMessageA(dialog, 1020, LB_GETCURSEL, 0, 0) != LB_ERR;
    EnableWindow(GetDlgItem(dialog, 10), on);
    EnableWindow(GetDlgItem(dialog, 1025), on);
    // A disabled default button would leave Enter without effect. When Remove is the default as it
    // goes off, it gets the plain style back and OK becomes the default.
    if (on) return;
    HWND remove = GetDlgItem(dialog, 1025);
    if (GetWindowLongA(remove, GWL_STYLE) & BS_DEFPUSHBUTTON) {
        SendMessageA(remove, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
    }
}

void OnIncludePathsInit(HWND dialog) {
    HWND list = GetDlgItem(dialog, 1020);
    PointerListIterator<char> folders(IncludeSearchPaths);
    while (const char* folder = folders.Next()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
    // On an empty list this selects nothing, and the message that follows turns the buttons off.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(dialog, UpdatePathButtonsMessage, 0, 0);
}

void AddIncludePath(HWND dialog) {
    HWND list = GetDlgItem(dialog, 1020);
    const LRESULT index = AddChosenFolder(dialog, list);
    if (index != LB_ERR) SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(dialog, UpdatePathButtonsMessage, 1, 0);
}

void EditIncludePath(HWND dialog) {
    HWND list = GetDlgItem(dialog, 1020);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // The buttons can be on without a selection, since AddIncludePath forces them on, so the index
    // is tested here.
    if (index == LB_ERR) return;
    char buffer[EditPathSize];
    lstrcpynA(buffer, ListText(list, index).c_str(), sizeof buffer);
    // The dialog is modal and edits the buffer in place, so a local buffer lives long enough.
    // Cancel empties it, and an emptied path counts the same: the entry stays as it was.
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_EDIT_PATH), dialog, EditPathDialogProc,
                    reinterpret_cast<LPARAM>(buffer));
    if (!buffer[0]) return;
    // The new text goes in before the old one goes out. With index 2 the new entry takes place 2,
    // the old one moves to 3 and is deleted there.
    SendMessageA(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(buffer));
    SendMessageA(list, LB_DELETESTRING, index + 1, 0);
    SendMessageA(list, LB_SETCURSEL, index, 0);
}

void RemoveIncludePath(HWND dialog) {
    HWND list = GetDlgItem(dialog, 1020);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index != LB_ERR) {
        SendMessageA(list, LB_DELETESTRING, index, 0);
        // The entry before takes the selection: after removing 3 it is 2. After removing 0 it is
        // the new first entry, or none when the list is empty, which then turns the buttons off.
        SendMessageA(list, LB_SETCURSEL, index > 0 ? index - 1 : 0, 0);
    }
    SendMessageA(dialog, UpdatePathButtonsMessage, 0, 0);
}

void OnIncludePathsOk(HWND dialog) {
    // The old list is emptied first, or the entries would be appended to it a second time. Until
    // here the global list is untouched, so Cancel has nothing to undo.
    FreeIncludePathList();
    AppendListEntries(GetDlgItem(dialog, 1020), IncludeSearchPaths);
    WriteIncludePathList();
    EndDialog(dialog, 0);
}

void OnIncludePathsCommand(HWND dialog, int id, int code) {
    switch (id) {
    case 1020:
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) SendMessageA(dialog, UpdatePathButtonsMessage, 0, 0);
        if (code == LBN_DBLCLK) EditIncludePath(dialog);
        return;
    case 1023: AddIncludePath(dialog); return;
    case 10: EditIncludePath(dialog); return;
    case 1025: RemoveIncludePath(dialog); return;
    case IDOK: OnIncludePathsOk(dialog); return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    }
}

}  // namespace

INT_PTR CALLBACK CompilerSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnCompilerInit(dialog); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case 1061:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const std::string folder =
                    RememberedCompilerFolder(SelectedCompilerKind(GetDlgItem(dialog, 1061), Compiler));
                // A kind without a remembered folder leaves the path in the edit alone.
                if (!folder.empty()) SetDlgItemTextA(dialog, 1006, folder.c_str());
            }
            break;
        // Here 1008 is the browse button; in the advanced dialog the same number is the
        // include-path edit.
        case 1008: ChooseFolderInto(dialog, "Compiler-Verzeichnis wählen...", CompilerPath, 1006); break;
        case IDOK: OnCompilerOk(dialog); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        case 4:
            DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_ADVANCED_COMPILER), dialog,
                            AdvancedCompilerSettingsDialogProc, 0);
            SetFocus(GetDlgItem(dialog, IDOK));
            break;
        }
        return TRUE;
    case WM_HELP: ShowHelpPage("compset.html"); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK AdvancedCompilerSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnAdvancedInit(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case 1029: EnableAdvancedControls(dialog, IsBoxTicked(dialog, 1029) != 0); break;
        case 1031: ChooseFolderInto(dialog, "Compiler-Pfad wählen...", AdvancedCompilerPaths.CompilerPath, 1006); break;
        case 1009: ChooseFolderInto(dialog, "Linker-Pfad wählen...", AdvancedCompilerPaths.LinkerPath, 1007); break;
        case IDOK: OnAdvancedOk(dialog); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        }
        return TRUE;
    case WM_HELP: ShowHelpPage("compset.html#extended"); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK IncludePathsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnIncludePathsInit(dialog); return TRUE;
    case UpdatePathButtonsMessage: UpdatePathButtons(dialog, wParam == 1); return TRUE;
    case WM_COMMAND: OnIncludePathsCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HELP: ShowHelpPage("incpaths.html"); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK EditPathDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The caller's buffer, which must hold EditPathSize bytes, is kept with the dialog for OK
        // and Cancel to write into.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        HWND edit = GetDlgItem(dialog, 1085);
        SetWindowTextA(edit, reinterpret_cast<const char*>(lParam));
        // The limit counts characters without the NUL: 260 for a buffer of 261.
        SendMessageA(edit, EM_LIMITTEXT, EditPathSize - 1, 0);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return FALSE;
    }
    case WM_COMMAND: {
        char* buffer = reinterpret_cast<char*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
            GetDlgItemTextA(dialog, 1085, buffer, EditPathSize);
            EndDialog(dialog, 0);
        } else if (LOWORD(wParam) == IDCANCEL) {
            // The empty buffer is how EditIncludePath learns of Cancel.
            buffer[0] = '\0';
            EndDialog(dialog, 0);
        }
        return TRUE;
    }
    }
    return FALSE;
}
