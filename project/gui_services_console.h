// What the console stand-ins of the GUI services record, for tests: every
// status text, tab switch, busy mark and message box in order, one line each.
#pragma once

#include <string>

extern std::string ConsoleGuiRecord;
// The message boxes alone, each as title, ": ", text and a line break.
extern std::string ConsoleMessageBoxes;
// The answer every question box gets (default: No).
extern bool ConsoleQuestionAnswer;
