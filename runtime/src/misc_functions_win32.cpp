// Functions and commands of the language that ask Windows about the system:
// EXTSTRING$ (a string resource), GETUSAGE (memory), JOY (the joystick),
// SETLFN, LOGOUT (a line into the program's log file) and EXITWINDOWS.
#include <windows.h>
#include <mmsystem.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"

#include <stdio.h>
#include <string.h>

// EXTSTRING$: string resource number of a DLL or program file, of the
// program itself when no file is named; "" when there is none
p_string ExtString(long number, const p_string& file) {
    HMODULE module =
        file.Length() ? LoadLibraryExA(file.Text(), NULL, LOAD_LIBRARY_AS_DATAFILE) : GetModuleHandleA(NULL);
    if (!module) return p_string();
    char text[4096];
    int length = LoadStringA(module, (UINT)number, text, sizeof text);
    if (file.Length()) FreeLibrary(module);
    return length > 0 ? p_string(text, length) : p_string();
}

// GETUSAGE: 0 the memory in use in percent, 1 the free physical memory and
// 2 the free memory including the page file, both in KB; any other kind 0
long GetUsage(long kind) {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    unsigned long long kilobytes = 0;
    switch (kind) {
    case 0: return (long)status.dwMemoryLoad;
    case 1: kilobytes = status.ullAvailPhys / 1024; break;
    case 2: kilobytes = status.ullAvailPageFile / 1024; break;
    default: return 0;
    }
    return kilobytes > 0x7FFFFFFFULL ? 0x7FFFFFFFL : (long)kilobytes;
}

// JOY: of the first joystick 1 the x, 2 the y, 3 the z position, 4 the
// pressed buttons (a bit each); 0 without a joystick
long Joystick(long kind) {
    JOYINFOEX info = {};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    if (joyGetPosEx(JOYSTICKID1, &info) != JOYERR_NOERROR) return 0;
    switch (kind) {
    case 1: return (long)info.dwXpos;
    case 2: return (long)info.dwYpos;
    case 3: return (long)info.dwZpos;
    case 4: return (long)info.dwButtons;
    default: return 0;
    }
}

// SETLFN: long file names are always on
void SetLfn(long on) { (void)on; }

// LOGOUT: the value as one line at the end of the program's log file, the
// program's path with ".log" for ".exe"
void LogOut(const p_variant& value) {
    char path[MAX_PATH + 8];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    char* dot = strrchr(path, '.');
    char* slash = strrchr(path, '\\');
    if (dot && (!slash || dot > slash)) *dot = '\0';
    strcat(path, ".log");
    FILE* log = fopen(path, "ab");
    if (!log) return;
    p_string text = (p_string)value;
    fwrite(text.Text(), 1, (size_t)text.Length(), log);
    fputs("\r\n", log);
    fclose(log);
}

// EXITWINDOWS: 0 ends the session, 1 shuts the computer down, 2 restarts
// it, each as Windows' own command would (open programs are asked first);
// a mode outside them does nothing
void ExitWindows_prf(long mode) {
    static const UINT kHow[] = {EWX_LOGOFF, EWX_SHUTDOWN | EWX_POWEROFF, EWX_REBOOT};
    if (mode < 0 || mode > 2) return;
    if (mode > 0) {
        // Shutting down needs the privilege switched on in the program's token
        HANDLE token;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            TOKEN_PRIVILEGES privileges = {};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            if (LookupPrivilegeValueA(NULL, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
                AdjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL);
            CloseHandle(token);
        }
    }
    ExitWindowsEx(kHow[mode], SHTDN_REASON_FLAG_PLANNED);
}
