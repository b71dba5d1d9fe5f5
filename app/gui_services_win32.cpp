// The services a build uses to keep the window alive and show its progress,
// on the main window's children. GUI thread only.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/syntax_list_win32.h"
#include "engine/build_warnings.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"
#include "engine/message_box_text.h"
#include "engine/ui_services.h"
#include "project/gui_services.h"
#include "project/project.h"

int CurrentTab = 2;
HHOOK KeyboardHook = nullptr;

namespace {

bool busy = false;
LONG busyMark = 0;
int spinnerState = 0;
UINT_PTR busyTimer = 0;
MSG pendingMessage;

const char SpinnerCharacters[] = {'\\', '|', '/', '-'};

// The tool-bar buttons that a build greys; Save (40005) is left to
// UpdateSaveCommands when they come back.
const int BuildLockedButtons[] = {40002, 40014, 40005, 40013, 40004, 40012, 40010, 40008, 40001};

// The log's text waiting for the window goes in first: the positions below
// are the window's.
void ShowPendingLog() {
    if (TheLogStream) TheLogStream->Buffer()->ShowPending();
}

// Replaces the log's text from the busy mark to the end.
void ReplaceFromMark(const char* text) {
    ShowPendingLog();
    SendMessageA(LogWindow, EM_HIDESELECTION, TRUE, 0);
    SendMessageA(LogWindow, EM_SETSEL, busyMark, -1);
    SendMessageA(LogWindow, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    SendMessageA(LogWindow, EM_HIDESELECTION, FALSE, 0);
}

// The end of the log in selection positions (which may count a line break
// differently from the text length).
LONG LogEnd() {
    ShowPendingLog();
    SendMessageA(LogWindow, EM_SETSEL, -1, -1);
    CHARRANGE range = {};
    SendMessageA(LogWindow, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMax;
}

void CALLBACK BusyTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    ShowProgress(-1);
    PumpMessages();
}

void SetControlReadOnly(int id, bool readOnly) {
    if (HWND control = GetDlgItem(ProjectPage, id)) SendMessageA(control, EM_SETREADONLY, readOnly, 0);
}

void EnableControl(int id, bool enable) {
    if (HWND control = GetDlgItem(ProjectPage, id)) EnableWindow(control, enable);
}

}  // namespace

void WriteLog(const char* text, uint32_t colour) {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = colour;
    *TheLogStream << text << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}

void PumpMessages() {
    while (PeekMessageA(&pendingMessage, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message belongs to the main loop: put it back and stop the
        // running build, so that the program can end during a long build.
        if (pendingMessage.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(pendingMessage.wParam));
            if (CurrentProject && CurrentProject->buildRunning) CurrentProject->abortFlag = 1;
            return;
        }
        if (!TranslateAcceleratorA(MainWindow, MainAccelerators, &pendingMessage)) {
            TranslateMessage(&pendingMessage);
            DispatchMessageA(&pendingMessage);
        }
    }
}

namespace {

// While a build or a make.bat run goes on, the right of the status line
// says how to end it: the Abbrechen button sits on the project page, which
// the log hides. The parts change only when the hint comes or goes.
void ShowCancelHint(bool shown) {
    static const char Hint[] = "Esc bricht ab";
    static bool showing = false;
    if (shown == showing || !StatusBar) return;
    showing = shown;
    int parts[2] = {-1, -1};
    if (shown) {
        RECT client;
        GetClientRect(StatusBar, &client);
        HDC dc = GetDC(StatusBar);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(StatusBar, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32A(dc, Hint, static_cast<int>(sizeof Hint - 1), &extent);
        SelectObject(dc, previous);
        ReleaseDC(StatusBar, dc);
        parts[0] = client.right - extent.cx - 16;
    }
    SendMessageA(StatusBar, SB_SETPARTS, shown ? 2 : 1, reinterpret_cast<LPARAM>(parts));
    if (shown) SendMessageA(StatusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(Hint));
}

}  // namespace

void SetStatusText(const char* text) {
    ShowCancelHint((CurrentProject && CurrentProject->buildRunning) || MakeRunning());
    std::string chosen;
    if (text) {
        chosen = text;
    } else if (CurrentProject && CurrentProject->buildRunning) {
        chosen = CurrentProject->statusText;
    } else if (CurrentProject) {
        chosen = std::string("Aktuelles Projekt: ") + CurrentProject->name;
    } else {
        chosen = "Kein Projekt geladen";
    }
    SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
}

int SwitchTab(int tab) {
    const int previous = CurrentTab;
    CurrentTab = tab;
    HWND shown = LogWindow;
    int index = 1;
    if (tab == 1) {
        shown = ProjectPage;
        index = 0;
    } else if (tab == 3) {
        shown = SyntaxListView;
        index = 2;
    }
    SendMessageA(TabControl, TCM_SETCURSEL, index, 0);
    ShowWindow(shown, SW_SHOW);
    for (HWND other : {ProjectPage, LogWindow, SyntaxListView}) {
        if (other == shown || !other) continue;
        // Nothing hidden keeps the keyboard or the mouse: a key or a click
        // meant for the tab shown would reach a control of another one.
        HWND focus = GetFocus();
        if (focus && (focus == other || IsChild(other, focus))) SetFocus(shown);
        HWND capture = GetCapture();
        if (capture && (capture == other || IsChild(other, capture))) ReleaseCapture();
        ShowWindow(other, SW_HIDE);
    }
    if (tab != 3) OnSyntaxListHidden();
    return previous;
}

void BeginBusy(bool spinner, bool percent) {
    if (busy) return;
    if (TheLogStream) *TheLogStream << " " << std::flush;
    spinnerState = 0;
    busyMark = LogEnd();
    if (TheLogStream) *TheLogStream << (percent ? "0%" : " ") << std::flush;
    busyTimer = spinner ? SetTimer(nullptr, 0, 100, BusyTimerProc) : 0;
    busy = true;
}

void ShowProgress(int32_t n) {
    // Once the mark has ended (a warning written after it, say), what follows
    // it is the log's text, not the mark's.
    if (!busy) return;
    std::string text = n < 0 ? std::string(1, SpinnerCharacters[spinnerState]) : std::to_string(n) + "%";
    ReplaceFromMark(text.c_str());
    spinnerState = (spinnerState + 1) % 4;
}

void EndBusy(bool newline, bool ok) {
    if (!busy) return;
    if (busyTimer) KillTimer(nullptr, busyTimer);
    busyTimer = 0;
    ReplaceFromMark("");
    if (TheLogStream) {
        TheLogStream->Buffer()->colour = 0x8000;
        if (ok) *TheLogStream << "ok.";
        if (newline) *TheLogStream << "\n" << std::flush;
        TheLogStream->Buffer()->colour = 0;
    }
    busy = false;
}

void DisableCommands() {
    HMENU menu = GetMenu(MainWindow);
    for (int position = 0; position < 5; ++position) EnableMenuItem(menu, position, MF_BYPOSITION | MF_GRAYED);
    for (int id : BuildLockedButtons) SendMessageA(ToolBar, TB_SETSTATE, id, MAKELONG(TBSTATE_INDETERMINATE, 0));
    DrawMenuBar(MainWindow);
}

void EnableCommands() {
    HMENU menu = GetMenu(MainWindow);
    for (int position = 0; position < 5; ++position) EnableMenuItem(menu, position, MF_BYPOSITION | MF_ENABLED);
    for (int id : BuildLockedButtons) {
        if (id != 40005) SendMessageA(ToolBar, TB_SETSTATE, id, MAKELONG(TBSTATE_ENABLED, 0));
    }
    DrawMenuBar(MainWindow);
    UpdateSaveCommands();
    UpdateWindow(MainWindow);
}

void LockProjectPage(bool cancel) {
    for (int id : {1016, 1034, 1035}) SetControlReadOnly(id, true);
    for (int id : {1003, 1004, 1014, 1012, 1023, 1025, 1047, 1046}) EnableControl(id, false);
    if (GetDlgItem(ProjectPage, 1036)) {
        SetControlReadOnly(1036, true);
        EnableControl(1005, false);
        EnableControl(1039, false);
    }
    if (cancel) {
        SetDlgItemTextA(ProjectPage, 1000, "Abbrechen");
    } else {
        EnableControl(1000, false);
    }
}

void UnlockProjectPage() {
    SetDlgItemTextA(ProjectPage, 1000, "Starten");
    for (int id : {1016, 1034, 1035}) SetControlReadOnly(id, false);
    for (int id : {1003, 1004, 1014, 1000, 1012, 1023, 1025, 1047, 1046, 1086}) EnableControl(id, true);
    if (GetDlgItem(ProjectPage, 1036)) {
        SetControlReadOnly(1036, false);
        EnableControl(1005, true);
        EnableControl(1039, true);
    }
}

namespace {

// Esc stops a make.bat run only where nothing else takes it: in the main
// window or the console, with no menu open. A dialog's or a box's Esc
// closes that alone.
bool EscapeStopsMake() {
    HWND active = GetActiveWindow();
    if (!active || (active != MainWindow && active != ConsoleWindow)) return false;
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &gui) &&
        (gui.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE))) {
        return false;
    }
    return true;
}

}  // namespace

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM data) {
    if (code >= 0 && key == VK_ESCAPE && CurrentProject && CurrentProject->buildRunning) {
        CurrentProject->abortFlag = 1;
    }
    // The first key-down of Esc; the stop itself waits for the message
    // loop, outside the hook.
    const bool firstPress = (data & 0xC0000000) == 0;
    if (code >= 0 && key == VK_ESCAPE && firstPress && MakeRunning() && EscapeStopsMake()) {
        PostMessageA(MainWindow, StopMakeMessage, 0, 0);
    }
    return CallNextHookEx(KeyboardHook, code, key, data);
}

