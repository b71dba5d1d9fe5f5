// "Übersetzungsoptionen" (dialog 118) with its presets menu, and
// "XProfan-Änderungen aktivieren" (dialog 138). Both edit the settings in
// memory and store them when confirmed.
#include <windows.h>

#include <cstring>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/option_presets.h"
#include "app/resource.h"
#include "engine/settings.h"

namespace {

// The change flags as they were when dialog 118 opened: "Abbrechen" puts
// them back (presets and dialog 138 change them in memory).
int savedChangeFlags[ChangeFlagCount];

// Both helpers pass the number straight through, so BoxState must share the values of
// BST_UNCHECKED (0), BST_CHECKED (1) and BST_INDETERMINATE (2).
BoxState ChangesBox(HWND dialog) { return static_cast<BoxState>(IsDlgButtonChecked(dialog, 1030)); }
void SetChangesBox(HWND dialog, BoxState state) { CheckDlgButton(dialog, 1030, state); }

void OnOptionsInit(HWND dialog) {
    SetDlgItemTextA(dialog, 1025, ProfanVersion);
    TickBox(dialog, 1024, UseOldAddresses);
    TickBox(dialog, 1028, UseOldMessageMode);
    TickBox(dialog, 1029, UseXProfanResource);
    TickBox(dialog, 1026, MakeAllGlobal);
    TickBox(dialog, 1027, RemoveComments);
    SetChangesBox(dialog, ChangeFlagsState());
    SendDlgItemMessageA(dialog, 1025, EM_LIMITTEXT, 32, 0);
    // Copied before a preset or dialog 138 can touch a flag; a later copy would make IDCANCEL
    // restore changed values.
    for (int i = 0; i < ChangeFlagCount; ++i) savedChangeFlags[i] = *ChangeFlags[i];
}

void OnOptionsOk(HWND dialog) {
    UseOldAddresses = IsBoxTicked(dialog, 1024);
    UseOldMessageMode = IsBoxTicked(dialog, 1028);
    UseXProfanResource = IsBoxTicked(dialog, 1029);
    ApplyChangeState(ChangesBox(dialog));
    MakeAllGlobal = IsBoxTicked(dialog, 1026);
    RemoveComments = IsBoxTicked(dialog, 1027);
    char version[sizeof ProfanVersion] = "";
    // 33 is the 32 characters the edit field lets the user type plus the terminating zero.
    GetDlgItemTextA(dialog, 1025, version, 33);
    // The whole array is copied, zeros behind the text included, so no tail of a longer earlier
    // version stays in the setting.
    std::memcpy(ProfanVersion, version, sizeof ProfanVersion);
    WriteSettings();
    EndDialog(dialog, 0);
}

void ShowPresetsMenu(HWND dialog, int x, int y) {
    HMENU menu = LoadMenuA(ProgramInstance, MAKEINTRESOURCEA(IDM_LANGUAGE_PRESETS));
    if (!menu) return;
    // TrackPopupMenu needs a popup, hence the submenu. Without TPM_RETURNCMD the choice reaches
    // the dialog as WM_COMMAND, where OnOptionsCommand finds the preset by its id.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, x, y, 0, dialog, nullptr);
    DestroyMenu(menu);
}

// The boxes and the version change only on screen and reach the settings through OnOptionsOk. The
// change flags are set in memory at once, because the single box 1030 cannot say which of them are
// on.
void ApplyPreset(HWND dialog, const LanguagePreset& preset) {
    TickBox(dialog, 1024, preset.oldAddresses);
    TickBox(dialog, 1028, preset.oldMessageMode);
    TickBox(dialog, 1029, preset.xprofanResource);
    SetChangesBox(dialog, preset.changes);
    SetDlgItemTextA(dialog, 1025, preset.version);
    ApplyPresetFlags(preset);
}

void OnOptionsCommand(HWND dialog, int id, int code) {
    // Presets are looked up before the switch, so a preset id equal to a control id would hide
    // that control's command.
    if (const LanguagePreset* preset = FindLanguagePreset(id)) {
        ApplyPreset(dialog, *preset);
        return;
    }
    switch (id) {
    case 1030:
        if (code == BN_CLICKED) SetChangesBox(dialog, StateAfterClick(ChangesBox(dialog)));
        return;
    case 1072:
        // Dialog 138 fills its boxes from the flags, so a click on box 1030 must reach them first.
        // Afterwards the box is worked out anew from the flags, whichever way that dialog ended.
        ApplyChangeState(ChangesBox(dialog));
        DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_XPROFAN_CHANGES), dialog, XProfanChangesDialogProc, 0);
        SetChangesBox(dialog, ChangeFlagsState());
        return;
    case 4: {
        POINT cursor;
        GetCursorPos(&cursor);
        // Takes the same path as a right click, with the menu at the cursor; posted, so this
        // command returns before the menu opens.
        PostMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(cursor.x, cursor.y));
        return;
    }
    case IDOK: OnOptionsOk(dialog); return;
    case IDCANCEL:
        // The other settings stay untouched until OnOptionsOk, so only the flags need putting
        // back.
        for (int i = 0; i < ChangeFlagCount; ++i) *ChangeFlags[i] = savedChangeFlags[i];
        EndDialog(dialog, 0);
        return;
    }
}

}  // namespace

INT_PTR CALLBACK TranslationOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnOptionsInit(dialog); return TRUE;
    case WM_COMMAND: OnOptionsCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CONTEXTMENU:
        // The casts keep the sign: on a screen left of the primary one x = -10 arrives as 65526.
        ShowPresetsMenu(dialog, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_HELP: ShowHelpPage("transops.html"); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK XProfanChangesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Box i belongs to flag i, so ChangeFlagBoxes and ChangeFlags must keep the same order.
        for (int i = 0; i < ChangeFlagCount; ++i) TickBox(dialog, ChangeFlagBoxes[i], *ChangeFlags[i]);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            for (int i = 0; i < ChangeFlagCount; ++i) *ChangeFlags[i] = IsBoxTicked(dialog, ChangeFlagBoxes[i]);
            WriteSettings();
            EndDialog(dialog, 0);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_HELP: ShowHelpPage("transops.html#xprfops"); return TRUE;
    }
    return FALSE;
}
