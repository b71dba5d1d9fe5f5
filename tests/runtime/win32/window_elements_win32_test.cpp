// Window elements under Wine on a window of the test standing in for the
// program's main window: what the pointer, icon and menu commands leave on
// it, a pop-up menu chosen by keys, which control has the focus, and the
// German errors for kinds and operations the functions do not know. The
// fixture program window_elements.prf runs the controls themselves.
#include <windows.h>

#include <functional>
#include <string>

#include "../runtime_test.h"
#include "pwin.h"
#include "window_internal.h"

namespace window_elements_win32_test {

namespace {

// One window for all: making a window under Wine takes its time
class WindowElements : public RuntimeTest {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
        windowClass.lpszClassName = "QvxElementsTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "QvxElementsTest", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, NULL,
                                 NULL, GetModuleHandleA(NULL), NULL);
    }
    static void TearDownTestSuite() { DestroyWindow(window); }
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(window);
        g_hMainWindow = window;
    }
    void TearDown() override {
        g_hMainWindow = NULL;
        RuntimeTest::TearDown();
    }
    static HCURSOR ClassCursor() { return (HCURSOR)GetClassLongPtrA(window, GCLP_HCURSOR); }
    static HWND window;
};
HWND WindowElements::window = NULL;

TEST_F(WindowElements, UseCursorSetsTheStandardCursorByNumberAndKeepsItForOthers) {
    UseCursor(_V(2L));
    EXPECT_EQ(ClassCursor(), LoadCursor(NULL, IDC_CROSS));
    UseCursor(_V(99L));
    EXPECT_EQ(ClassCursor(), LoadCursor(NULL, IDC_CROSS));
    UseCursor(_V(_S("fehlt.cur")));
    EXPECT_EQ(ClassCursor(), LoadCursor(NULL, IDC_CROSS));
    UseCursor(_V(0L));
    EXPECT_EQ(ClassCursor(), LoadCursor(NULL, IDC_ARROW));
}

TEST_F(WindowElements, UseIconAndUseExtMenuChangeTheMainWindow) {
    HICON icon = LoadIcon(NULL, IDI_INFORMATION);
    UseIcon(_V((long)(LONG_PTR)icon));
    EXPECT_EQ((HICON)SendMessageA(window, WM_GETICON, ICON_BIG, 0), icon);

    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 10, "Datei");
    UseExtMenu(_V((long)(LONG_PTR)menu), _V(1L));
    EXPECT_EQ(GetMenu(window), menu);
    UseExtMenu(_V((long)(LONG_PTR)menu), _V(0L));
    EXPECT_EQ(GetMenu(window), (HMENU)NULL);
    DestroyMenu(menu);
}

// The keys wait in the queue the menu's loop reads
TEST_F(WindowElements, TrackMenuGivesTheChosenItemOrZero) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 301, "Eins");
    AppendMenuA(menu, MF_STRING, 302, "Zwei");
    SetForegroundWindow(window);
    struct Case {
        std::vector<WPARAM> keys;
        long chosen;
    };
    const Case cases[] = {{{VK_DOWN, VK_DOWN, VK_RETURN}, 302}, {{VK_ESCAPE}, 0}};
    for (const Case& c : cases) {
        for (WPARAM key : c.keys) {
            PostMessageA(window, WM_KEYDOWN, key, 1);
            PostMessageA(window, WM_KEYUP, key, 0xC0000001);
        }
        EXPECT_EQ(TrackMenu((long)(LONG_PTR)menu, 0, 50, 50), c.chosen);
    }
    EXPECT_EQ(TrackMenu(12345, 0, 50, 50), 0) << "no menu";
    DestroyMenu(menu);
}

TEST_F(WindowElements, UnknownKindsAndOperationsAreRuntimeErrors) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {[] { Create(_V(_S("Zauberstab")), 1, PV(0L)); }, "Fehler in Create:\nUnbekannter Typ \"Zauberstab\""},
        {[] { Toolbar(_V(_S("Fliegen")), 0); }, "Fehler in Toolbar:\nUnbekannte Operation \"Fliegen\""},
        {[] { TreeView(_V(_S("Pflanzen")), 0); }, "Fehler in TreeView:\nUnbekannte Operation \"Pflanzen\""},
        {[] { ImageList(_V(_S("Malen")), 0); }, "Fehler in ImageList:\nUnbekannte Operation \"Malen\""},
        {[] { TrayIcon(_V(_S("Blinken")), 0); }, "Fehler in TrayIcon:\nUnbekannte Operation \"Blinken\""},
        {[] { RTF(_V(_S("Drucken")), 0); }, "Fehler in RTF:\nUnbekannte Operation \"Drucken\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ERROR_OF(c.call()), c.text);
}

// Operation names in any letter case; a tray icon that the shell took is
// the one taken away again
TEST_F(WindowElements, OperationsInAnyCaseAndTrayIconsAddedAndDeleted) {
    long tree = TreeView(_V(_S("CREATE")), 5, PV((long)(LONG_PTR)window), PV(0L), PV(0L), PV(100L), PV(100L));
    ASSERT_NE(tree, 0);
    long item = TreeView(_V(_S("add")), 3, PV(tree), PV(0L), PV(_S("Eins")));
    EXPECT_NE(item, 0);
    EXPECT_EQ(TreeView(_V(_S("count")), 1, PV(tree)), 1);
    EXPECT_EQ(TreeView(_V(_S("Delete")), 2, PV(tree), PV(0L)), 1);
    EXPECT_EQ(TreeView(_V(_S("Count")), 1, PV(tree)), 0);

    long id = TrayIcon(_V(_S("Add")), 2, PV((long)(LONG_PTR)LoadIcon(NULL, IDI_APPLICATION)), PV(_S("Tipp")));
    if (id) {
        EXPECT_EQ(TrayIcon(_V(_S("Delete")), 1, PV(id)), 1);
    }
}

// With a handle, GetFocus says whether that control has the focus; without
// one it gives the focused window's handle
TEST_F(WindowElements, GetFocusWithAHandleTellsWhetherThatControlHasIt) {
    HWND first = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window, NULL, NULL, NULL);
    HWND second = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, window, NULL, NULL, NULL);
    ASSERT_TRUE(first && second);
    SetForegroundWindow(window);
    SetFocus_prf((long)(LONG_PTR)first);
    EXPECT_EQ(GetFocus_prf(), (long)(LONG_PTR)first);
    EXPECT_EQ(GetFocus_prf((long)(LONG_PTR)first), 1);
    EXPECT_EQ(GetFocus_prf((long)(LONG_PTR)second), 0);
    SetFocus_prf((long)(LONG_PTR)second);
    EXPECT_EQ(GetFocus_prf((long)(LONG_PTR)first), 0);
    EXPECT_EQ(GetFocus_prf((long)(LONG_PTR)second), 1);
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace

}  // namespace window_elements_win32_test
