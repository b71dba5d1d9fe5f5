// The owner-drawn controls under Wine, as real windows in a parent that
// records the notifications it gets; the mouse is fed as the messages the
// system would send.
#include "app/custom_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace custom_controls_test {

namespace {

// Drives real control windows through sent messages and checks what their parent hears, what state
// they keep and which pixels they paint. The fixture registers the window classes once for the
// suite and gives each test a new visible parent. ParentProc turns every WM_COMMAND into a
// Notification, taking the check state and the mouse capture at that very moment, because both may
// differ once the click is over. Tests with several cases clear the shared list before each case,
// so the counts belong to that case alone.
struct Notification {
    int id;
    int code;
    LRESULT checkDuringClick;
    HWND captureDuringClick;
};
// Global because the window procedure is a plain function without access to the fixture.
std::vector<Notification> Notifications;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // For a control's WM_COMMAND, lParam is its window, the low word of wParam its id and the
        // high word the notification code.
        HWND control = reinterpret_cast<HWND>(lParam);
        // The control is asked from inside its own notification. The message runs nested on the
        // same thread, so the answer is the state before the control's click handling has gone on.
        Notifications.push_back(
            {LOWORD(wParam), HIWORD(wParam), SendMessageA(control, BM_GETCHECK, 0, 0), GetCapture()});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CustomControls : public ::testing::Test {
protected:
    // Classes must be registered before the first window of any test is created from them.
    static void SetUpTestSuite() {
        RegisterCustomControls();
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.lpszClassName = "CustomControlsTestParent";
        parentClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&parentClass);
    }
    // Runs after the last test has destroyed its parent: Windows refuses to unregister a class
    // that still has windows.
    static void TearDownTestSuite() {
        UnregisterCustomControls();
        UnregisterClassA("CustomControlsTestParent", nullptr);
    }
    void SetUp() override {
        Notifications.clear();
        parent = CreateWindowA("CustomControlsTestParent", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
        // A fatal failure in SetUp keeps the test body from running without a parent.
        ASSERT_NE(parent, nullptr);
    }
    // Destroying the parent destroys its child windows too, so tests need not clean up their
    // controls.
    void TearDown() override { DestroyWindow(parent); }

    HWND Make(const char* className, const char* text, int id, int width = 120, int height = 24) {
        // For a child window the menu argument is its id, the one that comes back in the parent's
        // WM_COMMAND.
        HWND control = CreateWindowA(className, text, WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Not an ASSERT, because that returns without a value and this function has to return a
        // window.
        EXPECT_NE(control, nullptr) << className;
        return control;
    }
    // Coordinates are relative to the control's client area. The message is sent, not posted, so
    // the control has dealt with it when this returns, and the real cursor stays where it is.
    static void Mouse(HWND control, UINT message, int x, int y) {
        SendMessageA(control, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }

    HWND parent = nullptr;
};

TEST_F(CustomControls, TextMessagesBehaveLikeStandardControls) {
    // Longer than the 265 characters the controls are expected to keep, so that the cut shows.
    const std::string longText(300, 't');
    for (const char* className : {ColorButtonClass, ColorCheckBoxClass, LinkButtonClass}) {
        HWND control = Make(className, "Start", 1);
        char buffer[400] = "";
        // WM_GETTEXT returns the characters copied without the NUL, hence 5 for "Start".
        EXPECT_EQ(SendMessageA(control, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 5) << className;
        EXPECT_STREQ(buffer, "Start") << className;
        SetWindowTextA(control, longText.c_str());
        EXPECT_EQ(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0), 265) << className;
        EXPECT_EQ(GetWindowTextA(control, buffer, sizeof buffer), 265) << className;
        EXPECT_EQ(std::string(buffer), longText.substr(0, 265)) << className;
        // A buffer too small takes what fits and its NUL.
        char small[8] = "";
        // Of 8 bytes one goes to the NUL, which leaves 7 characters.
        EXPECT_EQ(SendMessageA(control, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 7) << className;
        EXPECT_STREQ(small, "ttttttt") << className;
        SetWindowTextA(control, "Neu");
        EXPECT_EQ(GetWindowTextA(control, buffer, sizeof buffer), 3) << className;
        EXPECT_STREQ(buffer, "Neu") << className;
        DestroyWindow(control);
        // A window created with a null text must report an empty one.
        HWND unnamed = Make(className, nullptr, 2);
        EXPECT_EQ(GetWindowTextLengthA(unnamed), 0) << className;
        DestroyWindow(unnamed);
    }
}

TEST_F(CustomControls, AButtonNotifiesOnlyForAPressReleasedInside) {
    // One button serves all cases, so a press left hanging by one case would show in the next.
    HWND button = Make(ColorButtonClass, "Starten", 7);
    struct Case {
        const char* what;
        bool enabled;
        // The button is 120 wide, so 60 is its middle and 500 lies far beyond its right edge.
        int releaseX;  // inside: 60, outside: 500
        size_t notifications;
    };
    const Case cases[] = {
        {"released inside", true, 60, 1},
        {"released outside", true, 500, 0},
        {"disabled", false, 60, 0},
    };
    for (const Case& c : cases) {
        Notifications.clear();
        // Disabling stops only the system's own input. Sent messages still arrive, so the control
        // itself has to ignore the press.
        EnableWindow(button, c.enabled);
        Mouse(button, WM_MOUSEMOVE, 60, 12);
        Mouse(button, WM_LBUTTONDOWN, 60, 12);
        Mouse(button, WM_MOUSEMOVE, c.releaseX, 12);
        Mouse(button, WM_LBUTTONUP, c.releaseX, 12);
        // Fatal, because the entry at index 0 is read next.
        ASSERT_EQ(Notifications.size(), c.notifications) << c.what;
        if (c.notifications) {
            EXPECT_EQ(Notifications[0].id, 7);
            EXPECT_EQ(Notifications[0].code, BN_CLICKED);
        }
        // The capture must be gone after a release outside as well, where no notification tells of
        // the end of the press.
        EXPECT_NE(GetCapture(), button) << c.what;
    }
}

TEST_F(CustomControls, ACheckBoxFlipsAfterItsNotification) {
    HWND box = Make(ColorCheckBoxClass, "Auto-Make", 9);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), 0);
    Mouse(box, WM_MOUSEMOVE, 5, 12);
    Mouse(box, WM_LBUTTONDOWN, 5, 12);
    Mouse(box, WM_LBUTTONUP, 5, 12);
    ASSERT_EQ(Notifications.size(), 1u);
    EXPECT_EQ(Notifications[0].checkDuringClick, 0) << "the parent sees the state before the click";
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), 1);

