// The services a build keeps the window alive with, on real windows under
// Wine: the busy mark at the end of the log (percentage and spinner), the
// tabs, the greyed commands, the locked project page and Esc as the way to
// cancel a build.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/project_page.h"
#include "app/resource.h"
#include "engine/log_stream.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "tests/support/program_classes.h"

namespace gui_services_test {

namespace {

// Builds a small main window with the log, bars, tabs, list and project page, and stores the
// handles in the globals that the services work on. The tests call the services directly and read
// the outcome back from the windows as text, colour, style or visibility. LogWindow must exist
// before TheLogStream is made on it, and the stream is deleted before the window goes. Timers and
// keys take effect only while messages are handled, so tests that depend on them pump messages for
// a while or open a modal box.
std::string Text(HWND window) {
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The log's text with its line breaks as "\n", whatever the rich edit keeps;
// what waits for the window counts.
std::string LogText() {
    TheLogStream->Buffer()->ShowPending();
    std::string text;
    for (char c : Text(LogWindow)) {
        // Rich edit line ends can arrive as "\r\n"; dropping the "\r" lets the tests compare with
        // "\n" alone.
        if (c != '\r') text += c;
    }
    return text;
}

bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(ProjectPage, id)) != 0; }
// Read-only is a style bit of the edit control and separate from being enabled, so the two are
// asked for separately.
bool ReadOnly(int id) { return (GetWindowLongA(GetDlgItem(ProjectPage, id), GWL_STYLE) & ES_READONLY) != 0; }

// Timer messages and key presses are delivered to this thread only when it fetches messages. The
// short sleep keeps the loop from using a whole processor.
void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        PumpMessages();
        Sleep(10);
    }
}

