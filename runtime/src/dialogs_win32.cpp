// The standard dialogs of generated programs: INPUT$ asks for a line of
// text, LOADFILE$ and SAVEFILE$ for a file, CHOOSEDIR$ for a folder,
// CHOOSECOLOR for a colour. Each gives "" (or -1) when cancelled. INPUT$
// and the other small dialogs of the program (p_RunDialog) are windows of
// our own on the window's thread; the program's thread waits until the
// dialog is closed. The dialogs of Windows and the message boxes run on the
// window's thread too (RunModal).
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <string.h>

namespace {
const char kDialogClass[] = "QuorvantixProgramDialog";
const int kEditId = 100;

// The dialog open now, for the main window's message loop; one at a time,
// as the program's thread waits in it
HWND s_hOpenDialog = NULL;

// The main window takes the keyboard back only when it is enabled before
// the dialog goes; then the control that had it gets it again
void CloseDialog(HWND window, const p_dialog* dialog) {
    HWND focus = dialog ? dialog->returnFocus : NULL;
    if (g_hMainWindow) EnableWindow(g_hMainWindow, TRUE);
    DestroyWindow(window);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

LRESULT CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    p_dialog* dialog = (p_dialog*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    switch (uMsg) {
    case WM_COMMAND: {
        // A double click on a list chooses its entry, as OK does
        char kind[16] = "";
        if (HIWORD(wParam) == LBN_DBLCLK && lParam) GetClassNameA((HWND)lParam, kind, sizeof kind);
        WORD id = !lstrcmpiA(kind, "ListBox") ? (WORD)IDOK : LOWORD(wParam);
        if (!dialog || (id != IDOK && id != IDCANCEL)) break;
        dialog->accepted = id == IDOK;
        if (dialog->accepted && dialog->accept) dialog->accept(*dialog);
        CloseDialog(hWnd, dialog);
        return 0;
    }
    case WM_CLOSE: CloseDialog(hWnd, dialog); return 0;
    case WM_DESTROY:
        if (g_hMainWindow) EnableWindow(g_hMainWindow, TRUE);
        if (s_hOpenDialog == hWnd) s_hOpenDialog = NULL;
        if (dialog) SetEvent(dialog->done);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void OpenDialog(void* data) {
    p_dialog& dialog = *(p_dialog*)data;
    if (!p_RegisterDialogClass(kDialogClass, DialogProc)) return;
    dialog.window = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, dialog.title, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                    (GetSystemMetrics(SM_CXSCREEN) - dialog.width) / 2,
                                    (GetSystemMetrics(SM_CYSCREEN) - dialog.height) / 2, dialog.width, dialog.height,
                                    g_hMainWindow, NULL, GetModuleHandleA(NULL), NULL);
    if (!dialog.window) return;
    SetWindowLongPtrA(dialog.window, GWLP_USERDATA, (LONG_PTR)&dialog);
    dialog.returnFocus = GetFocus();
    dialog.build(dialog);
    if (g_hMainWindow) EnableWindow(g_hMainWindow, FALSE);
    s_hOpenDialog = dialog.window;
    ShowWindow(dialog.window, SW_SHOW);
    if (dialog.focus) SetFocus(dialog.focus);
}

struct InputText {
    const char* prompt;
    const char* text;
    HWND edit;
    p_string answer;
};

void BuildInput(p_dialog& dialog) {
    InputText& input = *(InputText*)dialog.data;
    p_DialogChild(dialog.window, "STATIC", input.prompt, SS_LEFT, 10, 10, 330, 20, -1);
    input.edit =
        p_DialogChild(dialog.window, "EDIT", input.text, ES_AUTOHSCROLL | WS_TABSTOP, 10, 34, 330, 24, kEditId);
    p_DialogButtons(dialog.window, 72, 340);
    SendMessageA(input.edit, EM_SETSEL, 0, -1);
    dialog.focus = input.edit;
}

void AcceptInput(p_dialog& dialog) {
    InputText& input = *(InputText*)dialog.data;
    input.answer = p_WindowText(input.edit);
}
// "Texte|*.txt|Alle|*.*" or a plain "*.txt" as the filter the file
// dialogs read: pairs of NUL-ended texts and one NUL more
p_string Filter(const p_string& mask) {
    p_string filter;
    const char* text = mask.Text();
    int length = mask.Length();
    if (length == 0) return p_string("*.*\0*.*\0\0", 9);
    if (!memchr(text, '|', (size_t)length)) return mask + p_string("\0", 1) + mask + p_string("\0\0", 2);
    for (int i = 0; i < length; ++i) filter += text[i] == '|' ? p_string("\0", 1) : p_string(text + i, 1);
    return filter + p_string("\0\0", 2);
}

// A box or dialog of Windows with a message loop of its own (show() runs
// it), shown on the window's thread and owned by the main window, as a
// program of one thread shows it: one shown from the program's thread gave
// the keyboard back to no window. Afterwards the window that had the
// keyboard has it again.
template <class Show>
void RunModal(Show show) {
    p_OnWindowThread(
        [](void* data) {
            HWND focus = GetFocus();
            (*(Show*)data)();
            if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
        },
        &show);
}

p_string FileDialog(const p_string& title, const p_string& name, const p_string& mask, bool save) {
    char file[MAX_PATH] = "";
    lstrcpynA(file, name.Text(), MAX_PATH);
    p_string filter = Filter(mask);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = g_hMainWindow;
    dialog.lpstrFilter = filter.Text();
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.Text();
    dialog.Flags =
        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    BOOL chosen = FALSE;
    RunModal([&] { chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog); });
    return chosen ? p_string(file) : p_string();
}
// The folder dialog opens at the start folder the program names
int CALLBACK StartIn(HWND window, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start && *(const char*)start)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}
}  // namespace

