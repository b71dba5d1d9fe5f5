// "Einrichtungs-Assistent" (dialog 131) with its welcome page and four
// steps (pages 132 to 135 and 139). The pages edit a private copy of the
// settings; only "Fertigstellen" writes it back and stores it.
#include <windows.h>

#include <cstring>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/option_presets.h"
#include "app/resource.h"
#include "engine/heap_strings.h"
#include "engine/settings.h"

namespace {

// Runs a modal frame dialog with five child dialogs, of which one is visible at a time.
// OnFrameInit copies the global settings once and hands the same pointer to every page. A page
// stores its controls in that copy when it is left in either direction, then sends the frame a
// move message that ends in ShowStep. The last page's IDOK makes the frame call
// ApplyWizardSettings; cancelling skips that call, and OnFrameDestroy discards the copy either
// way. Pages must store before they send, because the frame acts before SendMessageA returns.
constexpr UINT NextPageMessage = WM_USER + 201;
constexpr UINT PreviousPageMessage = WM_USER + 202;

// The copy all pages share. compilerPath must be as large as the global CompilerPath: both memcpy
// calls take the size of their destination, so a difference would read past the smaller array.
struct WizardSettings {
    int32_t compilerKind;
    char compilerPath[296];
    PointerList<char> includeFolders;
    int32_t useOldAddresses;
    int32_t useOldMessageMode;
    int32_t useXProfanResource;
    // How many of the seven change flags are on: 7 all, 0 none, else the
    // flags stay as they are.
    int32_t changeCount;
};

void FreeFolders(PointerList<char>& folders) {
    int unused = 0;
    ClearStrings(folders, unused);
}

// Appends duplicates of the strings, so the two lists never share one. The target is not emptied
// first; callers pass a list that is already empty.
void CopyFolders(const PointerList<char>& from, PointerList<char>& to) {
    PointerListIterator<char> folders(from);
    while (const char* folder = folders.Next()) to.Append(CopyString(folder, 4));
}

WizardSettings* MakeWizardSettings() {
    // The parentheses zero the plain members, which the counting of changeCount below relies on.
    WizardSettings* copy = new WizardSettings();
    copy->compilerKind = Compiler;
    std::memcpy(copy->compilerPath, CompilerPath, sizeof copy->compilerPath);
    copy->useOldAddresses = UseOldAddresses;
    copy->useOldMessageMode = UseOldMessageMode;
    copy->useXProfanResource = UseXProfanResource;
    // Any non-zero flag counts as one: with three of the seven flags set, changeCount becomes 3.
    for (int* flag : ChangeFlags) copy->changeCount += *flag ? 1 : 0;
    CopyFolders(IncludeSearchPaths, copy->includeFolders);
    return copy;
}

void ApplyWizardSettings(const WizardSettings& copy) {
    Compiler = static_cast<CompilerKind>(copy.compilerKind);
    UseOldAddresses = copy.useOldAddresses;
    UseOldMessageMode = copy.useOldMessageMode;
    UseXProfanResource = copy.useXProfanResource;
    // A count of 3 stands for a mixture and leaves the single flags alone; only 0 and 7 overwrite
    // them.
    ApplyChangeState(StateFromChangeCount(copy.changeCount));
    std::memcpy(CompilerPath, copy.compilerPath, sizeof CompilerPath);
    // The old list has to go first, since CopyFolders appends and would otherwise add the folders
    // to those already there.
    FreeIncludePathList();
    CopyFolders(copy.includeFolders, IncludeSearchPaths);
    // Both writers take no arguments, so they come after the globals have received the new values.
    WriteSettings();
    WriteIncludePathList();
}

// The frame's state while it is open.
const int PageTemplates[] = {IDD_WIZARD_WELCOME, IDD_WIZARD_COMPILER, IDD_WIZARD_INCLUDE_PATHS,
                             IDD_WIZARD_COMPATIBILITY, IDD_WIZARD_RESOURCES};
// One step index, 0 to 4, selects the template, title, help page, window and procedure. A new page
// needs an entry at the same position in each of these arrays.
constexpr int PageCount = 5;
const char* const PageTitles[PageCount] = {
    "Einrichtungs-Assistent",
    "Einrichtungs-Assistent - Schritt 1 von 4",
    "Einrichtungs-Assistent - Schritt 2 von 4",
    "Einrichtungs-Assistent - Schritt 3 von 4",
    "Einrichtungs-Assistent - Schritt 4 von 4",
};
// F1 on a page: the wizard's help page, at the section of the step shown.
const char* const PageHelp[PageCount] = {
    "wizard.html", "wizard.html#step1", "wizard.html#step2", "wizard.html#step3", "wizard.html#step4",
};
// File-wide state for a single open wizard; a second one at the same time would overwrite these
// handles and the settings pointer.
HWND pages[PageCount];
int shownStep = 0;
// Owned by the frame, from OnFrameInit to OnFrameDestroy. The pages only borrow the pointer.
WizardSettings* settings = nullptr;

// The first control of a page that takes Tab, by its styles (a page not
// yet shown counts as visible); null for none.
HWND FirstTabStop(HWND page) {
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        // Comparing with the whole mask demands both bits; a plain non-zero test would also accept
        // a visible label without WS_TABSTOP.
        if ((style & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && !(style & WS_DISABLED)) return control;
    }
    return nullptr;
}

// The page shown takes the focus on its first control: left on the page
// before, it stays in a hidden window and the keys reach nothing.
void FocusFirstControl(HWND page) {
    // Without a suitable control the focus stays where it was.
    if (HWND first = FirstTabStop(page)) SetFocus(first);
}

void ShowStep(HWND frame, int from, int to) {
    // Going back from step 0 asks for -1 and going on from step 4 asks for 5; both are ignored.
    if (to < 0 || to >= PageCount) return;
    // Drawing is held back while the pages swap, so the frame is not seen without a page in
    // between.
    SendMessageA(frame, WM_SETREDRAW, FALSE, 0);
    ShowWindow(pages[from], SW_HIDE);
    ShowWindow(pages[to], SW_SHOW);
    SendMessageA(frame, WM_SETREDRAW, TRUE, 0);
    // What would have been painted meanwhile is lost, so the frame and all its children are
    // invalidated as a whole.
    RedrawWindow(frame, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    SetWindowTextA(frame, PageTitles[to]);
    // The forward button is the default button of the page shown.
    SendMessageA(pages[to], DM_SETDEFID, to == PageCount - 1 ? IDOK : 1062, 0);
    FocusFirstControl(pages[to]);
    shownStep = to;
}

// Null until PageCommon has handled WM_INITDIALOG, which is why every page calls it first there
// before reading its settings.
WizardSettings* PageSettings(HWND page) {
    return reinterpret_cast<WizardSettings*>(GetWindowLongPtrA(page, DWLP_USER));
}

void SendMove(HWND page, bool next) {
    SendMessageA(GetParent(page), next ? NextPageMessage : PreviousPageMessage, 0, 0);
}

// A page's fonts hang on it as window properties and go with it.
void SetBold(HWND page, std::initializer_list<int> ids) {
    // The font is made from the first id alone and shared by all the listed controls, so the list
    // must not be empty.
    HFONT bold = MakeBoldFont(GetDlgItem(page, *ids.begin()));
    for (int id : ids) SendDlgItemMessageA(page, id, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    // The property holds a single handle. A second call for the same page would replace it and
    // leave the first font undeleted, so a page passes all its bold controls in one call.
    SetPropA(page, "QvxWizardBold", bold);
}

void DeletePageFonts(HWND page) {
    for (const char* name : {"QvxWizardBold", "QvxWizardHeading"}) {
        // RemovePropA returns null for a name the page never set, so pages without a heading font
        // need no special case.
        if (HANDLE font = RemovePropA(page, name)) DeleteObject(font);
    }
}

// Each page procedure: WM_INITDIALOG keeps the settings and fills the page,
// the buttons store the page and move.
INT_PTR PageCommon(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: SetWindowLongPtrA(page, DWLP_USER, lParam); return TRUE;
    case WM_COMMAND:
        // Cancel is passed up because only the frame can end the modal dialog; any other command
        // that gets here counts as handled.
        if (LOWORD(wParam) == IDCANCEL) SendMessageA(GetParent(page), WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_DESTROY: DeletePageFonts(page); return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK WizardWelcomePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        PageCommon(page, message, wParam, lParam);
        // A positive height asks for 22 units of cell height, and the first TRUE makes the font
        // italic.
        HFONT heading = CreateFontA(22, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
        SendDlgItemMessageA(page, 1016, WM_SETFONT, reinterpret_cast<WPARAM>(heading), FALSE);
        SetPropA(page, "QvxWizardHeading", heading);
        SetBold(page, {1066});
        return TRUE;
    }
    // The first page has nothing to store and no page before it, so only the forward button is
    // handled.
    if (message == WM_COMMAND && LOWORD(wParam) == 1062) {
        SendMove(page, true);
        return TRUE;
    }
    return PageCommon(page, message, wParam, lParam);
}

INT_PTR CALLBACK WizardCompilerPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        PageCommon(page, message, wParam, lParam);
        WizardSettings* copy = PageSettings(page);
        FillCompilerList(GetDlgItem(page, 1061), copy->compilerKind);
        SetDlgItemTextA(page, 1006, copy->compilerPath);
        SetBold(page, {1065});
        return TRUE;
    }
    if (message == WM_COMMAND) {
        WizardSettings* copy = PageSettings(page);
        switch (LOWORD(wParam)) {
        case 1008: {
            char folder[MAX_PATH];
            if (ChooseFolder(page, "Compiler-Verzeichnis wählen...", folder)) {
                // The copy is cut to the field's size with its terminator; a folder of at most
                // MAX_PATH, 260, fits into 296.
                lstrcpynA(copy->compilerPath, folder, sizeof copy->compilerPath);
                SetDlgItemTextA(page, 1006, copy->compilerPath);
            }
            return TRUE;
        }
        case 1062:
        // Back stores the page just as forward does, so entries survive a move in either
        // direction.
        case 1063:
            copy->compilerKind =
                SelectedCompilerKind(GetDlgItem(page, 1061), static_cast<CompilerKind>(copy->compilerKind));
            // The limit includes the terminator, so at most 291 characters are taken over.
            GetDlgItemTextA(page, 1006, copy->compilerPath, 292);
            SendMove(page, LOWORD(wParam) == 1062);
            return TRUE;
        }
    }
    return PageCommon(page, message, wParam, lParam);
}

// The list box holds the working state: adding and removing folders touches only the box, and the
// settings copy follows when the page is left.
INT_PTR CALLBACK WizardIncludePathsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND list = GetDlgItem(page, 1020);
    if (message == WM_INITDIALOG) {
        PageCommon(page, message, wParam, lParam);
        PointerListIterator<char> folders(PageSettings(page)->includeFolders);
        while (const char* folder = folders.Next()) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
        }
        return TRUE;
    }
    if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case 1023: AddChosenFolder(page, list); return TRUE;
        case 1025: {
            const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (index == LB_ERR) return TRUE;
            SendMessageA(list, LB_DELETESTRING, index, 0);
            // The selection moves to the entry before: deleting index 3 selects 2, deleting 0
            // selects the new first entry. In an emptied list the call has no effect.
            SendMessageA(list, LB_SETCURSEL, index > 0 ? index - 1 : 0, 0);
            return TRUE;
        }
        case 1062:
        case 1063: {
            WizardSettings* copy = PageSettings(page);
            // The box already contains the earlier folders, so appending without emptying the list
            // would turn two folders into four on the next move.
            FreeFolders(copy->includeFolders);
            AppendListEntries(list, copy->includeFolders);
            SendMove(page, LOWORD(wParam) == 1062);
            return TRUE;
        }
        }
    }
    return PageCommon(page, message, wParam, lParam);
}

