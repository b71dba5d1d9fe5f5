// Drawing on the main window: pixels, lines and shapes in the pen and brush
// of USEPEN and USEBRUSH, text at a pixel position in the colours of
// TEXTCOLOR and the font of USEFONT. Everything goes into the window's
// backing bitmap, so it stays when the window is covered.
#include <windows.h>

#include "pbase.h"
#include "pgdi.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

int g_hFont = 0;

namespace {
HGDIOBJ s_hPen = NULL;
HGDIOBJ s_hBrush = NULL;
HGDIOBJ s_hFont = NULL;
bool s_bTextTransparent = false;

// The drawing of one command into the current target: the bitmap locked,
// pen, brush and font selected, the window repainted afterwards when it
// was drawn on
class Drawing {
public:
    Drawing() : m_dc(p_DrawingDC()) {
        p_LockWindow();
        if (!m_dc) return;
        m_oldPen = SelectObject(m_dc, s_hPen ? s_hPen : GetStockObject(BLACK_PEN));
        m_oldBrush = SelectObject(m_dc, s_hBrush ? s_hBrush : GetStockObject(WHITE_BRUSH));
        m_oldFont = SelectObject(m_dc, s_hFont ? s_hFont : GetStockObject(SYSTEM_FONT));
    }
    ~Drawing() {
        if (m_dc) {
            SelectObject(m_dc, m_oldPen);
            SelectObject(m_dc, m_oldBrush);
            SelectObject(m_dc, m_oldFont);
        }
        p_UnlockWindow();
        if (m_dc && m_dc == g_hBackDC) p_InvalidateWindow(NULL);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_oldPen = NULL, m_oldBrush = NULL, m_oldFont = NULL;
};

void Replace(HGDIOBJ& current, HGDIOBJ made) {
    p_LockWindow();
    HGDIOBJ old = current;
    current = made;
    p_UnlockWindow();
    if (old) DeleteObject(old);
}
}  // namespace

// USEPEN style (0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot,
// 5 none), width, colour
void UsePen(long style, long width, long colour) {
    int penStyle = style >= 0 && style <= 5 ? (int)style : PS_SOLID;
    Replace(s_hPen, CreatePen(penStyle, width > 0 ? (int)width : 1, (COLORREF)colour));
}

// USEBRUSH style (0 hollow, 1 solid, 2 to 7 the hatches horizontal,
// vertical, falling, rising, cross, diagonal cross), colour
void UseBrush(long style, long colour) {
    HBRUSH brush;
    if (style == 0)
        brush = (HBRUSH)GetStockObject(NULL_BRUSH);
    else if (style >= 2 && style <= 7)
        brush = CreateHatchBrush((int)style - 2, (COLORREF)colour);
    else
        brush = CreateSolidBrush((COLORREF)colour);
    Replace(s_hBrush, brush);
}

// The colours of PRINT and DRAWTEXT; a background of -1 lets DRAWTEXT's
// text stand on what is there
void TextColor(long foreground, long background) {
    g_crTextColor = (COLORREF)foreground;
    s_bTextTransparent = background == -1;
    if (background != -1) g_crBackColor = (COLORREF)background;
}

// The font of DRAWTEXT and of the text output (PRINT, INPUT), whose grid
// takes its cells' size; FONT gives the text output a stock font again
void UseFont(const p_string& name, long height, long width, long bold, long italic, long underline) {
    HFONT font = CreateFontA((int)height, (int)width, p_FontAngle(), p_FontAngle(), bold ? FW_BOLD : FW_NORMAL,
                             italic != 0, underline != 0, FALSE, p_FontCharSet(), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.Text());
    // Before the font it replaces is deleted, which the text output may use
    p_SetTextFont(font);
    Replace(s_hFont, font);
    g_hFont = (int)(INT_PTR)font;
}

void DeleteObject_prf(long object) {
    HGDIOBJ handle = (HGDIOBJ)(LONG_PTR)object;
    if (handle == s_hPen || handle == s_hBrush || handle == s_hFont) return;  // still in use
    DeleteObject(handle);
}

void SetPixel_prf(long x, long y, long colour) {
    Drawing drawing;
    if (drawing.dc()) SetPixel(drawing.dc(), (int)x, (int)y, (COLORREF)colour);
}

void MoveTo_prf(long x, long y) {
    Drawing drawing;
    if (drawing.dc()) MoveToEx(drawing.dc(), (int)x, (int)y, NULL);
}

void LineTo_prf(long x, long y) {
    Drawing drawing;
    if (drawing.dc()) LineTo(drawing.dc(), (int)x, (int)y);
}

void Line_prf(long x1, long y1, long x2, long y2) {
    Drawing drawing;
    if (!drawing.dc()) return;
    MoveToEx(drawing.dc(), (int)x1, (int)y1, NULL);
    LineTo(drawing.dc(), (int)x2, (int)y2);
}

void Rectangle_prf(long x1, long y1, long x2, long y2) {
    Drawing drawing;
    if (drawing.dc()) Rectangle(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2);
}

void Ellipse_prf(long x1, long y1, long x2, long y2) {
    Drawing drawing;
    if (drawing.dc()) Ellipse(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2);
}

void RoundRect_prf(long x1, long y1, long x2, long y2, long width, long height) {
    Drawing drawing;
    if (drawing.dc()) RoundRect(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2, (int)width, (int)height);
}

void Arc_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4) {
    Drawing drawing;
    if (drawing.dc()) Arc(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2, (int)x3, (int)y3, (int)x4, (int)y4);
}

void Pie_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4) {
    Drawing drawing;
    if (drawing.dc()) Pie(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2, (int)x3, (int)y3, (int)x4, (int)y4);
}

void Chord_prf(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4) {
    Drawing drawing;
    if (drawing.dc()) Chord(drawing.dc(), (int)x1, (int)y1, (int)x2, (int)y2, (int)x3, (int)y3, (int)x4, (int)y4);
}

// FILL: the area around x, y up to a border of colour, in the brush
void Fill_prf(long x, long y, long colour) {
    Drawing drawing;
    if (drawing.dc()) ExtFloodFill(drawing.dc(), (int)x, (int)y, (COLORREF)colour, FLOODFILLBORDER);
}

void DrawText_prf(long x, long y, const p_string& text) {
    Drawing drawing;
    if (!drawing.dc()) return;
    SetTextColor(drawing.dc(), g_crTextColor);
    SetBkColor(drawing.dc(), g_crBackColor);
    SetBkMode(drawing.dc(), s_bTextTransparent ? TRANSPARENT : OPAQUE);
    TextOutA(drawing.dc(), (int)x, (int)y, text.Text(), text.Length());
}

void pgdi_InitLib() {}

void pgdi_CleanUp() {
    p_EndDrawingTargets();
    p_RestoreScreenMode();
    Replace(s_hPen, NULL);
    Replace(s_hBrush, NULL);
    Replace(s_hFont, NULL);
}
