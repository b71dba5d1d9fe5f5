// Calvaster's settings dialog: a tab control with the translation page and
// the compiler page, the changes dialog and the advanced dialog. They all
// work on one context record handed in as the dialogs' parameter, so no
// address ever goes into the options that are stored with the project.
// Nothing reaches the project before OK.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "engine/heap_strings.h"
#include "plugins/calvaster/calvaster_host.h"
#include "plugins/calvaster/calvaster_resource.h"
#include "plugins/common/plugin_common.h"

namespace {

// Handled synchronously by both pages when OK is pressed: each copies its controls into the shared
// context. The numbers stay clear of the first WM_USER values, which the system's dialog class
// uses for its own messages (DM_GETDEFID and its neighbours).
constexpr UINT StorePageMessage = WM_USER + 123;
// Sent to both pages on Cancel, but only the translation page acts on it; the compiler page lets
// it fall through to its default case.
constexpr UINT UndoPageMessage = WM_USER + 321;

// Lives on the stack of ShowSettingsDialog. The raw pointer held by the dialogs stays valid
// because that function does not return until the modal settings dialog, and its child pages with
// it, is gone.
struct DialogContext {
    CalvasterOptions options;
    AdvancedCompilerSettings advanced;
    // Needed because presets and the changes dialog write these flags straight into options, while
    // the page's other settings stay in their controls until StorePageMessage.
    int32_t rememberedChangeFlags[7];  // the translation page's at its start
    // Index 0 is the translation page and 1 the compiler page, matching the order of the tabs. An
    // entry is null if its page could not be created.
    HWND pages[2];
};

// The changes dialog's boxes in the order of ChangeFlags.
constexpr int ChangeFlagBoxes[7] = {IDC_CALVASTER_TRUE_COLOR,     IDC_CALVASTER_FLOAT_DISK, IDC_CALVASTER_LOCAL_ARRAYS,
                                    IDC_CALVASTER_DIRECT_STRINGS, IDC_CALVASTER_NEW_ADDR,   IDC_CALVASTER_NEW_ESCAPES,
                                    IDC_CALVASTER_NEW_ASSIGNMENT};

// Valid only for windows that went through TakeContext. The changes dialog keeps a
// TranslationOptions pointer in the same slot, so calling this on it would give a pointer of the
// wrong type.
DialogContext* ContextOf(HWND dialog) { return reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Must run before the controls are filled: setting an edit's text can send WM_COMMAND back to the
// dialog at once, and the handler then looks the context up.
DialogContext* TakeContext(HWND dialog, LPARAM lParam) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<DialogContext*>(lParam);
}

// A box in the indeterminate state counts as not checked here, so the three-state changes box is
// read through ChangeBoxOf instead.
bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // One extra character makes room for the NUL that GetWindowTextA writes. The string is then
    // cut to the count really copied, since the reported length may be too large: "abc" gets a
    // buffer of 4 and ends with size 3.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

void SetItemText(HWND dialog, int id, const char* field, size_t size) {
    SetDlgItemTextA(dialog, id, FieldText(field, size).c_str());
}

// The shell's folder browser; empty when nothing was chosen.
std::string ChooseFolder(HWND owner, const char* title) {
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    if (!chosen) return "";
    char folder[MAX_PATH] = "";
    const bool ok = SHGetPathFromIDListA(chosen, folder);
    // The item list returned by the shell belongs to the caller, so it is freed whether or not it
    // could be turned into a path. A failed conversion gives the same empty result as a cancelled
    // browser.
    CoTaskMemFree(chosen);
    return ok ? folder : "";
}

// --- Changes dialog: the seven change flags, written back only by OK.

INT_PTR CALLBACK CalvasterChangesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The parameter here is the TranslationOptions alone, not the whole DialogContext.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const auto* options = reinterpret_cast<const TranslationOptions*>(lParam);
        // Box i shows flag i, so ChangeFlagBoxes and ChangeFlags must keep the same order and
        // length; a swap in only one of them would silently exchange two options.
        for (int i = 0; i < 7; ++i) Check(dialog, ChangeFlagBoxes[i], options->*ChangeFlags[i] != 0);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        if (LOWORD(wParam) == IDOK) {
            auto* options = reinterpret_cast<TranslationOptions*>(GetWindowLongPtrA(dialog, DWLP_USER));
            for (int i = 0; i < 7; ++i) options->*ChangeFlags[i] = IsChecked(dialog, ChangeFlagBoxes[i]) ? 1 : 0;
        }
        // OK and Cancel both end with 0, because ChooseChanges ignores the result and works out
        // its box from the flags again in either case.
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// --- Translation page.

ChangeBoxState ChangeBoxOf(HWND page) {
    // A failed query returns 0, which equals BST_UNCHECKED, and so ends in the default case as
    // well.
    switch (IsDlgButtonChecked(page, IDC_CALVASTER_CHANGES_BOX)) {
    case BST_CHECKED: return ChangeBoxState::Checked;
    case BST_INDETERMINATE: return ChangeBoxState::Indeterminate;
    default: return ChangeBoxState::Unchecked;
    }
}

void SetChangeBox(HWND page, ChangeBoxState state) {
    CheckDlgButton(page, IDC_CALVASTER_CHANGES_BOX,
                   state == ChangeBoxState::Checked         ? BST_CHECKED
                   : state == ChangeBoxState::Indeterminate ? BST_INDETERMINATE
                                                            : BST_UNCHECKED);
}

void InitTranslationPage(HWND page, DialogContext* context) {
    const TranslationOptions& options = context->options.Translation;
    // The limit holds only for what the user types; text set by the program, from the options or a
    // preset, is not cut by it.
    SendDlgItemMessageA(page, IDC_CALVASTER_PROFAN_VERSION, EM_SETLIMITTEXT, 32, 0);
    SetItemText(page, IDC_CALVASTER_PROFAN_VERSION, options.ProfanVersion, sizeof options.ProfanVersion);
    Check(page, IDC_CALVASTER_OLD_ADDRESSES, options.UseOldAddresses);
    Check(page, IDC_CALVASTER_OLD_MESSAGE_MODE, options.UseOldMessageMode);
    Check(page, IDC_CALVASTER_XPROFAN_RESOURCE, options.UseXProfanResource);
    Check(page, IDC_CALVASTER_REMOVE_COMMENTS, options.RemoveComments);
    Check(page, IDC_CALVASTER_ALL_GLOBAL, options.MakeAllGlobal);
    SetChangeBox(page, ChangeBoxStateOf(options));
    // Copied while the flags still have their loaded values, before a preset or the changes dialog
    // can alter them; UndoPageMessage restores from here.
    for (int i = 0; i < 7; ++i) context->rememberedChangeFlags[i] = options.*ChangeFlags[i];
}

// Most of a preset goes only into the controls and reaches the options with StorePageMessage. The
// seven change flags have no controls of their own on this page, so they are written to the
// context directly. The boxes for removing comments and for making all variables global are left
// as the user set them.
void ApplyPreset(HWND page, DialogContext* context, const TranslationPreset& preset) {
    SetDlgItemTextA(page, IDC_CALVASTER_PROFAN_VERSION, preset.profanVersion);
    Check(page, IDC_CALVASTER_OLD_ADDRESSES, preset.oldAddresses);
    Check(page, IDC_CALVASTER_OLD_MESSAGE_MODE, preset.oldMessageMode);
    Check(page, IDC_CALVASTER_XPROFAN_RESOURCE, preset.xprofanResource);
    SetChangeBox(page, preset.changeBox);
    if (preset.setsChangeFlags) {
        for (int i = 0; i < 7; ++i) context->options.Translation.*ChangeFlags[i] = preset.changeFlags[i] ? 1 : 0;
    }
}

void ShowPresetMenu(HWND page, LPARAM where) {
    // Screen coordinates are negative on a monitor left of or above the primary one, so each half
    // is sign-extended: a low word of 0xFF38 must become -200, not 65336.
    POINT at = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    // Windows passes -1 when the menu was asked for by keyboard; the menu then opens at the mouse
    // pointer.
    if (where == -1) GetCursorPos(&at);
    HMENU menu = LoadMenuA(PluginModule, MAKEINTRESOURCEA(IDM_CALVASTER_PRESETS));
    if (!menu) return;
    // The chosen preset comes back as the page's WM_COMMAND.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, page, nullptr);
    // Also destroys the submenu that was shown. The command has been posted to the page by then
    // and does not need the menu any more.
    DestroyMenu(menu);
}

void ChooseChanges(HWND page, DialogContext* context) {
    TranslationOptions& options = context->options.Translation;
    // Brings the flags in line with the box first, so that the dialog opens with what the page
    // currently shows. Afterwards the way is reversed and the box is derived from the flags.
    StoreChangeFlags(ChangeBoxOf(page), &options);
    DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_CALVASTER_CHANGES), page, CalvasterChangesDialogProc,
                    reinterpret_cast<LPARAM>(&options));
    SetChangeBox(page, ChangeBoxStateOf(options));
}

