// The owner-drawn controls. Each window keeps a record (its colours, pens,
// text and mouse state) behind the pointer in its extra bytes; pens are made
// when a colour is set, not per paint. Text messages behave as the standard
// controls' do: WM_GETTEXT returns the number of characters copied, the
// window's own text follows WM_SETTEXT, so every reader sees the same text,
// and WM_GETFONT answers the font last set. A control with the keyboard
// focus shows a dotted frame and takes Space as a click; a control that is
// not shown (its page hidden) takes no click at all.
#include "app/custom_controls.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Implements four window classes on one window procedure. On WM_CREATE ControlProc looks up the
// class in ControlKinds, makes its record and stores the pointer in the window; later messages go
// from there to the text handling, to Paint or to the record's Handle, and WM_DESTROY deletes the
// record. Handlers change the record and invalidate the window, and Paint draws from the record
// alone. Clicks reach the parent as BN_CLICKED in WM_COMMAND. RegisterCustomControls has to run
// before such a window is created, and it also fills the shared TrackMouse pointer.
constexpr int TextMax = 265;
// Values of a record's state (Released, Pressed) and, below, of its hover (Outside, Inside). A
// press counts as a click only when both Pressed and Inside hold at the release.
constexpr int Released = 1;
constexpr int Pressed = 2;
constexpr int Outside = 1;
constexpr int Inside = 2;

using TrackMouseEventFunction = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);
// Null until RegisterCustomControls has looked it up; TrackMouseLeave returns false while it is.
TrackMouseEventFunction TrackMouse = nullptr;

// A control's text, cut to 265 characters plus the NUL, which fits the 272 bytes. A null source
// gives the empty text.
struct ControlText {
    char text[272] = {};
    void Set(const char* from) {
        const size_t length = from ? std::min<size_t>(std::strlen(from), TextMax) : 0;
        std::memcpy(text, from ? from : "", length);
        text[length] = '\0';
    }
};

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// Deletes the pen it finds, so the record must own it. A pen handle copied from another record has
// to be set to null first, as the Created methods do.
void Replace(HPEN& pen, COLORREF colour) {
    if (pen) DeleteObject(pen);
    pen = CreatePen(PS_SOLID, 1, colour);
}

// The pointer becomes null, so a second call does nothing.
void DeletePen(HPEN& pen) {
    if (pen) DeleteObject(pen);
    pen = nullptr;
}

// What sets a control apart; ControlProc answers creation, the text
// messages, WM_PAINT, WM_CLOSE and WM_DESTROY alike for all of them and
// hands every other message to the record.
struct ControlRecord {
    // Virtual because ControlProc deletes the record through this base type.
    virtual ~ControlRecord() = default;
    // Null for the separator, which keeps no text.
    virtual ControlText* Text() { return nullptr; }
    // After the record was copied from the creation parameters: the GDI
    // objects of a copy belong to its creator, each control makes its own.
    virtual void Created(HWND window) = 0;
    // Has to go through BeginPaint when there is something to update, or the area stays invalid
    // and WM_PAINT comes again without end.
    virtual void Paint(HWND window) = 0;
    // Called after the new text is in the record; the link overrides it to measure the text before
    // it is drawn.
    virtual void TextChanged(HWND window) { Repaint(window); }
    // The control's other messages; false sends one to DefWindowProc.
    virtual bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

// A push button. Style 1 draws an edge two lines deep, other values a single line. The record owns
// its three pens; the font belongs to whoever sent WM_SETFONT and is not deleted here.
struct ColorButtonRecord : ControlRecord {
    int state = Released, hover = Outside, enabled = 1, style = 2;
    // Space is held down on this control; it looks pressed meanwhile, wherever the mouse is.
    bool spaceDown = false;
    ControlText text;
    COLORREF textColour = 0, background = RGB(192, 192, 192), disabledText = RGB(96, 96, 96);
    HPEN light = nullptr, shadow = nullptr, darkShadow = nullptr;
    HFONT font = nullptr;

