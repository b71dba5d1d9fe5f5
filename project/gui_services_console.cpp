// Console stand-ins of the GUI services: the log is TheLogStream if there is
// one; everything else is recorded for the tests and message boxes go to
// standard error.
#include <cstdio>

#include "engine/log_stream.h"
#include "project/gui_services.h"
#include "project/gui_services_console.h"
#include "project/project.h"

std::string ConsoleGuiRecord;
std::string ConsoleMessageBoxes;
bool ConsoleQuestionAnswer = false;
int CurrentTab = 2;

namespace {

// True between BeginBusy and EndBusy. Marks do not nest: a second BeginBusy records nothing, and
// the first EndBusy ends the mark for both.
bool busy = false;

void Record(const std::string& line) {
    ConsoleGuiRecord += line;
    ConsoleGuiRecord += '\n';
}

}  // namespace

// With text null, the running build's statusText goes before the project name, and CurrentProject
// may be null.
void SetStatusText(const char* text) {
    if (text) {
        Record(std::string("status: ") + text);
    } else if (CurrentProject && CurrentProject->buildRunning) {
        Record(std::string("status: ") + CurrentProject->statusText);
    } else if (CurrentProject) {
        Record(std::string("status: Aktuelles Projekt: ") + CurrentProject->name);
    } else {
        Record("status: Kein Projekt geladen");
    }
}

int SwitchTab(int tab) {
    int previous = CurrentTab;
    // Tabs 1 and 3 pass, so 0, 2 and 7 all become 2. The previous tab is returned so that a caller
    // can hand it back to SwitchTab later.
    CurrentTab = tab == 1 || tab == 3 ? tab : 2;
    Record("tab: " + std::to_string(CurrentTab));
    return previous;
}

void BeginBusy(bool spinner, bool percent) {
    if (busy) return;
    busy = true;
    Record(std::string("busy: ") + (spinner ? "spinner" : "-") + (percent ? " percent" : ""));
}

void EndBusy(bool newline, bool ok) {
    if (!busy) return;
    busy = false;
    // Without a log only the record below is written. A failed step with newline set still gets
    // its line break in the log, but no "ok.".
    if (TheLogStream) {
        if (ok) *TheLogStream << "ok.";
        if (newline) *TheLogStream << "\n" << std::flush;
    }
    Record(std::string("end: ") + (ok ? "ok" : "failed"));
}

void DisableCommands() { Record("commands: off"); }
void EnableCommands() { Record("commands: on"); }
void LockProjectPage(bool cancel) { Record(cancel ? "page: locked, Abbrechen" : "page: locked"); }
void UnlockProjectPage() { Record("page: unlocked"); }

// Never waits: the text goes to standard error, the record and ConsoleMessageBoxes, and the result
// comes at once, ConsoleQuestionAnswer for both question kinds and true for Error and Warning.
bool ShowMessage(const char* text, const char* title, MessageKind kind) {
    std::fprintf(stderr, "[%s] %s\n", title, text);
    Record(std::string("box: ") + title + ": " + text);
    ConsoleMessageBoxes += std::string(title) + ": " + text + "\n";
    const bool question = kind == MessageKind::Question || kind == MessageKind::WarningQuestion;
    return question ? ConsoleQuestionAnswer : true;
}

void WriteErrorLine(const char* where, const char* text) {
    std::fprintf(stderr, "Quorvantix: %s: %s\n", where, text);
    Record(std::string("stderr: ") + where + ": " + text);
}