void StoreTranslationPage(HWND page, DialogContext* context) {
    TranslationOptions& options = context->options.Translation;
    SetFieldText(options.ProfanVersion, sizeof options.ProfanVersion, ItemText(page, IDC_CALVASTER_PROFAN_VERSION));
    options.UseOldAddresses = IsChecked(page, IDC_CALVASTER_OLD_ADDRESSES);
    options.UseOldMessageMode = IsChecked(page, IDC_CALVASTER_OLD_MESSAGE_MODE);
    options.UseXProfanResource = IsChecked(page, IDC_CALVASTER_XPROFAN_RESOURCE);
    options.RemoveComments = IsChecked(page, IDC_CALVASTER_REMOVE_COMMENTS);
    options.MakeAllGlobal = IsChecked(page, IDC_CALVASTER_ALL_GLOBAL);
    // Passes on the box state, not single flags: the flags themselves already sit in the context,
    // where presets and the changes dialog put them.
    StoreChangeFlags(ChangeBoxOf(page), &options);
}

INT_PTR CALLBACK CalvasterTranslationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitTranslationPage(page, TakeContext(page, lParam)); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CALVASTER_CHANGES_BOX && HIWORD(wParam) == BN_CLICKED) {
            // The next state is computed from the one the control has when the click is reported.
            // An automatic check box has already advanced by itself at that point, so the style in
            // the dialog template and ClickedChangeBox have to fit together.
            SetChangeBox(page, ClickedChangeBox(ChangeBoxOf(page)));
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_CALVASTER_CHOOSE_CHANGES) {
            ChooseChanges(page, ContextOf(page));
            return TRUE;
        }
        // Reached by every command not handled above, including notifications of the other
        // controls. The preset menu's ids must therefore differ from all control ids on this page,
        // or a click on a control would apply a preset.
        if (const TranslationPreset* preset = FindTranslationPreset(LOWORD(wParam))) {
            ApplyPreset(page, ContextOf(page), *preset);
            return TRUE;
        }
        return FALSE;
    case WM_CONTEXTMENU: ShowPresetMenu(page, lParam); return TRUE;
    case StorePageMessage: StoreTranslationPage(page, ContextOf(page)); return TRUE;
    case UndoPageMessage: {
        DialogContext* context = ContextOf(page);
        for (int i = 0; i < 7; ++i) context->options.Translation.*ChangeFlags[i] = context->rememberedChangeFlags[i];
        return TRUE;
    }
    default: return FALSE;
    }
}

