// The pages of the help file help\Quorvantix.chm in the program's folder
// (built from help/files), shown by HTML Help. When the file or HTML Help is
// missing the user is told which, and the program goes on.
#include <windows.h>

#include <string>

#include "app/app.h"
#include "engine/file_helpers.h"
#include "engine/help_file.h"
#include "engine/settings.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);
constexpr UINT DisplayTopic = 0;  // HH_DISPLAY_TOPIC

HtmlHelpFunction FindHtmlHelp() {
    static HtmlHelpFunction function = nullptr;
    if (!function) {
        if (HMODULE module = LoadLibraryA("hhctrl.ocx")) {
            function = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
        }
    }
    return function;
}

}  // namespace

void ShowHelpPage(const char* page) {
    const std::string file = HelpFileIn(ProgramDirectory);
    const bool installed = PathExists(file.c_str(), false);
    HtmlHelpFunction htmlHelp = installed ? FindHtmlHelp() : nullptr;
    if (!htmlHelp) {
        // Owned by the dialog that asked, if any, so that it stays modal.
        HWND owner = GetActiveWindow();
        ShowBox(owner ? owner : MainWindow, HelpNotShownNote(file, installed), "Hinweis", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string topic = page && page[0] ? file + "::/files/" + page : file;
    htmlHelp(nullptr, topic.c_str(), DisplayTopic, 0);
}
