// The window library's start for the tests that need its locks and event
// queue: once per test program, as a generated program's start does it.
#ifndef QVX_TESTS_RUNTIME_WIN32_WINDOW_LIBRARY_H
#define QVX_TESTS_RUNTIME_WIN32_WINDOW_LIBRARY_H

#include "pwin.h"

inline void StartWindowLibrary() {
    static bool started = false;
    if (!started) pwin_InitLib();
    started = true;
}

#endif