    ~ColorButtonRecord() override { DeletePen(light), DeletePen(shadow), DeletePen(darkShadow); }
    ControlText* Text() override { return &text; }
    void Created(HWND window) override;
    void Paint(HWND window) override;
    bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click(HWND window);
};

// A check box. With boxSide 1 the box stands at the left edge and the text to its right, otherwise
// the box is at the right edge. The record owns four pens and the background brush, but not the
// font.
struct ColorCheckBoxRecord : ControlRecord {
    int state = Released, hover = Outside, enabled = 1, checked = 0, boxSide = 1;
    bool spaceDown = false;
    ControlText text;
    COLORREF textColour = 0, boxColour = RGB(255, 255, 255), background = RGB(192, 192, 192),
             disabledText = RGB(96, 96, 96);
    HBRUSH backgroundBrush = nullptr;
    HPEN light = nullptr, shadow = nullptr, darkShadow = nullptr, checkMark = nullptr;
    HFONT font = nullptr;

    ~ColorCheckBoxRecord() override {
        DeletePen(light), DeletePen(shadow), DeletePen(darkShadow), DeletePen(checkMark);
        if (backgroundBrush) DeleteObject(backgroundBrush);
    }
    ControlText* Text() override { return &text; }
    void Created(HWND window) override;
    void Paint(HWND window) override;
    bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click(HWND window);
};

// A separator of two lines, upper at row 0 and lower at row 1.
struct BorderStaticRecord : ControlRecord {
    HPEN lower = nullptr, upper = nullptr;

    ~BorderStaticRecord() override { DeletePen(lower), DeletePen(upper); }
    void Created(HWND window) override;
    void Paint(HWND window) override;
    bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// A text that works as a link. textRect is the area of the text as last measured, and it decides
// about hovering and so about clicks, not the whole window. The record owns the font underlined,
// made from font, which stays the sender's.
struct LinkButtonRecord : ControlRecord {
    int state = Released, hover = Outside, enabled = 1, alignment = 1;
    bool spaceDown = false;
    ControlText text;
    COLORREF textColour = RGB(0, 0, 255), background = RGB(255, 255, 255), hoverText = RGB(255, 0, 0);
    HFONT font = nullptr, underlined = nullptr;
    RECT textRect = {};
    HCURSOR cursor = nullptr;

    ~LinkButtonRecord() override {
        if (underlined) DeleteObject(underlined);
    }
    ControlText* Text() override { return &text; }
    void Created(HWND window) override;
    void Paint(HWND window) override;
    void TextChanged(HWND window) override;
    bool Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click(HWND window);
};

// The light, shadow and dark-shadow pens of a background colour; the
// disabled text takes the shadow colour.
template <typename Record>
void DeriveFrom(Record& r, COLORREF colour) {
    // Light lies halfway to white, shadow is half and dark shadow a quarter of each part. For 192
    // that gives 223, 96 and 48, and a disabled text of 96.
    const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    Replace(r.light, RGB((red + 255) / 2, (green + 255) / 2, (blue + 255) / 2));
    Replace(r.shadow, RGB(red / 2, green / 2, blue / 2));
    Replace(r.darkShadow, RGB(red / 4, green / 4, blue / 4));
    r.disabledText = RGB(red / 2, green / 2, blue / 2);
}

// LineTo leaves out its end point, so a line from 0 to R covers the pixels 0 to R - 1. The pen
// stays selected in the device context afterwards.
void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
    SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The dotted frame of the keyboard focus, in the text colour's inverse of
// whatever lies below.
void DrawFocusMark(HDC dc, const RECT& area) {
    if (area.right - area.left < 2 || area.bottom - area.top < 2) return;
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, 0);
    DrawFocusRect(dc, &area);
}

bool PointIn(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    // The coordinates are signed: with the mouse captured, a point 5 pixels left of the window
    // arrives as 0xFFFB and must be read as -5, not 65531.
    const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, p) != 0;
}

// Sent, not posted: the call returns when the parent has dealt with the click.
void NotifyClick(HWND window) {
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

// The text messages every class but the separator answers alike.
bool HandleText(HWND window, ControlText& text, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SETTEXT:
        text.Set(reinterpret_cast<const char*>(lParam));
        // The default procedure gets the cut text, not the caller's, so the window's own text
        // equals the record's.
        DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.text));
        result = TRUE;
        return true;
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        const size_t size = wParam;
        // Without this test a size of 0 would make size - 1 wrap to the largest number.
        if (!out || size == 0) {
            result = 0;
            return true;
        }
        // The NUL counts in the size: "Start" read into 4 bytes gives "Sta" and the result 3.
        const size_t length = std::min(std::strlen(text.text), size - 1);
        std::memcpy(out, text.text, length);
        out[length] = '\0';
        result = static_cast<LRESULT>(length);
        return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(std::strlen(text.text)); return true;
    default: return false;
    }
}