// --- Advanced dialog.

// clang-format off
constexpr int AdvancedFields[] = {IDC_CALVASTER_COMPILER_PATH,  IDC_CALVASTER_LINKER_PATH,
                                  IDC_CALVASTER_INCLUDE_PATHS,  IDC_CALVASTER_LIBRARY_PATHS,
                                  IDC_CALVASTER_BROWSE_ADV_COMPILER, IDC_CALVASTER_BROWSE_LINKER};
// clang-format on

void EnableAdvancedFields(HWND dialog) {
    // The switch itself is not in AdvancedFields, so it stays usable when everything else is
    // greyed out. Called on opening and after each click on the switch.
    const bool on = IsChecked(dialog, IDC_CALVASTER_USE_ADVANCED);
    for (int id : AdvancedFields) EnableWindow(GetDlgItem(dialog, id), on);
}

void InitAdvancedDialog(HWND dialog, DialogContext* context) {
    const AdvancedCompilerSettings& advanced = context->advanced;
    // The switch is part of the compiler options, while the four paths belong to the separate
    // advanced record; the two are saved by different routes in ShowSettingsDialog.
    Check(dialog, IDC_CALVASTER_USE_ADVANCED, context->options.Compiler.UseAdvancedSettings);
    const struct {
        int id;
        const char* field;
        size_t size;
    } fields[] = {{IDC_CALVASTER_COMPILER_PATH, advanced.CompilerPath, sizeof advanced.CompilerPath},
                  {IDC_CALVASTER_LINKER_PATH, advanced.LinkerPath, sizeof advanced.LinkerPath},
                  {IDC_CALVASTER_INCLUDE_PATHS, advanced.IncludePaths, sizeof advanced.IncludePaths},
                  {IDC_CALVASTER_LIBRARY_PATHS, advanced.LibraryPaths, sizeof advanced.LibraryPaths}};
    for (const auto& f : fields) {
        // One less than the field, which keeps room for the terminating NUL.
        SendDlgItemMessageA(dialog, f.id, EM_SETLIMITTEXT, f.size - 1, 0);
        SetItemText(dialog, f.id, f.field, f.size);
    }
    EnableAdvancedFields(dialog);
}

