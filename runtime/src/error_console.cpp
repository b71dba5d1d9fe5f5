// Fatal errors without a window system (the native builds of the core):
// the text on standard error, then the process ends.
#include "runtime_internal.h"

#include <stdio.h>
#include <stdlib.h>

void p_PlatformFatalError(const char* title, const char* text, int exitCode) {
    fprintf(stderr, "%s: %s\n", title, text);
    exit(exitCode);
}
