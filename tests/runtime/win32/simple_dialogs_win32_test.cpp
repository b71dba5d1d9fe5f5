// The program's small dialogs as a user meets them: a helper thread waits
// for the dialog, types or chooses as the keyboard and mouse would and
// answers it with OK, Abbrechen, the close box or a key (the dialogs share
// their window, so each way out is tried where it matters most; each case
// costs Wine two seconds to take the window down without a window manager). INPUT$ gives the
// line, EDITBOX edits the program's list, LISTBOX$ chooses from it,
// PASSWORD lets the program go on or ends it. Without a main window the
// calling thread serves the dialog; with one, the window's thread does.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../support/quorvantix_program.h"
#include "../../support/win32_windows.h"
#include "../runtime_test.h"
#include "pwin.h"
#include "window_internal.h"
#include "window_library.h"

namespace simple_dialogs_win32_test {

namespace {

using quorvantix_test::FindChild;
using quorvantix_test::PressButton;
using quorvantix_test::WaitFor;
using quorvantix_test::WindowText;

// How the user ends a dialog: a button, the close box or Return
const UINT kCloseBox = WM_CLOSE;
const UINT kReturnKey = VK_RETURN;

typedef std::function<void(HWND dialog)> Action;

void Answer(HWND dialog, UINT answer) {
    if (answer == kCloseBox) {
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    } else if (answer == kReturnKey) {
        // Through the queue to the dialog's edit or list, as the keyboard
        // delivers it there
        HWND control = FindChild(dialog, "Edit");
        if (!control) control = FindChild(dialog, "ListBox");
        PostMessageA(control, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(control, WM_KEYUP, VK_RETURN, 0xC0000001);
    } else {
        PressButton(dialog, (int)answer);
    }
}

// The user: waits for the visible dialog titled title, does what act says
// and answers it; found tells whether the dialog came
std::thread User(const char* title, Action act, UINT answer, bool* found) {
    return std::thread([=] {
        HWND dialog = nullptr;
        // Visible only once its controls are there
        *found = WaitFor(
            [&] {
                dialog = FindWindowA("QuorvantixProgramDialog", title);
                return dialog && IsWindowVisible(dialog);
            },
            20);
        if (!*found) return;
        if (act) act(dialog);
        Answer(dialog, answer);
    });
}

void Type(HWND control, const char* text) {
    for (const char* p = text; *p; ++p) SendMessageA(control, WM_CHAR, (WPARAM)(unsigned char)*p, 1);
}

void FillList(const std::vector<const char*>& entries) {
    ClearList();
    for (const char* entry : entries) AddString(_S(entry));
}

std::vector<std::string> ListEntries() {
    std::vector<std::string> entries;
    for (long i = 0; i < GetCount((long)(LONG_PTR)p_ProgramList()); ++i) entries.push_back(Bytes(ListBoxItem(i)));
    return entries;
}

void ExpectClosed() { EXPECT_EQ(FindWindowA("QuorvantixProgramDialog", nullptr), nullptr) << "the dialog stays open"; }

class SimpleDialogs : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        if (!CanCreateWindows()) GTEST_SKIP() << "no window can be created here";
    }
};

TEST_F(SimpleDialogs, InputGivesTheTypedLineOnOkAndReturnEmptyOnCancel) {
    struct Case {
        const char* typed;
        UINT answer;
        const char* result;
    };
    const Case cases[] = {
        {"Anna M\xfcller", IDOK, "Anna M\xfcller"},
        {"", IDOK, "Vorgabe"},
        {"Anna", kReturnKey, "Anna"},
        {"Anna", IDCANCEL, ""},
        {"Anna", kCloseBox, ""},
    };
    for (const Case& c : cases) {
        bool found = false;
        std::thread user = User(
            "Eingabe", [&](HWND dialog) { Type(FindChild(dialog, "Edit"), c.typed); }, c.answer, &found);
        p_string result = InputBox(_S("Eingabe"), _S("Ihr Name:"), _S("Vorgabe"));
        user.join();
        EXPECT_TRUE(found) << c.typed;
        EXPECT_EQ(Bytes(result), c.result) << c.typed << " / " << c.answer;
        ExpectClosed();
    }
}

TEST_F(SimpleDialogs, EditBoxShowsTheListAsLinesAndTakesThemBackOnlyOnOk) {
    struct Case {
        long kind;
        const char* typed;  // replaces the text; null leaves it
        UINT answer;
        long result;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {0, "drei\rvier\r", IDOK, 1, {"drei", "vier"}},
        {0, "drei\r\rvier", IDOK, 1, {"drei", "", "vier"}},
        {0, "", IDOK, 1, {}},
        {0, "drei", IDCANCEL, 0, {"eins", "zwei"}},
        {1, nullptr, IDOK, 1, {"eins", "zwei"}},
    };
    for (const Case& c : cases) {
        FillList({"eins", "zwei"});
        bool found = false;
        std::string shown;
        LONG style = 0;
        std::thread user = User(
            "Notizen",
            [&](HWND dialog) {
                HWND edit = FindChild(dialog, "Edit");
                shown = WindowText(edit);
                style = GetWindowLongA(edit, GWL_STYLE);
                if (!c.typed) return;
                SendMessageA(edit, EM_SETSEL, 0, -1);
                SendMessageA(edit, WM_CLEAR, 0, 0);
                Type(edit, c.typed);
            },
            c.answer, &found);
        long result = EditBox(_S("Notizen"), c.kind);
        user.join();
        EXPECT_TRUE(found) << c.kind << " " << (c.typed ? c.typed : "-");
        EXPECT_EQ(shown, "eins\r\nzwei");
        EXPECT_EQ((style & ES_READONLY) != 0, c.kind == 1);
        EXPECT_EQ(result, c.result) << (c.typed ? c.typed : "-") << " / " << c.answer;
        EXPECT_EQ(ListEntries(), c.list) << (c.typed ? c.typed : "-") << " / " << c.answer;
        ExpectClosed();
    }
}

TEST_F(SimpleDialogs, ListBoxGivesTheChosenEntryOfTheProgramsList) {
    struct Case {
        std::vector<const char*> list;
        long kind;
        int chosen;  // the position selected, -1 leaves the first
        UINT answer;
        bool doubleClick;
        const char* result;
    };
    const Case cases[] = {
        {{"Birne", "Apfel", "Kiwi"}, 0, 1, IDOK, false, "Apfel"},
        {{"Birne", "Apfel", "Kiwi"}, 0, -1, kReturnKey, false, "Birne"},
        {{"Birne", "Apfel", "Kiwi"}, 1, 0, IDOK, false, "Apfel"},
        {{"Birne", "Apfel", "Kiwi"}, 0, 2, kCloseBox, true, "Kiwi"},
        {{"Birne", "Apfel", "Kiwi"}, 0, 2, IDCANCEL, false, ""},
        {{}, 0, -1, IDOK, false, ""},
    };
    for (const Case& c : cases) {
        FillList(c.list);
        bool found = false;
        long shown = -1;
        std::thread user = User(
            "Obst",
            [&](HWND dialog) {
                HWND list = FindChild(dialog, "ListBox");
                shown = (long)SendMessageA(list, LB_GETCOUNT, 0, 0);
                if (c.chosen >= 0) SendMessageA(list, LB_SETCURSEL, (WPARAM)c.chosen, 0);
                // A double click chooses by itself: the close box after it finds the dialog gone
                if (c.doubleClick)
                    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK), (LPARAM)list);
            },
            c.answer, &found);
        p_string result = ListBox(_S("Obst"), c.kind);
        user.join();
        EXPECT_TRUE(found) << c.result;
        EXPECT_EQ(shown, (long)c.list.size());
        EXPECT_EQ(Bytes(result), c.result) << c.kind << " " << c.chosen << " / " << c.answer;
        EXPECT_EQ(ListEntries().size(), c.list.size()) << "the program's list stays as it was";
        ExpectClosed();
    }
}

