// What the Win32 files of the window side share: the main window, its
// backing bitmap (text and drawing go there, WM_PAINT copies it out), the
// lock around it, and the queue of input events the window's thread hands
// to the program's thread.
#ifndef QRVTX_WINDOW_INTERNAL_H
#define QRVTX_WINDOW_INTERNAL_H

#include <windows.h>

#include "pbase.h"

// externals_win32.cpp: the export of module named name regardless of case
// (programs write their calls in lower case); NULL when it has none
FARPROC p_FindExportNoCase(HMODULE module, const char* name);

// program_list_win32.cpp: the hidden list box that is the program's list
HWND p_ProgramList();

extern HWND g_hMainWindow;
// The backing bitmap's device context; touch it only between
// p_LockWindow and p_UnlockWindow
extern HDC g_hBackDC;
void p_LockWindow();
void p_UnlockWindow();
// The description of a 32-bit RGB bitmap; a negative height counts its rows
// from the top
inline BITMAPINFO p_Rgb32Info(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
// The area changed: the window repaints it, unless its updates are held
void p_InvalidateWindow(const RECT* area);
// Updates held back for a reason (SETAUTOPAINT 0, STARTPAINT -1); when the
// last reason ends, the window shows its whole back bitmap
enum p_hold_reason { QRVTX_HOLD_AUTOPAINT = 1, QRVTX_HOLD_PAINT = 2 };
void p_HoldWindowUpdates(int reason, bool hold);
// REPAINT: the whole window repaints, held or not
void p_RepaintWindow();
// drawing_targets_win32.cpp: the device context the drawing commands draw
// into (the back bitmap, or what STARTPAINT or NEWMETAFILE chose), and the
// end of those at the program's end (a recording is written)
HDC p_DrawingDC();
void p_EndDrawingTargets();

// Input events, in the order the window received them
enum p_event_kind {
    QRVTX_EVENT_CHAR = 1,
    QRVTX_EVENT_KEYDOWN = 2,
    QRVTX_EVENT_MOUSE = 4,
    QRVTX_EVENT_TIMER = 8,
    QRVTX_EVENT_COMMAND = 16,
    QRVTX_EVENT_NOTIFY = 32,  // a control's notification (code, control)
    QRVTX_EVENT_USER = 64,    // a user message (message, wParam, lParam)
    // The close box or Alt+F4 of the main window or a dialog of the program
    // (x the window): kept until a wait command takes it, never dropped
    QRVTX_EVENT_CLOSE = 128
};
struct p_event {
    int kind;
    int code;  // character, virtual key, mouse button or command id
    int x, y;
};
// Hands an event to the program's thread (the window procedures call it)
void p_PostEvent(int kind, int code, int x, int y);
// The user closes window: one close event, however often it is asked for
// before the program takes it
void p_PostClose(HWND window);
// Runs work on the window's thread and waits for it: a window must be made
// and destroyed by the thread that pumps its messages, and the program's
// thread pumps none
void p_OnWindowThread(void (*work)(void* data), void* data);
// A window class of the program's own, registered on first use with the
// dialog colour as its background; false when Windows refused it
bool p_RegisterDialogClass(const char* name, WNDPROC procedure);
// dialogs_win32.cpp: a small dialog of the program's own (INPUT$ and its
// kin), made and served on the window's thread while the calling thread
// waits. build makes the controls (p_DialogChild, p_DialogButtons) and may
// name the control to focus; accept reads the answer on OK.
struct p_dialog {
    const char* title;
    int width, height;
    void (*build)(struct p_dialog& dialog);
    void (*accept)(struct p_dialog& dialog);
    void* data;
    HWND window = NULL;
    HWND focus = NULL;
    HANDLE done = NULL;
    bool accepted = false;
    HWND returnFocus = NULL;  // the window that had the keyboard before
};
// true when closed by OK (or a double click on a list)
bool p_RunDialog(p_dialog& dialog);
HWND p_DialogChild(HWND parent, const char* windowClass, const char* text, DWORD style, int x, int y, int width,
                   int height, int id);
// OK and Abbrechen side by side, ending at right
void p_DialogButtons(HWND parent, int y, int right);
// Return, Escape and Tab for the open dialog: true when it took the message
bool p_DialogMessage(MSG* message);
// A message box shown on the window's thread, owned by the main window, as
// the library's other boxes and dialogs are (from the program's thread it
// gave the keyboard back to no window): the button pressed
int p_MessageBox(const char* text, const char* title, UINT flags);
// controls_win32.cpp: a window's text; a control's notification,
// remembered for Clicked()
p_string p_WindowText(HWND window);
void p_NoteCommand(HWND control, int code);
// messages_win32.cpp: what the main window and the program's dialogs do
// first with a message (user messages, hot keys, the question before
// closing, then p_ElementMessage); true when handled, with the answer
bool p_ProgramWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The program's thread waits (true) or goes on (false): its subclass
// procedure may run in between
void p_ProgramWaits(bool waits);
// notifications_win32.cpp: notifications, and the mouse over tray icons,
// which arrive as QRVTX_TRAY_MESSAGE
const UINT QRVTX_TRAY_MESSAGE = WM_APP + 2;
bool p_ElementMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Waits for the next event of one of the kinds in mask; events of other
// kinds that arrive before it are dropped, as XProfan's wait commands do,
// except a close, which waits for a wait command that takes it
p_event p_WaitEvent(int mask);
// Takes the next event of the kinds in mask if one is there
bool p_TakeEvent(int mask, p_event* event);
// input_win32.cpp: the keys a test has the program type (QVX_KEY_INPUT)
void p_TypeTestKeys();

// clipboard_bitmap_win32.cpp: the raster operation of a copy mode 0 to 14
// (SRCCOPY for any other)
DWORD p_RasterOperation(long mode);

// The text grid: characters of the fixed font
extern int g_nCharWidth;
extern int g_nCharHeight;
extern COLORREF g_crTextColor;
extern COLORREF g_crBackColor;
void p_InitTextOutput();
// text_output_win32.cpp: the font of the text output (FONT)
void p_SetTextFont(HFONT font);

#endif
