// Where the drawing commands draw when STARTPAINT and NEWMETAFILE redirect
// them: the target opened last wins, closing it goes back to the one left,
// and %hDC follows. The fixture program drawing_targets.prf records a
// metafile, plays it into the window and reads the pixels back.
#include <windows.h>

#include <functional>
#include <string>

#include "../runtime_test.h"
#include "pgdi.h"
#include "pwin.h"
#include "window_internal.h"
#include "window_library.h"

namespace drawing_targets_win32_test {

namespace {

// The drawing commands take the window's lock. One window for all: making
// a window under Wine takes its time.
class DrawingTargets : public RuntimeTest {
protected:
    static void SetUpTestSuite() {
        StartWindowLibrary();
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    }
    static void TearDownTestSuite() { DestroyWindow(window); }
    void SetUp() override {
        RuntimeTest::SetUp();
        memory = CreateCompatibleDC(NULL);
        bitmap = CreateBitmap(20, 20, 1, 32, NULL);
        old = SelectObject(memory, bitmap);
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        file = std::string(folder) + "qvx_drawing_targets.emf";
    }
    void TearDown() override {
        EndPaint_prf();
        CloseMetaFile();
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DeleteFileA(file.c_str());
        RuntimeTest::TearDown();
    }
    static HDC Current() { return (HDC)(INT_PTR)g_hCurrentDC; }
    long Memory() const { return (long)(LONG_PTR)memory; }

    static HWND window;
    HDC memory = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    std::string file;
};
HWND DrawingTargets::window = NULL;

TEST_F(DrawingTargets, BadTargetsAreRuntimeErrors) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {[] { StartPaint_prf(12345); }, "Fehler in StartPaint:\n12345 ist weder ein Fenster noch ein Gerätekontext."},
        {[] { NewMetaFile(_S(""), 10, 10); }, "Fehler in NewMetaFile:\nDie Metadatei braucht einen Dateinamen."},
        {[] { NewMetaFile(_S("C:\\kein\\ordner\\bild.emf"), 10, 10); },
         "Fehler in NewMetaFile:\nDie Metadatei \"C:\\kein\\ordner\\bild.emf\" kann nicht angelegt werden."},
    };
    for (const Case& c : cases) EXPECT_EQ(ERROR_OF(c.call()), c.text);
    EXPECT_EQ(CloseMetaFile(), 0) << "nothing was recorded";
}

TEST_F(DrawingTargets, TheTargetOpenedLastWinsUntilItEnds) {
    HDC back = Current();
    long meta = NewMetaFile(_S(file.c_str()), 20, 20);
    ASSERT_NE(meta, 0);
    EXPECT_EQ(g_hCurrentDC, (int)meta);

    StartPaint_prf(Memory());
    EXPECT_EQ(Current(), memory);
    UseBrush(1, RGB(0, 0, 255));
    UsePen(0, 1, RGB(0, 0, 255));
    Rectangle_prf(0, 0, 10, 10);
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(0, 0, 255));
    StartPaint_prf(-1);
    EXPECT_EQ(Current(), back) << "a second STARTPAINT replaces the first";
    EndPaint_prf();
    EXPECT_EQ(g_hCurrentDC, (int)meta) << "the recording goes on";

    EXPECT_EQ(CloseMetaFile(), 1);
    EXPECT_EQ(Current(), back);
    EXPECT_EQ(CloseMetaFile(), 0);
    HENHMETAFILE written = GetEnhMetaFileA(file.c_str());
    EXPECT_TRUE(written);
    DeleteEnhMetaFile(written);

    // A recording opened inside STARTPAINT takes over until it is closed
    StartPaint_prf(Memory());
    meta = NewMetaFile(_S(file.c_str()), 0, 0);
    EXPECT_EQ(g_hCurrentDC, (int)meta);
    EXPECT_EQ(CloseMetaFile(), 1);
    EXPECT_EQ(Current(), memory);
    EndPaint_prf();
    EXPECT_EQ(Current(), back);
}

TEST_F(DrawingTargets, AWindowIsDrawnThroughItsOwnDeviceContext) {
    ASSERT_TRUE(window);
    StartPaint_prf((long)(LONG_PTR)window);
    EXPECT_EQ(WindowFromDC(Current()), window);
    EndPaint_prf();
    EXPECT_NE(WindowFromDC(Current()), window);
}

// The window is not painted while the test runs (nobody pumps its
// messages), so its update region shows what was asked of it
TEST_F(DrawingTargets, HeldUpdatesWaitForTheLastHoldOrRepaint) {
    ASSERT_TRUE(window);
    g_hMainWindow = window;
    struct Step {
        const char* what;
        std::function<void()> call;
        bool repaints;
    };
    const Step steps[] = {
        {"drawn", [] { p_InvalidateWindow(NULL); }, true},
        {"SETAUTOPAINT 0", [] { SetAutoPaint(0); }, false},
        {"drawn while held", [] { p_InvalidateWindow(NULL); }, false},
        {"STARTPAINT -1", [] { StartPaint_prf(-1); }, false},
        {"SETAUTOPAINT 1 inside STARTPAINT -1", [] { SetAutoPaint(1); }, false},
        {"ENDPAINT, the last hold", [] { EndPaint_prf(); }, true},
        {"STARTPAINT -1 again", [] { StartPaint_prf(-1); }, false},
        {"REPAINT while held", [] { RePaint(); }, true},
        {"drawn while still held", [] { p_InvalidateWindow(NULL); }, false},
        {"STARTPAINT into the main window ends STARTPAINT -1", [] { StartPaint_prf((long)(LONG_PTR)window); }, true},
        {"ENDPAINT of that", [] { EndPaint_prf(); }, false},
    };
    for (const Step& step : steps) {
        ValidateRect(window, NULL);
        step.call();
        EXPECT_EQ(GetUpdateRect(window, NULL, FALSE) != 0, step.repaints) << step.what;
    }
    g_hMainWindow = NULL;
}

}  // namespace

}  // namespace drawing_targets_win32_test