class GuiServices : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramInstance = GetModuleHandleA(nullptr);
        RegisterProgramClasses(ProgramInstance);

        HMENU menu = CreateMenu();
        for (const char* name : {"Projekt", "Optionen", "Plug-Ins", "Extras", "Hilfe"}) {
            AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), name);
        }
        // A plain static window is enough as the frame. It has to be visible, because
        // IsWindowVisible is true for a child only if its parents are visible too, and the tab
        // test relies on that.
        MainWindow = CreateWindowExA(0, "STATIC", "Quorvantix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                     nullptr, menu, ProgramInstance, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        LogWindow = CreateWindowExA(0, "RichEdit", "", WS_CHILD | ES_MULTILINE | ES_READONLY, 0, 0, 600, 300,
                                    MainWindow, nullptr, ProgramInstance, nullptr);
        ASSERT_NE(LogWindow, nullptr);
        TheLogStream = new LogStream(LogWindow);
        StatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", MainWindow, 1);
        ToolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, MainWindow, nullptr,
                                  ProgramInstance, nullptr);
        // The toolbar has to learn the size of the button structure before the first button is
        // added.
        SendMessageA(ToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // The toolbar gets the same ids that the lock test asks about later.
        for (int id : LockedButtons) {
            TBBUTTON button = {};
            button.idCommand = id;
            button.fsState = TBSTATE_ENABLED;
            SendMessageA(ToolBar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
        }
        TabControl = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, 0, 0, 600, 300, MainWindow, nullptr,
                                     ProgramInstance, nullptr);
        for (int i = 0; i < 3; ++i) {
            TCITEMA item = {};
            SendMessageA(TabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        SyntaxListView = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD, 0, 0, 600, 300, MainWindow, nullptr,
                                         ProgramInstance, nullptr);
        // This variant of the page has the copy-to controls that the lock test checks.
        ProjectPage = CreateDialogParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_PROJECT_PAGE_COPY_TO), MainWindow,
                                         ProjectPageDialogProc, 0);
        ASSERT_NE(ProjectPage, nullptr);
    }
    void TearDown() override {
        // Comes first, while the log and its stream still exist, to end a mark that a failed test
        // may have left. Without a mark it writes nothing.
        EndBusy(false, false);
        // Deleting null does nothing, so tests that made no project need no special case. The
        // pointer is cleared so that the next test starts without one.
        delete CurrentProject;
        CurrentProject = nullptr;
        delete TheLogStream;
        TheLogStream = nullptr;
        // The hook is set by the Esc test alone, and it would stay on the thread for later tests
        // if it were not removed here.
        if (KeyboardHook) UnhookWindowsHookEx(KeyboardHook);
        KeyboardHook = nullptr;
        // Destroying the main window takes its menu and child windows with it, so the other
        // handles just need clearing.
        DestroyWindow(MainWindow);
        MainWindow = LogWindow = StatusBar = ToolBar = TabControl = SyntaxListView = ProjectPage = nullptr;
    }
    void Write(const char* text) { *TheLogStream << text << std::flush; }
    // Selects the last characters and asks for the format of the selection: with a length of 50
    // and 4 characters the range is 46 to 50. The log's selection is moved by this.
    COLORREF ColourOfLast(int characters) {
        TheLogStream->Buffer()->ShowPending();
        const LONG end = static_cast<LONG>(SendMessageA(LogWindow, WM_GETTEXTLENGTH, 0, 0));
        CHARRANGE range = {end - characters, end};
        SendMessageA(LogWindow, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMATA format = {};
        // The control tells the version of the structure by its size, so it must be set before the
        // call.
        format.cbSize = sizeof format;
        SendMessageA(LogWindow, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format.crTextColor;
    }

    static constexpr int LockedButtons[] = {40002, 40014, 40005, 40013, 40004, 40012, 40010, 40008, 40001};
};

TEST_F(GuiServices, TheBusyMarkCountsUpAndEndsInAGreenOk) {
    Write("Binde Include-Dateien ein...");
    BeginBusy(false, true);
    EXPECT_EQ(LogText(), "Binde Include-Dateien ein... 0%");
    ShowProgress(37);
    EXPECT_EQ(LogText(), "Binde Include-Dateien ein... 37%");
    // A second mark while one is active keeps the first one's place.
    BeginBusy(false, true);
    ShowProgress(50);
    EXPECT_EQ(LogText(), "Binde Include-Dateien ein... 50%");
    // The two arguments decide what replaces the mark. Here the "50%" gives way to "ok." and a
    // line break; with true and false only the line break is written, and with false and false the
    // mark just disappears.
    EndBusy(true, true);
    EXPECT_EQ(LogText(), "Binde Include-Dateien ein... ok.\n");
    // A COLORREF keeps green in its middle byte, so 0x8000 is RGB(0, 128, 0). The four characters
    // are "ok." and the line break.
    EXPECT_EQ(ColourOfLast(4), static_cast<COLORREF>(0x8000));
    // Without a mark EndBusy writes nothing.
    EndBusy(true, true);
    EXPECT_EQ(LogText(), "Binde Include-Dateien ein... ok.\n");
}

// A warning ends the mark before it is written; the step's later progress
// must not take the warning's place.
TEST_F(GuiServices, TextWrittenAfterTheMarkEndedStaysThroughLaterProgress) {
    Write("Lese Header-Dateien...");
    BeginBusy(false, false);
    ShowProgress(-1);
    EndBusy(true, false);
    Write("Warnung: eins\n");
    // The mark has ended, so neither this call nor the percentage after it may change the log. The
    // expected text holds both warnings and no trace of "40%".
    ShowProgress(-1);
    ShowProgress(40);
    Write("Warnung: zwei\n");
    ShowProgress(-1);
    EXPECT_EQ(LogText(), "Lese Header-Dateien... \nWarnung: eins\nWarnung: zwei\n");
}

TEST_F(GuiServices, TheSpinnerTurnsOnEachStepAndOnItsTimer) {
    Write("Ersetze Header-Definitionen...");
    BeginBusy(true, false);
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        ShowProgress(i == 2 ? 40 : -1);
        // Cuts off the step's text and the space after it, so that only the mark is collected.
        seen += LogText().substr(std::string("Ersetze Header-Definitionen... ").size()) + " ";
    }
    // The percentage in the middle advances the spinner too.
    EXPECT_EQ(seen, "\\ | 40% - \\ ");
    // The thread timer turns it while someone pumps.
    const std::string before = LogText();
    // The check below only asks whether the mark changed. The spinner repeats after four steps, so
    // a waiting time that lets it turn exactly once around would look like no change.
    PumpFor(350);
    EXPECT_NE(LogText(), before);
    EndBusy(false, false);
    EXPECT_EQ(LogText(), "Ersetze Header-Definitionen... ");
}

