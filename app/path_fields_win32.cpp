// The edit control draws a long path from its start and cuts the file name
// off at its right edge. While it has no focus this subclass paints the
// shortened path instead, in the colours and font the control would use;
// a tool tip of its own shows the whole path while it does not fit.
#include "app/path_fields.h"

#include <commctrl.h>

#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/path_ellipsis.h"

namespace {

const char StateProperty[] = "QuorvantixPathField";

struct PathField {
    WNDPROC previous;
    HWND tip;
    std::string tipText;
};

// True when text fits the formatting rectangle in the font selected into dc.
bool FitsFormat(HDC dc, const RECT& format, const std::string& text) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx <= format.right - format.left;
}

// The text as it is to be shown in the field's formatting rectangle: the
// whole path, or the shortened one when it does not fit.
std::string ShownText(HDC dc, const RECT& format, const std::string& text) {
    return MiddleEllipsis(text, [&](const std::string& candidate) { return FitsFormat(dc, format, candidate); });
}

RECT FormatRect(HWND field) {
    RECT format = {};
    SendMessageA(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return format;
}

// True when the whole text fits the field.
bool TextFits(HWND field, const std::string& text) {
    HDC dc = GetDC(field);
    HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
    const bool fits = FitsFormat(dc, FormatRect(field), text);
    SelectObject(dc, previousFont);
    ReleaseDC(field, dc);
    return fits;
}

// The tip holds the whole path while the field cannot show it, else
// nothing (a tip without text does not show).
void UpdateTip(HWND field, PathField& state) {
    const std::string text = ControlText(field);
    const std::string wanted = TextFits(field, text) ? std::string() : text;
    if (wanted == state.tipText) return;
    state.tipText = wanted;
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = GetParent(field);
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = const_cast<char*>(state.tipText.c_str());
    SendMessageA(state.tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Paints as the edit control does (its parent's colours, its font, its
// formatting rectangle), with the shortened text; false when the whole
// text fits and the control paints itself.
bool PaintShortened(HWND field) {
    const std::string text = ControlText(field);
    if (GetFocus() == field || TextFits(field, text)) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(field, &paint);
    const bool enabled = IsWindowEnabled(field) != 0;
    const bool readOnly = (GetWindowLongA(field, GWL_STYLE) & ES_READONLY) != 0;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(enabled && !readOnly ? COLOR_WINDOW : COLOR_3DFACE));
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(field), enabled && !readOnly ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                     reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field)));
    if (!brush) brush = GetSysColorBrush(enabled && !readOnly ? COLOR_WINDOW : COLOR_3DFACE);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT client;
    GetClientRect(field, &client);
    FillRect(dc, &client, brush);
    HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
    RECT format = FormatRect(field);
    const std::string shown = ShownText(dc, format, text);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &format, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(dc, previousFont);
    EndPaint(field, &paint);
    return true;
}

LRESULT CALLBACK PathFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    PathField* state = static_cast<PathField*>(GetPropA(field, StateProperty));
    if (!state) return DefWindowProcA(field, message, wParam, lParam);
    const WNDPROC previous = state->previous;
    switch (message) {
    case WM_PAINT:
        if (PaintShortened(field)) return 0;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        if (message == WM_MOUSEMOVE) UpdateTip(field, *state);
        MSG relayed = {field, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageA(state->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        break;
    }
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_SIZE: {
        const LRESULT result = CallWindowProcA(previous, field, message, wParam, lParam);
        UpdateTip(field, *state);
        InvalidateRect(field, nullptr, TRUE);
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The whole path to edit, the shortened one to read.
        const LRESULT result = CallWindowProcA(previous, field, message, wParam, lParam);
        InvalidateRect(field, nullptr, TRUE);
        return result;
    }
    case WM_DESTROY:
        RemovePropA(field, StateProperty);
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        if (state->tip) DestroyWindow(state->tip);
        delete state;
        return CallWindowProcA(previous, field, message, wParam, lParam);
    default: break;
    }
    return CallWindowProcA(previous, field, message, wParam, lParam);
}

}  // namespace

void ShowPathShortened(HWND field) {
    if (!field) return;
    PathField* state = new PathField();
    state->tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(field), nullptr,
                                 ProgramInstance, nullptr);
    if (state->tip) {
        TTTOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = GetParent(field);
        tool.uId = reinterpret_cast<UINT_PTR>(field);
        tool.lpszText = const_cast<char*>("");
        SendMessageA(state->tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    state->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(field, GWLP_WNDPROC));
    SetPropA(field, StateProperty, state);
    SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PathFieldProc));
    UpdateTip(field, *state);
}
