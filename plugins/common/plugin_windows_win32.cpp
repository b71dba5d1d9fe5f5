// The help topic and the progress window of a plug-in.
#include <string>

#include "engine/help_file.h"
#include "engine/message_box_text.h"
#include "plugins/common/plugin_common.h"

namespace {

// HTML Help lives in hhctrl.ocx; it is looked up when first needed.
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT HelpDisplayTopic = 0;

HtmlHelpFunction FindHtmlHelp() {
    static HtmlHelpFunction found = [] {
        HMODULE module = LoadLibraryA("hhctrl.ocx");
        return module ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")))
                      : nullptr;
    }();
    return found;
}

}  // namespace

INT_PTR ShowPluginHelp(HWND dialog) {
    HostApiTable* api = AskHostApi(GetParent(dialog));
    char folder[300] = "";
    if (auto programDirectory = HostFunction<HostStringGetter>(api, HostGetProgramDirectorySlot)) {
        programDirectory(folder);
    }
    const std::string file = HelpFileIn(folder);
    const DWORD attributes = GetFileAttributesA(file.c_str());
    const bool installed = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    HtmlHelpFunction htmlHelp = installed ? FindHtmlHelp() : nullptr;
    if (!htmlHelp) {
        // As the program's own Help buttons do; owned by the dialog, which stays modal
        MessageBoxA(dialog, BrokenForMessageBox(HelpNotShownNote(file, installed)).c_str(), "Hinweis",
                    MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    const std::string topic = file + "::/files/" + ThisPlugin.helpPage;
    htmlHelp(nullptr, topic.c_str(), HelpDisplayTopic, 0);
    return TRUE;
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        RECT owner = {};
        RECT own = {};
        HWND parent = GetWindow(dialog, GW_OWNER);
        if (parent) GetClientRect(parent, &owner);
        GetWindowRect(dialog, &own);
        POINT origin = {0, 0};
        if (parent) ClientToScreen(parent, &origin);
        const int dx = ((owner.right - owner.left) - (own.right - own.left)) / 2;
        const int dy = ((owner.bottom - owner.top) - (own.bottom - own.top)) / 2;
        SetWindowPos(dialog, HWND_TOPMOST, origin.x + dx, origin.y + dy, 0, 0, SWP_NOSIZE);
    }
    return FALSE;
}

HWND ShowProgressWindow(HWND owner, int dialogId) {
    return CreateDialogParamA(PluginModule, MAKEINTRESOURCEA(dialogId), owner, ProgressDialogProc, 0);
}
