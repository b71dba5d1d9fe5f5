/*
 * Decides for each warning text whether to tell it now, and builds the closing summary.
 * NoteWarning tests the mute depth, then the collection flag, then the texts already seen.
 * WarningSummary reads just the list it is given, so the kept warnings must be read before
 * EndWarningCollection empties them.
 */
#include "engine/build_warnings.h"

#include <unordered_set>

namespace {

bool Collecting = false;
// A depth, not a flag: with nested WarningsMuted objects, the inner one's end leaves the outer
// mute in force.
int MutedDepth = 0;
std::vector<std::string> Kept;
std::unordered_set<std::string> Seen;

}  // namespace

void BeginWarningCollection() {
    EndWarningCollection();
    Collecting = true;
}

void EndWarningCollection() {
    Collecting = false;
    Kept.clear();
    Seen.clear();
}

bool CollectingWarnings() { return Collecting; }

WarningsMuted::WarningsMuted() { ++MutedDepth; }
WarningsMuted::~WarningsMuted() { --MutedDepth; }

bool NoteWarning(const char* text) {
    // Tested before Seen is touched, so a muted text still counts as new later.
    if (MutedDepth > 0) return false;
    if (!Collecting) return true;
    if (!Seen.insert(text).second) return false;
    Kept.push_back(text);
    return true;
}

// Refers to the live list: copy it if it must outlast the next begin or end.
const std::vector<std::string>& CollectedWarnings() { return Kept; }

std::string WarningSummary(const std::vector<std::string>& warnings) {
    if (warnings.empty()) return std::string();
    if (warnings.size() == 1) return warnings.front();
    const std::string logged = warnings.size() > LoggedWarningCount
                                   ? "die ersten " + std::to_string(LoggedWarningCount) + " stehen im Protokoll."
                                   : "alle stehen im Protokoll.";
    std::string text = "Die Übersetzung ergab " + std::to_string(warnings.size()) + " Warnungen; " + logged + "\n";
    for (size_t i = 0; i < warnings.size() && i < SummaryWarningCount; ++i) text += "\n" + warnings[i];
    // Seven warnings list five, then "2 weitere".
    if (warnings.size() > SummaryWarningCount) {
        const size_t more = warnings.size() - SummaryWarningCount;
        text += "\n\n... und " + std::to_string(more) + " weitere.";
    }
    return text;
}
