// Find and replace on a text that searches like the control: forwards only,
// case-sensitive, inside the range asked for.
#include "app/find_replace.h"

#include <gtest/gtest.h>

namespace find_replace_test {

namespace {

// Stands in for an edit control with a plain string, so that the search and replace functions can
// be run without a window. The functions under test see only the EditableText interface, while the
// tests set up and read back the text, the selection and the number of searches through the public
// fields. Each test runs a table of cases and builds a fresh StringText per row, so no row depends
// on another.
class StringText : public EditableText {
public:
    StringText(std::string initial, std::string sought, TextRange selected)
        : text(std::move(initial)), what(std::move(sought)), selection(selected) {}

    // A negative end means the end of the text. The match must lie wholly before the end: in
    // "aaaa" a search for "aa" from 0 to 1 finds position 0, but 0 + 2 is past 1, so the result is
    // {-1, -1}. Looking at the first match is enough, as later ones end further on.
    TextRange Find(long from, long to) override {
        ++searches;
        const size_t end = to < 0 ? text.size() : static_cast<size_t>(to);
        const size_t at = text.find(what, static_cast<size_t>(from));
        // std::string::find reports an empty string as found at the starting position, so the
        // empty search text has to be turned down separately.
        if (what.empty() || at == std::string::npos || at + what.size() > end) return {-1, -1};
        return {static_cast<long>(at), static_cast<long>(at + what.size())};
    }
    TextRange Selection() override { return selection; }
    void Select(TextRange range) override { selection = range; }
    // Leaves an empty selection behind the inserted text and returns that position. Replacing {2,
    // 4} in "a if b if" with "IF" gives 2 + 2, a caret at 4.
    long ReplaceSelection(const std::string& with) override {
        text.replace(static_cast<size_t>(selection.start), static_cast<size_t>(selection.end - selection.start), with);
        selection.end = selection.start + static_cast<long>(with.size());
        selection.start = selection.end;
        return selection.end;
    }

    std::string text;
    std::string what;
    TextRange selection;
    int searches = 0;
};

// Upwards, a match must end at or before the start of the selection. From {10, 10} the match {7,
// 11} reaches too far, so {0, 4} is taken; from {2, 2} even the first match ends too late and
// nothing is found.
TEST(FindNextMatch, SelectsTheNextMatchDownOrTheLastOneBeforeTheSelectionUp) {
    struct Case {
        const char* text;
        const char* what;
        TextRange selection;
        bool down;
        TextRange found;  // start -1: no match, the selection stays
    };
    // clang-format off
    const Case cases[] = {
        {"proc a proc b proc c", "proc", {0, 0}, true, {0, 4}},
        {"proc a proc b proc c", "proc", {0, 4}, true, {7, 11}},
        {"proc a proc b proc c", "proc", {14, 18}, true, {-1, -1}},
        {"proc a proc b proc c", "proc", {14, 18}, false, {7, 11}},
        {"proc a proc b proc c", "proc", {10, 10}, false, {0, 4}},
        {"proc a proc b proc c", "proc", {2, 2}, false, {-1, -1}},
        // Overlapping matches upwards: the last start wins.
        {"aaaa", "aa", {4, 4}, false, {2, 4}},
        {"text", "", {0, 0}, true, {-1, -1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        StringText text(c.text, c.what, c.selection);
        EXPECT_EQ(FindNextMatch(text, c.down), c.found.start >= 0) << c.text << " / " << c.what;
        // Without a match the selection has to be exactly what it was before the call.
        const TextRange expected = c.found.start >= 0 ? c.found : c.selection;
        EXPECT_EQ(text.selection.start, expected.start) << c.text << " / " << c.what << " " << c.down;
        EXPECT_EQ(text.selection.end, expected.end) << c.text << " / " << c.what << " " << c.down;
    }
}

// With {2, 4} selected, the "if" there becomes "IF" and the next match {7, 9} is selected. With
// {7, 9} selected there is nothing after it, so the caret stays behind the replacement at 9. The
// search is case-sensitive, so the inserted "IF" does not count as a match.
TEST(ReplaceNextMatch, ReplacesOnlyASelectedMatchAndSelectsTheNext) {
    struct Case {
        const char* text;
        TextRange selection;
        ReplaceOutcome outcome;
        const char* after;
        TextRange selected;
    };
    // clang-format off
    const Case cases[] = {
        {"a if b if", {2, 4}, ReplaceOutcome::Replaced, "a IF b if", {7, 9}},
        {"a if b if", {7, 9}, ReplaceOutcome::ReplacedAtLast, "a if b IF", {9, 9}},
        // The selection is no match: the next match is only selected.
        {"a if b if", {0, 1}, ReplaceOutcome::Selected, "a if b if", {2, 4}},
        {"a if b if", {3, 3}, ReplaceOutcome::Selected, "a if b if", {7, 9}},
        {"a b", {0, 0}, ReplaceOutcome::NotFound, "a b", {0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        StringText text(c.text, "if", c.selection);
        EXPECT_EQ(ReplaceNextMatch(text, "IF"), c.outcome) << c.text << " " << c.selection.start;
        EXPECT_EQ(text.text, c.after) << c.text << " " << c.selection.start;
        EXPECT_EQ(text.selection.start, c.selected.start) << c.text << " " << c.selection.start;
        EXPECT_EQ(text.selection.end, c.selected.end) << c.text << " " << c.selection.start;
    }
}

// The search must resume behind the inserted text: in "aXa" the new "aa" contains the "a" sought
// and would otherwise be replaced again without end. In "aaa" removing the first "aa" leaves one
// "a", which is no match, so the count is 1.
TEST(ReplaceAllMatches, GoesOnAfterEachReplacementAndStops) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* after;
        int count;
    };
    // clang-format off
    const Case cases[] = {
        {"aXa", "a", "aa", "aaXaa", 2},
        {"aaa", "aa", "", "a", 1},
        {"none", "x", "y", "none", 0},
        {"x", "", "y", "x", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        StringText text(c.text, c.what, {1, 2});
        EXPECT_EQ(ReplaceAllMatches(text, c.with), c.count) << c.text;
        EXPECT_EQ(text.text, c.after) << c.text;
        // The rows have at most two matches, so a handful of searches is enough; a higher count
        // would mean that text is being searched over again.
        EXPECT_LT(text.searches, 10) << c.text;
        // The caret goes to the end of the selection as it was.
        EXPECT_EQ(text.selection.start, 2) << c.text;
        EXPECT_EQ(text.selection.end, 2) << c.text;
    }
}

}  // namespace

}  // namespace find_replace_test
