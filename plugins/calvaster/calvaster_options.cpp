/*
 * Turns the raw 512-byte project block into typed options and back, and answers the settings
 * pages' questions from fixed tables. A stored block goes through ReadCalvasterOptions, which
 * tests for the older layout itself, so callers need not. ChangeFlags ties the change box
 * together: its state is counted from those flags and stored back through the same list. Nothing
 * here keeps state between calls or talks to the host.
 */
#include "plugins/calvaster/calvaster_options.h"

#include <cstring>

#include "engine/heap_strings.h"
#include "engine/little_endian.h"

// In the older layout these four bytes are the fifth to eighth characters of the path:
// "C:\Borland" has "orla" here, read as 0x616C726F, far above 1. The current layout has a flag
// here that StoreChangeFlags sets to 0 or 1.
bool IsOlderCalvasterLayout(const unsigned char block[kCalvasterBlockSize]) {
    return static_cast<int32_t>(LoadU32(block + 80)) > 1;
}

CalvasterOptions ReadCalvasterOptions(const unsigned char block[kCalvasterBlockSize]) {
    CalvasterOptions options;
    std::memcpy(&options, block, sizeof options);
    if (IsOlderCalvasterLayout(block)) {
        // The older path read from 76 on, never past the new field's end.
        const std::string path =
            FieldText(reinterpret_cast<const char*>(block + 76), sizeof options.Compiler.CompilerPath);
        // These two flags lie where the old path began, so they now hold its characters. Left
        // alone, they would count as set in ChangeBoxStateOf.
        options.Translation.UseNewEscapes = 0;
        options.Translation.UseNewPtrAssignment = 0;
        SetFieldText(options.Compiler.CompilerPath, sizeof options.Compiler.CompilerPath, path);
        std::memset(options.Cleared, 0, sizeof options.Cleared);
    }
    options.DialogContext = 0;
    return options;
}

void WriteCalvasterOptions(const CalvasterOptions& options, unsigned char block[kCalvasterBlockSize]) {
    // The caller's options are const, so the field is cleared in a copy. All 512 bytes are
    // written, so the Unused bytes taken in by ReadCalvasterOptions come back unchanged.
    CalvasterOptions stored = options;
    stored.DialogContext = 0;
    std::memcpy(block, &stored, sizeof stored);
}

const char* const AdvancedBlockGuids[3] = {
    "{AC9F92C9-BA10-40D0-9F9A-837400C186F3}",
    "{AC9F92C9-BA10-40D0-9F9A-837400C186F4}",
    "{AC9F92C9-BA10-40D0-9F9A-837400C186F5}",
};

AdvancedPaths ReadAdvancedPaths(const AdvancedCompilerSettings& settings) {
    // The order must follow the members of AdvancedPaths; all four are strings, so a swap would
    // still compile.
    return {FieldText(settings.CompilerPath, sizeof settings.CompilerPath),
            FieldText(settings.LinkerPath, sizeof settings.LinkerPath),
            FieldText(settings.IncludePaths, sizeof settings.IncludePaths),
            FieldText(settings.LibraryPaths, sizeof settings.LibraryPaths)};
}

void WriteAdvancedPaths(const AdvancedPaths& paths, AdvancedCompilerSettings* settings) {
    // The struct is kept as three blocks of 512 bytes that cut across its fields: LinkerPath (260
    // to 519) runs into the second block, IncludePaths (520 to 1027) into the third. Clearing it
    // whole leaves no remains of earlier, longer texts in any of them.
    std::memset(settings, 0, sizeof *settings);
    SetFieldText(settings->CompilerPath, sizeof settings->CompilerPath, paths.compiler);
    SetFieldText(settings->LinkerPath, sizeof settings->LinkerPath, paths.linker);
    SetFieldText(settings->IncludePaths, sizeof settings->IncludePaths, paths.includes);
    SetFieldText(settings->LibraryPaths, sizeof settings->LibraryPaths, paths.libraries);
}

// clang-format off
int32_t TranslationOptions::* const ChangeFlags[7] = {
    &TranslationOptions::UseTrueColorOn,       &TranslationOptions::UseFloatDiskFreeSize,
    &TranslationOptions::SupportLocalArrays,   &TranslationOptions::SupportDirectStrings,
    &TranslationOptions::UseNewPtrAddresses,   &TranslationOptions::UseNewEscapes,
    &TranslationOptions::UseNewPtrAssignment,
};
// clang-format on

ChangeBoxState ChangeBoxStateOf(const TranslationOptions& options) {
    int set = 0;
    // The comparison adds 0 or 1, so a stored flag of -1 also counts once. Five flags set and two
    // clear give 5, hence Indeterminate.
    for (auto flag : ChangeFlags) set += options.*flag != 0;
    if (set == 7) return ChangeBoxState::Checked;
    if (set == 0) return ChangeBoxState::Unchecked;
    return ChangeBoxState::Indeterminate;
}

ChangeBoxState ClickedChangeBox(ChangeBoxState state) {
    return state == ChangeBoxState::Checked ? ChangeBoxState::Unchecked : ChangeBoxState::Checked;
}

void StoreChangeFlags(ChangeBoxState state, TranslationOptions* options) {
    // Without this return the loop would clear all seven flags, as it writes 0 for every state but
    // Checked.
    if (state == ChangeBoxState::Indeterminate) return;
    for (auto flag : ChangeFlags) options->*flag = state == ChangeBoxState::Checked ? 1 : 0;
}

// clang-format off
const TranslationPreset TranslationPresets[5] = {
    {40001, "Profan\xB2 5.0", "5.0b-NT", true, true, false, ChangeBoxState::Unchecked, false, {}},
    {40002, "Profan\xB2 6.0/6.5/6.6", "6.6-NT", true, true, false, ChangeBoxState::Unchecked, false, {}},
    {40003, "Profan\xB2 7.0/7.5/7.6", "7.6a-NT", false, false, false, ChangeBoxState::Unchecked, false, {}},
    {40004, "XProfan 8.0", "8.0a-NT", false, false, true, ChangeBoxState::Indeterminate, true,
     {true, true, true, true, true, false, false}},
    {40005, "XProfan 9.0/10.0/11.0", "11.0-NT", false, false, true, ChangeBoxState::Checked, true,
     {true, true, true, true, true, true, true}},
};
// clang-format on

const TranslationPreset* FindTranslationPreset(int command) {
    for (const TranslationPreset& preset : TranslationPresets) {
        if (preset.command == command) return &preset;
    }
    // An unknown command gives null, so the caller must test the result; otherwise it points into
    // the static table and is not to be freed.
    return nullptr;
}

// clang-format off
const CompilerEntry CompilerEntries[5] = {
    {"Microsoft\xAE Visual C++\xAE", MSVC},
    {"Borland\xAE C++ 5.5", BCC},
    {"Borland\xAE [Turbo] C++ 2006", TRBCC},
    {"Dev-C++ 4 / MinGW 1.x", DEVCPP4},
    {"Dev-C++ 5 / MinGW 2.x", DEVCPP5},
};
// clang-format on

int CompilerEntryOfKind(int kind) {
    // The result is an index from 0 to 4 for every input, so it can select a combo box entry
    // unchecked.
    for (int i = 0; i < 5; ++i) {
        if (CompilerEntries[i].kind == kind) return i;
    }
    return 3;
}
