// FONT, USEFONT and TBOX on a backing bitmap of the test's own: the font
// sets the size of the text grid's cells, PRINT writes in the font of
// USEFONT until FONT chooses another, the frame's lines run through the
// middle of its border cells in the text colour, single or double.
#include <windows.h>

#include "../runtime_test.h"
#include "pgdi.h"
#include "ptext.h"
#include "pwin.h"
#include "window_internal.h"
#include "window_library.h"

namespace text_box_win32_test {

namespace {

class TextBoxes : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        StartWindowLibrary();
        HDC screen = GetDC(NULL);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(NULL, screen);
        old = SelectObject(dc, bitmap);
        RECT all = {0, 0, 400, 300};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        g_hBackDC = dc;
        Color(0, 15);
        Font(1);
    }
    void TearDown() override {
        g_hBackDC = NULL;
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        RuntimeTest::TearDown();
    }
    // Black at the point: a line is there
    bool Inked(int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 0); }
    static int Cell(HFONT font, bool height) {
        HDC screen = GetDC(NULL);
        HGDIOBJ before = SelectObject(screen, font);
        TEXTMETRICA metrics;
        GetTextMetricsA(screen, &metrics);
        SelectObject(screen, before);
        ReleaseDC(NULL, screen);
        return height ? metrics.tmHeight : metrics.tmAveCharWidth;
    }
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
};

TEST_F(TextBoxes, FontSetsTheGridsCellsAndAnUnknownNumberKeepsThem) {
    struct Case {
        long font;
        int stock;
    };
    const Case cases[] = {{2, OEM_FIXED_FONT}, {0, SYSTEM_FONT}, {7, SYSTEM_FONT}, {1, ANSI_FIXED_FONT}};
    for (const Case& c : cases) {
        Font(c.font);
        EXPECT_EQ(g_nCharWidth, Cell((HFONT)GetStockObject(c.stock), false)) << c.font;
        EXPECT_EQ(g_nCharHeight, Cell((HFONT)GetStockObject(c.stock), true)) << c.font;
    }
}

// PRINT after USEFONT writes as DRAWTEXT does, in that font; after FONT 1
// in the fixed font again, while DRAWTEXT keeps USEFONT's
TEST_F(TextBoxes, PrintWritesInTheFontOfUseFontUntilFontChoosesAnother) {
    const char text[] =
        "Wir gr\xFC\xDF"
        "en";
    // The pixels of a band of rows, its top at y
    const auto band = [&](int y) {
        std::vector<COLORREF> pixels;
        for (int row = y; row < y + 20; ++row) {
            for (int x = 0; x < 200; ++x) pixels.push_back(GetPixel(dc, x, row));
        }
        return pixels;
    };
    struct Case {
        bool useFont;  // otherwise FONT 1 after it
        bool printAsDrawText;
    };
    UseFont(_S("Arial"), 16, 0, 1, 0, 0);
    const HFONT arial = (HFONT)(INT_PTR)g_hFont;
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        if (!c.useFont) Font(1);
        RECT all = {0, 0, 400, 300};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        Locate(1, 1);
        Print(_S(text), 2);
        DrawText_prf(0, 100, _S(text));
        EXPECT_EQ(band(0) == band(100), c.printAsDrawText) << c.useFont;
        EXPECT_NE(band(0), band(200)) << "something was written";
        EXPECT_EQ(g_nCharHeight, Cell(c.useFont ? arial : (HFONT)GetStockObject(ANSI_FIXED_FONT), true)) << c.useFont;
    }
}

TEST_F(TextBoxes, TheFramesLinesRunThroughTheBorderCellsSingleOrDouble) {
    struct Case {
        long style;
        bool doubleAcross, doubleDown;
    };
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, false, true}};
    for (const Case& c : cases) {
        RECT all = {0, 0, 400, 300};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        // Given as the program may write it: the corners the other way round
        TextBox(6, 5, 2, 2, c.style);
        const int w = g_nCharWidth, h = g_nCharHeight;
        int left = w + w / 2, right = 5 * w + w / 2, top = h + h / 2, bottom = 4 * h + h / 2;
        int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
        // Across: the top and bottom edges at the middle column
        for (int y : {top, bottom}) {
            EXPECT_EQ(Inked(middleX, y), !c.doubleAcross) << c.style << " across at " << y;
            EXPECT_EQ(Inked(middleX, y - 2) && Inked(middleX, y + 2), c.doubleAcross) << c.style << " across";
        }
        for (int x : {left, right}) {
            EXPECT_EQ(Inked(x, middleY), !c.doubleDown) << c.style << " down at " << x;
            EXPECT_EQ(Inked(x - 2, middleY) && Inked(x + 2, middleY), c.doubleDown) << c.style << " down";
        }
        EXPECT_FALSE(Inked(middleX, middleY)) << "a frame, not a filled box";
    }
    EXPECT_EQ(ERROR_OF(TextBox(0, 1, 5, 5, 0)), "Fehler in TBox:\nDie Spalten und Zeilen zählen ab 1.");
}

}  // namespace

}  // namespace text_box_win32_test
