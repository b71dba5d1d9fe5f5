// The help topic and the progress window of a plug-in.
#include <string>

#include "engine/help_file.h"
#include "plugins/common/plugin_common.h"

// The result is TRUE in every case, so a dialog procedure can return it directly for WM_HELP. If
// the host offers no program directory getter, the folder stays empty.
INT_PTR ShowPluginHelp(HWND dialog) {
    HostApiTable* api = AskHostApi(GetParent(dialog));
    char folder[300] = "";
    if (auto programDirectory = HostFunction<HostStringGetter>(api, HostGetProgramDirectorySlot)) {
        programDirectory(folder);
    }
    ShowHelpFile(dialog, folder, ThisPlugin.helpPage);
    return TRUE;
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        RECT owner = {};
        RECT own = {};
        HWND parent = GetWindow(dialog, GW_OWNER);
        if (parent) GetClientRect(parent, &owner);
        GetWindowRect(dialog, &own);
        // Client coordinates start at 0,0, so the owner's origin has to be converted to screen
        // coordinates. A client area 800 wide and a dialog 300 wide give dx = 250.
        POINT origin = {0, 0};
        if (parent) ClientToScreen(parent, &origin);
        const int dx = ((owner.right - owner.left) - (own.right - own.left)) / 2;
        const int dy = ((owner.bottom - owner.top) - (own.bottom - own.top)) / 2;
        SetWindowPos(dialog, HWND_TOPMOST, origin.x + dx, origin.y + dy, 0, 0, SWP_NOSIZE);
    }
    return FALSE;
}

// The dialog is modeless: this returns at once, and the caller has to end a non-null window with
// DestroyWindow.
HWND ShowProgressWindow(HWND owner, int dialogId) {
    return CreateDialogParamA(PluginModule, MAKEINTRESOURCEA(dialogId), owner, ProgressDialogProc, 0);
}
