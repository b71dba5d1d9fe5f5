// For tests that need real windows under Wine: a prefix without a display
// and without the null graphics driver cannot create any window at all. Such
// tests are skipped with a note instead of failing for a reason that is not
// theirs.
#pragma once

#include <windows.h>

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
