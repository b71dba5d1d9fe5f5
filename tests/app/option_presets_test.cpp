// The rules behind the option dialogs and the wizard: the one box for the
// seven XProfan changes, the language presets and the compiler list order.
#include "app/option_presets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace option_presets_test {

namespace {

void SetChangeFlags(const int (&values)[ChangeFlagCount]) {
    for (int i = 0; i < ChangeFlagCount; ++i) *ChangeFlags[i] = values[i];
}

TEST(ChangeFlagsBox, ShowsOnOffOrMixedAndAppliesOnlyOnAndOff) {
    struct Case {
        int flags[ChangeFlagCount];
        BoxState shown;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, BoxOn},
        {{0, 0, 0, 0, 0, 0, 0}, BoxOff},
        {{1, 0, 1, 0, 0, 0, 1}, BoxMixed},
        {{0, 0, 0, 0, 0, 0, 1}, BoxMixed},
    };
    for (const Case& c : cases) {
        SetChangeFlags(c.flags);
        EXPECT_EQ(ChangeFlagsState(), c.shown);
        // A mixed box leaves exactly the flags that were on.
        ApplyChangeState(BoxMixed);
        for (int i = 0; i < ChangeFlagCount; ++i) EXPECT_EQ(*ChangeFlags[i], c.flags[i]) << i;
        ApplyChangeState(BoxOn);
        EXPECT_EQ(ChangeFlagsState(), BoxOn);
        ApplyChangeState(BoxOff);
        EXPECT_EQ(ChangeFlagsState(), BoxOff);
    }
    // The wizard keeps a count instead of the flags.
    EXPECT_EQ(StateFromChangeCount(7), BoxOn);
    EXPECT_EQ(StateFromChangeCount(0), BoxOff);
    EXPECT_EQ(StateFromChangeCount(3), BoxMixed);
}

TEST(ChangeFlagsBox, AClickSwitchesOnFromOffOrMixedAndOffFromOn) {
    // The box cycles off, on, mixed by itself; the argument is where the
    // cycle left it.
    EXPECT_EQ(StateAfterClick(BoxOn), BoxOn);      // was off
    EXPECT_EQ(StateAfterClick(BoxOff), BoxOn);     // was mixed
    EXPECT_EQ(StateAfterClick(BoxMixed), BoxOff);  // was on
}

TEST(LanguagePresets, SetTheVersionTheirOptionsAndForXProfanTheChangeFlags) {
    struct Case {
        int command;
        const char* version;
        int oldAddresses, oldMessageMode, resource;
        BoxState box;
        int flagsAfter[ChangeFlagCount];  // starting from 0,1,0,1,0,1,0
    };
    const Case cases[] = {
        {10030, "5.0b-NT", 1, 1, 0, BoxOff, {0, 1, 0, 1, 0, 1, 0}},
        {10031, "6.6-NT", 1, 1, 0, BoxOff, {0, 1, 0, 1, 0, 1, 0}},
        {10032, "7.6a-NT", 0, 0, 0, BoxOff, {0, 1, 0, 1, 0, 1, 0}},
        // XProfan 8 brought five of the changes, XProfan 9 the other two.
        {10033, "8.0a-NT", 0, 0, 1, BoxMixed, {1, 1, 1, 1, 1, 0, 0}},
        {10034, "11.0-NT", 0, 0, 1, BoxOn, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const LanguagePreset* preset = FindLanguagePreset(c.command);
        ASSERT_NE(preset, nullptr);
        EXPECT_STREQ(preset->version, c.version);
        EXPECT_LE(std::strlen(preset->version), 32u);
        EXPECT_EQ(preset->oldAddresses, c.oldAddresses);
        EXPECT_EQ(preset->oldMessageMode, c.oldMessageMode);
        EXPECT_EQ(preset->xprofanResource, c.resource);
        EXPECT_EQ(preset->changes, c.box);
        SetChangeFlags({0, 1, 0, 1, 0, 1, 0});
        ApplyPresetFlags(*preset);
        for (int i = 0; i < ChangeFlagCount; ++i) EXPECT_EQ(*ChangeFlags[i], c.flagsAfter[i]) << i;
    }
    EXPECT_EQ(FindLanguagePreset(10035), nullptr);
    EXPECT_EQ(FindLanguagePreset(1), nullptr);
}

TEST(CompilerList, MapsPositionsToKindsBothWays) {
    const CompilerKind order[] = {MSVC, BCC, TRBCC, DEVCPP4, DEVCPP5};
    for (int position = 0; position < CompilerListSize; ++position) {
        EXPECT_EQ(CompilerKindAt(position, DEVCPP5), order[position]) << position;
        EXPECT_EQ(CompilerListPosition(order[position]), position) << position;
    }
    // A kind the list does not know shows as Dev-C++ 4; no selection keeps
    // what was set.
    EXPECT_EQ(CompilerListPosition(9), 3);
    EXPECT_EQ(CompilerListPosition(-1), 3);
    EXPECT_EQ(CompilerKindAt(-1, BCC), BCC);
    EXPECT_EQ(CompilerKindAt(5, TRBCC), TRBCC);
}

}  // namespace

}  // namespace option_presets_test
