// The text log: when QVX_TEXT_LOG names a file, everything the text
// commands write into the main window goes there too, as the CP1252 bytes
// the program holds, one line per line (CR LF), so tests can read what a
// program printed.
#include "runtime_internal.h"

#include <stdio.h>
#include <stdlib.h>

static FILE* s_Log = NULL;

void p_OpenTextLog() {
    const char* path = getenv("QVX_TEXT_LOG");
    if (!s_Log && path && *path) s_Log = fopen(path, "wb");
}

void p_CloseTextLog() {
    if (s_Log) fclose(s_Log);
    s_Log = NULL;
}

bool p_TextLogActive() { return s_Log != NULL; }

void p_TextLogWrite(const char* bytes, int length) {
    if (!s_Log || length <= 0) return;
    fwrite(bytes, 1, (size_t)length, s_Log);
    fflush(s_Log);
}

void p_TextLogNewLine() { p_TextLogWrite("\r\n", 2); }
