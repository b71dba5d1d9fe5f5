// Console stand-ins for the shell's services, for tests and tools.
#include <cstdio>

#include "engine/build_warnings.h"
#include "engine/ui_services.h"

void ShowProgress(int32_t) {}

void PumpMessages() {}

void ReportTranslationWarning(const char* text) {
    if (NoteWarning(text)) std::fprintf(stderr, "%s\n", text);
}

void ReportTranslationError(const char* text) { std::fprintf(stderr, "%s\n", text); }
