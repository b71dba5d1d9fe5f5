// Start-up of the library and the system information every program may
// read: Windows version, folders, the program's own folder.
#include <windows.h>
#include <shlobj.h>

#include "pbase.h"
#include "runtime_internal.h"

#include <stdio.h>
#include <string.h>

DWORD g_dwMainThreadId = 0;
int g_bWin32 = 1;
int g_bWin16 = 0;
int g_bLFN = 1;
int g_hInstance = 0;
static DWORD s_dwStartTicks = 0;

void pbase_InitLib(bool dll) {
    (void)dll;
    g_dwMainThreadId = GetCurrentThreadId();
    g_hInstance = (int)(intptr_t)GetModuleHandleA(NULL);
    s_dwStartTicks = GetTickCount();
    p_OpenTextLog();
}

void pbase_CleanUp(bool dll) {
    (void)dll;
    p_CloseTextLog();
}

// The program thread's first act: a message queue of its own (so that the
// window side can post to it) and the class table. Its keyboard state is
// the window thread's, so that %GetFocus (GetFocus()) and the state of the
// keys read here are those of the program's windows.
void p_WaitForMessageQueue(const char* classData, int classCount) {
    MSG message;
    PeekMessageA(&message, NULL, WM_USER, WM_USER, PM_NOREMOVE);
    if (GetCurrentThreadId() != g_dwMainThreadId) AttachThreadInput(GetCurrentThreadId(), g_dwMainThreadId, TRUE);
    p_ParseClassData(classData, classCount);
}

// PAR$: the program's own path (0) or its command-line word at position,
// quotes holding blanks together as Windows reads them; "" past the last
p_string Param(long position) {
    if (position == 0) {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, MAX_PATH);
        return p_string(path);
    }
    const char* at = GetCommandLineA();
    for (long word = 0; *at; ++word) {
        while (*at == ' ' || *at == '\t') ++at;
        if (!*at) break;
        p_string text;
        bool quoted = false;
        for (; *at && (quoted || (*at != ' ' && *at != '\t')); ++at) {
            if (*at == '"')
                quoted = !quoted;
            else
                text += p_string(at, 1);
        }
        if (word == position) return text;
    }
    return p_string();
}

static p_string WithBackslash(const char* folder) {
    p_string text(folder);
    if (text.Length() > 0 && folder[text.Length() - 1] != '\\') text += p_string("\\");
    return text;
}

p_string DosVer() { return p_string("7.10"); }

p_string WinVer() {
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    char text[32];
    snprintf(text, sizeof text, "%lu.%lu", (unsigned long)info.dwMajorVersion, (unsigned long)info.dwMinorVersion);
    return p_string(text);
}

p_string GetWinPath() {
    char folder[MAX_PATH] = "";
    GetWindowsDirectoryA(folder, MAX_PATH);
    return WithBackslash(folder);
}

p_string GetSysPath() {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return WithBackslash(folder);
}

p_string Drive() {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    return p_string(folder, folder[0] && folder[1] == ':' ? 1 : 0);
}

p_string ProgDir() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (slash) slash[1] = 0;
    return p_string(path);
}

p_string TempDir() {
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return WithBackslash(folder);
}

p_string AppDataDir() {
    char folder[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 0, folder))) return p_string();
    return WithBackslash(folder);
}

// Milliseconds since the program started
int GetProgEnd() { return (int)(GetTickCount() - s_dwStartTicks); }

int WinError() { return (int)GetLastError(); }
