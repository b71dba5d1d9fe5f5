// The tables and rules behind the option dialogs and the set-up wizard,
// without a window: the language-version presets, the one box that stands
// for the seven XProfan changes, and the order of the compiler list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/settings.h"

// The seven XProfan change flags in the order of the "Auswählen..." dialog
// (its boxes 1073 to 1079 as listed in ChangeFlagBoxes).
constexpr int ChangeFlagCount = 7;
extern int* const ChangeFlags[ChangeFlagCount];
extern const int ChangeFlagBoxes[ChangeFlagCount];

// The state of a three-state box, as BST_UNCHECKED, BST_CHECKED and
// BST_INDETERMINATE number them.
enum BoxState : int { BoxOff = 0, BoxOn = 1, BoxMixed = 2 };

// All seven on: on; none: off; anything else: mixed.
BoxState ChangeFlagsState();
// The same from a count of flags that are on (the wizard's copy).
BoxState StateFromChangeCount(int count);
// On sets all seven, off clears all seven, mixed leaves them.
void ApplyChangeState(BoxState state);
// A click lets the box cycle by itself (off, on, mixed); only the program
// sets the mixed state, so a click that left it mixed or off is turned
// into off or on.
BoxState StateAfterClick(BoxState cycled);

// One entry of the "Version wählen..." menu.
struct LanguagePreset {
    int command;
    const char* version;
    int oldAddresses;
    int oldMessageMode;
    int xprofanResource;
    BoxState changes;
    // For a mixed box, which change flags are set (in ChangeFlags order);
    // the flags in memory change only for the XProfan presets.
    bool setsFlags;
    int flags[ChangeFlagCount];
};
extern const LanguagePreset LanguagePresets[];
extern const size_t LanguagePresetCount;
// Null for a command that is no preset.
const LanguagePreset* FindLanguagePreset(int command);
// Writes the preset's change flags into memory when it has any.
void ApplyPresetFlags(const LanguagePreset& preset);

// The compiler list of the settings dialog and the wizard, in its order.
struct CompilerListEntry {
    const char* text;
    CompilerKind kind;
};
constexpr int CompilerListSize = 5;
extern const CompilerListEntry CompilerList[CompilerListSize];
// The list position of a kind; a kind outside the list shows as Dev-C++ 4.
int CompilerListPosition(int kind);
// The kind at a position; an invalid position keeps fallback.
CompilerKind CompilerKindAt(int position, CompilerKind fallback);
