// Messages beyond input: the user messages a program asks its windows to
// hand on (USERMESSAGES), windows subclassed into the program's
// SUBCLASSPROC, the question before a window closes, hot keys of menu
// items, and keys and texts sent to windows.
//
// The subclass procedure is the program's code, so it runs only while the
// program's thread waits (the window's thread runs it then, and the
// program's thread goes on only after it), as the program's messages wait
// for its wait commands.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <map>
#include <set>
#include <string>
#include <vector>

int g_nUMessage = 0;
long g_lUWParam = 0;
long g_lULParam = 0;
long g_hSWnd = 0;
int g_nSMessage = 0;
long g_lSWParam = 0;
long g_lSLParam = 0;

namespace {
HWND Handle(long window) { return (HWND)(LONG_PTR)window; }
long Number(HWND window) { return (long)(LONG_PTR)window; }

struct Lock {
    CRITICAL_SECTION section;
    Lock() { InitializeCriticalSection(&section); }
};
struct Locked {
    explicit Locked(Lock& lock) : section(lock.section) { EnterCriticalSection(&section); }
    ~Locked() { LeaveCriticalSection(&section); }
    CRITICAL_SECTION& section;
};

// What the program's and the window's threads share, under s_Lock
Lock s_Lock;
std::set<UINT> s_UserMessages;
std::map<HWND, std::string> s_CloseQuestions;
std::map<HWND, WNDPROC> s_Subclassed;
struct HotKey {
    UINT key, modifiers;
    int item;
};
std::vector<HotKey> s_HotKeys;
// The answer a user message gets: the program sees it only later, at
// WAITINPUT, so the window answers at once with the value the program set
volatile LONG s_nUserAnswer = 0;

// Held by the window's thread while the subclass procedure runs, so that a
// program's thread whose wait ends goes on only after it
Lock s_ProgramLock;
bool s_bProgramWaits = false;

WNDPROC OriginalProcedure(HWND window) {
    Locked locked(s_Lock);
    auto found = s_Subclassed.find(window);
    return found == s_Subclassed.end() ? DefWindowProcA : found->second;
}

// The program's subclass procedure for one message: true with its answer
// when it handled the message (a result other than 0). It waits a little
// for the program to reach its next wait, serving what the program sends
// to this thread meanwhile; a program busy longer does not see the message.
bool RunSubClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    if (!g_lpSubClassProc) return false;
    const DWORD start = GetTickCount();
    for (;;) {
        {
            Locked program(s_ProgramLock);
            if (s_bProgramWaits) {
                g_hSWnd = Number(window);
                g_nSMessage = (int)message;
                g_lSWParam = (long)wParam;
                g_lSLParam = (long)lParam;
                *answer = ((p_subclass_proc)g_lpSubClassProc)();
                return *answer != 0;
            }
        }
        if (GetTickCount() - start > 250) return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_SENDMESSAGE);
        MSG sent;
        PeekMessageA(&sent, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

LRESULT CALLBACK SubclassedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = OriginalProcedure(window);
    LRESULT answer = 0;
    if (message != WM_NCDESTROY && RunSubClassProc(window, message, wParam, lParam, &answer)) return answer;
    if (message == WM_NCDESTROY) {
        Locked locked(s_Lock);
        s_Subclassed.erase(window);
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

struct Subclassing {
    HWND window;
    bool on;
};

void ChangeSubclass(void* data) {
    const Subclassing& s = *(const Subclassing*)data;
    Locked locked(s_Lock);
    auto found = s_Subclassed.find(s.window);
    if (s.on && found == s_Subclassed.end()) {
        s_Subclassed[s.window] = (WNDPROC)SetWindowLongPtrA(s.window, GWLP_WNDPROC, (LONG_PTR)SubclassedProc);
    } else if (!s.on && found != s_Subclassed.end()) {
        SetWindowLongPtrA(s.window, GWLP_WNDPROC, (LONG_PTR)found->second);
        s_Subclassed.erase(found);
    }
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }
UINT Modifiers() {
    return (Down(VK_MENU) ? MOD_ALT : 0) | (Down(VK_CONTROL) ? MOD_CONTROL : 0) | (Down(VK_SHIFT) ? MOD_SHIFT : 0);
}

// The menu item of a hot key just pressed, or 0
int HotKeyItem(UINT key) {
    UINT modifiers = Modifiers();
    Locked locked(s_Lock);
    for (const HotKey& hotKey : s_HotKeys)
        if (hotKey.key == key && hotKey.modifiers == modifiers) return hotKey.item;
    return 0;
}

// Yes closes the window, No keeps it
bool MayClose(HWND window) {
    std::string question;
    {
        Locked locked(s_Lock);
        auto found = s_CloseQuestions.find(window);
        if (found == s_CloseQuestions.end()) return true;
        question = found->second;
    }
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    return MessageBoxA(window, question.c_str(), title, MB_YESNO | MB_ICONQUESTION) != IDNO;
}
}  // namespace

void p_ProgramWaits(bool waits) {
    Locked program(s_ProgramLock);
    s_bProgramWaits = waits;
}

bool p_ProgramWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_CLOSE && !MayClose(window)) {
        *result = 0;
        return true;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        int item = HotKeyItem((UINT)wParam);
        if (item) {
            p_PostEvent(QRVTX_EVENT_COMMAND, item, 0, 0);
            *result = 0;
            return true;
        }
    }
    bool user;
    {
        Locked locked(s_Lock);
        user = s_UserMessages.count(message) != 0;
    }
    if (!user) return p_ElementMessage(window, message, wParam, lParam, result);
    p_PostEvent(QRVTX_EVENT_USER, (int)message, (int)wParam, (int)lParam);
    *result = (LRESULT)s_nUserAnswer;
    return true;
}

