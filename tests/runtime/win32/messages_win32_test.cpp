// The question before a window closes, answered by a helper thread as a
// user would, and the errors and values of the message functions that the
// fixture program messages.prf cannot show.
#include <windows.h>

#include <thread>

#include "../runtime_test.h"
#include "pwin.h"
#include "window_internal.h"
#include "window_library.h"

namespace messages_win32_test {

namespace {

// The event queue the hot keys fill is made by the library's start
class Messages : public RuntimeTest {
protected:
    static void SetUpTestSuite() { StartWindowLibrary(); }
};

// Clicks the answer in the question box titled like the window
std::thread Answer(const char* title, int button) {
    return std::thread([title, button] {
        for (int i = 0; i < 200; ++i) {
            HWND box = FindWindowA("#32770", title);
            if (box) {
                PostMessageA(box, WM_COMMAND, (WPARAM)button, 0);
                return;
            }
            Sleep(50);
        }
    });
}

TEST_F(Messages, TheCloseQuestionKeepsTheWindowOnNoAndLetsItCloseOtherwise) {
    HWND window = CreateWindowExA(0, "STATIC", "Frage", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window);
    LRESULT answer = 1;
    SetCloseMsg((long)(LONG_PTR)window, _S("Wirklich?"));
    struct Case {
        int button;
        bool kept;
    };
    for (const Case& c : {Case{IDNO, true}, Case{IDYES, false}}) {
        std::thread answering = Answer("Frage", c.button);
        EXPECT_EQ(p_ProgramWindowMessage(window, WM_CLOSE, 0, 0, &answer), c.kept) << c.button;
        answering.join();
    }
    SetCloseMsg((long)(LONG_PTR)window, _S(""));
    EXPECT_FALSE(p_ProgramWindowMessage(window, WM_CLOSE, 0, 0, &answer)) << "no question asked";
    DestroyWindow(window);
}

TEST_F(Messages, SubclassingNeedsAWindowAndHotKeysTakeTheirLastItem) {
    EXPECT_EQ(ERROR_OF(SubClass(12345, 1)), "Fehler in SubClass:\nDas Fenster gibt es nicht");
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
    AddHotKey(10, VK_F5, 0);
    AddHotKey(11, VK_F5, 0);
    LRESULT answer = 1;
    EXPECT_TRUE(p_ProgramWindowMessage(window, WM_KEYDOWN, VK_F5, 0, &answer));
    p_event event = {};
    ASSERT_TRUE(p_TakeEvent(QRVTX_EVENT_COMMAND, &event));
    EXPECT_EQ(event.code, 11);
    EXPECT_FALSE(p_ProgramWindowMessage(window, WM_KEYDOWN, VK_F6, 0, &answer));
    DestroyWindow(window);
    EXPECT_EQ(ScanKey(VK_ESCAPE), 1);
}

// A user message is answered at once with what SETUANSWER set last, and
// still reaches the program's WAITINPUT
TEST_F(Messages, UserMessagesGetTheAnswerSetLast) {
    const UINT message = WM_APP + 77;
    AddUserMessages(1, (long)message);
    struct Case {
        long set, before;
    };
    for (const Case& c : {Case{42, 0}, Case{-1, 42}, Case{0, -1}}) {
        EXPECT_EQ(SetUserAnswer(c.set), c.before);
        LRESULT answer = 12345;
        EXPECT_TRUE(p_ProgramWindowMessage(NULL, message, 7, 8, &answer));
        EXPECT_EQ(answer, (LRESULT)c.set);
        p_event event = {};
        ASSERT_TRUE(p_TakeEvent(QRVTX_EVENT_USER, &event));
        EXPECT_EQ(event.code, (int)message);
    }
}

}  // namespace

}  // namespace messages_win32_test