void BrowseInto(HWND dialog, int editId, const char* title, char* field, size_t size) {
    const std::string folder = ChooseFolder(dialog, title);
    if (folder.empty()) return;
    SetFieldText(field, size, folder);
    // Shows the text read back from the field, not the folder chosen, so the edit displays what
    // the field really holds. When nothing was chosen, both keep their old content.
    SetDlgItemTextA(dialog, editId, FieldText(field, size).c_str());
}

void StoreAdvancedDialog(HWND dialog, DialogContext* context) {
    context->options.Compiler.UseAdvancedSettings = IsChecked(dialog, IDC_CALVASTER_USE_ADVANCED);
    // The order compiler, linker, include, library is fixed by position in the braces;
    // WriteAdvancedPaths gets no names to tell the paths apart.
    WriteAdvancedPaths({ItemText(dialog, IDC_CALVASTER_COMPILER_PATH), ItemText(dialog, IDC_CALVASTER_LINKER_PATH),
                        ItemText(dialog, IDC_CALVASTER_INCLUDE_PATHS), ItemText(dialog, IDC_CALVASTER_LIBRARY_PATHS)},
                       &context->advanced);
}

INT_PTR CALLBACK CalvasterAdvancedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        InitAdvancedDialog(dialog, TakeContext(dialog, lParam));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    DialogContext* context = ContextOf(dialog);
    AdvancedCompilerSettings& advanced = context->advanced;
    switch (LOWORD(wParam)) {
    case IDC_CALVASTER_USE_ADVANCED: EnableAdvancedFields(dialog); return TRUE;
    case IDC_CALVASTER_BROWSE_ADV_COMPILER:
        BrowseInto(dialog, IDC_CALVASTER_COMPILER_PATH, "Compiler-Pfad wählen...", advanced.CompilerPath,
                   sizeof advanced.CompilerPath);
        return TRUE;
    case IDC_CALVASTER_BROWSE_LINKER:
        BrowseInto(dialog, IDC_CALVASTER_LINKER_PATH, "Linker-Pfad wählen...", advanced.LinkerPath,
                   sizeof advanced.LinkerPath);
        return TRUE;
    case IDOK:
        StoreAdvancedDialog(dialog, context);
        EndDialog(dialog, 0);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

// --- Compiler page.

void InitCompilerPage(HWND page, DialogContext* context) {
    const CompilerSettings& compiler = context->options.Compiler;
    // The list position doubles as the index into CompilerEntries when the selection is read back,
    // so the combo box must not sort its strings.
    for (const CompilerEntry& entry : CompilerEntries) {
        SendDlgItemMessageA(page, IDC_CALVASTER_COMPILER_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text));
    }
    SendDlgItemMessageA(page, IDC_CALVASTER_COMPILER_KIND, CB_SETCURSEL, CompilerEntryOfKind(compiler.Compiler), 0);
    SetItemText(page, IDC_CALVASTER_COMPILER_PATH, compiler.CompilerPath, sizeof compiler.CompilerPath);
    // A value other than 0 or 1 leaves both buttons clear. StoreCompilerPage then finds neither
    // checked and keeps the value, so a 2 would survive opening the dialog and pressing OK.
    Check(page, IDC_CALVASTER_SLASH, compiler.DirectorySeparator == 0);
    Check(page, IDC_CALVASTER_BACKSLASH, compiler.DirectorySeparator == 1);
}

