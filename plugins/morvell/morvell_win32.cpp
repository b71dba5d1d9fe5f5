// Morvell: after make, the produced program gets the resources of another
// program or DLL, or an icon file as its main icon, and a version resource
// from the user's texts. Settings per project in its block and a data-only
// block of version texts, globally in six registry values.
#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <string>

#include "plugins/common/plugin_common.h"
#include "plugins/morvell/morvell_resource.h"
#include "plugins/morvell/resource_exchange.h"

// clang-format off
const PluginIdentity ThisPlugin = {
    "Morvell",
    "{5056A336-19C4-4867-9D40-950E5C6E4734}",
    RunAfterMake,
    1,
    "1.1",
    "Quorvantix Plug-In zum automatischen Austauschen\nder Resourcen der Ausgabe-Datei",
    "Version 1.1a",
    "morvell.html",
    true,
};
// clang-format on

namespace {

// Differs from the plug-in's own GUID in the last digit alone. Under it the project keeps the
// version texts as a second block beside the settings.
constexpr char VersionStringsGuid[] = "{5056A336-19C4-4867-9D40-950E5C6E4735}";

// The global version texts (VersionData2) between ReadGlobalSettings and
// WriteGlobalSettings of one call: the frame's working copy holds only the
// 512 bytes of the settings.
unsigned char GlobalVersionStrings[PluginDataSize];

// The host's output file path: a copy-to folder (291), "\", the project name
// (127) and an extension.
constexpr size_t HostOutputFileBuffer = 424;

// What the two dialogs edit.
struct DialogPair {
    // One object on the stack of ShowSettingsDialog serves both dialogs, which reach it through
    // DWLP_USER. OK in the version dialog changes it at once, but it is written back only after OK
    // in the settings dialog, so Cancel there drops the version edits too.
    MorvellSettings settings;
    MorvellVersionStrings strings;
};

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::string ItemText(HWND dialog, int id, size_t limit) {
    HWND item = GetDlgItem(dialog, id);
    // The extra byte is for the terminator that GetWindowTextA writes. The reported length may be
    // larger than the real one, so the next line cuts the string to the count actually copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(item, &text[0], static_cast<int>(text.size()))));
    if (text.size() > limit) text.resize(limit);
    return text;
}

// Usable only once WM_INITDIALOG has stored the pointer; messages that arrive earlier would find
// null here.
DialogPair* PairOf(HWND dialog) { return reinterpret_cast<DialogPair*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// The open-file dialog for the source; empty after Cancel.
std::string ChooseSource(HWND owner) {
    char path[292] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The list has to end with two NULs: the written one and the literal's own terminator.
    dialog.lpstrFilter = "Programme (*.exe;*.dll)\0*.exe;*.dll\0Icons (*.ico)\0*.ico\0";
    dialog.nFilterIndex = 1;
    // This buffer is input as well as output; its empty start means that no file name is preset.
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "exe";
    dialog.lpstrTitle = "Morvell - Quelle wählen...";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&dialog)) return "";
    return path;
}

// --- Version dialog 105.

struct VersionField {
    int id;
    size_t limit;
};
// The order has to match VersionTexts, which is indexed with the same number. Each limit is the
// stored field's size less its terminator, such as 185 for the 186 bytes of Comments.
constexpr VersionField VersionFields[] = {
    {IDC_MORVELL_FILE_VERSION, 24}, {IDC_MORVELL_PRODUCT_VERSION, 24}, {IDC_MORVELL_PRODUCT_NAME, 63},
    {IDC_MORVELL_DESCRIPTION, 127}, {IDC_MORVELL_COPYRIGHT, 95},       {IDC_MORVELL_COMPANY, 63},
    {IDC_MORVELL_COMMENTS, 185},
};

// The seven texts in the order of VersionFields.
std::string* VersionTexts(DialogPair* pair, int index) {
    // clang-format off
    std::string* texts[] = {&pair->settings.fileVersion,     &pair->settings.productVersion,
                            &pair->strings.productName,      &pair->strings.fileDescription,
                            &pair->strings.legalCopyright,   &pair->strings.companyName,
                            &pair->settings.comments};
    // clang-format on
    return texts[index];
}

