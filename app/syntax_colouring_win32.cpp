// The colouring never formats the document: after the control has painted,
// the visible part of its text is scanned again and each coloured run is
// drawn over the black text at the run's own position, clipped to the
// formatting rectangle. Editing, undo and saving therefore never see colour.
#include "app/syntax_colouring_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include <vector>

#include "app/syntax_colouring.h"

namespace {

// One per coloured control, allocated in AttachSyntaxColouring and deleted when the control gets
// WM_DESTROY. Its address sits in the control's GWLP_USERDATA, so that slot must not be used for
// anything else meanwhile.
struct SyntaxColouringState {
    WNDPROC previous;
    HFONT font;
    // Decides in PositionOfCharacter how EM_POSFROMCHAR is called.
    int level;
    int firstLine;  // 1-based; -1 for none
    int endLine;    // 1-based first line after the marks; 0 only firstLine; -1 none
    HPEN pen;
    // Nonzero draws the marks as lines after each paint; zero marks by background colour.
    int plainText;
};

// Null once WM_DESTROY has cleared the slot.
SyntaxColouringState* ColouringStateOf(HWND control) {
    return reinterpret_cast<SyntaxColouringState*>(GetWindowLongPtrA(control, GWLP_USERDATA));
}

LRESULT Send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(control, message, wParam, lParam);
}

// Level 2 answers with the position packed into the result; levels 1 and 3
// fill a point.
POINT PositionOfCharacter(HWND control, int level, LONG index) {
    if (level == 2) {
        const LRESULT packed = Send(control, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        // The halves are signed: a character scrolled 16 pixels above the top comes as 0xFFF0,
        // which must read as -16 and not 65520.
        return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    }
    POINTL point = {};
    Send(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), index);
    return {point.x, point.y};
}

// The index of the character nearest to a client point. A rich edit takes the point by address and
// answers with the whole index, not packed with a line number.
LONG CharacterAt(HWND control, LONG x, LONG y) {
    POINTL point = {x, y};
    return static_cast<LONG>(Send(control, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
}

LONG LineOf(HWND control, LONG index) { return static_cast<LONG>(Send(control, EM_EXLINEFROMCHAR, 0, index)); }

// Takes a 0-based line; negative when the text has no such line, which the callers test for.
LONG LineStart(HWND control, LONG line) { return static_cast<LONG>(Send(control, EM_LINEINDEX, line, 0)); }

// Unlike the colours, these marks are real character formatting. The format goes to the selection,
// so the user's selection is remembered first and put back at the end.
void MarkLines(HWND control, const SyntaxColouringState& state) {
    if (state.plainText || state.firstLine < 0 || state.endLine < 0) return;
    CHARRANGE remembered = {};
    Send(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&remembered));
    const LONG start = LineStart(control, state.firstLine - 1);
    LONG end = LineStart(control, state.endLine == 0 ? state.firstLine : state.endLine - 1);
    if (start < 0) return;
    // No line follows the marked ones when they reach the end of the text; the range is then left
    // open.
    if (end < 0) end = -1;
    CHARRANGE marked = {start, end};
    Send(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&marked));
    CHARFORMAT2A format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BACKCOLOR;
    format.crBackColor = MarkedLineColour;
    Send(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    Send(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&remembered));
}

// A dotted line at the top of a 0-based line when that lies in the
// formatting rectangle (the end mark strictly inside it).
void DrawMarkAtLine(HWND control, HDC dc, const SyntaxColouringState& state, const RECT& rect, LONG line,
                    bool strictlyInside) {
    const LONG index = LineStart(control, line);
    if (index < 0) return;
    const POINT at = PositionOfCharacter(control, state.level, index);
    const bool inside = strictlyInside ? at.y > rect.top && at.y < rect.bottom : at.y >= rect.top && at.y < rect.bottom;
    if (!inside) return;
    // A line scrolled to the left has a negative x, so the mark then starts at 1.
    const int x = at.x < 2 ? 1 : at.x;
    // The white line goes first because the DC draws with a transparent background: the gaps of a
    // dotted pen would otherwise show what lies beneath. A null pen is skipped and leaves just the
    // white line.
    for (HGDIOBJ pen : {GetStockObject(WHITE_PEN), static_cast<HGDIOBJ>(state.pen)}) {
        if (!pen) continue;
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x, at.y, nullptr);
        LineTo(dc, rect.right - 1, at.y);
        SelectObject(dc, old);
    }
}

