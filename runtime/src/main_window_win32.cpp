// The main window of a generated program: a text and graphics window whose
// content lives in a backing bitmap the size of the screen, so that what
// the program wrote survives covering and resizing. Its thread is the
// process's first one; the program runs on a thread of its own
// (ProfanThreadProc) and meets the window through the lock and the event
// queue here.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <deque>

HWND g_hMainWindow = NULL;
HDC g_hBackDC = NULL;
// What GETPIXEL reads from: the backing bitmap, where everything is drawn
int g_hCurrentDC = 0;
int g_hWnd = 0;
int g_hMWnd = 0;
int g_nWindowStyle = 0;

namespace {
CRITICAL_SECTION s_WindowLock;
CRITICAL_SECTION s_EventLock;
HANDLE s_EventArrived = NULL;
std::deque<p_event> s_Events;
HBITMAP s_hBackBitmap = NULL;
HBITMAP s_hOldBitmap = NULL;
void* s_pBackBits = NULL;
BITMAPINFO s_BackInfo = {};
int s_nBackWidth = 0, s_nBackHeight = 0;
// Reasons that hold the window's updates back (p_hold_reason bits)
LONG s_nHeldUpdates = 0;
volatile LONG s_nMouseX = 0, s_nMouseY = 0, s_nMouseButtons = 0;
const char kWindowClass[] = "QuorvantixProgramWindow";

const UINT kRunOnWindowThread = WM_APP + 1;
}  // namespace

void p_PostEvent(int kind, int code, int x, int y) {
    EnterCriticalSection(&s_EventLock);
    if (s_Events.size() < 4096) s_Events.push_back(p_event{kind, code, x, y});
    LeaveCriticalSection(&s_EventLock);
    SetEvent(s_EventArrived);
}

void p_PostClose(HWND window) {
    const p_event close = {QRVTX_EVENT_CLOSE, 2, (int)(intptr_t)window, 0};
    EnterCriticalSection(&s_EventLock);
    bool queued = false;
    for (const p_event& event : s_Events) queued = queued || (event.kind == close.kind && event.x == close.x);
    // Past the queue's limit too: what the user did last must not be lost
    if (!queued) s_Events.push_back(close);
    LeaveCriticalSection(&s_EventLock);
    SetEvent(s_EventArrived);
}

namespace {
// Painting reads the back bitmap's pixels, never g_hBackDC: the program
// uses that DC without the lock (GETPIXEL, %hDC in API calls), and a DC
// busy in another thread makes the call fail (GETPIXEL then gave -1).
void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT r = paint.rcPaint;
    if (r.right > s_nBackWidth) r.right = s_nBackWidth;
    if (r.bottom > s_nBackHeight) r.bottom = s_nBackHeight;
    p_LockWindow();
    if (s_pBackBits && r.right > r.left && r.bottom > r.top) {
        // The bitmap is bottom-up: its rows are counted from the bottom.
        StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, s_nBackHeight - r.bottom,
                      r.right - r.left, r.bottom - r.top, s_pBackBits, &s_BackInfo, DIB_RGB_COLORS, SRCCOPY);
    }
    p_UnlockWindow();
    EndPaint(window, &paint);
}

void OnMouse(LPARAM lParam, int button) {
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    InterlockedExchange(&s_nMouseX, x);
    InterlockedExchange(&s_nMouseY, y);
    if (button >= 0) {
        if (button > 0) InterlockedExchange(&s_nMouseButtons, s_nMouseButtons | button);
        p_PostEvent(QRVTX_EVENT_MOUSE, button, x, y);
    }
}