TEST_F(GuiServices, TabsCommandsAndThePageLockDuringABuild) {
    struct Case {
        int tab;
        HWND* shown;
    };
    // Tab 1 shows the project page and 3 the syntax list; the other numbers tried, 0, 2 and 5,
    // show the log. The inner loop makes sure that the two remaining windows are hidden.
    const Case cases[] = {{1, &ProjectPage}, {3, &SyntaxListView}, {0, &LogWindow}, {5, &LogWindow}, {2, &LogWindow}};
    for (const Case& c : cases) {
        SwitchTab(c.tab);
        EXPECT_TRUE(IsWindowVisible(*c.shown)) << c.tab;
        for (HWND other : {ProjectPage, LogWindow, SyntaxListView}) {
            if (other != *c.shown) {
                EXPECT_FALSE(IsWindowVisible(other)) << c.tab;
            }
        }
    }

    CurrentProject = new Project;
    std::strcpy(CurrentProject->name, "demo");
    std::strcpy(CurrentProject->statusText, "Kopiere Header...");
    // The status text depends on this flag: during a build SetStatusText(nullptr) shows the
    // project's statusText, afterwards the project's name.
    CurrentProject->buildRunning = 1;
    DisableCommands();
    for (int id : LockedButtons) EXPECT_TRUE(SendMessageA(ToolBar, TB_ISBUTTONINDETERMINATE, id, 0)) << id;
    // A popup entry has no command id, so it is looked up by position. For such an entry the
    // result also carries the number of its items in the high byte, so the flag has to be masked
    // out.
    EXPECT_TRUE(GetMenuState(GetMenu(MainWindow), 0, MF_BYPOSITION) & MF_GRAYED);
    SetStatusText(nullptr);
    EXPECT_EQ(Text(StatusBar), "Kopiere Header...");

    // The start button becomes the cancel button and must stay usable. The text fields turn
    // read-only instead of being disabled, while the browse buttons, check boxes and plug-in lists
    // are disabled.
    LockProjectPage(true);
    EXPECT_EQ(Text(GetDlgItem(ProjectPage, IDC_START)), "Abbrechen");
    EXPECT_TRUE(Enabled(IDC_START));
    for (int id : {IDC_PROJECT_NAME, IDC_SOURCE, IDC_OUTPUT, IDC_COPY_TO}) EXPECT_TRUE(ReadOnly(id)) << id;
    for (int id :
         {IDC_SOURCE_BROWSE, IDC_OUTPUT_BROWSE, IDC_COPY_TO_BROWSE, IDC_COPY_TO_LINK, IDC_AUTO_MAKE, IDC_SCREEN_SAVER,
          IDC_ACTIVATE_PLUGIN, IDC_DEACTIVATE_PLUGIN, IDC_ACTIVE_PLUGINS, IDC_AVAILABLE_PLUGINS}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(IDC_OUTPUT_LINK));

    // Cleared before the page is unlocked and the status text is asked for again, as both checks
    // below describe the state without a build.
    CurrentProject->buildRunning = 0;
    UnlockProjectPage();
    EnableCommands();
    EXPECT_EQ(Text(GetDlgItem(ProjectPage, IDC_START)), "Starten");
    for (int id : {IDC_PROJECT_NAME, IDC_SOURCE, IDC_OUTPUT, IDC_COPY_TO}) EXPECT_FALSE(ReadOnly(id)) << id;
    for (int id : {IDC_SOURCE_BROWSE, IDC_COPY_TO_BROWSE, IDC_COPY_TO_LINK, IDC_ACTIVE_PLUGINS}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (int id : LockedButtons) EXPECT_FALSE(SendMessageA(ToolBar, TB_ISBUTTONINDETERMINATE, id, 0)) << id;
    SetStatusText(nullptr);
    EXPECT_EQ(Text(StatusBar), "Aktuelles Projekt: demo");

    // Without a build to cancel, "Starten" is only greyed.
    LockProjectPage(false);
    EXPECT_FALSE(Enabled(IDC_START));
    EXPECT_EQ(Text(GetDlgItem(ProjectPage, IDC_START)), "Starten");
}

// Sends the key down and then up; without the release the system would go on treating Esc as held.
// The input goes to the window with the focus, so a window of this thread must be in front.
void PressEscape() {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// Presses Esc on the box that waits; should the key not end it, OK does
// after two seconds, so that the test cannot hang.
int boxTicks = 0;
// Runs inside the message loop of the box, which also dispatches the timers of the thread. At 100
// milliseconds a tick, Esc comes after about 0.2 seconds and the fallback after about 2.
void CALLBACK EscapeOnTheBox(HWND, UINT, UINT_PTR, DWORD) {
    ++boxTicks;
    if (boxTicks == 2) PressEscape();
    if (boxTicks == 20) PostMessageA(GetActiveWindow(), WM_COMMAND, IDOK, 0);
}

TEST_F(GuiServices, EscapeCancelsOnlyARunningBuild) {
    // A hook limited to a thread of this process needs no module handle when its procedure is in
    // the same process.
    KeyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(KeyboardHook, nullptr);
    CurrentProject = new Project;
    SetForegroundWindow(MainWindow);
    SetFocus(MainWindow);
    const auto pressEscape = [] {
        PressEscape();
        PumpFor(300);
    };
    pressEscape();
    EXPECT_EQ(CurrentProject->abortFlag, 0);
    CurrentProject->buildRunning = 1;
    pressEscape();
    EXPECT_EQ(CurrentProject->abortFlag, 1);

    // Also while a modal box of the program waits for an answer.
    CurrentProject->abortFlag = 0;
    boxTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, EscapeOnTheBox);
    MessageBoxA(MainWindow, "Weiter?", "Frage", MB_OK);
    KillTimer(nullptr, timer);
    EXPECT_EQ(CurrentProject->abortFlag, 1);
    // Fewer than 20 ticks means that Esc closed the box and the fallback was not needed.
    EXPECT_LT(boxTicks, 20);
}

}  // namespace

}  // namespace gui_services_test
