// Controls, dialogs and other windows of generated programs, passed to and
// fro as their handles: the CREATE family, texts, list and choice boxes,
// button states, focus, showing, moving and destroying. Windows are made
// and destroyed on the window's thread (p_OnWindowThread); everything else
// is a message, which Windows hands across threads itself.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <set>
#include <string.h>

long g_nLastFocus = 0;
p_string g_sGetText;

namespace {
// Not the class of the library's own small dialogs (INPUT$ and its kin):
// the first of the two registered took both, and the other's windows got
// its procedure (INPUT$ after CREATE("Dialog") never ended)
const char kDialogClass[] = "QuorvantixCreatedDialog";
HFONT s_hDialogFont = NULL;
int s_nNextId = 1000;

// The buttons clicked, noted on the window's thread, asked on the program's
struct ClickLock {
    CRITICAL_SECTION section;
    ClickLock() { InitializeCriticalSection(&section); }
} s_ClickLock;
std::set<HWND> s_Clicked;

HWND Handle(long window) { return (HWND)(LONG_PTR)window; }
long Number(HWND window) { return (long)(LONG_PTR)window; }

// Dialogs and windows of the program: their controls' commands reach the
// program as those of the main window's do; the close box ends the wait
// commands with %Key = 2, as the main window's does, and the program
// destroys the window (DESTROYWINDOW) or keeps it
LRESULT CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT handled = 0;
    if (p_ProgramWindowMessage(hWnd, uMsg, wParam, lParam, &handled)) return handled;
    switch (uMsg) {
    case WM_COMMAND:
        if (lParam) p_NoteCommand((HWND)lParam, HIWORD(wParam));
        p_PostEvent(QRVTX_EVENT_COMMAND, LOWORD(wParam), (int)(intptr_t)lParam, HIWORD(wParam));
        return 0;
    case WM_CLOSE: p_PostClose(hWnd); return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

struct Creation {
    DWORD exStyle;
    const char* windowClass;
    const char* text;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU id;
    HWND made;
};

void Create(void* data) {
    Creation& c = *(Creation*)data;
    p_RegisterDialogClass(kDialogClass, DialogProc);
    c.made = CreateWindowExA(c.exStyle, c.windowClass, c.text, c.style, c.x, c.y, c.width, c.height, c.parent, c.id,
                             GetModuleHandleA(NULL), NULL);
    if (c.made) {
        HFONT font = s_hDialogFont ? s_hDialogFont : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        SendMessageA(c.made, WM_SETFONT, (WPARAM)font, TRUE);
    }
}

HWND Make(DWORD exStyle, const char* windowClass, const p_string& text, DWORD style, long x, long y, long width,
          long height, long parent, HMENU id) {
    Creation c = {exStyle,    windowClass, text.Text(),    style, (int)x, (int)y,
                  (int)width, (int)height, Handle(parent), id,    NULL};
    p_OnWindowThread(Create, &c);
    return c.made;
}

struct ControlKind {
    const char* windowClass;
    DWORD style;
    DWORD exStyle;
};
// The controls of the CREATE family; a choice box's height is that of its
// open list
const ControlKind kButton = {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
const ControlKind kDefButton = {"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
const ControlKind kRadioButton = {"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
const ControlKind kCheckBox = {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
const ControlKind kGroupBox = {"BUTTON", BS_GROUPBOX, 0};
const ControlKind kListBox = {"LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0};
const ControlKind kSortedListBox = {"LISTBOX", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0};
const ControlKind kChoiceBox = {"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
const ControlKind kEdit = {"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
const ControlKind kMultiEdit = {"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                                WS_EX_CLIENTEDGE};
const ControlKind kText = {"STATIC", SS_LEFT, 0};
const ControlKind kHScroll = {"SCROLLBAR", SBS_HORZ, 0};
const ControlKind kVScroll = {"SCROLLBAR", SBS_VERT, 0};

// A child control with an id of its own; the parent 0 is the main window
long MakeControl(const ControlKind& kind, const p_string& text, long x, long y, long width, long height, long parent) {
    if (!parent) parent = Number(g_hMainWindow);
    HMENU id = (HMENU)(LONG_PTR)InterlockedIncrement((LONG*)&s_nNextId);
    return Number(Make(kind.exStyle, kind.windowClass, text, kind.style | WS_CHILD | WS_VISIBLE, x, y, width, height,
                       parent, id));
}

long MakeWindow(long parent, const p_string& title, DWORD style, long x, long y, long width, long height,
                DWORD exStyle = 0) {
    return Number(Make(exStyle, kDialogClass, title, style | WS_VISIBLE, x, y, width, height,
                       parent ? parent : Number(g_hMainWindow), NULL));
}

void Destroy(void* data) { DestroyWindow(*(HWND*)data); }
void Focus(void* data) {
    HWND* window = (HWND*)data;
    window[1] = SetFocus(window[0]);
}
void FocusOf(void* data) { *(HWND*)data = GetFocus(); }

// The list 0 is the program's own list
HWND ListWindow(long list) { return list ? Handle(list) : p_ProgramList(); }

enum ListKind { kNoList, kListBoxList, kComboBoxList };
ListKind KindOf(HWND control) {
    char name[32] = "";
    GetClassNameA(control, name, sizeof name);
    if (!lstrcmpiA(name, "ListBox")) return kListBoxList;
    if (!lstrcmpiA(name, "ComboBox")) return kComboBoxList;
    return kNoList;
}

// The list message of a list box or its twin of a choice box; %GETCOUNT
// follows the length of the program's list
long ListMessage(long control, UINT listMessage, UINT comboMessage, WPARAM wParam, LPARAM lParam) {
    HWND window = ListWindow(control);
    ListKind kind = KindOf(window);
    if (kind == kNoList) return -1;
    long result = (long)SendMessageA(window, kind == kListBoxList ? listMessage : comboMessage, wParam, lParam);
    if (!control) g_nGetCount = (int)SendMessageA(window, LB_GETCOUNT, 0, 0);
    return result;
}

}  // namespace

void p_NoteCommand(HWND control, int code) {
    if (code != BN_CLICKED) return;
    EnterCriticalSection(&s_ClickLock.section);
    s_Clicked.insert(control);
    LeaveCriticalSection(&s_ClickLock.section);
}

// Whether the button was clicked since the last question
int Clicked(long control) {
    EnterCriticalSection(&s_ClickLock.section);
    int clicked = (int)s_Clicked.erase(Handle(control));
    LeaveCriticalSection(&s_ClickLock.section);
    return clicked;
}

long Control(const p_string& windowClass, const p_string& text, long style, long x, long y, long width, long height,
             long parent, long id, long instance, long exStyle) {
    (void)instance;  // every window of the program belongs to its module
    if (!parent) parent = Number(g_hMainWindow);
    DWORD childStyle = (style & WS_POPUP) ? 0 : WS_CHILD;
    return Number(Make((DWORD)exStyle, windowClass.Text(), text, (DWORD)style | childStyle, x, y, width, height, parent,
                       (HMENU)(LONG_PTR)id));
}

// The extra value some forms add (a style or a tooltip) is not used
long CreateButton(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kButton, text, x, y, width, height, parent);
}
long CreateDefButton(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kDefButton, text, x, y, width, height, parent);
}
long CreateRadioButton(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kRadioButton, text, x, y, width, height, parent);
}
long CreateCheckBox(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kCheckBox, text, x, y, width, height, parent);
}
long CreateGroupBox(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kGroupBox, text, x, y, width, height, parent);
}
long CreateListBox(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kListBox, text, x, y, width, height, parent);
}
long CreateSortedListBox(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kSortedListBox, text, x, y, width, height, parent);
}
long CreateChoiceBox(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kChoiceBox, text, x, y, width, height, parent);
}
long CreateEdit(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kEdit, text, x, y, width, height, parent);
}
long CreateMultiEdit(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kMultiEdit, text, x, y, width, height, parent);
}
long CreateText(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kText, text, x, y, width, height, parent);
}
long CreateHScroll(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kHScroll, text, x, y, width, height, parent);
}
long CreateVScroll(long parent, const p_string& text, long x, long y, long width, long height, long) {
    return MakeControl(kVScroll, text, x, y, width, height, parent);
}