// SETUANSWER(value): what the windows answer a sender of the program's
// user messages from now on (at the start 0); the answer before
long SetUserAnswer(long value) { return (long)InterlockedExchange(&s_nUserAnswer, (LONG)value); }

// USERMESSAGES: count message numbers that the program's windows hand to
// WAITINPUT (%UMESSAGE, &UWPARAM, &ULPARAM)
void AddUserMessages(int count, ...) {
    va_list list;
    va_start(list, count);
    Locked locked(s_Lock);
    for (int i = 0; i < count; ++i) s_UserMessages.insert((UINT)va_arg(list, long));
    va_end(list);
}

int IsUserMessage(long message) {
    Locked locked(s_Lock);
    return s_UserMessages.count((UINT)message) ? 1 : 0;
}

// SUBCLASS window, 1 hands the window's messages to SUBCLASSPROC first; 0 ends it
void SubClass(long window, long mode) {
    if (!IsWindow(Handle(window))) p_RuntimeError("SubClass", "Das Fenster gibt es nicht");
    Subclassing subclassing = {Handle(window), mode != 0};
    p_OnWindowThread(ChangeSubclass, &subclassing);
}

// In SUBCLASSPROC: whether the message in hand is message for the window
int SubClassMessage(long window, long message) { return g_hSWnd == window && g_nSMessage == (int)message ? 1 : 0; }

// The question asked before the window closes ("" asks none)
void SetCloseMsg(long window, const p_string& text) {
    HWND handle = window ? Handle(window) : g_hMainWindow;
    Locked locked(s_Lock);
    if (text.Length())
        s_CloseQuestions[handle] = text.Text();
    else
        s_CloseQuestions.erase(handle);
}

// ADDHOTKEY item, key, modifiers: the key (a virtual key code) with the
// modifiers (1 Alt, 2 Ctrl, 4 Shift, added) chooses the menu item
void AddHotKey(long item, long key, long modifiers) {
    Locked locked(s_Lock);
    for (HotKey& hotKey : s_HotKeys) {
        if (hotKey.key == (UINT)key && hotKey.modifiers == (UINT)modifiers) {
            hotKey.item = (int)item;
            return;
        }
    }
    s_HotKeys.push_back(HotKey{(UINT)key, (UINT)modifiers, (int)item});
}

// A key (virtual key code) pressed and let go, as if typed: 1, or 0 when
// Windows refused it
long SendKey(long key) {
    INPUT input[2] = {};
    for (INPUT& one : input) {
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = (WORD)key;
        one.ki.wScan = (WORD)MapVirtualKeyA((UINT)key, MAPVK_VK_TO_VSC);
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, input, sizeof(INPUT)) == 2 ? 1 : 0;
}

// The text's characters typed into the window; the number sent
long SendString(long window, const p_string& text) {
    HWND handle = Handle(window);
    if (!IsWindow(handle)) return 0;
    const char* bytes = text.Text();
    for (int i = 0; i < text.Length(); ++i) SendMessageA(handle, WM_CHAR, (WPARAM)(unsigned char)bytes[i], 1);
    return text.Length();
}

// The scan code of a key (virtual key code), 0 for none
int ScanKey(long key) { return (int)MapVirtualKeyA((UINT)key, MAPVK_VK_TO_VSC); }
