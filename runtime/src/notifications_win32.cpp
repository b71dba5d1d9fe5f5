// Notifications of the program's controls and tray icons: those that say
// something to the program end WAITINPUT with %WMNOTIFY, %NOTIFYCODE and
// &NOTIFYWND; tab changes are kept for TABCHANGED. Apart from the functions
// with operations, so that a program links it without their tables.
#include <windows.h>

#include <commctrl.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <set>

long g_hNotifyWnd = 0;
int g_nNotifyCode = 0;

namespace {
HWND Handle(long window) { return (HWND)(LONG_PTR)window; }
long Number(const void* handle) { return (long)(LONG_PTR)handle; }

// Changes noted on the window's thread and asked on the program's
struct Lock {
    CRITICAL_SECTION section;
    Lock() { InitializeCriticalSection(&section); }
} s_Lock;
std::set<HWND> s_TabsChanged;

// Notifications that end a wait; the rest (drawing, tool tips) are many
// and say nothing to the program
bool Posted(UINT code) {
    switch (code) {
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_RDBLCLK:
    case NM_RETURN:
    case TCN_SELCHANGE:
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW:
    case TBN_DROPDOWN: return true;
    }
    return false;
}
}  // namespace

bool p_ElementMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    (void)window;
    if (message == WM_NOTIFY && lParam) {
        const NMHDR& header = *(const NMHDR*)lParam;
        if (header.code == (UINT)TCN_SELCHANGE) {
            EnterCriticalSection(&s_Lock.section);
            s_TabsChanged.insert(header.hwndFrom);
            LeaveCriticalSection(&s_Lock.section);
        }
        if (Posted(header.code)) p_PostEvent(QRVTX_EVENT_NOTIFY, (int)header.code, Number(header.hwndFrom), 0);
        *result = 0;
        return true;
    }
    if (message == QRVTX_TRAY_MESSAGE) {
        // Which icon, and the mouse message that came over it
        switch ((UINT)lParam) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: p_PostEvent(QRVTX_EVENT_NOTIFY, (int)lParam, (int)wParam, 0);
        }
        *result = 0;
        return true;
    }
    return false;
}

int WmNotify() { return g_nMessage == WM_NOTIFY ? 1 : 0; }

long TabChanged(long tabs) {
    EnterCriticalSection(&s_Lock.section);
    long changed = (long)s_TabsChanged.erase(Handle(tabs));
    LeaveCriticalSection(&s_Lock.section);
    return changed;
}

// The new tab's position, -1 when the control refused it
long InsertTab(long tabs, long index, const p_string& text) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (char*)text.Text();
    return (long)SendMessageA(Handle(tabs), TCM_INSERTITEMA, (WPARAM)(index < 0 ? 0 : index), (LPARAM)&item);
}