long CreateIconStatic(long parent, long icon, long x, long y, long width, long height) {
    const ControlKind iconStatic = {"STATIC", SS_ICON, 0};
    long control = MakeControl(iconStatic, "", x, y, width, height, parent);
    if (control) SendMessageA(Handle(control), STM_SETICON, (WPARAM)icon, 0);
    return control;
}

// A dialog: a captioned window over its parent, not resizable
long CreateDialog_prf(long parent, const p_string& title, long x, long y, long width, long height, long extra) {
    (void)extra;
    return MakeWindow(parent, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width, height, WS_EX_DLGMODALFRAME);
}

long CreateExtDialog(long parent, const p_string& title, long style, long x, long y, long width, long height,
                     long exStyle) {
    return MakeWindow(parent, title, (DWORD)style, x, y, width, height, (DWORD)exStyle);
}

long CreateWindow_prf(long parent, const p_string& title, long x, long y, long width, long height, long extra) {
    (void)extra;
    return MakeWindow(parent, title, WS_OVERLAPPEDWINDOW, x, y, width, height);
}

long CreateFont_prf(const p_string& face, long height, long width, long weight, long italic, long underline,
                    long strikeOut) {
    return Number((HWND)CreateFontA((int)height, (int)width, 0, 0, (int)weight, italic != 0, underline != 0,
                                    strikeOut != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.Text()));
}

void SetDialogFont(long font) { s_hDialogFont = (HFONT)(LONG_PTR)font; }

long DestroyWindow_prf(long window) {
    HWND handle = Handle(window);
    if (!IsWindow(handle) || handle == g_hMainWindow) return 0;
    p_OnWindowThread(Destroy, &handle);
    return 1;
}

long ShowWindow_prf(long window, long mode) { return ShowWindow(Handle(window), (int)mode); }

void EnableWindow_prf(long window, long enable) { EnableWindow(Handle(window), enable != 0); }