INT_PTR CALLBACK MorvellVersionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored first, because the IDOK branch gets the pair back from the window through PairOf.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        DialogPair* pair = reinterpret_cast<DialogPair*>(lParam);
        for (int i = 0; i < 7; ++i) {
            // EM_SETLIMITTEXT bounds what the user types, not what SetDlgItemTextA puts in, which
            // is why ItemText cuts to the limit again on OK.
            SendDlgItemMessageA(dialog, VersionFields[i].id, EM_SETLIMITTEXT, VersionFields[i].limit, 0);
            const std::string& text = *VersionTexts(pair, i);
            // Both version numbers start from 1,0,0,1.
            SetDlgItemTextA(dialog, VersionFields[i].id, i < 2 && text.empty() ? "1,0,0,1" : text.c_str());
        }
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        DialogPair* pair = PairOf(dialog);
        // The fields are copied only on OK; Cancel leaves the pair as it was when this dialog
        // opened.
        for (int i = 0; i < 7; ++i)
            *VersionTexts(pair, i) = ItemText(dialog, VersionFields[i].id, VersionFields[i].limit);
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

// --- Settings dialog 102.

void EnableFileName(HWND dialog, bool on) {
    EnableWindow(GetDlgItem(dialog, IDC_MORVELL_FILE_NAME), on);
    EnableWindow(GetDlgItem(dialog, IDC_MORVELL_BROWSE), on);
}

void InitSettingsDialog(HWND dialog, DialogPair* pair) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(pair));
    const MorvellSettings& s = pair->settings;
    // The two flags encode three choices, and dontChangeRes wins when both are set. With both at 0
    // the stored file is the source.
    const int source = s.dontChangeRes  ? IDC_MORVELL_ONLY_VERSION
                       : s.chooseManual ? IDC_MORVELL_CHOOSE_MANUAL
                                        : IDC_MORVELL_USE_FILE;
    // This clears the whole id range before it checks one button, so the id of the third button
    // has to lie between these two.
    CheckRadioButton(dialog, IDC_MORVELL_CHOOSE_MANUAL, IDC_MORVELL_ONLY_VERSION, source);
    EnableFileName(dialog, source == IDC_MORVELL_USE_FILE);
    CheckDlgButton(dialog, IDC_MORVELL_STORE_VERSION, s.storeVersionInfo ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, IDC_MORVELL_EDIT_VERSION), s.storeVersionInfo != 0);
    SendDlgItemMessageA(dialog, IDC_MORVELL_FILE_NAME, EM_SETLIMITTEXT, kMorvellFileNameSize - 1, 0);
    SetDlgItemTextA(dialog, IDC_MORVELL_FILE_NAME, s.fileName.c_str());
}

void StoreSettingsDialog(HWND dialog) {
    MorvellSettings& s = PairOf(dialog)->settings;
    // The name is kept even when another source is chosen and its field is disabled, so it is
    // there again when the user switches back.
    s.fileName = ItemText(dialog, IDC_MORVELL_FILE_NAME, kMorvellFileNameSize - 1);
    s.chooseManual = IsChecked(dialog, IDC_MORVELL_CHOOSE_MANUAL);
    s.dontChangeRes = IsChecked(dialog, IDC_MORVELL_ONLY_VERSION);
    s.storeVersionInfo = IsChecked(dialog, IDC_MORVELL_STORE_VERSION);
}

INT_PTR OnSettingsCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_MORVELL_CHOOSE_MANUAL: EnableFileName(dialog, false); return TRUE;
    case IDC_MORVELL_ONLY_VERSION:
        EnableFileName(dialog, false);
        // Without resources to exchange, the version resource is the only work left. Ticking the
        // box here keeps this choice from ending as NothingToDo, though the user can still untick
        // it.
        CheckDlgButton(dialog, IDC_MORVELL_STORE_VERSION, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_MORVELL_EDIT_VERSION), TRUE);
        return TRUE;
    case IDC_MORVELL_USE_FILE:
        EnableFileName(dialog, true);
        SetFocus(GetDlgItem(dialog, IDC_MORVELL_FILE_NAME));
        SendDlgItemMessageA(dialog, IDC_MORVELL_FILE_NAME, EM_SETSEL, 0, -1);
        return TRUE;
    case IDC_MORVELL_STORE_VERSION:
        EnableWindow(GetDlgItem(dialog, IDC_MORVELL_EDIT_VERSION), IsChecked(dialog, IDC_MORVELL_STORE_VERSION));
        return TRUE;
    case IDC_MORVELL_EDIT_VERSION:
        // Runs modally inside this handler, so the pair stays valid for as long as the version
        // dialog is open. Its result is not needed, because OK has already changed the pair.
        DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_MORVELL_VERSION), dialog, MorvellVersionDialogProc,
                        reinterpret_cast<LPARAM>(PairOf(dialog)));
        return TRUE;
    case IDC_MORVELL_BROWSE: {
        const std::string path = ChooseSource(dialog);
        // An empty path means Cancel and leaves the name that was there.
        if (!path.empty()) SetDlgItemTextA(dialog, IDC_MORVELL_FILE_NAME, path.c_str());
        return TRUE;
    }
    case IDOK:
        StoreSettingsDialog(dialog);
        EndDialog(dialog, 0);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 1); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK MorvellSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitSettingsDialog(dialog, reinterpret_cast<DialogPair*>(lParam)); return TRUE;
    case WM_COMMAND: return OnSettingsCommand(dialog, LOWORD(wParam));
    case WM_HELP: return ShowPluginHelp(dialog);
    default: return FALSE;
    }
}

}  // namespace

