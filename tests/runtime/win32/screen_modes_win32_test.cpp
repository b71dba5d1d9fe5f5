// SCREEN under Wine's virtual display, which has one mode: a mode it lacks
// leaves the display as it was, and so does the way back to the start mode;
// CHARSET and ORIENTATION reach the fonts USEFONT makes; the system
// variables of the screen tell the screen, those of the window the window.
#include <windows.h>

#include "../runtime_test.h"
#include "pgdi.h"
#include "pwin.h"
#include "window_internal.h"
#include "window_library.h"

namespace screen_modes_win32_test {

namespace {

DEVMODEA CurrentMode() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(NULL, ENUM_CURRENT_SETTINGS, &mode);
    return mode;
}

TEST(ScreenModes, AModeTheDisplayLacksChangesNothing) {
    const DEVMODEA before = CurrentMode();
    const long calls[][2] = {{1, 0}, {5, 8}, {2, 1000}, {9, 0}, {0, 0}};
    for (const auto& call : calls) {
        Screen(call[0], call[1]);
        const DEVMODEA after = CurrentMode();
        EXPECT_EQ(after.dmPelsWidth, before.dmPelsWidth) << call[0] << ", " << call[1];
        EXPECT_EQ(after.dmPelsHeight, before.dmPelsHeight) << call[0] << ", " << call[1];
        EXPECT_EQ(after.dmBitsPerPel, before.dmBitsPerPel) << call[0] << ", " << call[1];
    }
    p_RestoreScreenMode();
}

TEST(ScreenModes, TheModeTheDisplayHasIsSetAndPutBack) {
    const DEVMODEA before = CurrentMode();
    const long sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    long mode = 0;
    for (long i = 0; i < 5; ++i)
        if (sizes[i][0] == (long)before.dmPelsWidth && sizes[i][1] == (long)before.dmPelsHeight) mode = i + 1;
    if (mode == 0) GTEST_SKIP() << "the display's size is none of SCREEN's modes";
    Screen(mode, 0);
    EXPECT_EQ(CurrentMode().dmPelsWidth, before.dmPelsWidth);
    p_RestoreScreenMode();
    EXPECT_EQ(CurrentMode().dmPelsWidth, before.dmPelsWidth);
    EXPECT_EQ(CurrentMode().dmBitsPerPel, before.dmBitsPerPel);
}

TEST(ScreenModes, CharSetAndOrientationGoIntoTheNextFont) {
    struct Case {
        long charSet, orientation;
        int lfCharSet, lfEscapement;
    };
    const Case cases[] = {
        {SYMBOL_CHARSET, 900, SYMBOL_CHARSET, 900},
        {ANSI_CHARSET, -450, ANSI_CHARSET, -450},
        {OEM_CHARSET, 3600 + 150, OEM_CHARSET, 150},  // a whole turn more is the same angle
        {256, 0, DEFAULT_CHARSET, 0},                 // no character set number
        {-1, 0, DEFAULT_CHARSET, 0},
    };
    StartWindowLibrary();
    for (const Case& c : cases) {
        CharSet(c.charSet);
        Orientation(c.orientation);
        UseFont(_S("Arial"), 20, 0, 0, 0, 0);
        LOGFONTA font = {};
        ASSERT_EQ(GetObjectA((HFONT)(INT_PTR)g_hFont, sizeof font, &font), (int)sizeof font) << c.charSet;
        EXPECT_EQ(font.lfCharSet, c.lfCharSet) << c.charSet;
        EXPECT_EQ(font.lfEscapement, c.lfEscapement) << c.orientation;
        EXPECT_EQ(font.lfOrientation, c.lfEscapement) << c.orientation;
    }
    CharSet(DEFAULT_CHARSET);
    Orientation(0);
}

// "window 0,0 - %maxx,%maxy" fills the screen: %MaxX and %MaxY are the
// screen's size, not the window's, which %WinLeft ... %WinBottom and Width
// tell.
TEST(ScreenModes, ScreenVariablesAreTheScreensWindowVariablesTheWindows) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_NE(window, (HWND)NULL);
    g_hMainWindow = window;
    HDC screen = GetDC(NULL);
    const int screenBits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(NULL, screen);
    struct Case {
        const char* name;
        int value, expected;
    };
    const Case cases[] = {
        {"%MaxX", MaxX(), GetSystemMetrics(SM_CXSCREEN)},
        {"%MaxY", MaxY(), GetSystemMetrics(SM_CYSCREEN)},
        {"%BitsPixel", BitsPixel(), screenBits},
        {"%WinLeft", WinLeft(), 10},
        {"%WinTop", WinTop(), 20},
        {"%WinRight", WinRight(), 310},
        {"%WinBottom", WinBottom(), 220},
        {"Width(%hWnd)", Width((long)(LONG_PTR)window), 300},
        {"Height(%hWnd, 1)", Height((long)(LONG_PTR)window, 1), 200},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    g_hMainWindow = NULL;
    DestroyWindow(window);
}

}  // namespace

}  // namespace screen_modes_win32_test
