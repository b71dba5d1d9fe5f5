/*
 * Hands single statements to DispatchWaitCommands and checks both the text it returns and
 * LineTranslatedFlag, which is raised once the statement has been replaced. The second test sends
 * such a result on through the graphics and misc lists with the flag still set and expects no
 * further change. The flag is global, so the tests clear it before use and again at the end.
 */
#include <gtest/gtest.h>

#include "driver/line_translation.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace wait_commands_test {

namespace {

TEST(WaitCommands, TranslateThroughTheirList) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
    };
    const Case cases[] = {
        {"waitinput", "WaitInput()", 1},
        {"waitinput 100", "SetTimer_prf(100)\nWaitInput()\nKillTimer_prf()", 1},
        {"waitinput t%+1,2", "waitinput t%+1,2", 0},  // a surplus argument: told, as written
        {"case 1:waitinput 5", "case 1:SetTimer_prf(5)\nWaitInput()\nKillTimer_prf()", 1},
        {"waitinputs", "waitinputs", 0},
        {"xwaitinput 5", "xwaitinput 5", 0},
        {"waitkey", "WaitKey()", 1},
        {"waitkey 1", "waitkey 1", 0},
        {"waitscan", "WaitScan()", 1},
        {"waitmouse", "WaitMouse()", 1},
        {"getmessage", "GetMessage_prf()", 1},
        {"waitend", "WaitEnd()", 1},
        {"waitkeys", "waitkeys", 0},
    };
    for (const Case& c : cases) {
        // A 1 left by the row before would fail the rows that expect 0, such as "waitkey 1".
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(DispatchWaitCommands, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

TEST(WaitCommands, HandledStatementPassesTheLaterListsUntouched) {
    LineTranslatedFlag = 0;
    const std::string waited = TranslatedText(DispatchWaitCommands, "waitinput 5");
    EXPECT_EQ(TranslatedText(DispatchGraphicsCommands, waited), waited);
    EXPECT_EQ(TranslatedText(DispatchMiscCommands, waited), waited);
    LineTranslatedFlag = 0;
}

}  // namespace

}  // namespace wait_commands_test