void CreateBackBitmap(HWND window) {
    s_nBackWidth = GetSystemMetrics(SM_CXSCREEN);
    s_nBackHeight = GetSystemMetrics(SM_CYSCREEN);
    s_BackInfo = p_Rgb32Info(s_nBackWidth, s_nBackHeight);
    HDC dc = GetDC(window);
    g_hBackDC = CreateCompatibleDC(dc);
    s_hBackBitmap = CreateDIBSection(dc, &s_BackInfo, DIB_RGB_COLORS, &s_pBackBits, NULL, 0);
    ReleaseDC(window, dc);
    s_hOldBitmap = (HBITMAP)SelectObject(g_hBackDC, s_hBackBitmap);
    g_hCurrentDC = (int)(INT_PTR)g_hBackDC;
    RECT all = {0, 0, s_nBackWidth, s_nBackHeight};
    HBRUSH white = CreateSolidBrush(g_crBackColor);
    FillRect(g_hBackDC, &all, white);
    DeleteObject(white);
}
}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT handled = 0;
    if (p_ProgramWindowMessage(hWnd, uMsg, wParam, lParam, &handled)) return handled;
    switch (uMsg) {
    case WM_PAINT: OnPaint(hWnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_CHAR: p_PostEvent(QRVTX_EVENT_CHAR, (int)(unsigned char)wParam, 0, (int)((lParam >> 16) & 0xFF)); return 0;
    case WM_KEYDOWN: p_PostEvent(QRVTX_EVENT_KEYDOWN, (int)wParam, 0, (int)((lParam >> 16) & 0xFF)); break;
    case WM_MOUSEMOVE: OnMouse(lParam, -1); return 0;
    case WM_LBUTTONDOWN: OnMouse(lParam, 1); return 0;
    case WM_RBUTTONDOWN: OnMouse(lParam, 2); return 0;
    case WM_LBUTTONUP: InterlockedExchange(&s_nMouseButtons, s_nMouseButtons & ~1); return 0;
    case WM_RBUTTONUP: InterlockedExchange(&s_nMouseButtons, s_nMouseButtons & ~2); return 0;
    case WM_TIMER: p_PostEvent(QRVTX_EVENT_TIMER, (int)wParam, 0, 0); return 0;
    case WM_COMMAND:
        if (lParam) p_NoteCommand((HWND)lParam, HIWORD(wParam));
        p_PostEvent(QRVTX_EVENT_COMMAND, LOWORD(wParam), (int)(intptr_t)lParam, HIWORD(wParam));
        return 0;
    case kRunOnWindowThread: ((void (*)(void*))wParam)((void*)lParam); return 0;
    // The program decides: its wait commands end with %Key = 2, and the
    // window closes when the program ends
    case WM_CLOSE: p_PostClose(hWnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK pwin_SubClassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return MainWindowProc(hWnd, uMsg, wParam, lParam);
}

void p_OnWindowThread(void (*work)(void* data), void* data) {
    if (!g_hMainWindow || GetWindowThreadProcessId(g_hMainWindow, NULL) == GetCurrentThreadId())
        work(data);
    else
        SendMessageA(g_hMainWindow, kRunOnWindowThread, (WPARAM)work, (LPARAM)data);
}

bool p_RegisterDialogClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    if (GetClassInfoA(GetModuleHandleA(NULL), name, &windowClass)) return true;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

void p_LockWindow() { EnterCriticalSection(&s_WindowLock); }
void p_UnlockWindow() { LeaveCriticalSection(&s_WindowLock); }

namespace {
void Invalidate(const RECT* area) {
    GdiFlush();  // the pixels must be in the bitmap before the window thread copies them
    if (g_hMainWindow) InvalidateRect(g_hMainWindow, area, FALSE);
}
}  // namespace

void p_InvalidateWindow(const RECT* area) {
    if (!s_nHeldUpdates) Invalidate(area);
}

void p_HoldWindowUpdates(int reason, bool hold) {
    LONG before = s_nHeldUpdates;
    LONG after = hold ? before | reason : before & ~reason;
    s_nHeldUpdates = after;
    if (before && !after) p_RepaintWindow();
}

void p_RepaintWindow() { Invalidate(NULL); }

bool p_TakeEvent(int mask, p_event* event) {
    bool found = false;
    EnterCriticalSection(&s_EventLock);
    for (auto next = s_Events.begin(); next != s_Events.end();) {
        const bool close = next->kind == QRVTX_EVENT_CLOSE;
        if (close && !IsWindow((HWND)(intptr_t)next->x)) {
            // The window is gone, destroyed by the program meanwhile
            next = s_Events.erase(next);
        } else if (next->kind & mask) {
            *event = *next;
            found = true;
            s_Events.erase(next);
            break;
        } else if (close) {
            ++next;
        } else {
            next = s_Events.erase(next);
        }
    }
    LeaveCriticalSection(&s_EventLock);
    return found;
}

p_event p_WaitEvent(int mask) {
    p_event event;
    while (!p_TakeEvent(mask, &event)) {
        p_ProgramWaits(true);
        WaitForSingleObject(s_EventArrived, 100);
        p_ProgramWaits(false);
    }
    return event;
}

int MouseX() { return (int)s_nMouseX; }
int MouseY() { return (int)s_nMouseY; }
int MouseKey() { return (int)s_nMouseButtons; }

void pwin_InitLib(bool dll) {
    (void)dll;
    InitializeCriticalSection(&s_WindowLock);
    InitializeCriticalSection(&s_EventLock);
    s_EventArrived = CreateEventA(NULL, FALSE, FALSE, NULL);
}

void pwin_CleanUp(bool dll) {
    (void)dll;
    if (g_hBackDC) {
        p_LockWindow();  // a late WM_PAINT must not read freed pixels
        s_pBackBits = NULL;
        p_UnlockWindow();
        SelectObject(g_hBackDC, s_hOldBitmap);
        DeleteObject(s_hBackBitmap);
        DeleteDC(g_hBackDC);
        g_hBackDC = NULL;
        g_hCurrentDC = 0;
    }
}

namespace {
// The program's thread posted the quit as its last act and is ending; it
// may still send to this thread meanwhile. One that goes on (the quit came
// from elsewhere) is cut short.
void EndProgramThread(HANDLE thread) {
    const DWORD start = GetTickCount();
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG sent;
        PeekMessageA(&sent, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (GetTickCount() - start > 500) {
            TerminateThread(thread, 0);
            break;
        }
    }
    CloseHandle(thread);
}
}  // namespace

// The window takes two thirds of the screen, centred, until WINDOW places it.
int p_RunProgram() {
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    int width = GetSystemMetrics(SM_CXSCREEN) * 2 / 3, height = GetSystemMetrics(SM_CYSCREEN) * 2 / 3;
    char title[MAX_PATH] = "";
    GetModuleFileNameA(NULL, title, MAX_PATH);
    char* name = strrchr(title, '\\');
    g_hMainWindow = CreateWindowExA(
        0, kWindowClass, name ? name + 1 : title, WS_OVERLAPPEDWINDOW, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, NULL, NULL, instance, NULL);
    if (!g_hMainWindow) return 1;
    g_hWnd = g_hMWnd = (int)(intptr_t)g_hMainWindow;
    CreateBackBitmap(g_hMainWindow);
    p_InitTextOutput();
    ShowWindow(g_hMainWindow, SW_SHOW);
    UpdateWindow(g_hMainWindow);
    p_TypeTestKeys();

    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, ProfanThreadProc, NULL, 0, &threadId);
    if (!thread) return 1;
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        if (p_DialogMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The window is left to the end of the process, which takes it away at
    // once: destroying it waited two seconds for a window manager that a
    // virtual display does not have.
    g_hMainWindow = NULL;
    EndProgramThread(thread);
    return (int)message.wParam;
}

p_subproc_data::p_subproc_data(const char* name, p_subproc procedure) : m_pName(name), m_pProcedure(procedure) {}