void ReadGlobalSettings(HKEY key, unsigned char* settings) {
    // Starting from the block passed in keeps its version texts until VersionData1 is laid over
    // them. With no values in the registry, the defaults 1, 0, 0 select the manual choice.
    MorvellSettings s = ReadMorvellSettings(settings);
    s.chooseManual = static_cast<int>(ReadRegistryDword(key, "ChooseManual", 1));
    s.storeVersionInfo = static_cast<int>(ReadRegistryDword(key, "StoreVersionInfo", 0));
    s.dontChangeRes = static_cast<int>(ReadRegistryDword(key, "DontChangeRes", 0));
    char fileName[kMorvellFileNameSize] = "";
    ReadRegistryString(key, "FileName", fileName, sizeof fileName);
    s.fileName = fileName;
    // This has to come before VersionData1 is read: it rewrites all 512 bytes and would overwrite
    // the raw version texts placed at offset 276.
    WriteMorvellSettings(s, settings);
    ReadRegistryBytes(key, "VersionData1", settings + kMorvellVersionDataOffset, kMorvellVersionDataSize);
    // Cleared first, so that texts of an earlier read can't remain when the value is absent or
    // shorter.
    std::memset(GlobalVersionStrings, 0, sizeof GlobalVersionStrings);
    ReadRegistryBytes(key, "VersionData2", GlobalVersionStrings, sizeof GlobalVersionStrings);
}

void WriteGlobalSettings(HKEY key, const unsigned char* settings) {
    const MorvellSettings s = ReadMorvellSettings(settings);
    WriteRegistryDword(key, "ChooseManual", static_cast<DWORD>(s.chooseManual));
    WriteRegistryDword(key, "StoreVersionInfo", static_cast<DWORD>(s.storeVersionInfo));
    WriteRegistryDword(key, "DontChangeRes", static_cast<DWORD>(s.dontChangeRes));
    WriteRegistryString(key, "FileName", s.fileName.c_str());
    WriteRegistryBytes(key, "VersionData1", settings + kMorvellVersionDataOffset, kMorvellVersionDataSize);
    // These texts are not part of the settings argument. They are whatever ReadGlobalSettings or
    // an accepted settings dialog last put into the global buffer.
    WriteRegistryBytes(key, "VersionData2", GlobalVersionStrings, sizeof GlobalVersionStrings);
}

