/*
 * These tests hold the stored option block to its byte layout and check the rules of the settings
 * page. Reading accepts an older block and converts it, while writing produces the current layout,
 * so a converted block is not taken for an old one again. The page rules tie one three-state box
 * to seven translation flags, and map stored compiler kinds to list entries. Offsets are written
 * as plain numbers on purpose: a moved field would break project files already stored.
 */
#include "plugins/calvaster/calvaster_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/heap_strings.h"
#include "engine/little_endian.h"

namespace calvaster_options_test {

namespace {

TEST(CalvasterOptions, ConvertsTheOlderLayout) {
    // The older block: translation options up to 76, the compiler path from 76.
    unsigned char block[kCalvasterBlockSize] = {};
    std::strcpy(reinterpret_cast<char*>(block), "7.6a-NT");
    StoreU32(block + 56, 1);  // UseTrueColorOn
    std::strcpy(reinterpret_cast<char*>(block + 76), "C:\\Dev-Cpp\\");
    // These bytes are filled so that the check of Cleared below proves the conversion zeroes them
    // rather than passing them on.
    std::memset(block + 392, 0x55, 32);
    StoreU32(block + 424, 0x12345678);  // an address an older version stored
    ASSERT_TRUE(IsOlderCalvasterLayout(block));

    CalvasterOptions options = ReadCalvasterOptions(block);
    EXPECT_STREQ(options.Compiler.CompilerPath, "C:\\Dev-Cpp\\");
    EXPECT_EQ(options.Translation.UseNewEscapes, 0);
    EXPECT_EQ(options.Translation.UseNewPtrAssignment, 0);
    EXPECT_EQ(options.Translation.UseTrueColorOn, 1);
    EXPECT_STREQ(options.Translation.ProfanVersion, "7.6a-NT");
    for (unsigned char byte : options.Cleared) EXPECT_EQ(byte, 0);
    EXPECT_EQ(options.DialogContext, 0);
    // No rest of the old text stays behind the moved path.
    const size_t length = std::strlen(options.Compiler.CompilerPath);
    for (size_t i = length; i < sizeof options.Compiler.CompilerPath; ++i) {
        EXPECT_EQ(options.Compiler.CompilerPath[i], 0) << i;
    }
    unsigned char stored[kCalvasterBlockSize];
    WriteCalvasterOptions(options, stored);
    // Were the written block still recognised as older, the next read would move the compiler path
    // a second time.
    EXPECT_FALSE(IsOlderCalvasterLayout(stored));
}

TEST(CalvasterOptions, KeepsTheCurrentLayoutAndNeverStoresAnAddress) {
    CalvasterOptions options = {};
    SetFieldText(options.Translation.ProfanVersion, 36, "11.0-NT");
    options.Translation.UseNewEscapes = 1;
    options.Translation.UseNewPtrAssignment = 1;
    SetFieldText(options.Compiler.CompilerPath, 296, "C:\\MinGW");
    options.Compiler.Compiler = DEVCPP5;
    options.Compiler.UseAdvancedSettings = 1;
    // A value other than 0 is needed here, or the zero expected at offset 424 would prove nothing.
    options.DialogContext = 0x0040A000;
    unsigned char block[kCalvasterBlockSize];
    WriteCalvasterOptions(options, block);
    EXPECT_EQ(LoadU32(block + 424), 0u);
    EXPECT_FALSE(IsOlderCalvasterLayout(block));
    CalvasterOptions back = ReadCalvasterOptions(block);
    // DialogContext is the one field that does not survive storing, so it is cleared before the
    // whole structures are compared. The comparison covers the unused tails of the text fields
    // too, which is why options starts out zeroed.
    options.DialogContext = 0;
    EXPECT_EQ(std::memcmp(&back, &options, sizeof options), 0);
    EXPECT_EQ(LoadU32(block + 380), 3u);  // Compiler at 380, as stored project files hold it
    EXPECT_EQ(LoadU32(block + 388), 1u);
}

TEST(CalvasterOptions, AnOlderPathWithoutEndStaysInsideTheBlock) {
    unsigned char block[kCalvasterBlockSize];
    // No byte is zero, so the path has no terminator anywhere in the block. The reader must stop
    // at the field size and keep the last byte for its own terminator.
    std::memset(block, 'p', sizeof block);
    CalvasterOptions options = ReadCalvasterOptions(block);
    EXPECT_EQ(std::strlen(options.Compiler.CompilerPath), sizeof options.Compiler.CompilerPath - 1);
}

TEST(CalvasterOptions, ChangeBoxFollowsTheSevenFlags) {
    struct Case {
        int setFlags;
        ChangeBoxState state;
    };
    // Only none or all seven flags give a definite state; any number between, tested with 3 and 6,
    // is indeterminate.
    const Case cases[] = {{0, ChangeBoxState::Unchecked},
                          {3, ChangeBoxState::Indeterminate},
                          {6, ChangeBoxState::Indeterminate},
                          {7, ChangeBoxState::Checked}};
    for (const Case& c : cases) {
        TranslationOptions options = {};
        for (int i = 0; i < c.setFlags; ++i) options.*ChangeFlags[i] = 1;
        EXPECT_EQ(ChangeBoxStateOf(options), c.state) << c.setFlags;
    }
    EXPECT_EQ(ClickedChangeBox(ChangeBoxState::Unchecked), ChangeBoxState::Checked);
    EXPECT_EQ(ClickedChangeBox(ChangeBoxState::Checked), ChangeBoxState::Unchecked);
    // A click on the indeterminate box checks it, so clicking alone goes between checked and
    // unchecked and never leads back to the mixed state.
    EXPECT_EQ(ClickedChangeBox(ChangeBoxState::Indeterminate), ChangeBoxState::Checked);
}

TEST(CalvasterOptions, PresetThenStoreGivesTheFlagsOfItsVersion) {
    // The page applies a preset (box state, and the flags when the preset
    // names them), then OK stores the box into the flags.
    // clang-format off
    struct Case { int command; const char* version; int flags[7]; };
    const Case cases[] = {
        {40001, "5.0b-NT", {0, 0, 0, 0, 0, 0, 0}},
        {40003, "7.6a-NT", {0, 0, 0, 0, 0, 0, 0}},
        {40004, "8.0a-NT", {1, 1, 1, 1, 1, 0, 0}},
        {40005, "11.0-NT", {1, 1, 1, 1, 1, 1, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        TranslationOptions options = {};
        // For the presets that expect seven zeros this flag must be cleared again, so a preset
        // cannot merely add flags.
        options.UseNewEscapes = 1;  // a flag set before the preset
        const TranslationPreset* preset = FindTranslationPreset(c.command);
        ASSERT_NE(preset, nullptr) << c.command;
        if (preset->setsChangeFlags) {
            for (int i = 0; i < 7; ++i) options.*ChangeFlags[i] = preset->changeFlags[i];
        }
        // The store runs after the flags are copied and must leave a mixed set alone. For 8.0a-NT
        // the five flags set and two clear have to come through unchanged.
        StoreChangeFlags(preset->changeBox, &options);
        EXPECT_STREQ(preset->profanVersion, c.version);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(options.*ChangeFlags[i], c.flags[i]) << c.command << " " << i;
    }
    // A command without a preset gives null, so callers have to test the result before using it.
    EXPECT_EQ(FindTranslationPreset(40006), nullptr);
}

TEST(CalvasterOptions, CompilerEntriesAndKinds) {
    struct Case {
        int kind;
        int entry;
        const char* registryName;
    };
    // Kinds and entries are numbered differently: kind 2 is entry 1. Unknown kinds such as 7 and
    // -1 fall back to entry 3, DEVCPP4, so the result can always index CompilerEntries.
    const Case cases[] = {{0, 0, "MSVC"},    {2, 1, "BCC"},     {4, 2, "TRBCC"},   {1, 3, "DEVCPP4"},
                          {3, 4, "DEVCPP5"}, {7, 3, "DEVCPP4"}, {-1, 3, "DEVCPP4"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CompilerEntryOfKind(c.kind), c.entry) << c.kind;
        EXPECT_STREQ(GetCompilerKindName(CompilerEntries[CompilerEntryOfKind(c.kind)].kind), c.registryName) << c.kind;
    }
}

}  // namespace

}  // namespace calvaster_options_test
