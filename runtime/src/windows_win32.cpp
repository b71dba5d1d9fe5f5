// The main window as the program places and names it, and message boxes.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

// Placing the window leaves the keyboard where it is: an activation asked
// for from the program's thread took it from the window's own thread
void Window(long x, long y) {
    if (g_hMainWindow) SetWindowPos(g_hMainWindow, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window(long x, long y, long width, long height) {
    if (g_hMainWindow) SetWindowPos(g_hMainWindow, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowTitle(const p_string& title) {
    if (g_hMainWindow) SetWindowTextA(g_hMainWindow, title.Text());
}

// WINDOWSTYLE bits: 1 resizable, 2 minimise box, 4 maximise box, 8 no
// caption, 16 maximised at start, 32 minimised at start
void WindowStyle(long style) {
    g_nWindowStyle = (int)style;
    if (!g_hMainWindow) return;
    LONG_PTR bits = WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE;
    if (style & 1) bits |= WS_THICKFRAME;
    if (style & 2) bits |= WS_MINIMIZEBOX;
    if (style & 4) bits |= WS_MAXIMIZEBOX;
    if (!(style & 8))
        bits |= WS_CAPTION;
    else
        bits = (bits & ~WS_OVERLAPPED) | WS_POPUP;
    SetWindowLongPtrA(g_hMainWindow, GWL_STYLE, bits);
    SetWindowPos(g_hMainWindow, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (style & 16) ShowWindow(g_hMainWindow, SW_MAXIMIZE);
    if (style & 32) ShowWindow(g_hMainWindow, SW_MINIMIZE);
}

void ShowMax() {
    if (g_hMainWindow) ShowWindow(g_hMainWindow, SW_MAXIMIZE);
}
void ShowMin() {
    if (g_hMainWindow) ShowWindow(g_hMainWindow, SW_MINIMIZE);
}
void ShowNormal() {
    if (g_hMainWindow) ShowWindow(g_hMainWindow, SW_RESTORE);
}

void RePaint() { p_RepaintWindow(); }
void RePaint(long window) { InvalidateRect((HWND)(LONG_PTR)window, NULL, TRUE); }

int WinLeft() {
    RECT r = {};
    if (g_hMainWindow) GetWindowRect(g_hMainWindow, &r);
    return r.left;
}
int WinTop() {
    RECT r = {};
    if (g_hMainWindow) GetWindowRect(g_hMainWindow, &r);
    return r.top;
}
int WinRight() {
    RECT r = {};
    if (g_hMainWindow) GetWindowRect(g_hMainWindow, &r);
    return r.right;
}
int WinBottom() {
    RECT r = {};
    if (g_hMainWindow) GetWindowRect(g_hMainWindow, &r);
    return r.bottom;
}
// The primary screen's size in its current mode (SCREEN changes it), not
// the window's: programs open with "window 0,0 - %maxx,%maxy".
int MaxX() { return GetSystemMetrics(SM_CXSCREEN); }
int MaxY() { return GetSystemMetrics(SM_CYSCREEN); }

// MESSAGEBOX text, title, flags (the Windows MB_ flags): the button pressed
long MessageBox_prf(const p_string& text, const p_string& title, long flags) {
    return p_MessageBox(text.Text(), title.Text(), (UINT)flags);
}
