// Fatal errors of a Windows program: the message box, then a clean end.
// With QVX_TEXT_LOG set (tests) the text goes to the log instead of a box
// nobody would close.
#include <windows.h>

#include "runtime_internal.h"

#include <stdio.h>
#include <string.h>

void p_PlatformFatalError(const char* title, const char* text, int exitCode) {
    if (p_TextLogActive()) {
        p_TextLogWrite(title, (int)strlen(title));
        p_TextLogWrite(": ", 2);
        for (const char* at = text; *at; ++at) {
            if (*at == '\n')
                p_TextLogWrite(" ", 1);
            else
                p_TextLogWrite(at, 1);
        }
        p_TextLogNewLine();
    } else {
        MessageBoxA(NULL, text, title, MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    }
    // What the program wrote into its files so far is kept
    fflush(NULL);
    p_CloseTextLog();
    ExitProcess((UINT)exitCode);
}
