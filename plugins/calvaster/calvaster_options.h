// Calvaster's per-project options: the 512-byte block (the host's
// translation options, then its compiler settings), the conversion of the
// older layout, the translation page's presets and its three-state change
// box, and the compiler page's entries. Pure logic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/settings.h"  // TranslationOptions, CompilerSettings

constexpr size_t kCalvasterBlockSize = 512;
constexpr size_t kAdvancedCompilerSettingsSize = 1536;  // three data-only blocks of 512

struct CalvasterOptions {
    TranslationOptions Translation;
    CompilerSettings Compiler;
    unsigned char Cleared[32];
    // Once held the settings dialog's address; 0 in every block we store,
    // the dialog's context travels as its parameter.
    int32_t DialogContext;
    unsigned char Unused[84];
};
static_assert(sizeof(CalvasterOptions) == kCalvasterBlockSize, "stored project files rely on this layout");
static_assert(offsetof(CalvasterOptions, Compiler) == 84, "stored project files rely on this layout");
static_assert(offsetof(CalvasterOptions, DialogContext) == 424, "stored project files rely on this layout");

// A block whose i32 at 80 is greater than 1 comes from the older layout, in
// which the compiler path started at 76.
bool IsOlderCalvasterLayout(const unsigned char block[kCalvasterBlockSize]);
// The options of a stored block as the dialog and the run use them: an older
// layout converted (the path moved to 84, the i32s at 76 and 80 and the 32
// bytes at 392 cleared), the old dialog-address field cleared.
CalvasterOptions ReadCalvasterOptions(const unsigned char block[kCalvasterBlockSize]);
// The options into a block, with the dialog-address field 0.
void WriteCalvasterOptions(const CalvasterOptions& options, unsigned char block[kCalvasterBlockSize]);

// The project's own compiler, linker, include and library folders, kept in
// three data-only blocks of 512 bytes (the GUIDs below, in order).
struct AdvancedCompilerSettings {
    char CompilerPath[260];
    char LinkerPath[260];
    char IncludePaths[508];  // folders separated by ";"
    char LibraryPaths[508];
};
static_assert(sizeof(AdvancedCompilerSettings) == kAdvancedCompilerSettingsSize,
              "stored project files rely on this layout");
extern const char* const AdvancedBlockGuids[3];

// The four texts of the blocks, each read up to its NUL or the end of its
// field, never further.
struct AdvancedPaths {
    std::string compiler, linker, includes, libraries;
};
AdvancedPaths ReadAdvancedPaths(const AdvancedCompilerSettings& settings);
// The texts into the fields, each cut to fit and NUL-terminated, the rest
// of every field zero.
void WriteAdvancedPaths(const AdvancedPaths& paths, AdvancedCompilerSettings* settings);

// The seven flags of the "XProfan-Änderungen aktivieren" box, in dialog order.
extern int32_t TranslationOptions::*const ChangeFlags[7];

enum class ChangeBoxState { Unchecked, Checked, Indeterminate };
ChangeBoxState ChangeBoxStateOf(const TranslationOptions& options);
// A click: unchecked -> checked, checked -> unchecked, indeterminate -> checked.
ChangeBoxState ClickedChangeBox(ChangeBoxState state);
// What storing the page does with the seven flags: all set when checked, all
// cleared when unchecked, left when indeterminate.
void StoreChangeFlags(ChangeBoxState state, TranslationOptions* options);

// The translation page's presets (popup menu 107, commands 40001 to 40005).
struct TranslationPreset {
    int command;
    const char* menuText;
    const char* profanVersion;
    bool oldAddresses, oldMessageMode, xprofanResource;
    ChangeBoxState changeBox;
    bool setsChangeFlags;
    bool changeFlags[7];  // when setsChangeFlags, in the order of ChangeFlags
};
extern const TranslationPreset TranslationPresets[5];
const TranslationPreset* FindTranslationPreset(int command);

// The compiler page's combo box entries in dialog order and their kinds (the
// registry value of a kind's default path is GetCompilerKindName).
struct CompilerEntry {
    const char* text;
    CompilerKind kind;
};
extern const CompilerEntry CompilerEntries[5];
int CompilerEntryOfKind(int kind);  // an unknown kind shows the fourth entry
