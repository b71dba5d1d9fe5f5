#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace declaration_commands_test {

namespace {

class DeclarationListTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetWithStack();
        CurrentWithPrefix[0] = '\0';
        LineTranslatedFlag = 0;
    }
    static std::string Dispatch(const std::string& line) { return TranslatedText(DispatchDeclarationCommands, line); }
};

TEST_F(DeclarationListTest, RunsEvenWhenTheStatementIsAlreadyTranslated) {
    LineTranslatedFlag = 1;
    EXPECT_EQ(Dispatch("with obj"), DeletedLineMarker);
    EXPECT_STREQ(CurrentWithPrefix, "obj");
}

TEST_F(DeclarationListTest, LaterEntriesWorkOnWhatEarlierOnesMade) {
    // Both keywords are in the statement, so both translators run; ENDWITH
    // gets WITH's result, which no longer holds its keyword. Had it been given
    // the statement as it came in, it would have closed the block again.
    EXPECT_EQ(Dispatch("with obj,endwith"), DeletedLineMarker);
    EXPECT_STREQ(CurrentWithPrefix, "obj");
    EXPECT_EQ(WithStack.Depth(), 1);
}

TEST_F(DeclarationListTest, HiddenLongBecomesTheTypeWord) {
    const std::string hidden = ProtectedLong;
    struct Case {
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {hidden + "x", "long x"},
        {"a" + hidden + "b" + hidden + "c", "along blong c"},
        {"zz a", "zz a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dispatch(c.in), c.out) << c.out;
    }
}

}  // namespace

}  // namespace declaration_commands_test
