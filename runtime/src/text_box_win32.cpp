// The text grid's font and frames: FONT chooses one of the three fonts of
// the text output, TBOX draws a frame around character cells. The frame is
// drawn with lines, not box characters: the ANSI fonts have none.
#include <windows.h>

#include "pbase.h"
#include "ptext.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

namespace {
// Double lines stand this far on either side of a single line's place
const int kDoubleGap = 2;

void Line(int x1, int y1, int x2, int y2) {
    MoveToEx(g_hBackDC, x1, y1, NULL);
    LineTo(g_hBackDC, x2, y2);
}

// A horizontal edge from left to right at y, doubled or not
void Across(int left, int right, int y, bool twice) {
    if (!twice) {
        Line(left, y, right + 1, y);
        return;
    }
    Line(left, y - kDoubleGap, right + 1, y - kDoubleGap);
    Line(left, y + kDoubleGap, right + 1, y + kDoubleGap);
}

void Down(int x, int top, int bottom, bool twice) {
    if (!twice) {
        Line(x, top, x, bottom + 1);
        return;
    }
    Line(x - kDoubleGap, top, x - kDoubleGap, bottom + 1);
    Line(x + kDoubleGap, top, x + kDoubleGap, bottom + 1);
}
}  // namespace

// FONT 0 the system font, 1 the fixed ANSI font (the start), 2 the fixed
// OEM font; another number keeps the font
void Font(long font) {
    static const int kStockFonts[] = {SYSTEM_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT};
    if (font < 0 || font > 2) return;
    p_SetTextFont((HFONT)GetStockObject(kStockFonts[font]));
}

// TBOX x1, y1 - x2, y2, style: a frame through the cells of columns x1 to
// x2 and rows y1 to y2 (from 1, as LOCATE counts) in the text colour.
// Style 0 single lines, 1 double, 2 double across and single down, 3
// single across and double down.
void TextBox(long x1, long y1, long x2, long y2, long style) {
    if (x1 > x2) {
        long swap = x1;
        x1 = x2;
        x2 = swap;
    }
    if (y1 > y2) {
        long swap = y1;
        y1 = y2;
        y2 = swap;
    }
    if (x1 < 1 || y1 < 1) p_RuntimeError("TBox", "Die Spalten und Zeilen zählen ab 1.");
    bool across = style == 1 || style == 2, down = style == 1 || style == 3;
    // The lines run through the middle of the border cells
    int left = (int)(x1 - 1) * g_nCharWidth + g_nCharWidth / 2, right = (int)(x2 - 1) * g_nCharWidth + g_nCharWidth / 2;
    int top = (int)(y1 - 1) * g_nCharHeight + g_nCharHeight / 2,
        bottom = (int)(y2 - 1) * g_nCharHeight + g_nCharHeight / 2;
    if (!g_hBackDC) return;
    p_LockWindow();
    HPEN pen = CreatePen(PS_SOLID, 1, g_crTextColor);
    HPEN old = (HPEN)SelectObject(g_hBackDC, pen);
    if (across && down) {
        // Two frames inside each other, so the corners close
        HBRUSH hollow = (HBRUSH)SelectObject(g_hBackDC, GetStockObject(NULL_BRUSH));
        Rectangle(g_hBackDC, left - kDoubleGap, top - kDoubleGap, right + kDoubleGap + 1, bottom + kDoubleGap + 1);
        Rectangle(g_hBackDC, left + kDoubleGap, top + kDoubleGap, right - kDoubleGap + 1, bottom - kDoubleGap + 1);
        SelectObject(g_hBackDC, hollow);
    } else {
        Across(left, right, top, across);
        Across(left, right, bottom, across);
        Down(left, top, bottom, down);
        Down(right, top, bottom, down);
    }
    SelectObject(g_hBackDC, old);
    DeleteObject(pen);
    p_UnlockWindow();
    RECT area = {left - kDoubleGap, top - kDoubleGap, right + kDoubleGap + 1, bottom + kDoubleGap + 1};
    p_InvalidateWindow(&area);
}
