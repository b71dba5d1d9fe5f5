/*
 * Maps between the seven change flags, one three-state box, the version presets and the compiler
 * list. The flags are reached through a table of pointers, so writing through it changes the
 * settings themselves at once. Box ids and preset flags are matched to that table by index, so the
 * three must be reordered together.
 */
#include "app/option_presets.h"

// clang-format off
int* const ChangeFlags[ChangeFlagCount] = {
    &UseTrueColorOn,     &UseFloatDiskFreeSize, &SupportLocalArrays,  &UseNewPtrAddresses,
    &SupportDirectStrings, &UseNewEscapes,      &UseNewPtrAssignment,
};
// clang-format on
const int ChangeFlagBoxes[ChangeFlagCount] = {1073, 1074, 1075, 1077, 1076, 1078, 1079};

BoxState StateFromChangeCount(int count) {
    if (count >= ChangeFlagCount) return BoxOn;
    return count <= 0 ? BoxOff : BoxMixed;
}

BoxState ChangeFlagsState() {
    int on = 0;
    for (int* flag : ChangeFlags) on += *flag ? 1 : 0;
    return StateFromChangeCount(on);
}

// Mixed has to leave early: the loop writes 0 for anything but on and would clear a partial
// selection.
void ApplyChangeState(BoxState state) {
    if (state == BoxMixed) return;
    for (int* flag : ChangeFlags) *flag = state == BoxOn ? 1 : 0;
}

// From on the box cycles to mixed, which becomes off; from mixed it cycles to off, which becomes
// on.
BoxState StateAfterClick(BoxState cycled) { return cycled == BoxMixed ? BoxOff : BoxOn; }

// The menu order (menu 154); 10033 switches on what XProfan 8 brought, 10034 also what
// XProfan 9 added.
const LanguagePreset LanguagePresets[] = {
    {10030, "5.0b-NT", 1, 1, 0, BoxOff, false, {}},
    {10031, "6.6-NT", 1, 1, 0, BoxOff, false, {}},
    {10032, "7.6a-NT", 0, 0, 0, BoxOff, false, {}},
    {10033, "8.0a-NT", 0, 0, 1, BoxMixed, true, {1, 1, 1, 1, 1, 0, 0}},
    {10034, "11.0-NT", 0, 0, 1, BoxOn, true, {1, 1, 1, 1, 1, 1, 1}},
};
const size_t LanguagePresetCount = sizeof LanguagePresets / sizeof LanguagePresets[0];

const LanguagePreset* FindLanguagePreset(int command) {
    for (const LanguagePreset& preset : LanguagePresets) {
        if (preset.command == command) return &preset;
    }
    return nullptr;
}

void ApplyPresetFlags(const LanguagePreset& preset) {
    // Without this return, the zero-filled flags of presets such as 10030 would clear all seven
    // settings.
    if (!preset.setsFlags) return;
    for (int i = 0; i < ChangeFlagCount; ++i) *ChangeFlags[i] = preset.flags[i];
}

// clang-format off
const CompilerListEntry CompilerList[CompilerListSize] = {
    {"Microsoft® Visual C++®", MSVC},
    {"Borland® C++ 5.5", BCC},
    {"Borland® [Turbo] C++ 2006", TRBCC},
    {"Dev-C++ 4 / MinGW 1.x", DEVCPP4},
    {"Dev-C++ 5 / MinGW 2.x", DEVCPP5},
};
// clang-format on

int CompilerListPosition(int kind) {
    for (int i = 0; i < CompilerListSize; ++i) {
        if (CompilerList[i].kind == kind) return i;
    }
    // Row 3 is DEVCPP4; moving that row means changing this number.
    return 3;
}

CompilerKind CompilerKindAt(int position, CompilerKind fallback) {
    if (position < 0 || position >= CompilerListSize) return fallback;
    return CompilerList[position].kind;
}
