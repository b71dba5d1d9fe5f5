/*
 * Opens the help in steps that each need the one before: the file must exist, HTML Help must load,
 * and only then is the topic handed over. If either check fails, a message box says which, and
 * nothing is opened.
 */
#include <windows.h>

#include "engine/help_file.h"
#include "engine/message_box_text.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);
constexpr UINT DisplayTopic = 0;  // HH_DISPLAY_TOPIC

// HTML Help lives in hhctrl.ocx; it is looked up when first needed.
HtmlHelpFunction FindHtmlHelp() {
    static HtmlHelpFunction function = nullptr;
    // A failed lookup leaves the pointer null, so the next call tries again. Once found it is
    // kept, and the module stays loaded because the pointer leads into it.
    if (!function) {
        if (HMODULE module = LoadLibraryA("hhctrl.ocx")) {
            function = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
        }
    }
    return function;
}

}  // namespace

void ShowHelpFile(void* owner, const std::string& folder, const std::string& page) {
    const std::string file = folder + "\\help\\Quorvantix.chm";
    const DWORD attributes = GetFileAttributesA(file.c_str());
    // A folder with the file's name does not count as installed.
    const bool installed = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    HtmlHelpFunction htmlHelp = installed ? FindHtmlHelp() : nullptr;
    if (!htmlHelp) {
        const std::string note =
            installed ? "Die Quorvantix-Hilfe kann nicht angezeigt werden: HTML Help (hhctrl.ocx) fehlt auf "
                        "diesem System. Alle anderen Funktionen stehen weiter zur Verfügung."
                      : "Die Quorvantix-Hilfe ist nicht installiert:\n\n" + file +
                            "\n\nwurde nicht gefunden. Alle anderen Funktionen stehen weiter zur Verfügung.";
        MessageBoxA(static_cast<HWND>(owner), BrokenForMessageBox(note).c_str(), "Hinweis",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Page "a.htm" gives "...chm::/files/a.htm".
    const std::string topic = page.empty() ? file : file + "::/files/" + page;
    htmlHelp(nullptr, topic.c_str(), DisplayTopic, 0);
}
