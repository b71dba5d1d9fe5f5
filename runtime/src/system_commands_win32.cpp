// Commands and functions of the program's surroundings: END, pauses, the
// start of the random numbers, date and time, the environment, the current
// folder, the error level and starting other programs.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdarg.h>

#include <stdio.h>
#include <string.h>

namespace {
const char* const kWeekdays[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char* const kMonths[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                 "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// Runs a command line; the process handle, or NULL when it did not start
HANDLE Start(const p_string& command, int show) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)show;
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line: a copy of its own
    p_string line(command.Text(), command.Length());
    if (!CreateProcessA(NULL, (char*)line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        g_nErrorLevel = (int)GetLastError();
        return NULL;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}
}  // namespace

// END: what the program wrote into files is kept, the window closes and
// the process ends with exitCode after the libraries' clean-up
void End(long exitCode) {
    fflush(NULL);
    if (GetCurrentThreadId() == g_dwMainThreadId) ExitProcess((UINT)exitCode);
    PostThreadMessageA(g_dwMainThreadId, WM_QUIT, (WPARAM)exitCode, 0);
    ExitThread((DWORD)exitCode);
}

void Sleep_prf(long milliseconds) { Sleep(milliseconds > 0 ? (DWORD)milliseconds : 0); }

void Randomize() { p_SeedRandom((unsigned int)GetTickCount() ^ (unsigned int)GetCurrentProcessId()); }

// DATE$(0) "15.12.2026", (1) "Dienstag, 15. Dezember 2026", (2) "20261215"
p_string Date(long form) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[64];
    if (form == 1)
        snprintf(text, sizeof text, "%s, %u. %s %u", kWeekdays[now.wDayOfWeek % 7], now.wDay,
                 kMonths[(now.wMonth + 11) % 12], now.wYear);
    else if (form == 2)
        snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    else
        snprintf(text, sizeof text, "%02u.%02u.%04u", now.wDay, now.wMonth, now.wYear);
    return p_string(text);
}

// TIME$(0) "18:05", (1) the seconds "09", (2) the hundredths "42"
p_string Time(long form) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    if (form == 1)
        snprintf(text, sizeof text, "%02u", now.wSecond);
    else if (form == 2)
        snprintf(text, sizeof text, "%02u", now.wMilliseconds / 10);
    else
        snprintf(text, sizeof text, "%02u:%02u", now.wHour, now.wMinute);
    return p_string(text);
}

p_string GetEnv(const p_string& name) {
    char value[32767];
    DWORD length = GetEnvironmentVariableA(name.Text(), value, sizeof value);
    return length > 0 && length < sizeof value ? p_string(value, (int)length) : p_string();
}

void SetEnv(const p_string& name, const p_string& value) {
    SetEnvironmentVariableA(name.Text(), value.Length() ? value.Text() : NULL);
}

// The current folder of a drive ("C:"), "@" or "" for the current one
p_string GetDir(const p_string& drive) {
    char folder[MAX_PATH];
    const char* of = drive.Length() == 0 || drive.Text()[0] == '@' ? "." : drive.Text();
    DWORD length = GetFullPathNameA(of, sizeof folder, folder, NULL);
    return length > 0 && length < sizeof folder ? p_string(folder) : p_string();
}

void SetErrorLevel(long level) { g_nErrorLevel = (int)level; }

// RUN and SHELL start a program and go on; WINEXECWAIT waits for its end
// and gives its exit code (-1 when it did not start)
void Run_prf(const p_string& command) {
    HANDLE process = Start(command, SW_SHOWNORMAL);
    if (process) CloseHandle(process);
}

void Shell_prf(const p_string& command) { Run_prf(command); }

long WinExecWait(const p_string& command, long show) {
    HANDLE process = Start(command, (int)show);
    if (!process) return -1;
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return (long)code;
}

// The exit code of a process by its handle; STILL_ACTIVE (259) while it runs
long GetExitCode(long process) {
    DWORD code = 0;
    return GetExitCodeProcess((HANDLE)(LONG_PTR)process, &code) ? (long)code : -1;
}

long ShellExec(const p_string& file, const p_string& verb, long show) {
    return (long)(INT_PTR)ShellExecuteA(g_hMainWindow, verb.Length() ? verb.Text() : NULL, file.Text(), NULL, NULL,
                                        (int)show);
}

// The clipboard's text; "" when it holds none
p_string GetClip() {
    p_string text;
    if (!OpenClipboard(NULL)) return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* bytes = data ? (const char*)GlobalLock(data) : NULL;
    if (bytes) {
        text = p_string(bytes);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutClip(const p_string& text) {
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)text.Length() + 1);
    char* bytes = data ? (char*)GlobalLock(data) : NULL;
    if (!bytes) return;
    memcpy(bytes, text.Text(), (size_t)text.Length() + 1);
    GlobalUnlock(data);
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        if (SetClipboardData(CF_TEXT, data)) data = NULL;
        CloseClipboard();
    }
    if (data) GlobalFree(data);
}

// The text Windows has for an error code, without its line end
p_string WinErrorString(long code) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, (DWORD)code, 0,
                                  text, sizeof text, NULL);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
    return p_string(text, (int)length);
}

// DEBUGOUT: the value to the debugger's output
void DebugOut(const p_variant& value, const p_variant& mode) {
    (void)mode;
    p_string text = (p_string)value + p_string("\r\n");
    OutputDebugStringA(text.Text());
}

// RAISEERROR: the program's own error, shown and ended as a run-time error
void RaiseError(long code, const p_variant& text) {
    g_nErrorLevel = (int)code;
    p_RuntimeError("RaiseError", ((p_string)text).Text());
}

namespace {
// The settings SET and GET know, by name as the program writes it
struct Setting {
    const char* name;
    int* value;
    int low, high;
};
const Setting kSettings[] = {
    {"decimals", &g_nDecimals, 0, 16},
    {"errorlevel", &g_nErrorLevel, -1, 3},
};

const Setting& SettingOf(const p_variant& what, const char* function) {
    p_string name = LowerString(TrimString((p_string)what));
    for (const Setting& setting : kSettings)
        if (name == p_string(setting.name)) return setting;
    char text[160];
    snprintf(text, sizeof text, "%s(\"%.100s\")", function, ((p_string)what).Text());
    p_NotContained(text);
}

// The count values of a call, each from PV() and its kin
void TakeValues(va_list list, int count, p_variant* values, int most) {
    for (int i = 0; i < count && i < most; ++i) {
        p_variant* value = va_arg(list, p_variant*);
        if (value) values[i] = static_cast<p_variant&&>(*value);
    }
}
}  // namespace

// SET(name, value): the setting changed; its value before
long Set(const p_variant& what, int count, ...) {
    p_variant values[1];
    va_list list;
    va_start(list, count);
    TakeValues(list, count, values, 1);
    va_end(list);
    const Setting& setting = SettingOf(what, "Set");
    long before = *setting.value;
    long value = (long)values[0];
    *setting.value = value < setting.low ? setting.low : value > setting.high ? setting.high : (int)value;
    return before;
}

p_variant Get(const p_variant& what, int count, ...) {
    p_variant values[1];
    va_list list;
    va_start(list, count);
    TakeValues(list, count, values, 1);
    va_end(list);
    return p_variant(*SettingOf(what, "Get").value);
}