// Asks the control which characters its formatting rectangle shows, copies that stretch of text,
// has FindColourRuns split it and draws each run where the control says its first character
// stands.
void DrawColours(HWND control, const SyntaxColouringState& state) {
    HDC dc = GetDC(control);
    SetBkMode(dc, TRANSPARENT);
    RECT rect = {};
    Send(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const LONG firstVisible = CharacterAt(control, rect.left, rect.top);
    const LONG firstLine = LineOf(control, firstVisible);
    // The scan begins at the start of the first visible line, not at the first visible character,
    // so that with horizontal scrolling a string or comment opened further left is still
    // recognised.
    const LONG start = LineStart(control, firstLine);
    const LONG lastVisible = CharacterAt(control, rect.right, rect.bottom);
    const LONG lastLine = LineOf(control, lastVisible);

    if (state.plainText) {
        // state.firstLine is 1-based and firstLine 0-based, so this lets one line too many
        // through; DrawMarkAtLine makes the exact test by position.
        if (state.firstLine >= 0 && state.firstLine >= firstLine) {
            DrawMarkAtLine(control, dc, state, rect, state.firstLine - 1, false);
        }
        if (state.endLine > 0 && state.endLine <= lastLine + 1) {
            DrawMarkAtLine(control, dc, state, rect, state.endLine - 1, true);
        }
    }

    // Runs are drawn with DT_NOCLIP, so this region is what keeps them inside the formatting
    // rectangle.
    HRGN clip = CreateRectRgnIndirect(&rect);
    SelectClipRgn(dc, clip);
    // The glyphs must cover the black ones exactly, so this has to be the font the control itself
    // uses.
    HGDIOBJ oldFont = SelectObject(dc, state.font ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT));

    GETTEXTLENGTHEX lengthQuery = {GTL_DEFAULT | GTL_NUMCHARS, CP_ACP};
    const LONG total = static_cast<LONG>(Send(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthQuery)));
    // Keeps the range within the text: with 500 characters, a last visible index of 499 or more
    // gives 500.
    const LONG end = lastVisible + 1 < total ? lastVisible + 1 : total;
    if (start >= 0 && end > start) {
        std::vector<char> text(static_cast<size_t>(end - start) + 256, '\0');
        TEXTRANGEA range = {{start, end}, text.data()};
        const LONG copied = static_cast<LONG>(Send(control, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        CHARRANGE selection = {};
        Send(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        // The selection is made relative to the copied text: with start 1000, a selection of 1010
        // to 1020 becomes 10 to 20. One that begins above the visible part turns negative and is
        // clamped by the scan.
        const std::vector<ColourRun> runs =
            FindColourRuns(text.data(), copied > 0 ? static_cast<size_t>(copied) : 0,
                           selection.cpMin == selection.cpMax ? 0 : selection.cpMin - start,
                           selection.cpMin == selection.cpMax ? 0 : selection.cpMax - start);
        for (const ColourRun& run : runs) {
            const POINT at = PositionOfCharacter(control, state.level, start + static_cast<LONG>(run.offset));
            RECT place = {at.x, at.y, rect.right, rect.bottom};
            SetTextColor(dc, run.colour);
            // Without DT_NOPREFIX the "&" of an octal number would be taken as an underline mark
            // and vanish.
            DrawTextA(dc, text.data() + run.offset, static_cast<int>(run.length), &place, DT_NOPREFIX | DT_NOCLIP);
        }
    }

    // The old font goes back before the DC is released, and the region can be deleted because the
    // DC works with a copy of it.
    SelectObject(dc, oldFont);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    ReleaseDC(control, dc);
}

// DrawColours draws all visible runs, not just those in the update region, so the whole control is
// invalidated first and repainted beneath them. The colours must follow the previous procedure,
// which would paint over them. HideCaret and ShowCaret count, so they have to stay paired.
LRESULT OnPaint(HWND control, SyntaxColouringState& state, WPARAM wParam, LPARAM lParam) {
    HideCaret(control);
    InvalidateRect(control, nullptr, TRUE);
    const LRESULT result = CallWindowProcA(state.previous, control, WM_PAINT, wParam, lParam);
    DrawColours(control, state);
    ShowCaret(control);
    return result;
}

// The virtual key of a letter depends on the keyboard layout; the high byte of the answer, the
// shift state, is dropped.
bool IsCtrlKey(WPARAM key, char letter) { return key == static_cast<WPARAM>(LOBYTE(VkKeyScanA(letter))); }

// Ctrl+F and Ctrl+H go to the parent, Ctrl+X, Ctrl+V and Ctrl+Z become the
// edits themselves; true when the key was one of them.
bool OnControlKey(HWND control, WPARAM key) {
    HWND parent = GetParent(control);
    if (IsCtrlKey(key, 'f')) {
        // Posted, so the key message is finished before the parent acts on it.
        PostMessageA(parent, OpenFindMessage, 0, reinterpret_cast<LPARAM>(control));
    } else if (IsCtrlKey(key, 'h')) {
        PostMessageA(parent, OpenReplaceMessage, 0, reinterpret_cast<LPARAM>(control));
    } else if (IsCtrlKey(key, 'x')) {
        // Sent to the control itself, so the edit comes back through SyntaxColourEditProc and
        // PassEdit checks the line count.
        Send(control, WM_CUT);
    } else if (IsCtrlKey(key, 'v')) {
        Send(control, WM_PASTE);
    } else if (IsCtrlKey(key, 'z')) {
        Send(control, WM_UNDO);
    } else {
        return false;
    }
    return true;
}

// In plain-text mode the marks are drawn at line positions: an edit that
// changes the number of lines leaves them wrong, so they go.
LRESULT PassEdit(HWND control, SyntaxColouringState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    // In rich-text mode the marks are formatting and move with the text, so nothing needs
    // checking.
    if (!state.plainText || state.firstLine < 0) {
        return CallWindowProcA(state.previous, control, message, wParam, lParam);
    }
    const LRESULT before = Send(control, EM_GETLINECOUNT);
    const LRESULT result = CallWindowProcA(state.previous, control, message, wParam, lParam);
    if (Send(control, EM_GETLINECOUNT) != before) {
        // With both at -1 neither mark is drawn again, and later edits take the short path above.
        state.firstLine = state.endLine = -1;
        InvalidateRect(control, nullptr, TRUE);
    }
    return result;
}

LRESULT CALLBACK SyntaxColourEditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    SyntaxColouringState* state = ColouringStateOf(control);
    if (!state) return DefWindowProcA(control, message, wParam, lParam);
    switch (message) {
    case MarkLinesMessage: MarkLines(control, *state); return 0;
    case WM_PAINT: return OnPaint(control, *state, wParam, lParam);
    case WM_KEYDOWN:
        // A handled key stops here; passed on, the control would apply its own shortcut as well
        // and paste twice.
        if (GetKeyState(VK_CONTROL) < 0 && OnControlKey(control, wParam)) return 0;
        return PassEdit(control, *state, message, wParam, lParam);
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: return PassEdit(control, *state, message, wParam, lParam);
    // The high word of lParam is the mouse message. On a click that brings the focus, the caret is
    // put under the cursor beforehand; the message then still reaches the previous procedure.
    case WM_MOUSEACTIVATE:
        if (HIWORD(lParam) == WM_LBUTTONDOWN && GetFocus() != control) {
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(control, &cursor);
            const LONG at = CharacterAt(control, cursor.x, cursor.y);
            CHARRANGE caret = {at, at};
            Send(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        }
        break;
    // Passed to the parent as a NM_RCLICK notification. It is sent, not posted, because the header
    // lives on the stack.
    case WM_RBUTTONUP: {
        NMHDR header = {control, 0, static_cast<UINT>(NM_RCLICK)};
        SendMessageA(GetParent(control), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        return 0;
    }
    // The previous procedure is copied out before the state is deleted, and put back so that the
    // messages still to come go straight to it.
    case WM_DESTROY: {
        const WNDPROC previous = state->previous;
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowLongPtrA(control, GWLP_USERDATA, 0);
        delete state;
        return CallWindowProcA(previous, control, message, wParam, lParam);
    }
    }
    return CallWindowProcA(state->previous, control, message, wParam, lParam);
}

}  // namespace

int RichEditLevel(HWND control) {
    if (Send(control, EM_GETTYPOGRAPHYOPTIONS)) return 3;
    if (Send(control, EM_GETTEXTMODE)) return 2;
    return 1;
}

void AttachSyntaxColouring(HWND control, HFONT font, int firstLine, int endLine, HPEN pen, int plainText) {
    // Must come before RichEditLevel: a level 3 control with no typography option set would answer
    // 0 and be taken for a lower level.
    Send(control, EM_SETTYPOGRAPHYOPTIONS, TO_SIMPLELINEBREAK, TO_SIMPLELINEBREAK);
    const int level = RichEditLevel(control);
    if (level == 3) Send(control, EM_SETEDITSTYLE, SES_EMULATESYSEDIT, SES_EMULATESYSEDIT);
    SyntaxColouringState* state =
        new SyntaxColouringState{nullptr, font, level, firstLine, endLine, pen, level < 2 ? 1 : plainText};
    if (state->plainText) Send(control, EM_SETTEXTMODE, TM_PLAINTEXT);
    Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Lowering the limit below a loaded text would cut what the user types
    // next, so it only goes up.
    constexpr LPARAM TextLimit = 0xFFFFF;
    if (Send(control, EM_GETLIMITTEXT) < TextLimit) Send(control, EM_EXLIMITTEXT, 0, TextLimit);
    // The state is stored before the procedure is switched, as SyntaxColourEditProc falls back to
    // DefWindowProcA without it.
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    state->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SyntaxColourEditProc)));
    // Comes last because the messages MarkLines sends pass through the new procedure and need
    // state->previous.
    Send(control, MarkLinesMessage);
}