int SelectedCompilerEntry(HWND page) {
    const int selected = static_cast<int>(SendDlgItemMessageA(page, IDC_CALVASTER_COMPILER_KIND, CB_GETCURSEL, 0, 0));
    // No selection arrives as -1 and falls back to entry 3, which keeps the result usable as an
    // index. The bound 5 is written out: a sixth entry added to CompilerEntries would appear in
    // the list but be read as entry 3 until it is raised.
    return selected >= 0 && selected < 5 ? selected : 3;
}

// The folder the user set up for the chosen kind, when there is one.
void TakeKnownCompilerPath(HWND page) {
    HKEY key = nullptr;
    const std::string path = std::string(SettingsRegistryKey) + "\\CompilerPaths";
    // Without the key the edit keeps its text, just as when the key exists but the value named
    // after the compiler kind yields nothing.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char folder[292] = "";
    ReadRegistryString(key, GetCompilerKindName(CompilerEntries[SelectedCompilerEntry(page)].kind), folder,
                       sizeof folder);
    RegCloseKey(key);
    // Changes only the edit; the context gets the path with StorePageMessage.
    if (folder[0]) SetDlgItemTextA(page, IDC_CALVASTER_COMPILER_PATH, folder);
}

void StoreCompilerPage(HWND page, DialogContext* context) {
    CompilerSettings& compiler = context->options.Compiler;
    std::string path = ItemText(page, IDC_CALVASTER_COMPILER_PATH);
    // A longer entry is cut without a message: of 300 characters the first 259 are kept.
    if (path.size() > 259) path.resize(259);
    SetFieldText(compiler.CompilerPath, sizeof compiler.CompilerPath, path);
    compiler.Compiler = CompilerEntries[SelectedCompilerEntry(page)].kind;
    if (IsChecked(page, IDC_CALVASTER_SLASH)) compiler.DirectorySeparator = 0;
    if (IsChecked(page, IDC_CALVASTER_BACKSLASH)) compiler.DirectorySeparator = 1;
}

INT_PTR CALLBACK CalvasterCompilerPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitCompilerPage(page, TakeContext(page, lParam)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CALVASTER_COMPILER_KIND:
            // Selecting by CB_SETCURSEL in InitCompilerPage does not send this notification. The
            // path stored with the project is thus replaced only when the user picks another kind,
            // not when the page opens.
            if (HIWORD(wParam) == CBN_SELCHANGE) TakeKnownCompilerPath(page);
            return TRUE;
        case IDC_CALVASTER_BROWSE_COMPILER: {
            CompilerSettings& compiler = ContextOf(page)->options.Compiler;
            BrowseInto(page, IDC_CALVASTER_COMPILER_PATH, "Compiler-Verzeichnis wählen...", compiler.CompilerPath,
                       sizeof compiler.CompilerPath);
            return TRUE;
        }
        case IDC_CALVASTER_ADVANCED:
            // The advanced dialog gets the same context, so what it stores waits there until the
            // settings dialog itself is closed with OK.
            DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_CALVASTER_ADVANCED), page, CalvasterAdvancedDialogProc,
                            reinterpret_cast<LPARAM>(ContextOf(page)));
            return TRUE;
        default: return FALSE;
        }
    case StorePageMessage: StoreCompilerPage(page, ContextOf(page)); return TRUE;
    default: return FALSE;
    }
}

// --- Settings dialog.

void ShowPage(DialogContext* context, int index) {
    ShowWindow(context->pages[index], SW_SHOW);
    // Only 0 and 1 are valid, since the other page is found as 1 - index.
    ShowWindow(context->pages[1 - index], SW_HIDE);
}