    struct Case {
        WPARAM value;
        LRESULT after;
    };
    // The order matters, as each value acts on the state left by the one before. 2 is tried after
    // 0 and after 1 and changes neither, so it is ignored rather than turned into a fixed state; 7
    // is ignored likewise.
    const Case cases[] = {{0, 0}, {2, 0}, {1, 1}, {2, 1}, {7, 1}};
    for (const Case& c : cases) {
        SendMessageA(box, BM_SETCHECK, c.value, 0);
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), c.after) << c.value;
    }
    // Disabled: the press is ignored.
    Notifications.clear();
    EnableWindow(box, FALSE);
    Mouse(box, WM_LBUTTONDOWN, 5, 12);
    Mouse(box, WM_LBUTTONUP, 5, 12);
    EXPECT_TRUE(Notifications.empty());
    // The last case above left the box checked, so a press that got through would show as 0 here.
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), 1);
}

// A click by the mouse or by Space on the focused control, shown or with
// its parent hidden (a page behind the log). The parent hears of a click
// only once the control has let the mouse go: its handler may run a whole
// build, and a control holding the mouse meanwhile took every click.
TEST_F(CustomControls, OnlyAShownControlTakesAClickAndLetsTheMouseGoBeforeItTells) {
    struct Case {
        const char* className;
        bool bySpace;
        bool shown;
        size_t notifications;
    };
    // Shown and hidden cases are mixed on purpose of coverage by class and input; each one makes
    // its own control, so no state carries over.
    const Case cases[] = {
        {ColorButtonClass, false, true, 1},    {ColorButtonClass, true, true, 1},
        {ColorButtonClass, false, false, 0},   {ColorButtonClass, true, false, 0},
        {ColorCheckBoxClass, false, true, 1},  {ColorCheckBoxClass, true, true, 1},
        {ColorCheckBoxClass, false, false, 0}, {LinkButtonClass, false, true, 1},
        {LinkButtonClass, true, true, 1},      {LinkButtonClass, false, false, 0},
    };
    for (const Case& c : cases) {
        // Names the case in every failure below, since the checks themselves do not say which one
        // is running.
        SCOPED_TRACE(testing::Message() << c.className << (c.bySpace ? " Space" : " mouse")
                                        << (c.shown ? " shown" : " hidden"));
        HWND control = Make(c.className, "Ok", 5);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        // The focus is set while the parent is still shown; the parent is hidden only afterwards.
        SetFocus(control);
        // Only the parent is hidden. The control keeps its own WS_VISIBLE style, so it has to take
        // its ancestors into account to know that it cannot be seen.
        if (!c.shown) ShowWindow(parent, SW_HIDE);
        Notifications.clear();
        if (c.bySpace) {
            SendMessageA(control, WM_KEYDOWN, VK_SPACE, 0);
            SendMessageA(control, WM_KEYUP, VK_SPACE, 0xC0000001);
        } else {
            Mouse(control, WM_MOUSEMOVE, 3, 3);
            Mouse(control, WM_LBUTTONDOWN, 3, 3);
            Mouse(control, WM_LBUTTONUP, 3, 3);
        }
        ASSERT_EQ(Notifications.size(), c.notifications);
        if (c.notifications) {
            // Taken inside the parent's handler, this proves that the capture was released before
            // the notification and not just after it.
            EXPECT_EQ(Notifications[0].captureDuringClick, nullptr);
        }
        EXPECT_EQ(GetCapture(), nullptr);
        // The parent is shared by all cases; left hidden, it would make the next shown case fail.
        if (!c.shown) ShowWindow(parent, SW_SHOW);
        DestroyWindow(control);
    }
}