struct Ended {
    std::string title, text;
    int exitCode;
};

void ThrowEnded(const char* title, const char* text, int exitCode) { throw Ended{title, text, exitCode}; }

TEST_F(SimpleDialogs, PasswordLetsTheProgramGoOnOnlyWithTheRightOne) {
    struct Case {
        const char* typed;
        UINT answer;
        const char* ending;  // null: the program goes on
    };
    const Case cases[] = {
        {"Geheim", kReturnKey, nullptr},
        {"geheim", IDOK, "Das Passwort ist falsch.\nDas Programm wird beendet."},
        {"Geheim", IDCANCEL, "Ohne das Passwort l\xe4uft das Programm nicht.\nDas Programm wird beendet."},
    };
    p_SetFatalErrorHandler(ThrowEnded);
    for (const Case& c : cases) {
        bool found = false;
        LONG style = 0;
        std::thread user = User(
            "Passwort",
            [&](HWND dialog) {
                HWND edit = FindChild(dialog, "Edit");
                style = GetWindowLongA(edit, GWL_STYLE);
                Type(edit, c.typed);
            },
            c.answer, &found);
        std::string ending;
        try {
            PassWord(_S("Geheim"));
        } catch (const Ended& ended) {
            EXPECT_EQ(ended.title, "Passwort");
            EXPECT_EQ(ended.exitCode, 0) << "a clean end";
            ending = ended.text;
        }
        user.join();
        EXPECT_TRUE(found) << c.typed;
        EXPECT_TRUE(style & ES_PASSWORD) << "the password shows as it is typed";
        EXPECT_EQ(ending, c.ending ? c.ending : "") << c.typed << " / " << c.answer;
        ExpectClosed();
    }
}

// With a main window its thread serves the dialog, and its message loop
// must give the dialog its keys: Return there is OK, Escape Abbrechen
TEST_F(SimpleDialogs, TheMainWindowsLoopGivesTheDialogItsKeys) {
    StartWindowLibrary();
    std::thread windowThread([] { p_RunProgram(); });
    ASSERT_TRUE(WaitFor([] { return g_hMainWindow && IsWindowVisible(g_hMainWindow); }, 20));
    struct Case {
        WPARAM key;
        UINT otherwise;  // pressed when the key did not close the dialog
        const char* result;
    };
    for (const Case& c : {Case{VK_RETURN, IDCANCEL, "Vorgabe"}, Case{VK_ESCAPE, IDOK, ""}}) {
        bool found = false;
        std::thread user = User(
            "Eingabe",
            [&](HWND dialog) {
                HWND edit = FindChild(dialog, "Edit");
                PostMessageA(edit, WM_KEYDOWN, c.key, 1);
                PostMessageA(edit, WM_KEYUP, c.key, 0xC0000001);
                WaitFor([&] { return !IsWindow(dialog); }, 10);
            },
            c.otherwise, &found);
        p_string result = InputBox(_S("Eingabe"), _S("Ihr Name:"), _S("Vorgabe"));
        user.join();
        EXPECT_TRUE(found);
        EXPECT_EQ(Bytes(result), c.result) << c.key;
    }
    // The close box would only tell the program; its end is the quit
    PostThreadMessageA(GetWindowThreadProcessId(g_hMainWindow, NULL), WM_QUIT, 0, 0);
    windowThread.join();
}

}  // namespace

}  // namespace simple_dialogs_win32_test