// A control needs its parent: without one it ends itself.
bool Orphaned(HWND window, UINT message) {
    // The first three messages come before the window is fully made, the last two while it is
    // going. DestroyWindow sends those two itself, so without the exception it would be called
    // again from within.
    if (message == WM_GETMINMAXINFO || message == WM_NCCREATE || message == WM_NCCALCSIZE || message == WM_NCDESTROY ||
        message == WM_DESTROY || GetParent(window)) {
        return false;
    }
    DestroyWindow(window);
    return true;
}

// After a copy the pens are the creator's. They are set to null before DeriveFrom, whose Replace
// would otherwise delete them.
void ColorButtonRecord::Created(HWND) {
    light = shadow = darkShadow = nullptr;
    DeriveFrom(*this, background);
}

// As for the button; the brush and the check-mark pen are overwritten without deleting, since a
// copied one belongs to the creator.
void ColorCheckBoxRecord::Created(HWND) {
    light = shadow = darkShadow = nullptr;
    DeriveFrom(*this, background);
    backgroundBrush = CreateSolidBrush(background);
    checkMark = CreatePen(PS_SOLID, 1, 0);
}

// Shadow above and highlight below make the line look engraved.
void BorderStaticRecord::Created(HWND) {
    upper = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    lower = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
}

void LinkButtonRecord::Created(HWND window) {
    // No underlined font until WM_SETFONT arrives; until then measuring and painting use the font
    // the device context has.
    underlined = nullptr;
    cursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    TrackMouseLeave(window, 0);
}

void ColorButtonRecord::Paint(HWND window) {
    ColorButtonRecord& r = *this;
    // Nothing needs painting, so BeginPaint is not called at all.
    if (!GetUpdateRect(window, nullptr, FALSE)) return;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT c;
    GetClientRect(window, &c);
    SetTextColor(dc, r.enabled ? r.textColour : r.disabledText);
    SetBkColor(dc, r.background);
    if (r.font) SelectObject(dc, r.font);
    // With TA_CENTER the x given to TextOut is the middle of the text, not its left end.
    SetTextAlign(dc, TA_CENTER);
    HBRUSH fill = CreateSolidBrush(r.background);
    FillRect(dc, &c, fill);
    DeleteObject(fill);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int x = (c.right - c.left) / 2;
    // Centres one text line: in a height of 24 with a font 16 high, y is 12 - 8 = 4.
    const int y = (c.bottom - c.top) / 2 - metrics.tmHeight / 2;
    const int L = c.left, T = c.top, R = c.right, B = c.bottom;
    const int length = static_cast<int>(std::strlen(r.text.text));
    // The pressed look: the text moves one pixel right and down, the dark lines go to the top and
    // left and the light ones to the bottom and right. Dragging the mouse out while pressed brings
    // the raised look back.
    if ((r.state == Pressed && r.hover == Inside) || r.spaceDown) {
        TextOutA(dc, x + 1, y + 1, r.text.text, length);
        if (r.style == 1) {
            Line(dc, r.darkShadow, 0, 0, R, T);
            Line(dc, r.darkShadow, 0, 0, L, B);
            Line(dc, r.shadow, 1, 1, R - 1, T + 1);
            Line(dc, r.shadow, 1, 1, L + 1, B - 1);
        } else {
            Line(dc, r.shadow, 0, 0, R, T);
            Line(dc, r.shadow, 0, 0, L, B);
        }
        // The line ends before row T, so the corner keeps the dark line at the top. In the raised
        // look the end lies at T - 1 and the corner pixel is drawn too.
        Line(dc, r.light, R - 1, B - 1, R - 1, T);
        Line(dc, r.light, R - 1, B - 1, L, B - 1);
    } else {
        TextOutA(dc, x, y, r.text.text, length);
        Line(dc, r.light, 0, 0, R, T);
        Line(dc, r.light, 0, 0, L, B);
        if (r.style == 1) {
            Line(dc, r.shadow, R - 2, B - 2, R - 2, T);
            Line(dc, r.shadow, R - 2, B - 2, L, B - 2);
            Line(dc, r.darkShadow, R - 1, B - 1, R - 1, T - 1);
            Line(dc, r.darkShadow, R - 1, B - 1, L - 1, B - 1);
        } else {
            Line(dc, r.shadow, R - 1, B - 1, R - 1, T - 1);
            Line(dc, r.shadow, R - 1, B - 1, L - 1, B - 1);
        }
    }
    if (GetFocus() == window) {
        // Two pixels inside, clear of the double edge.
        RECT focus = {L + 2, T + 2, R - 2, B - 2};
        DrawFocusMark(dc, focus);
    }
    // The class has CS_OWNDC, so the device context keeps what is selected after EndPaint. With a
    // stock pen selected instead, the record's pens can be deleted when a colour changes.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EndPaint(window, &paint);
}

