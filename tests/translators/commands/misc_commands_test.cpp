#include <gtest/gtest.h>

#include <string>

#include "engine/line_translation.h"
#include "engine/markers.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace {

TEST(TraceSwitches, DropTheWholeStatement) {
    struct Case {
        char* (*translate)(const char*);
        const char* in;
        const char* out;
        int flag;
    };
    const Case cases[] = {
        {TranslateTRACEON, "traceon", DeletedLineMarker, 1},
        {TranslateTRACEON, "x traceon", DeletedLineMarker, 1},
        {TranslateTRACEON, "traceon 1", DeletedLineMarker, 1},
        {TranslateTRACEON, "case 1:traceon", "case 1:", 0},  // the head stays for CASE
        {TranslateTRACEON, "traceonx", "traceonx", 0},        // only the whole word
        {TranslateTRACEON, "mytraceon", "mytraceon", 0},
        {TranslateTRACEON, "a.traceon", "a.traceon", 0},
        {TranslateTRACEON, "traceoff", "traceoff", 0},
        {TranslateTRACEOFF, "traceoff", DeletedLineMarker, 1},
        {TranslateTRACEOFF, "x traceoff", DeletedLineMarker, 1},
        {TranslateTRACEOFF, "traceon", "traceon", 0},
        {TranslateTRACEOFF, "my_traceoff", "my_traceoff", 0},
    };
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(c.translate, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

}  // namespace