INT_PTR CALLBACK WizardCompatibilityPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        PageCommon(page, message, wParam, lParam);
        TickBox(page, 1024, PageSettings(page)->useOldAddresses);
        TickBox(page, 1028, PageSettings(page)->useOldMessageMode);
        SetBold(page, {1069, 1070, 1024, 1028});
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == 1062 || LOWORD(wParam) == 1063)) {
        PageSettings(page)->useOldAddresses = IsBoxTicked(page, 1024);
        PageSettings(page)->useOldMessageMode = IsBoxTicked(page, 1028);
        SendMove(page, LOWORD(wParam) == 1062);
        return TRUE;
    }
    return PageCommon(page, message, wParam, lParam);
}

INT_PTR CALLBACK WizardResourcesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        PageCommon(page, message, wParam, lParam);
        TickBox(page, 1029, PageSettings(page)->useXProfanResource);
        // The box has three states: on for 7, off for 0 and the third for a mixture.
        CheckDlgButton(page, 1074, StateFromChangeCount(PageSettings(page)->changeCount));
        SetBold(page, {1029, 1074, 1065, IDOK});
        return TRUE;
    }
    if (message == WM_COMMAND) {
        WizardSettings* copy = PageSettings(page);
        switch (LOWORD(wParam)) {
        case 1074:
            // The next state is worked out and set here, from the state the box reports at the
            // click.
            CheckDlgButton(page, 1074, StateAfterClick(static_cast<BoxState>(IsDlgButtonChecked(page, 1074))));
            return TRUE;
        case IDOK:
        case 1063: {
            copy->useXProfanResource = IsBoxTicked(page, 1029);
            const BoxState changes = static_cast<BoxState>(IsDlgButtonChecked(page, 1074));
            // In the third state neither line applies, so a count of 3 stays 3 and the single
            // flags survive the wizard.
            if (changes == BoxOn) copy->changeCount = ChangeFlagCount;
            if (changes == BoxOff) copy->changeCount = 0;
            if (LOWORD(wParam) == IDOK) {
                // Sent from the page itself: the frame tells it from an
                // Enter that its dialog manager turned into IDOK.
                SendMessageA(GetParent(page), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(page));
            } else {
                SendMove(page, false);
            }
            return TRUE;
        }
        }
    }
    return PageCommon(page, message, wParam, lParam);
}