TEST_F(CustomControls, ALinkAtTheTopLeftIsHotOnlyOverItsText) {
    HWND link = Make(LinkButtonClass, "Ordner", 11, 300, 40);
    SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    SetControlState(link, 1);
    struct Case {
        int x, y;
        size_t notifications;
    };
    // In a control of 300 by 40, the first point lies on the text in the upper left corner, the
    // second far to its right and the third below it. The last two are inside the window, so a
    // control that tested only its own bounds would notify three times.
    const Case cases[] = {{3, 3, 1}, {290, 3, 0}, {3, 35, 0}};
    for (const Case& c : cases) {
        Notifications.clear();
        Mouse(link, WM_MOUSEMOVE, c.x, c.y);
        Mouse(link, WM_LBUTTONDOWN, c.x, c.y);
        Mouse(link, WM_LBUTTONUP, c.x, c.y);
        EXPECT_EQ(Notifications.size(), c.notifications) << c.x << "," << c.y;
    }
}

TEST_F(CustomControls, ControlsPaintTheirColours) {
    // A COLORREF holds blue, green and red from the high byte down, so this is red 255, green 255,
    // blue 222.
    const COLORREF page = 0xDEFFFF;
    // The empty text keeps letters away from the pixel read below.
    HWND button = Make(ColorButtonClass, "", 1, 60, 24);
    SetControlColor(button, TextColorSlot, 0);
    SetControlColor(button, BackgroundColorSlot, RGB(200, 30, 30));
    SetControlStyle(button, 2);
    // Two pixels high, so row 0 is the upper line and row 1 the lower one.
    HWND separator =
        CreateWindowA(BorderStaticClass, "", WS_CHILD | WS_VISIBLE, 10, 60, 200, 2, parent, nullptr, nullptr, nullptr);
    SetControlColor(separator, UpperLineColorSlot, RGB(0, 0, 255));
    SetControlColor(separator, LowerLineColorSlot, RGB(0, 255, 0));
    HWND box = CreateWindowA(ColorCheckBoxClass, "", WS_CHILD | WS_VISIBLE, 10, 80, 100, 20, parent, nullptr, nullptr,
                             nullptr);
    SetControlColor(box, CheckBackgroundColorSlot, page);
    // The colours were set after the window was made, so the whole separator is marked for
    // painting again.
    InvalidateRect(separator, nullptr, TRUE);
    // UpdateWindow paints at once whatever is marked invalid instead of waiting for a message
    // loop, which this test does not run. The parent comes first, then the controls on it, and
    // only then are pixels read.
    UpdateWindow(parent);
    UpdateWindow(button);
    UpdateWindow(separator);
    UpdateWindow(box);
    HDC dc = GetDC(button);
    EXPECT_EQ(GetPixel(dc, 30, 5), RGB(200, 30, 30));
    ReleaseDC(button, dc);
    dc = GetDC(separator);
    EXPECT_EQ(GetPixel(dc, 50, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 50, 1), RGB(0, 255, 0));
    ReleaseDC(separator, dc);
    dc = GetDC(box);
    // Near the right edge of a box 100 wide and without text, so the page colour has to show
    // there.
    EXPECT_EQ(GetPixel(dc, 90, 2), page);
    ReleaseDC(box, dc);
}

}  // namespace

}  // namespace custom_controls_test
