// The source editor's find and replace, without a window: what is searched
// where and what is selected or replaced afterwards. The text itself stays
// in the control, which does the searching (it alone knows its character
// positions and word breaks); it is reached through EditableText.
#pragma once

#include <string>

// Character positions; start -1 for no match.
struct TextRange {
    long start;
    long end;
};

class EditableText {
public:
    virtual ~EditableText() = default;
    // The first match of the search text inside [from, to); to -1 is the
    // end of the text.
    virtual TextRange Find(long from, long to) = 0;
    virtual TextRange Selection() = 0;
    virtual void Select(TextRange range) = 0;
    // Replaces the selection (undoably) and returns the end of the inserted
    // text.
    virtual long ReplaceSelection(const std::string& with) = 0;
};

// The next match downwards (after the selection) or upwards (the last one
// before it) is selected; false when there is none.
bool FindNextMatch(EditableText& text, bool down);

enum class ReplaceOutcome {
    Replaced,        // the selection was the match: replaced, the next match selected
    ReplacedAtLast,  // replaced, and no match follows: the caret stays after it
    Selected,        // the first match lay elsewhere and is selected now
    NotFound,
};
ReplaceOutcome ReplaceNextMatch(EditableText& text, const std::string& with);

// Replaces every match from the start of the text, each search going on
// after the inserted text (so a replacement that holds the search text is
// not replaced again); the caret ends at the end of the selection as it
// was. The number of replacements.
int ReplaceAllMatches(EditableText& text, const std::string& with);