int p_MessageBox(const char* text, const char* title, UINT flags) {
    int answer = 0;
    RunModal([&] { answer = MessageBoxA(g_hMainWindow, text, title, flags); });
    return answer;
}

p_string InputBox(const p_string& title, const p_string& prompt, const p_string& text) {
    InputText input = {prompt.Text(), text.Text(), NULL, p_string()};
    p_dialog dialog = {title.Text(), 360, 150, BuildInput, AcceptInput, &input};
    return p_RunDialog(dialog) ? input.answer : p_string();
}

HWND p_DialogChild(HWND parent, const char* windowClass, const char* text, DWORD style, int x, int y, int width,
                   int height, int id) {
    HWND child = CreateWindowExA(!strcmp(windowClass, "EDIT") || !strcmp(windowClass, "LISTBOX") ? WS_EX_CLIENTEDGE : 0,
                                 windowClass, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                                 (HMENU)(INT_PTR)id, GetModuleHandleA(NULL), NULL);
    SendMessageA(child, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    return child;
}

void p_DialogButtons(HWND parent, int y, int right) {
    p_DialogChild(parent, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, right - 170, y, 80, 26, IDOK);
    p_DialogChild(parent, "BUTTON", "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, right - 80, y, 80, 26, IDCANCEL);
}

bool p_RunDialog(p_dialog& dialog) {
    dialog.window = dialog.focus = NULL;
    dialog.accepted = false;
    dialog.done = CreateEventA(NULL, TRUE, FALSE, NULL);
    p_OnWindowThread(OpenDialog, &dialog);
    if (dialog.window && GetWindowThreadProcessId(dialog.window, NULL) == GetCurrentThreadId()) {
        // Opened on this very thread (no main window): it must serve the
        // dialog's messages itself, or nobody would
        MSG message;
        while (WaitForSingleObject(dialog.done, 0) != WAIT_OBJECT_0 && GetMessageA(&message, NULL, 0, 0) > 0) {
            if (p_DialogMessage(&message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    } else if (dialog.window) {
        WaitForSingleObject(dialog.done, INFINITE);
    }
    CloseHandle(dialog.done);
    return dialog.accepted;
}

// Return, Escape and Tab in the open dialog, wherever its messages are served
bool p_DialogMessage(MSG* message) {
    HWND dialog = s_hOpenDialog;
    return dialog && IsDialogMessageA(dialog, message);
}

p_string LoadFile(const p_string& title, const p_string& mask) { return FileDialog(title, "", mask, false); }

p_string SaveFile(const p_string& title, const p_string& name, const p_string& mask) {
    return FileDialog(title, name, mask, true);
}

p_string ChooseDir(const p_string& title, const p_string& start) {
    char folder[MAX_PATH] = "";
    BROWSEINFOA browse = {};
    browse.hwndOwner = g_hMainWindow;
    browse.pszDisplayName = folder;
    browse.lpszTitle = title.Text();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = StartIn;
    browse.lParam = (LPARAM)start.Text();
    LPITEMIDLIST chosen = NULL;
    RunModal([&] { chosen = SHBrowseForFolderA(&browse); });
    if (!chosen) return p_string();
    bool ok = SHGetPathFromIDListA(chosen, folder) != FALSE;
    CoTaskMemFree(chosen);
    return ok ? p_string(folder) : p_string();
}

// The colour chosen, -1 when cancelled
long ChooseColor_prf(long color) {
    static COLORREF custom[16];
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = g_hMainWindow;
    dialog.rgbResult = (COLORREF)color;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    BOOL chosen = FALSE;
    RunModal([&] { chosen = ChooseColorA(&dialog); });
    return chosen ? (long)dialog.rgbResult : -1;
}
