// The warnings of one build: the passes read the same source several times
// (two header passes, two check passes, two translation passes), so the same
// fault would be told again by each. While a collection runs, a warning is
// told the first time its text comes and kept; the build ends with one box
// that sums them up (build_warnings.cpp). Begun by Project::Build and the
// translation driver, ended by FinishBuild; outside a collection every
// warning is told.
#pragma once

#include <string>
#include <vector>

void BeginWarningCollection();
// Drops the kept warnings; what comes next is told every time.
void EndWarningCollection();
bool CollectingWarnings();
// True when text is to be told now: always outside a collection, inside one
// only the first time (it is then kept); never while muted.
bool NoteWarning(const char* text);
// While one lives, warnings are neither told nor kept: pass 1 runs some of
// pass 2's translators for the names they record, and pass 2 tells their
// faults, once, in the statement's translated form (pass 1's form differs,
// so it was told as a second warning).
class WarningsMuted {
public:
    WarningsMuted();
    ~WarningsMuted();
    WarningsMuted(const WarningsMuted&) = delete;
    WarningsMuted& operator=(const WarningsMuted&) = delete;
};

// The warnings kept by the running collection, in the order they came.
const std::vector<std::string>& CollectedWarnings();

// Most warnings a summary lists; it counts the rest.
constexpr size_t SummaryWarningCount = 5;
// Most warnings of one build the log takes: a rich-edit control under Wine
// needs some 70 bytes a character, and a source of 100,000 faulty lines
// grew the program by 2.6 GB. Those past them are counted (and, unattended,
// still written to standard error).
constexpr size_t LoggedWarningCount = 1000;
// The text of the one box after a build: empty for no warnings, the warning
// itself for one, else their number, the first SummaryWarningCount and
// where the others are.
std::string WarningSummary(const std::vector<std::string>& warnings);
