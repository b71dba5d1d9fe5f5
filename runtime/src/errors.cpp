// Run-time errors of generated programs: XProfan's German error box names
// the function (and the line, when the program has set it) and the program
// ends; nothing goes on after an error with memory in doubt.
#include "pbase.h"
#include "runtime_internal.h"

#include <stdio.h>

int g_nErrorLevel = 0;
int g_nErrorLine = 0;
p_string g_sErrorFile;
p_string g_sErrorString;

static p_fatal_error_handler s_Handler = NULL;

void p_SetFatalErrorHandler(p_fatal_error_handler handler) { s_Handler = handler; }

void p_ShowFatalError(const char* title, const char* text, int exitCode) {
    if (s_Handler) s_Handler(title, text, exitCode);
    p_PlatformFatalError(title, text, exitCode);
    // A platform side that came back ends the program here.
    for (;;) {
    }
}

void p_RuntimeError(const char* function, const char* message) {
    char text[600];
    if (g_nErrorLine > 0)
        snprintf(text, sizeof text, "Fehler in Zeile %d (%s):\n%s", g_nErrorLine, function, message);
    else
        snprintf(text, sizeof text, "Fehler in %s:\n%s", function, message);
    g_sErrorString = p_string(text);
    p_ShowFatalError("Laufzeitfehler", text, 1);
}

void p_NotContained(const char* function) {
    char text[400];
    snprintf(text, sizeof text,
             "Die Funktion %s ist in dieser Laufzeitbibliothek nicht enthalten.\nDas Programm wird beendet.", function);
    p_ShowFatalError("Nicht unterstützt", text, 0);
}

int Error() { return g_nErrorLevel; }
int ErrNumber() { return g_nErrorLevel; }