// With a block the dialog edits a project, and the version texts come from the host's data. With a
// null block it edits the global settings, and the texts come from GlobalVersionStrings. Returns 0
// after OK and 1 otherwise; in the latter case neither the settings nor the stored texts change.
int ShowSettingsDialog(HWND owner, HostApiTable* api, unsigned char* settings, void* block) {
    DialogPair pair;
    pair.settings = ReadMorvellSettings(settings);
    unsigned char strings[PluginDataSize] = {};
    if (block) {
        // A project with neither a manual choice nor a file name has no usable source, so the
        // dialog opens with the manual choice.
        if (!pair.settings.chooseManual && pair.settings.fileName.empty()) pair.settings.chooseManual = 1;
        if (auto getData = HostFunction<HostPluginDataGetter>(api, HostGetPluginDataSlot)) {
            // A result of 1 is treated as no stored texts, and the buffer is cleared so that all
            // of them start empty.
            if (getData(VersionStringsGuid, strings) == 1) std::memset(strings, 0, sizeof strings);
        }
    } else {
        std::memcpy(strings, GlobalVersionStrings, sizeof strings);
    }
    pair.strings = ReadMorvellVersionStrings(strings);

    const INT_PTR result = DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_MORVELL_SETTINGS), owner,
                                           MorvellSettingsDialogProc, reinterpret_cast<LPARAM>(&pair));
    // The two dialog buttons give 0 and 1; a dialog that can't be created gives -1 and is treated
    // like Cancel.
    if (result != 0) return 1;
    WriteMorvellSettings(pair.settings, settings);
    WriteMorvellVersionStrings(pair.strings, strings);
    if (!block) {
        std::memcpy(GlobalVersionStrings, strings, sizeof strings);
    } else if (auto setData = HostFunction<HostPluginDataSetter>(api, HostSetPluginDataSlot)) {
        setData(VersionStringsGuid, strings, 1);
    }
    return 0;
}

// Returns 0 when the resources were changed or nothing was asked for. It returns 1 when the run is
// unattended with a manual source, the user cancels, no output path is known, or the exchange
// fails.
int RunPluginWork(HostApiTable* api, const unsigned char* settingsBytes) {
    const MorvellSettings settings = ReadMorvellSettings(settingsBytes);
    // The frame read the registry when the project has no block; the version
    // texts then come from there as well.
    unsigned char strings[PluginDataSize] = {};
    auto getData = HostFunction<HostPluginDataGetter>(api, HostGetPluginDataSlot);
    unsigned char probe[PluginDataSize];
    // The content of probe is not used; the call only tells whether the project has a settings
    // block of its own. A true result also implies that getData is not null, which the call below
    // relies on.
    const bool projectData = getData && getData(ThisPlugin.guid, probe) == 0;
    if (settings.storeVersionInfo) {
        if (!projectData) {
            std::memcpy(strings, GlobalVersionStrings, sizeof strings);
        } else if (getData(VersionStringsGuid, strings) == 1) {
            std::memset(strings, 0, sizeof strings);
        }
    }

    HWND owner = HostMainWindowOf(api);
    std::string source;
    if (!settings.dontChangeRes) {
        // Nobody would answer the file dialog of an unattended run.
        if (settings.chooseManual && !UserAnswersHost(api)) {
            TellUserThroughHost(api, "Morvell",
                                "Die Quelle der Resourcen wird bei jeder Übersetzung von Hand gewählt, in einem Lauf "
                                "ohne Benutzer also keine: die Resourcen des Programms bleiben unverändert.",
                                HostMessageWarning);
            return 1;
        }
        source = settings.chooseManual ? ChooseSource(owner) : settings.fileName;
        // Only a cancelled choice ends silently. An empty stored file name goes on: SourceKindOf
        // rates it as Other, and ExchangeResources fails with a message.
        if (source.empty() && settings.chooseManual) return 1;
    }
    // The host fills this as a C string, so the buffer gets its full size first and is then cut at
    // the first NUL. Without the getter it stays all zero and becomes empty, which ends the run.
    std::string target(HostOutputFileBuffer + 1, '\0');
    if (auto get = HostFunction<HostStringGetter>(api, HostGetOutputFilePathSlot)) get(&target[0]);
    target.resize(std::strlen(target.c_str()));
    if (target.empty()) return 1;

    HWND progress = ShowProgressWindow(owner, IDD_MORVELL_PROGRESS);
    if (progress) {
        SetForegroundWindow(progress);
        ShowWindow(progress, SW_SHOW);
        // No message loop runs during the exchange, so the window has to be painted now or it
        // would stay blank.
        UpdateWindow(progress);
    }
    std::string error;
    const ExchangeResult result =
        ExchangeResources(MakeResourceExchange(settings, ReadMorvellVersionStrings(strings), target, source), &error);
    // Keeps the progress window up for at least 400 ms, even when the exchange takes only a
    // moment.
    Sleep(400);
    // Removed before any message appears, because the window is topmost and could cover it.
    if (progress) DestroyWindow(progress);
    if (result == ExchangeResult::Failed) {
        // The program keeps its resources; the user learns why.
        TellUserThroughHost(api, "Morvell", error.c_str(), HostMessageWarning);
        return 1;
    }
    return 0;
}