namespace {

struct StandardStream {
    HANDLE target = INVALID_HANDLE_VALUE;
    bool console = false;
    bool looked = false;
};

// A handle the starter gave (a pipe, a file, Wine's terminal) comes first;
// else the console of the process that started this one.
StandardStream& FindStandardStream(DWORD which) {
    static StandardStream output, error;
    StandardStream& stream = which == STD_OUTPUT_HANDLE ? output : error;
    if (stream.looked) return stream;
    stream.looked = true;
    HANDLE given = GetStdHandle(which);
    if (given && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) {
        stream.target = given;
    } else if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        // ERROR_ACCESS_DENIED: attached already, for the other stream.
        stream.target = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    }
    DWORD mode = 0;
    stream.console = stream.target != INVALID_HANDLE_VALUE && GetConsoleMode(stream.target, &mode);
    return stream;
}

// text in the ANSI code page; a console gets it in its OEM code page.
bool WriteToStream(StandardStream& stream, std::string text) {
    if (stream.target == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    if (stream.console) {
        CharToOemBuffA(text.c_str(), &text[0], static_cast<DWORD>(text.size()));
        return WriteConsoleA(stream.target, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    }
    return WriteFile(stream.target, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

bool WriteToStandardError(const char* title, const char* text) {
    // One line per message, so that a script can pick it out. A text that
    // names its kind itself ("Warnung: ...") does not get it twice.
    const size_t titleLength = std::strlen(title);
    if (titleLength && std::strncmp(text, title, titleLength) == 0 && text[titleLength] == ':') {
        text += titleLength + 1;
        while (*text == ' ') ++text;
    }
    std::string line = std::string("Quorvantix: ") + title + ": ";
    bool blank = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' || *p == '\r') {
            blank = true;
            continue;
        }
        if (blank) line += ' ';
        blank = false;
        line += *p;
    }
    line += "\r\n";
    return WriteToStream(FindStandardStream(STD_ERROR_HANDLE), line);
}

bool WriteLineToStandardError(const std::string& line) {
    return WriteToStream(FindStandardStream(STD_ERROR_HANDLE), line + "\r\n");
}

bool WriteToStandardOutput(const std::string& text) {
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return WriteToStream(FindStandardStream(STD_OUTPUT_HANDLE), lines);
}

void WriteErrorLine(const char* where, const char* text) { WriteToStandardError(where, text); }

int ShowBox(HWND owner, const std::string& text, const char* title, UINT style) {
    return MessageBoxA(owner, BrokenForMessageBox(text).c_str(), title, style);
}

// Unattended, a box would wait for nobody: the text goes to the log and to
// standard error, and a question is answered No, which keeps what is there.
bool ShowMessage(const char* text, const char* title, MessageKind kind) {
    if (RunsUnattended()) {
        EndBusy(true, false);
        WriteLog(text, kind == MessageKind::Warning ? 0x0060C0 : 210);
        WriteToStandardError(title, text);
        return kind == MessageKind::Error || kind == MessageKind::Warning;
    }
    UINT style = MB_OK | MB_ICONERROR;
    switch (kind) {
    case MessageKind::Error: style = MB_OK | MB_ICONERROR; break;
    case MessageKind::Warning: style = MB_OK | MB_ICONWARNING; break;
    case MessageKind::Question: style = MB_YESNO | MB_ICONQUESTION; break;
    case MessageKind::WarningQuestion: style = MB_YESNO | MB_ICONWARNING; break;
    }
    // The box belongs to the window the user works in: owned by the main
    // window, a box over one of its dialogs left the main window above the
    // dialog when it closed.
    HWND owner = GetActiveWindow();
    if (!owner || !IsWindowEnabled(owner)) owner = MainWindow;
    const int answer = ShowBox(owner, text, title, style);
    return answer == IDYES || answer == IDOK;
}

// During a build each warning is told once, as it comes, into the log
// (after the busy mark, which would otherwise replace it), and the build
// ends with one box that sums them up. Unattended, the message service
// writes it to the log and standard error.
void ReportTranslationWarning(const char* text) {
    if (!NoteWarning(text)) return;
    const size_t told = CollectingWarnings() ? CollectedWarnings().size() : 0;
    if (told > LoggedWarningCount) {
        if (told == LoggedWarningCount + 1) {
            WriteLog(RunsUnattended() ? "Weitere Warnungen dieser Übersetzung schreibt Quorvantix nicht ins "
                                        "Protokoll; alle stehen auf der Standardfehlerausgabe."
                                      : "Weitere Warnungen dieser Übersetzung schreibt Quorvantix nicht ins "
                                        "Protokoll; die Meldung am Ende nennt ihre Anzahl.",
                     0x0060C0);
        }
        if (RunsUnattended()) WriteToStandardError("Warnung", text);
        return;
    }
    if (CollectingWarnings() && !RunsUnattended()) {
        EndBusy(true, false);
        WriteLog(text, 0x0060C0);
        return;
    }
    ShowMessage(text, "Warnung", MessageKind::Warning);
}

void ReportTranslationError(const char* text) { ShowMessage(text, "Fehler", MessageKind::Error); }