void SetWindowPos_prf(long window, long x, long y) {
    SetWindowPos(Handle(window), NULL, (int)x, (int)y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void SetWindowPos_prf(long window, long x, long y, long width, long height, long flags) {
    SetWindowPos(Handle(window), NULL, (int)x, (int)y, (int)width, (int)height, flags ? (UINT)flags : SWP_NOZORDER);
}

void SetStyle(long window, long style, long extendedStyle) {
    SetWindowLongPtrA(Handle(window), GWL_STYLE, style);
    if (extendedStyle) SetWindowLongPtrA(Handle(window), GWL_EXSTYLE, extendedStyle);
    SetWindowPos(Handle(window), NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

long FindWindow_prf(const p_string& title) { return Number(FindWindowA(NULL, title.Text())); }

long GetFocus_prf() {
    HWND focus = NULL;
    p_OnWindowThread(FocusOf, &focus);
    return Number(focus);
}

// The form with a handle asks whether that control has the focus.
long GetFocus_prf(long window) { return GetFocus_prf() == window ? 1 : 0; }

long SetFocus_prf(long window) {
    HWND focus[2] = {Handle(window), NULL};
    p_OnWindowThread(Focus, focus);
    g_nLastFocus = Number(focus[1]);
    return g_nLastFocus;
}

// Kind 0 the inner size, otherwise the window's with its frame
int Width(long window, long kind) {
    RECT r = {};
    if (kind == 0)
        GetClientRect(Handle(window), &r);
    else
        GetWindowRect(Handle(window), &r);
    return r.right - r.left;
}

int Height(long window, long kind) {
    RECT r = {};
    if (kind == 0)
        GetClientRect(Handle(window), &r);
    else
        GetWindowRect(Handle(window), &r);
    return r.bottom - r.top;
}

p_string p_WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return p_string();
    char* text = new char[length + 1];
    int got = GetWindowTextA(window, text, length + 1);
    p_string result(text, got > 0 ? got : 0);
    delete[] text;
    return result;
}
p_string GetText(long control) {
    g_sGetText = p_WindowText(Handle(control));
    return g_sGetText;
}

void SetText(long window, const p_string& text) { SetWindowTextA(Handle(window), text.Text()); }

// A line of a multi-line edit, counted from 1; "" past the last
p_string GetLine(long edit, long line) {
    HWND handle = Handle(edit);
    if (line < 1 || line > (long)SendMessageA(handle, EM_GETLINECOUNT, 0, 0)) return p_string();
    LRESULT start = SendMessageA(handle, EM_LINEINDEX, (WPARAM)(line - 1), 0);
    LRESULT length = SendMessageA(handle, EM_LINELENGTH, (WPARAM)start, 0);
    if (length <= 0) return p_string();
    char* text = new char[length + 2];
    *(WORD*)text = (WORD)(length + 1);
    LRESULT got = SendMessageA(handle, EM_GETLINE, (WPARAM)(line - 1), (LPARAM)text);
    p_string result(text, got > 0 && got <= length ? (int)got : 0);
    delete[] text;
    return result;
}

long GetState(long control) { return (long)SendMessageA(Handle(control), BM_GETCHECK, 0, 0); }

long GetCount(long list) { return ListMessage(list, LB_GETCOUNT, CB_GETCOUNT, 0, 0); }

long GetCurSel(long list) { return ListMessage(list, LB_GETCURSEL, CB_GETCURSEL, 0, 0); }

long GetSelCount(long list) {
    if (KindOf(ListWindow(list)) != kListBoxList) return -1;
    long count = (long)SendMessageA(ListWindow(list), LB_GETSELCOUNT, 0, 0);
    // A list box of single choice answers LB_ERR: it has one or none
    return count >= 0 ? count : (GetCurSel(list) >= 0 ? 1 : 0);
}

// The entry at index (from 0); "" where there is none
p_string GetString(long list, long index) {
    long length = ListMessage(list, LB_GETTEXTLEN, CB_GETLBTEXTLEN, (WPARAM)index, 0);
    if (length <= 0) return p_string();
    char* text = new char[length + 1];
    long got = ListMessage(list, LB_GETTEXT, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text);
    p_string result(text, got > 0 && got <= length ? (int)got : 0);
    delete[] text;
    return result;
}

long AddString(long list, const p_string& text) {
    return ListMessage(list, LB_ADDSTRING, CB_ADDSTRING, 0, (LPARAM)text.Text());
}

long InsertString(long list, long index, const p_string& text) {
    return ListMessage(list, LB_INSERTSTRING, CB_INSERTSTRING, (WPARAM)index, (LPARAM)text.Text());
}

long DeleteString(long list, long index) {
    return ListMessage(list, LB_DELETESTRING, CB_DELETESTRING, (WPARAM)index, 0);
}

// Selects the first entry from start on that begins with text; its index
long SelectString(long list, long start, const p_string& text) {
    return ListMessage(list, LB_SELECTSTRING, CB_SELECTSTRING, (WPARAM)(start - 1), (LPARAM)text.Text());
}

void ClearList(long list) { ListMessage(list, LB_RESETCONTENT, CB_RESETCONTENT, 0, 0); }
