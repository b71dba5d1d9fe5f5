/*
 * Checks how warnings of a build are gathered without repeats and condensed into the text of one
 * message box. Noting a warning returns whether it is new to the running collection, and that
 * state lives outside the calls, so the order of begin, note and end matters. The summary depends
 * only on the list passed in.
 */
#include "engine/build_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace build_warnings_test {

namespace {

TEST(BuildWarnings, ACollectionTellsEachWarningOnce) {
    // The collection state outlasts a single test, so end any running one before checking the
    // behaviour without it.
    EndWarningCollection();
    EXPECT_TRUE(NoteWarning("a"));
    EXPECT_TRUE(NoteWarning("a"));  // no collection: every time
    EXPECT_TRUE(CollectedWarnings().empty());

    BeginWarningCollection();
    EXPECT_TRUE(CollectingWarnings());
    EXPECT_TRUE(NoteWarning("a"));
    EXPECT_TRUE(NoteWarning("b"));
    EXPECT_FALSE(NoteWarning("a"));
    EXPECT_FALSE(NoteWarning("b"));
    EXPECT_EQ(CollectedWarnings(), (std::vector<std::string>{"a", "b"}));

    // No end call comes between: beginning again must itself drop "a" and "b", so "a" counts as
    // new.
    BeginWarningCollection();  // the next build starts empty
    EXPECT_TRUE(CollectedWarnings().empty());
    EXPECT_TRUE(NoteWarning("a"));
    EndWarningCollection();
    EXPECT_FALSE(CollectingWarnings());
    EXPECT_TRUE(CollectedWarnings().empty());
}

TEST(BuildWarnings, OneBoxSumsThemUp) {
    struct Case {
        std::vector<std::string> warnings;
        std::string summary;
    };
    // A lone warning stands without a heading; of seven, five are listed and 7 - 5 = 2 are only
    // counted.
    const Case cases[] = {
        {{}, ""},
        {{"Warnung: eins"}, "Warnung: eins"},
        {{"Warnung: eins", "Warnung: zwei"},
         "Die Übersetzung ergab 2 Warnungen; alle stehen im Protokoll.\n\nWarnung: eins\nWarnung: zwei"},
        {{"w1", "w2", "w3", "w4", "w5", "w6", "w7"},
         "Die Übersetzung ergab 7 Warnungen; alle stehen im Protokoll.\n\nw1\nw2\nw3\nw4\nw5\n\n... und 2 weitere."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WarningSummary(c.warnings), c.summary) << c.warnings.size();
    }
    // Past what the log takes, the box says so.
    std::vector<std::string> many;
    // With <= the loop adds one more than the limit: w0 to w1000, 1001 warnings for a limit of
    // 1000.
    for (size_t i = 0; i <= LoggedWarningCount; ++i) many.push_back("w" + std::to_string(i));
    const std::string head =
        "Die Übersetzung ergab 1001 Warnungen; die ersten 1000 stehen im Protokoll.\n\nw0\nw1\nw2\nw3\nw4\n\n";
    EXPECT_EQ(WarningSummary(many).substr(0, head.size()), head);
}

}  // namespace

}  // namespace build_warnings_test
