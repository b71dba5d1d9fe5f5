// The program's own list: a hidden list box that ADDSTRING, ADDFILES and
// ADDFONTS fill, LISTBOXITEM$ reads (from 0) and the moves copy to and from
// controls and strings. %GETCOUNT follows its length.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

int g_nGetCount = 0;

namespace {
HWND s_hList = NULL;

void MakeList(void*) {
    s_hList = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

HWND List() {
    if (!s_hList) p_OnWindowThread(MakeList, NULL);
    if (!s_hList) p_RuntimeError("AddString", "Die Liste des Programms kann nicht angelegt werden");
    return s_hList;
}

long Counted() {
    g_nGetCount = (int)SendMessageA(List(), LB_GETCOUNT, 0, 0);
    return g_nGetCount;
}

int CALLBACK AddFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM) {
    HWND list = List();
    if (SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)font->lfFaceName) == LB_ERR)
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)font->lfFaceName);
    return 1;
}
}  // namespace

HWND p_ProgramList() { return List(); }

void ClearList() {
    SendMessageA(List(), LB_RESETCONTENT, 0, 0);
    Counted();
}

void AddString(const p_string& text) {
    SendMessageA(List(), LB_ADDSTRING, 0, (LPARAM)text.Text());
    Counted();
}

// The files matching mask; folders too ("[name]") when asked
void AddFiles(const p_string& mask, long withDirectories) {
    UINT kinds = DDL_READWRITE | DDL_READONLY | DDL_ARCHIVE | (withDirectories ? DDL_DIRECTORY : 0);
    SendMessageA(List(), LB_DIR, kinds, (LPARAM)mask.Text());
    Counted();
}

void AddFonts() {
    HDC dc = GetDC(NULL);
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, AddFont, 0, 0);
    ReleaseDC(NULL, dc);
    Counted();
}

p_string ListBoxItem(long index) { return GetString((long)(LONG_PTR)List(), index); }

void SetListBoxItem(long index, const p_string& text) {
    HWND list = List();
    if (index < 0 || index >= Counted()) return;
    SendMessageA(list, LB_DELETESTRING, (WPARAM)index, 0);
    SendMessageA(list, LB_INSERTSTRING, (WPARAM)index, (LPARAM)text.Text());
}

// The list's entries added to a list or choice box; their count
long MoveListToHandle(long control) {
    long count = Counted();
    for (long i = 0; i < count; ++i) AddString(control, ListBoxItem(i));
    return count;
}

// The list made from the entries of a list or choice box
long MoveHandleToList(long control) {
    ClearList();
    long count = GetCount(control);
    for (long i = 0; i < count; ++i) SendMessageA(List(), LB_ADDSTRING, 0, (LPARAM)GetString(control, i).Text());
    return Counted();
}

// The list made from the parts of text cut at separator
long MoveStringToList(const p_string& text, const p_string& separator) {
    ClearList();
    HWND list = List();
    if (text.Length() == 0) return 0;
    int from = 1;
    while (separator.Length() > 0) {
        long at = InString(separator, text, from);
        if (at == 0) break;
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)MidString(text, from, at - from).Text());
        from = (int)at + separator.Length();
    }
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)MidString(text, from).Text());
    return Counted();
}

p_string MoveListToString(const p_string& separator) {
    long count = Counted();
    p_string joined;
    for (long i = 0; i < count; ++i) {
        if (i > 0) joined += separator;
        joined += ListBoxItem(i);
    }
    return joined;
}

// EXPLODE: text cut at separator into the list; the count of parts
long Explode(const p_string& text, const p_string& separator) { return MoveStringToList(text, separator); }