void ColorCheckBoxRecord::Paint(HWND window) {
    ColorCheckBoxRecord& r = *this;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT c;
    GetClientRect(window, &c);
    COLORREF colour = r.textColour;
    SetBkColor(dc, r.background);
    if (r.font) SelectObject(dc, r.font);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    const int length = static_cast<int>(std::strlen(r.text.text));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, r.text.text, length, &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // 22 pixels are kept for the box and its gap, on whichever side the box stands.
    const int x = r.boxSide == 1 ? c.left + 22 : c.right - 22 - extent.cx;
    // The descent is taken off as well and lifts the text a little: height 20, text 13 and descent
    // 3 give y = 2.
    const int y = (c.bottom - c.top - extent.cy - metrics.tmDescent) / 2;
    // The box is 9 by 9 pixels around the middle: in a height of 20 it runs from t = 6 to b = 15,
    // the last row being 14.
    const int t = (c.bottom - c.top) / 2 - 4;
    const int l = r.boxSide == 1 ? c.left + 2 : c.right - 11;
    const int right = l + 9, b = t + 9;
    HBRUSH backFill = r.backgroundBrush ? r.backgroundBrush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &c, backFill);
    HBRUSH box = CreateSolidBrush(r.boxColour);
    // The sunken frame lies outside the box: shadow two pixels away and dark shadow one pixel away
    // at the top and left, light at the bottom and right.
    Line(dc, r.shadow, l - 2, t - 2, right + 2, t - 2);
    Line(dc, r.shadow, l - 2, t - 2, l - 2, b + 2);
    Line(dc, r.darkShadow, l - 1, t - 1, right, t - 1);
    Line(dc, r.darkShadow, l - 1, t - 1, l - 1, b);
    Line(dc, r.light, right + 1, b + 1, right + 1, t - 3);
    Line(dc, r.light, right + 1, b + 1, l - 3, b + 1);
    RECT boxRect = {l, t, right, b};
    const bool pressedInside = (r.state == Pressed && r.hover == Inside) || r.spaceDown;
    // While pressed or disabled, the inside takes the control's background instead of the box
    // colour.
    FillRect(dc, &boxRect, pressedInside || !r.enabled ? backFill : box);
    if (!r.enabled) colour = r.disabledText;
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, r.text.text, length);
    if (r.checked) {
        // The mark is a short stroke down and a longer one up, drawn three times, each one pixel
        // lower, which makes it three pixels thick.
        for (int k = 0; k < 3; ++k) {
            Line(dc, r.checkMark, l + 1, t + 3 + k, l + 3, t + 5 + k);
            Line(dc, r.checkMark, l + 3, t + 5 + k, right - 1, t + k);
        }
    }
    if (GetFocus() == window) {
        RECT focus = {x - 2, y, x + extent.cx + 2, y + extent.cy + 1};
        // A text longer than the control would put the frame outside it, so it is cut to the
        // client area.
        IntersectRect(&focus, &focus, &c);
        DrawFocusMark(dc, focus);
    }
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(box);
    EndPaint(window, &paint);
}

void BorderStaticRecord::Paint(HWND window) {
    BorderStaticRecord& r = *this;
    RECT client, update;
    GetClientRect(window, &client);
    // Has to come before BeginPaint, which validates the window and leaves the update area empty.
    GetUpdateRect(window, &update, FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // When the update reaches the right edge the lines end one pixel earlier, so that their end is
    // visible. In a window 100 wide e is 99: row 1 covers the pixels 0 to 99, row 0 those from 0
    // to 98.
    const int e = update.right == client.right ? update.right - 1 : update.right;
    SelectObject(dc, r.lower);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, e, 1);
    LineTo(dc, e, 0);
    SelectObject(dc, r.upper);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, e, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    EndPaint(window, &paint);
}

