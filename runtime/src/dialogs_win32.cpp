// The standard dialogs of generated programs: INPUT$ asks for a line of
// text, LOADFILE$ and SAVEFILE$ for a file, CHOOSEDIR$ for a folder,
// CHOOSECOLOR for a colour. Each gives "" (or -1) when cancelled. INPUT$
// is a window of our own on the window's thread; the program's thread
// waits until it is closed.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <string.h>

namespace {
const char kInputClass[] = "QuorvantixProgramInput";
const int kEditId = 100;

struct InputRequest {
    const char* title;
    const char* prompt;
    const char* text;
    HWND window;
    HWND edit;
    HANDLE done;
    bool accepted;
    p_string answer;
};

LRESULT CALLBACK InputProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    InputRequest* request = (InputRequest*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    switch (uMsg) {
    case WM_COMMAND:
        if (!request || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) break;
        request->accepted = LOWORD(wParam) == IDOK;
        if (request->accepted) {
            int length = GetWindowTextLengthA(request->edit);
            char* text = new char[length + 1];
            int got = GetWindowTextA(request->edit, text, length + 1);
            request->answer = p_string(text, got > 0 ? got : 0);
            delete[] text;
        }
        DestroyWindow(hWnd);
        return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_DESTROY:
        if (g_hMainWindow) EnableWindow(g_hMainWindow, TRUE);
        if (request) SetEvent(request->done);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

HWND Child(HWND parent, const char* windowClass, const char* text, DWORD style, int x, int y, int width, int height,
           int id) {
    HWND child = CreateWindowExA(!strcmp(windowClass, "EDIT") ? WS_EX_CLIENTEDGE : 0, windowClass, text,
                                 style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent, (HMENU)(INT_PTR)id,
                                 GetModuleHandleA(NULL), NULL);
    SendMessageA(child, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    return child;
}

void OpenInput(void* data) {
    InputRequest& request = *(InputRequest*)data;
    if (!p_RegisterDialogClass(kInputClass, InputProc)) return;
    const int width = 360, height = 150;
    request.window =
        CreateWindowExA(WS_EX_DLGMODALFRAME, kInputClass, request.title, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                        width, height, g_hMainWindow, NULL, GetModuleHandleA(NULL), NULL);
    if (!request.window) return;
    SetWindowLongPtrA(request.window, GWLP_USERDATA, (LONG_PTR)&request);
    Child(request.window, "STATIC", request.prompt, SS_LEFT, 10, 10, 330, 20, -1);
    request.edit = Child(request.window, "EDIT", request.text, ES_AUTOHSCROLL | WS_TABSTOP, 10, 34, 330, 24, kEditId);
    Child(request.window, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 72, 80, 26, IDOK);
    Child(request.window, "BUTTON", "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, 260, 72, 80, 26, IDCANCEL);
    if (g_hMainWindow) EnableWindow(g_hMainWindow, FALSE);
    ShowWindow(request.window, SW_SHOW);
    SetFocus(request.edit);
    SendMessageA(request.edit, EM_SETSEL, 0, -1);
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
    BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    return chosen ? p_string(file) : p_string();
}
// The folder dialog opens at the start folder the program names
int CALLBACK StartIn(HWND window, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start && *(const char*)start)
        SendMessageA(window, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}
}  // namespace

p_string InputBox(const p_string& title, const p_string& prompt, const p_string& text) {
    InputRequest request = {title.Text(), prompt.Text(), text.Text(), NULL, NULL, CreateEventA(NULL, TRUE, FALSE, NULL),
                            false,        p_string()};
    p_OnWindowThread(OpenInput, &request);
    if (request.window && GetWindowThreadProcessId(request.window, NULL) == GetCurrentThreadId()) {
        // Opened on this very thread (no main window): it must serve the
        // dialog's messages itself, or nobody would
        MSG message;
        while (WaitForSingleObject(request.done, 0) != WAIT_OBJECT_0 && GetMessageA(&message, NULL, 0, 0) > 0) {
            if (IsDialogMessageA(request.window, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    } else if (request.window) {
        WaitForSingleObject(request.done, INFINITE);
    }
    CloseHandle(request.done);
    return request.accepted ? request.answer : p_string();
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
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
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
    return ChooseColorA(&dialog) ? (long)dialog.rgbResult : -1;
}
