// The wait commands and what they leave in the key and mouse system
// variables: WAITKEY waits for a key, WAITMOUSE for a mouse button,
// WAITINPUT for either, a timer tick or a command of a control. The close
// box of the main window or of a dialog of the program ends each of them
// with %Key = 2, the window that is to close having the focus
// (%GetFocus); the program decides what happens then.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdio.h>
#include <stdlib.h>

int g_nKey = 0;
int g_nScanKey = 0;
int g_nMousePressed = 0;
int g_nButton = 0;
int g_nMessage = 0;
int g_nLastMessage = 0;
static bool s_bTimerTicked = false;

static void FocusOn(void* window) { SetFocus((HWND)window); }

static void Record(const p_event& event) {
    s_bTimerTicked = event.kind == QRVTX_EVENT_TIMER;
    g_nMousePressed = 0;
    switch (event.kind) {
    case QRVTX_EVENT_CHAR:
        g_nKey = event.code;
        g_nScanKey = event.y;
        g_nMessage = WM_CHAR;
        break;
    case QRVTX_EVENT_KEYDOWN:
        g_nKey = 0;
        g_nScanKey = event.code;
        g_nMessage = WM_KEYDOWN;
        break;
    case QRVTX_EVENT_MOUSE:
        g_nMousePressed = event.code;
        g_nKey = 0;
        g_nMessage = event.code == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        break;
    case QRVTX_EVENT_TIMER: g_nMessage = WM_TIMER; break;
    case QRVTX_EVENT_COMMAND:
        g_nButton = event.x;
        g_nMessage = WM_COMMAND;
        break;
    case QRVTX_EVENT_NOTIFY:
        g_nNotifyCode = event.code;
        g_hNotifyWnd = event.x;
        g_nMessage = WM_NOTIFY;
        break;
    case QRVTX_EVENT_USER:
        g_nUMessage = g_nMessage = event.code;
        g_lUWParam = event.x;
        g_lULParam = event.y;
        break;
    case QRVTX_EVENT_CLOSE:
        g_nKey = 2;
        g_nMessage = WM_CLOSE;
        p_OnWindowThread(FocusOn, (void*)(intptr_t)event.x);
        break;
    }
    // A command without a control is a menu item's
    g_nMenuItem = event.kind == QRVTX_EVENT_COMMAND && event.x == 0 ? event.code : 0;
    g_nLastMessage = g_nMessage;
}

// A key that gives a character arrives twice (key down, then the
// character); WAITKEY takes the character, or a key down that makes none.
void WaitKey() {
    for (;;) {
        p_event event = p_WaitEvent(QRVTX_EVENT_CHAR | QRVTX_EVENT_KEYDOWN | QRVTX_EVENT_CLOSE);
        if (event.kind == QRVTX_EVENT_KEYDOWN) {
            BYTE state[256];
            WORD ascii = 0;
            GetKeyboardState(state);
            if (ToAscii((UINT)event.code, (UINT)event.y, state, &ascii, 0) > 0) continue;
        }
        Record(event);
        return;
    }
}

void WaitScan() { Record(p_WaitEvent(QRVTX_EVENT_KEYDOWN | QRVTX_EVENT_CLOSE)); }

void WaitMouse() { Record(p_WaitEvent(QRVTX_EVENT_MOUSE | QRVTX_EVENT_CLOSE)); }

void WaitInput() {
    Record(p_WaitEvent(QRVTX_EVENT_CHAR | QRVTX_EVENT_MOUSE | QRVTX_EVENT_TIMER | QRVTX_EVENT_COMMAND |
                       QRVTX_EVENT_NOTIFY | QRVTX_EVENT_USER | QRVTX_EVENT_CLOSE));
}

int WmTimer() { return s_bTimerTicked; }

void SetTimer_prf(long milliseconds) {
    if (g_hMainWindow) SetTimer(g_hMainWindow, 1, milliseconds > 0 ? (UINT)milliseconds : 1, NULL);
}

void KillTimer_prf() {
    if (g_hMainWindow) KillTimer(g_hMainWindow, 1);
    s_bTimerTicked = false;
}

// INKEY$: the character of a key pressed, "" when none is waiting
p_string InKey() {
    p_event event;
    if (!p_TakeEvent(QRVTX_EVENT_CHAR, &event)) return p_string();
    Record(event);
    return Char(event.code);
}

// GETKEY$: waits for a key; its character, "" for a key without one
p_string GetKey() {
    WaitKey();
    return g_nKey ? Char(g_nKey) : p_string();
}

// ISKEY: whether the key (a virtual key code) is down now
int IsKey(long key) { return (GetAsyncKeyState((int)key) & 0x8000) ? 1 : 0; }

// Tests type into a program: the file QVX_KEY_INPUT names is read at the
// start, each byte a key with its character, a line end (CR LF or LF) the
// Return key. INPUT and the wait commands take them as typed keys.
void p_TypeTestKeys() {
    const char* path = getenv("QVX_KEY_INPUT");
    if (!path || !*path) return;
    FILE* keys = fopen(path, "rb");
    if (!keys) return;
    for (int ch, last = 0; (ch = fgetc(keys)) != EOF; last = ch) {
        if (ch == '\n' && last == '\r') continue;
        p_PostEvent(QRVTX_EVENT_CHAR, ch == '\n' ? '\r' : ch, 0, 0);
    }
    fclose(keys);
}

// GETMESSAGE waits for the next event of any kind; PEEKMESSAGE takes one
// if one is there (1) or gives 0; GETINPUTSTATE tells whether one waits
const int kAnyEvent = QRVTX_EVENT_CHAR | QRVTX_EVENT_KEYDOWN | QRVTX_EVENT_MOUSE | QRVTX_EVENT_TIMER |
                      QRVTX_EVENT_COMMAND | QRVTX_EVENT_NOTIFY | QRVTX_EVENT_USER | QRVTX_EVENT_CLOSE;

void GetMessage_prf() { Record(p_WaitEvent(kAnyEvent)); }

int PeekMessage_prf() {
    p_event event;
    if (!p_TakeEvent(kAnyEvent, &event)) return 0;
    Record(event);
    return 1;
}

int GetInputState_prf() { return GetQueueStatus(QS_INPUT) != 0 ? 1 : 0; }

// The window repaints from its bitmap by itself: no paint message waits
int WmPaint() { return 0; }

// WAITEND: nothing more to do until the user closes the main window or a
// dialog, which ends the program
void WaitEnd() {
    p_WaitEvent(QRVTX_EVENT_CLOSE);
    End(0);
}

// MOUSE: whether a mouse button is down with the pointer inside the
// rectangle (pixels of the window); TMOUSE the same in text characters
int Mouse(long x1, long y1, long x2, long y2) {
    int x = MouseX(), y = MouseY();
    return MouseKey() && x >= x1 && x <= x2 && y >= y1 && y <= y2 ? 1 : 0;
}

int TMouse(long x1, long y1, long x2, long y2) {
    return Mouse((x1 - 1) * g_nCharWidth, (y1 - 1) * g_nCharHeight, x2 * g_nCharWidth - 1, y2 * g_nCharHeight - 1);
}

// KEYIN: whether the character of the last key is one of keys, in either case
int KeyIn(const p_string& keys) {
    if (g_nKey <= 0 || g_nKey > 255) return 0;
    char key = (char)g_nKey;
    return InString(UpperString(p_string(&key, 1)), UpperString(keys)) > 0 ? 1 : 0;
}