// Sets textRect from the text's size in the underlined font, the one shown while hovering. It has
// to run after a change of text, font or alignment, or the link reacts in the wrong area. Creation
// does not call it.
void MeasureLink(HWND window, LinkButtonRecord& r) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = r.underlined ? SelectObject(dc, r.underlined) : nullptr;
    SIZE extent = {};
    GetTextExtentPoint32A(dc, r.text.text, static_cast<int>(std::strlen(r.text.text)), &extent);
    // Alignment 1 puts the text in the top-left corner; any other value keeps the corner textRect
    // already has.
    if (r.alignment == 1) {
        r.textRect.left = 0;
        r.textRect.top = 0;
    }
    r.textRect.right = r.textRect.left + extent.cx;
    r.textRect.bottom = r.textRect.top + extent.cy;
    // The window's own device context would otherwise keep the underlined font selected, and
    // SetLinkFont may delete that font later.
    if (previous) SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

void LinkButtonRecord::Paint(HWND window) {
    LinkButtonRecord& r = *this;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT c;
    GetClientRect(window, &c);
    const bool hovering = r.hover == Inside;
    SetTextColor(dc, hovering ? r.hoverText : r.textColour);
    SetBkColor(dc, r.background);
    HFONT shown = hovering ? r.underlined : r.font;
    if (shown) SelectObject(dc, shown);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    HBRUSH fill = CreateSolidBrush(r.background);
    FillRect(dc, &c, fill);
    DeleteObject(fill);
    TextOutA(dc, r.textRect.left, r.textRect.top, r.text.text, static_cast<int>(std::strlen(r.text.text)));
    if (GetFocus() == window) {
        RECT focus = {r.textRect.left, r.textRect.top, r.textRect.right + 2, r.textRect.bottom + 1};
        IntersectRect(&focus, &focus, &c);
        DrawFocusMark(dc, focus);
    }
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EndPaint(window, &paint);
}

// Move, for the button and the check box.
void HoverByClient(HWND window, int& hover, LPARAM lParam) {
    // Repaints on a change of side alone, not on each move of the mouse.
    const int now = PointIn(window, lParam) ? Inside : Outside;
    if (now != hover) {
        hover = now;
        Repaint(window);
    }
}

void SetLinkFont(LinkButtonRecord& r, HFONT font) {
    r.font = font;
    LOGFONTA description = {};
    // The underlined font is a copy of the given font with one attribute changed. With no font, or
    // one that cannot be described, the system's GUI font is the pattern.
    if (font && GetObjectA(font, sizeof description, &description)) {
        description.lfUnderline = TRUE;
    } else {
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
        description.lfUnderline = TRUE;
    }
    if (r.underlined) DeleteObject(r.underlined);
    r.underlined = CreateFontIndirectA(&description);
}

// A press of the left button ends in a click when it is let go inside:
// the button and the link. The mouse is let go before the parent hears of
// the click: its handler may run a whole build (Starten) and hide the page,
// and a control that held the mouse meanwhile took the next click anywhere
// for its own.
void ReleaseClick(HWND window, int& state, int hover) {
    // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED at once: its handler in the
    // button sets the state to Released, and the click would be lost.
    const bool click = hover == Inside && state == Pressed && IsWindowVisible(window);
    state = Released;
    ReleaseCapture();
    Repaint(window);
    if (!click) return;
    SetFocus(window);
    NotifyClick(window);
}

// Space on a focused control: pressed while the key is down, the record's
// click when it comes up. False for any other key, which the default
// procedure gets.
template <typename Record>
bool TakeSpace(HWND window, UINT message, WPARAM key, Record& r) {
    if (key != VK_SPACE) return false;
    // A hidden or disabled control still takes the key from the default procedure, but neither
    // looks pressed nor clicks.
    const bool usable = r.enabled == 1 && IsWindowVisible(window);
    // Reads spaceDown before the next line overwrites it. A key let go here but pressed in another
    // control gives no click, and the repeats of a held key give one click in all, at the end.
    const bool click = message == WM_KEYUP && r.spaceDown && usable;
    r.spaceDown = message == WM_KEYDOWN && usable;
    Repaint(window);
    if (click) r.Click(window);
    return true;
}

void ColorButtonRecord::Click(HWND window) { NotifyClick(window); }
void LinkButtonRecord::Click(HWND window) { NotifyClick(window); }

// The parent handles the click while the old value still shows.
void ColorCheckBoxRecord::Click(HWND window) {
    NotifyClick(window);
    checked = checked ? 0 : 1;
    Repaint(window);
}

