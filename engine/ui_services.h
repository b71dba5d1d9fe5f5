// Services of the program's shell that the core calls. The GUI implements
// them on the log window; tests and tools link the console stand-ins
// (ui_services_console.cpp).
#pragma once

#include <cstdint>

// n >= 0: the busy mark at the end of the log becomes n "%"; n < 0: next
// state of the four-state spinner.
void ShowProgress(int32_t n);
// Dispatches the pending messages of the GUI thread without blocking.
void PumpMessages();
// A warning about the translation that the user must see (German text).
void ReportTranslationWarning(const char* text);
// An error that ends the translation (German text).
void ReportTranslationError(const char* text);
