// A plain project page until the full page with its fields and plug-in
// lists takes its place: it shows the current project's source and output
// folder and offers "Starten" (id 1000), which builds the current project or,
// during a build, cancels it.
#include <windows.h>

#include <string>

#include "app/app.h"
#include "app/project_page.h"
#include "project/project.h"

namespace {

// Registers one window class and puts a text control and a push button on it, both driven by the
// global CurrentProject. CreateProjectPage makes the window, WM_CREATE in PageProc adds the two
// controls, and RefreshProjectPage later rewrites the text and enables the button. The refresh
// finds the controls through the global ProjectPage and their ids, so ProjectPage must name the
// created window before it is called.
const char PageClass[] = "Quorvantix-Projektseite";
constexpr int StartButton = 1000;
constexpr int SummaryText = 1001;

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
            // For a child window the menu argument carries the control id, which is how
            // RefreshProjectPage finds the text again.
            HWND summary = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 12, 560, 80,
                                           window, reinterpret_cast<HMENU>(SummaryText), ProgramInstance, nullptr);
            HWND start = CreateWindowExA(0, "BUTTON", "Starten", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                         12, 100, 100, 26, window, reinterpret_cast<HMENU>(StartButton),
                                         ProgramInstance, nullptr);
            SendMessageA(summary, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            SendMessageA(start, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == StartButton && HIWORD(wParam) == BN_CLICKED) {
                if (!CurrentProject) return 0;
                if (CurrentProject->buildRunning) {
                    // The click only raises the flag and returns; the project's buildRunning
                    // decides whether the same button starts or cancels.
                    CurrentProject->abortFlag = 1;
                } else {
                    BuildCurrentProject();
                }
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // A system colour brush belongs to Windows and must not be deleted, so it can be
            // handed out on every paint.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreateProjectPage(HWND parent, const RECT& area) {
    WNDCLASSEXA pageClass = {};
    pageClass.cbSize = sizeof pageClass;
    pageClass.lpfnWndProc = PageProc;
    pageClass.hInstance = ProgramInstance;
    pageClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    pageClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    pageClass.lpszClassName = PageClass;
    // A second call finds the class already registered and skips RegisterClassExA, which would
    // fail on a duplicate name.
    if (!GetClassInfoExA(ProgramInstance, PageClass, &pageClass) && !RegisterClassExA(&pageClass)) return nullptr;
    // Without WS_VISIBLE the page stays hidden until it is shown. WS_EX_CONTROLPARENT lets a
    // dialog manager step into its controls.
    return CreateWindowExA(WS_EX_CONTROLPARENT, PageClass, "", WS_CHILD | WS_CLIPSIBLINGS, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent, nullptr, ProgramInstance, nullptr);
}

void RefreshProjectPage() {
    std::string text = "Kein Projekt geladen";
    if (CurrentProject) {
        text = std::string("Projekt: ") + CurrentProject->name + "\nEingabe: " + CurrentProject->sourcePath +
               "\nAusgabe: " + CurrentProject->outputFolder;
    }
    SetDlgItemTextA(ProjectPage, SummaryText, text.c_str());
    EnableWindow(GetDlgItem(ProjectPage, StartButton), CurrentProject != nullptr);
}