bool ColorButtonRecord::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    // Answered from the record, because the default procedure keeps no font for a window.
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_ENABLE:
        enabled = static_cast<int>(wParam);
        // A press under way when the control is switched on or off is dropped.
        state = Released;
        break;
    case WM_SETFONT: font = reinterpret_cast<HFONT>(wParam); break;
    case WM_WINDOWPOSCHANGED: break;
    case WM_SETFOCUS: break;
    // The key may come up in another window, so the pressed look must not wait for it.
    case WM_KILLFOCUS: spaceDown = false; break;
    case WM_KEYDOWN:
    case WM_KEYUP: return TakeSpace(window, message, wParam, *this);
    case WM_MOUSEMOVE: HoverByClient(window, hover, lParam); return true;
    case WM_LBUTTONDOWN:
        if (enabled == 1 && IsWindowVisible(window)) {
            state = Pressed;
            // With the capture the release arrives here even when the mouse has left the window.
            SetCapture(window);
            Repaint(window);
        }
        return true;
    case WM_LBUTTONUP: ReleaseClick(window, state, hover); return true;
    case WM_CAPTURECHANGED:
        // Capturing again in the window that already has the mouse sends this message too; the
        // press goes on. Any other new owner ends it.
        if (reinterpret_cast<HWND>(lParam) == window) return true;
        state = Released;
        break;
    case SetColorMessage:
        if (wParam == TextColorSlot) textColour = static_cast<COLORREF>(lParam);
        if (wParam == BackgroundColorSlot) {
            background = static_cast<COLORREF>(lParam);
            // The edge colours and the disabled text follow the background, so they are made anew
            // with it.
            DeriveFrom(*this, background);
        }
        break;
    case SetStyleMessage: style = static_cast<int>(wParam); break;
    default: return false;
    }
    // Reached by the cases that end in break, whose change may show. Those that return either
    // change nothing visible or have asked for the repaint themselves.
    Repaint(window);
    return true;
}

bool ColorCheckBoxRecord::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_ENABLE: enabled = static_cast<int>(wParam); break;
    case WM_SETFONT: font = reinterpret_cast<HFONT>(wParam); break;
    case WM_WINDOWPOSCHANGED: break;
    case WM_SETFOCUS: break;
    case WM_KILLFOCUS: spaceDown = false; break;
    case WM_KEYDOWN:
    case WM_KEYUP: return TakeSpace(window, message, wParam, *this);
    case WM_MOUSEMOVE: HoverByClient(window, hover, lParam); return true;
    case WM_LBUTTONDOWN:
        if (!IsWindowVisible(window)) return true;
        // The point is tested here directly; the release later goes by hover, which the moves keep
        // up to date.
        if (enabled == 1 && PointIn(window, lParam)) {
            state = Pressed;
            SetCapture(window);
            Repaint(window);
        }
        // The check box takes the focus on the press, even a press that cannot click; the button
        // and the link take it at the release.
        SetFocus(window);
        return true;
    case WM_LBUTTONUP: {
        // Let go first, as the button does.
        const bool click = hover == Inside && state == Pressed && IsWindowVisible(window);
        state = Released;
        ReleaseCapture();
        Repaint(window);
        if (click) Click(window);
        return true;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) == window) return true;
        state = Released;
        break;
    case BM_GETCHECK: result = checked ? 1 : 0; return true;
    case BM_SETCHECK:
        // Values other than 0 and 1 are ignored. The parent is not told, so it can set the box
        // from its own click handler without a new WM_COMMAND.
        if ((wParam == 0 || wParam == 1) && static_cast<int>(wParam) != checked) {
            checked = static_cast<int>(wParam);
            Repaint(window);
        }
        return true;
    case SetColorMessage:
        switch (wParam) {
        case TextColorSlot: textColour = static_cast<COLORREF>(lParam); break;
        // In a check box this slot colours the inside of the box; the area around it has the slot
        // below.
        case BackgroundColorSlot: boxColour = static_cast<COLORREF>(lParam); break;
        case CheckBackgroundColorSlot:
            background = static_cast<COLORREF>(lParam);
            DeriveFrom(*this, background);
            // Paint uses this brush with FillRect and never selects it, so it can be deleted at
            // any time between paints.
            if (backgroundBrush) DeleteObject(backgroundBrush);
            backgroundBrush = CreateSolidBrush(background);
            break;
        case CheckMarkColorSlot: Replace(checkMark, static_cast<COLORREF>(lParam)); break;
        default: break;
        }
        break;
    case SetStateMessage: boxSide = static_cast<int>(wParam); break;
    default: return false;
    }
    Repaint(window);
    return true;
}

