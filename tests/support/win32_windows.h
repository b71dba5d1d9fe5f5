// For tests that need real windows under Wine: a prefix without a display
// and without the null graphics driver cannot create any window at all. Such
// tests are skipped with a note instead of failing for a reason that is not
// theirs.
#pragma once

#include <windows.h>

// Under load Wine now and then reports a child that died while it was being
// set up as ERROR_INTERNAL_ERROR; such a start is tried again, a few times.
inline BOOL CreateProcessRetrying(const char* program, char* commandLine, BOOL inheritHandles, DWORD flags,
                                  const char* folder, STARTUPINFOA* startup, PROCESS_INFORMATION* process) {
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(program, commandLine, nullptr, nullptr, inheritHandles, flags, nullptr, folder, startup,
                           process))
            return TRUE;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) return FALSE;
        Sleep(500);
    }
}

inline bool CanCreateWindows() {
    static int answer = -1;
    if (answer < 0) {
        HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        answer = probe != nullptr;
        if (probe) DestroyWindow(probe);
    }
    return answer == 1;
}

#define SKIP_WITHOUT_WINDOWS()                                                    \
    if (!CanCreateWindows())                                                      \
    GTEST_SKIP() << "no window can be created here (Wine without a display: set " \
                    "HKCU\\Software\\Wine\\Drivers Graphics=null in the prefix, or run under Xvfb)"