// Must keep the order of PageTemplates, since OnFrameInit joins template and procedure by index.
const DLGPROC PageProcedures[PageCount] = {WizardWelcomePageProc, WizardCompilerPageProc, WizardIncludePathsPageProc,
                                           WizardCompatibilityPageProc, WizardResourcesPageProc};

void OnFrameInit(HWND frame) {
    settings = MakeWizardSettings();
    // The variable outlives a run, so a wizard closed on step 3 would otherwise start there the
    // next time.
    shownStep = 0;
    // All pages are created at once and stay until the frame closes, so a hidden page keeps the
    // contents of its controls.
    for (int i = 0; i < PageCount; ++i) {
        pages[i] = CreateDialogParamA(ProgramInstance, MAKEINTRESOURCEA(PageTemplates[i]), frame, PageProcedures[i],
                                      reinterpret_cast<LPARAM>(settings));
    }
    ShowWindow(pages[0], SW_SHOW);
    SendMessageA(pages[0], DM_SETDEFID, 1062, 0);
    FocusFirstControl(pages[0]);
}

// Enter in a page reaches the frame, whose dialog manager knows no default
// button: as IDOK, or as the id of a focused push button. It presses the
// shown page's forward button, or the focused button, so that the page
// stores what it shows before anything moves.
void PressOnShownPage(WPARAM wParam, LPARAM lParam) {
    HWND page = pages[shownStep];
    HWND control = reinterpret_cast<HWND>(lParam);
    // A missing control, or one outside the shown page, means a plain Enter: on step 2 it presses
    // 1062, on the last page IDOK.
    if (!control || GetParent(control) != page) {
        control = GetDlgItem(page, shownStep == PageCount - 1 ? IDOK : 1062);
    } else if (LOWORD(wParam) != GetDlgCtrlID(control)) {
        return;
    }
    // A disabled button is not pressed, so Enter does nothing then.
    if (!control || !IsWindowEnabled(control)) return;
    // On the last page this makes the page store its boxes and send IDOK back with its own handle,
    // which takes the frame's applying branch and not this one again.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void OnFrameDestroy() {
    // The pages go before the settings because they hold the pointer to them. The loop runs by
    // reference so that the array itself is cleared.
    for (HWND& page : pages) {
        if (page) DestroyWindow(page);
        page = nullptr;
    }
    if (!settings) return;
    FreeFolders(settings->includeFolders);
    delete settings;
    settings = nullptr;
}

}  // namespace