bool BorderStaticRecord::Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != SetColorMessage) return false;
    if (wParam == UpperLineColorSlot) Replace(upper, static_cast<COLORREF>(lParam));
    if (wParam == LowerLineColorSlot) Replace(lower, static_cast<COLORREF>(lParam));
    // No repaint is asked for: a new colour shows the next time the window is painted.
    return true;
}

void LinkButtonRecord::TextChanged(HWND window) {
    // Measured first, so that painting and hovering both go by the new text's width.
    MeasureLink(window, *this);
    Repaint(window);
}

bool LinkButtonRecord::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_ENABLE:
        enabled = static_cast<int>(wParam);
        state = Released;
        break;
    case WM_SETFONT:
        SetLinkFont(*this, reinterpret_cast<HFONT>(wParam));
        MeasureLink(window, *this);
        break;
    case WM_WINDOWPOSCHANGED: break;
    case WM_MOUSEMOVE: {
        // The capture is taken on mere hovering, so that the link also hears of the mouse after it
        // has left the window and can drop its hover look.
        if (GetCapture() != window) SetCapture(window);
        const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int before = hover;
        if (PtInRect(&textRect, p)) {
            hover = Inside;
            if (cursor) SetCursor(cursor);
        } else {
            hover = Outside;
            // Off the text the mouse is given back, except during a press, whose release still has
            // to arrive here.
            if (state != Pressed) ReleaseCapture();
        }
        if (hover != before) {
            // A leave request ends once it has been served, so it is made again with each change.
            TrackMouseLeave(window, HOVER_DEFAULT);
            Repaint(window);
        }
        return true;
    }
    case WM_MOUSELEAVE: hover = Outside; break;
    case WM_SETFOCUS: break;
    case WM_KILLFOCUS:
        hover = Outside;
        spaceDown = false;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: return TakeSpace(window, message, wParam, *this);
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) {
            // Whoever has the mouse now, the link no longer hears its moves, so the hover look
            // ends here.
            hover = Outside;
            Repaint(window);
        }
        return true;
    case WM_LBUTTONDOWN:
        // Goes by hover, so a press on the window beside the text does nothing.
        if (enabled == 1 && hover == Inside && IsWindowVisible(window)) {
            state = Pressed;
            SetCapture(window);
            Repaint(window);
        }
        return true;
    case WM_LBUTTONUP: ReleaseClick(window, state, hover); return true;
    case SetColorMessage:
        if (wParam == TextColorSlot) textColour = static_cast<COLORREF>(lParam);
        if (wParam == BackgroundColorSlot) background = static_cast<COLORREF>(lParam);
        if (wParam == HoverTextColorSlot) hoverText = static_cast<COLORREF>(lParam);
        break;
    case SetStateMessage:
        // For the link this message carries the alignment, for the check box the side of its box.
        alignment = static_cast<int>(wParam);
        MeasureLink(window, *this);
        break;
    // Updates textRect alone and leaves the repaint to the sender.
    case MeasureLinkMessage: MeasureLink(window, *this); return true;
    default: return false;
    }
    Repaint(window);
    return true;
}

// The record of a new control, copied from the creation parameters when
// given.
template <typename Record>
ControlRecord* MakeRecord(const CREATESTRUCTA& create) {
    Record* record = new Record();
    // The parameter is cast without a check, so it must point to a record of this same class.
    // Pens, brushes and fonts are copied as handles, which is why Created has to run on the copy.
    if (create.lpCreateParams) *record = *static_cast<const Record*>(create.lpCreateParams);
    return record;
}

// Ties a window class to the function that makes its record. A further control needs a row in the
// table below and its class name in RegisterCustomControls and UnregisterCustomControls.
struct ControlKind {
    const char* className;
    ControlRecord* (*make)(const CREATESTRUCTA& create);
};

const ControlKind ControlKinds[] = {
    {ColorButtonClass, MakeRecord<ColorButtonRecord>},
    {ColorCheckBoxClass, MakeRecord<ColorCheckBoxRecord>},
    {BorderStaticClass, MakeRecord<BorderStaticRecord>},
    {LinkButtonClass, MakeRecord<LinkButtonRecord>},
};

