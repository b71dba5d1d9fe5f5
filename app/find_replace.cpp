/*
 * Finds and replaces through EditableText and keeps no state between calls: the control's
 * selection is both the starting point and the result. A single replace changes the text only when
 * the selection already is exactly a match; otherwise it just selects one.
 */
#include "app/find_replace.h"

bool FindNextMatch(EditableText& text, bool down) {
    const TextRange selection = text.Selection();
    TextRange match = {-1, -1};
    if (down) {
        match = text.Find(selection.end, -1);
    } else {
        // The control searches forwards only: the last of the matches that
        // lie wholly before the selection.
        for (long from = 0;;) {
            const TextRange next = text.Find(from, selection.start);
            if (next.start < 0 || next.start < from) break;
            match = next;
            // One position on, not past the match, so that overlapping matches count: for "aa" in
            // "aaaa" before position 4 they start at 0, 1 and 2, and 2 is kept.
            from = next.start + 1;
        }
    }
    if (match.start < 0) return false;
    text.Select(match);
    return true;
}

ReplaceOutcome ReplaceNextMatch(EditableText& text, const std::string& with) {
    const TextRange selection = text.Selection();
    const TextRange first = text.Find(selection.start, -1);
    if (first.start < 0) return ReplaceOutcome::NotFound;
    if (first.start != selection.start || first.end != selection.end) {
        text.Select(first);
        return ReplaceOutcome::Selected;
    }
    const long after = text.ReplaceSelection(with);
    const TextRange next = text.Find(after, -1);
    if (next.start < 0) {
        text.Select({after, after});
        return ReplaceOutcome::ReplacedAtLast;
    }
    text.Select(next);
    return ReplaceOutcome::Replaced;
}

int ReplaceAllMatches(EditableText& text, const std::string& with) {
    const TextRange remembered = text.Selection();
    int count = 0;
    for (long from = 0;;) {
        const TextRange match = text.Find(from, -1);
        // An empty match would never move on.
        if (match.start < 0 || match.start < from || match.end <= match.start) break;
        text.Select(match);
        // Replacing "a" with "aa" in "aba" finds matches at 0 and then 3, past the inserted text,
        // and ends with a count of 2.
        from = text.ReplaceSelection(with);
        ++count;
    }
    text.Select({remembered.end, remembered.end});
    return count;
}