INT_PTR CALLBACK SetupWizardDialogProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The focus is set: FALSE keeps it.
    case WM_INITDIALOG: OnFrameInit(frame); return FALSE;
    case NextPageMessage: ShowStep(frame, shownStep, shownStep + 1); return TRUE;
    case PreviousPageMessage: ShowStep(frame, shownStep, shownStep - 1); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            // Both ways out end with 0, so the result does not tell a finished wizard from a
            // cancelled one.
            EndDialog(frame, 0);
        } else if (LOWORD(wParam) == IDOK && reinterpret_cast<HWND>(lParam) == pages[PageCount - 1]) {
            // Reached only when the sender is the last page itself, which has stored its controls
            // by then.
            ApplyWizardSettings(*settings);
            EndDialog(frame, 0);
        } else {
            PressOnShownPage(wParam, lParam);
        }
        return TRUE;
    // F1 pressed in a page arrives here because a child window's default handling passes WM_HELP
    // to its parent.
    case WM_HELP: ShowHelpPage(PageHelp[shownStep]); return TRUE;
    case WM_DESTROY: OnFrameDestroy(); return FALSE;
    }
    return FALSE;
}

// Returns only after the wizard has closed, when the globals already hold any applied settings.
void RunSetupWizard(HWND owner) {
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_WIZARD), owner, SetupWizardDialogProc, 0);
}