ControlRecord* MakeRecordOfClass(HWND window, const CREATESTRUCTA& create) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    for (const ControlKind& kind : ControlKinds) {
        // Compared without regard to case, as Windows does with class names.
        if (lstrcmpiA(name, kind.className) == 0) return kind.make(create);
    }
    return nullptr;
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Must come first: DestroyWindow has by then sent WM_DESTROY and the record is deleted, so
    // nothing of it may be touched.
    if (Orphaned(window, message)) return 0;
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ControlRecord* record = MakeRecordOfClass(window, *create);
        // The -1 makes the creation of the window fail.
        if (!record) return -1;
        // The pointer is stored before the text and Created, so that a message arriving during
        // Created already finds the record.
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(record));
        if (ControlText* text = record->Text()) text->Set(create->lpszName);
        record->Created(window);
        return 0;
    }
    ControlRecord* record = reinterpret_cast<ControlRecord*>(GetWindowLongPtrA(window, 0));
    // Messages before WM_CREATE and after WM_DESTROY come here without a record.
    if (!record) return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    ControlText* text = record->Text();
    // Text messages are answered before the record's Handle, which therefore never sees them in a
    // control with text.
    if (text && HandleText(window, *text, message, wParam, lParam, result)) {
        if (message == WM_SETTEXT) record->TextChanged(window);
        return result;
    }
    switch (message) {
    case WM_DESTROY:
        delete record;
        // WM_NCDESTROY still follows; with the pointer cleared it goes to the default procedure
        // instead of a deleted record.
        SetWindowLongPtrA(window, 0, 0);
        return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: record->Paint(window); return 0;
    default:
        return record->Handle(window, message, wParam, lParam, result)
                   ? result
                   : DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterControlClass(const char* name) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_GLOBALCLASS | CS_OWNDC;
    windowClass.lpfnWndProc = ControlProc;
    // Room for the record's pointer, at offset 0.
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Erasing draws nothing; the button, check box and link fill their whole area in Paint, which
    // avoids a flicker between the two.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

}  // namespace

void RegisterCustomControls() {
    RegisterControlClass(ColorButtonClass);
    RegisterControlClass(ColorCheckBoxClass);
    RegisterControlClass(BorderStaticClass);
    // Looked up at run time; where the function does not exist, the pointer stays null and links
    // do without leave messages.
    if (HMODULE user = GetModuleHandleA("USER32")) {
        TrackMouse =
            reinterpret_cast<TrackMouseEventFunction>(reinterpret_cast<void*>(GetProcAddress(user, "TrackMouseEvent")));
    }
    RegisterControlClass(LinkButtonClass);
}

void UnregisterCustomControls() {
    for (const char* name : {ColorButtonClass, ColorCheckBoxClass, BorderStaticClass, LinkButtonClass}) {
        // Fails for a class that still has windows, so the controls have to be gone first.
        UnregisterClassA(name, nullptr);
    }
}

// Asks for one WM_MOUSELEAVE; false when the system has no such function or refuses.
bool TrackMouseLeave(HWND window, DWORD hoverTime) {
    if (!TrackMouse) return false;
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = hoverTime;
    return TrackMouse(&track) != 0;
}

// What a slot colours depends on the control's class, and a slot the class does not know changes
// no colour.
LRESULT SetControlColor(HWND control, int slot, COLORREF colour) {
    return SendMessageA(control, SetColorMessage, static_cast<WPARAM>(slot), static_cast<LPARAM>(colour));
}

// The button alone handles this message.
LRESULT SetControlStyle(HWND control, int value) {
    return SendMessageA(control, SetStyleMessage, static_cast<WPARAM>(value), 0);
}

// Taken by the check box (side of the box) and by the link (alignment).
LRESULT SetControlState(HWND control, int value) {
    return SendMessageA(control, SetStateMessage, static_cast<WPARAM>(value), 0);
}

LRESULT CALLBACK NoDefButtonDlgCodeProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button, GWLP_USERDATA));
    if (!previous) return DefWindowProcA(button, message, wParam, lParam);
    const LRESULT result = CallWindowProcA(previous, button, message, wParam, lParam);
    // The dialog manager asks with this message whether a button can be the default one. With both
    // flags removed it does not give this button the default look when the focus moves.
    if (message == WM_GETDLGCODE) return result & ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return result;
}

void SubclassNoDefButton(HWND button) {
    // The old procedure is stored before the new one is installed, which needs it from its first
    // message on. Call this once per button: a second time would store the new procedure as its
    // own predecessor and make it call itself without end. The button's user data must not be used
    // for anything else.
    SetWindowLongPtrA(button, GWLP_USERDATA, GetWindowLongPtrA(button, GWLP_WNDPROC));
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoDefButtonDlgCodeProc));
    SendMessageA(button, WM_USER + 1, 0, 0);
}