void InitSettingsDialog(HWND dialog, DialogContext* context) {
    HWND tabs = GetDlgItem(dialog, IDC_CALVASTER_TABS);
    const char* titles[2] = {"Übersetzungsoptionen", "Compiler-Einstellungen"};
    for (int i = 0; i < 2; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(titles[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    const int pageIds[2] = {IDD_CALVASTER_TRANSLATION_PAGE, IDD_CALVASTER_COMPILER_PAGE};
    const DLGPROC procs[2] = {CalvasterTranslationPageProc, CalvasterCompilerPageProc};
    RECT area = {};
    GetWindowRect(tabs, &area);
    // The tab control's rectangle comes in screen coordinates, but the pages are children of the
    // dialog and are placed in its client coordinates. Both corners are converted in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    // With FALSE the control turns its outer rectangle into the display area below the tabs, which
    // is where the pages go.
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (int i = 0; i < 2; ++i) {
        // The page's WM_INITDIALOG runs inside this call, so its handler must not rely on
        // context->pages[i], which is assigned only afterwards.
        context->pages[i] = CreateDialogParamA(PluginModule, MAKEINTRESOURCEA(pageIds[i]), dialog, procs[i],
                                               reinterpret_cast<LPARAM>(context));
        SetWindowPos(context->pages[i], tabs, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
    }
    SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
    // Selecting a tab by message sends no TCN_SELCHANGE, so the first page has to be shown
    // explicitly.
    ShowPage(context, 0);
}

void TellPages(DialogContext* context, UINT message) {
    for (HWND page : context->pages) {
        // SendMessageA returns only after the page has finished, so the context is complete before
        // EndDialog and before ShowSettingsDialog writes it out. Posting the message would lose
        // that order. A page that was not created is skipped, and its options stay as loaded.
        if (page) SendMessageA(page, message, 0, 0);
    }
}

INT_PTR CALLBACK CalvasterSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitSettingsDialog(dialog, TakeContext(dialog, lParam)); return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_CALVASTER_TABS && header->code == TCN_SELCHANGE) {
            const int index = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            // If no tab is selected the control reports -1, which shows page 0 and keeps the index
            // valid for ShowPage.
            ShowPage(ContextOf(dialog), index == 1 ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Both pages store, including the hidden one, so edits made before switching tabs are
            // kept.
            TellPages(ContextOf(dialog), StorePageMessage);
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            TellPages(ContextOf(dialog), UndoPageMessage);
            // The result is what separates the outcomes: 0 makes ShowSettingsDialog save, and
            // anything else makes it drop the context.
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    case WM_HELP: return ShowPluginHelp(dialog);
    default: return FALSE;
    }
}

bool IsAllZero(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i]) return false;
    }
    return true;
}

}  // namespace

// Called only with the project's block; there are no global settings.
int ShowSettingsDialog(HWND owner, HostApiTable* api, unsigned char* settings, void* block) {
    // Reports the same value as a cancelled dialog and touches nothing.
    if (!block) return 1;
    // Runs once per process, on the first call that gets here. The tab control's window class must
    // be registered before the dialog is created, because a template with an unknown class fails
    // to open.
    static bool commonControls = [] {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)commonControls;
    // The zeroes matter: they are the values that remain if the host lacks one of the getters
    // below, and they make the page handles null until the pages exist.
    DialogContext context = {};
    if (IsAllZero(settings, PluginDataSize)) {
        // Just activated for this project: start from the host's options.
        if (auto get = HostFunction<HostTranslationOptionsGetter>(api, HostGetTranslationOptionsSlot)) {
            get(&context.options.Translation);
        }
        if (auto get = HostFunction<HostCompilerSettingsGetter>(api, HostGetCompilerSettingsSlot)) {
            get(&context.options.Compiler);
        }
    } else {
        context.options = ReadCalvasterOptions(settings);
    }
    // The blocks kept for the project take precedence; the general settings are fetched only if
    // those cannot be read.
    if (!ReadAdvancedBlocks(api, &context.advanced)) GetAdvancedCompilerSettings(api, &context.advanced);

    const INT_PTR result = DialogBoxParamA(PluginModule, MAKEINTRESOURCEA(IDD_CALVASTER_SETTINGS), owner,
                                           CalvasterSettingsDialogProc, reinterpret_cast<LPARAM>(&context));
    // Covers Cancel (1) and a dialog that could not be created (-1); settings and the advanced
    // blocks stay unchanged in both cases.
    if (result != 0) return 1;
    WriteCalvasterOptions(context.options, settings);
    if (auto setData = HostFunction<HostPluginDataSetter>(api, HostSetPluginDataSlot)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&context.advanced);
        // The record is stored as raw bytes in three consecutive pieces of PluginDataSize, each
        // under its own GUID, starting at 0, PluginDataSize and twice PluginDataSize. It must be
        // at least that long, and changing its field order or sizes changes the meaning of the
        // stored bytes.
        for (int i = 0; i < 3; ++i) setData(AdvancedBlockGuids[i], bytes + i * PluginDataSize, 1);
    }
    return 0;
}
