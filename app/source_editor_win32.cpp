// The source editor. The file is read once when it opens and written once by
// "Speichern"; a file that did not load is never written, so a failed load
// cannot turn into an empty file on disk. The text limit is raised before
// loading, or the control would cut the file at its default 32 K.
#include "app/source_editor.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/find_replace.h"
#include "app/resource.h"
#include "app/syntax_colouring_win32.h"
#include "app/syntax_list_win32.h"
#include "engine/file_helpers.h"
#include "syntaxcheck/message_order.h"
#include "syntaxcheck/syntax_check_engine.h"

namespace {

// Posted by OpenEditor to its own dialog, so that the error box comes up only after WM_INITDIALOG
// has returned.
constexpr UINT LoadFailedMessage = WM_USER + 303;
// Counts the terminating null, so the longest search or replacement text is 259 characters.
constexpr size_t FindTextSize = 260;
// In pixels of the whole window, frame included, because WM_SIZING hands over the window
// rectangle.
constexpr int MinimumWidth = 300;
// The index in this array is also the index in buttonLeft and buttonFromBottom. A further button
// needs both arrays and the loops in MeasureLayout and Layout, which count to 3, extended with it.
const int BottomButtons[] = {IDC_EDITOR_SAVE, IDC_EDITOR_DISCARD, IDC_EDITOR_HELP};

// One per open dialog: created at WM_INITDIALOG, reached through DWLP_USER and deleted at
// WM_DESTROY, which also releases the font, pen and icon held here.
struct EditorState {
    // Borrowed: it lives on the stack of ShowSourceEditor, which outlasts the modal dialog.
    SourceEditorRequest* request = nullptr;
    HWND control = nullptr;
    HWND status = nullptr;
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HICON icon = nullptr;
    // Stays 0 until OpenEditor has registered the message; the dialog procedure tests for that, or
    // message 0 would be taken for a find request.
    UINT findMessage = 0;
    // Null when no find or replace dialog is open. The message loop in OpenFind ends as soon as
    // this is cleared.
    HWND findDialog = nullptr;
    // Kept here and not in a local variable, because the modeless common dialog goes on using the
    // structure and its text buffers after the call that opened it.
    FINDREPLACEA find = {};
    // One pair for "Suchen", one for "Ersetzen".
    char findText[2][FindTextSize] = {};
    char replaceText[2][FindTextSize] = {};
    // Save refuses to write while this is false.
    bool loaded = false;
    // Distances measured at opening, kept on resizing.
    int spaceBelow = 0;
    int statusHeight = 0;
    // Left edges in client coordinates; buttonFromBottom runs from the client area's bottom up to
    // a button's top edge.
    int buttonLeft[3] = {};
    int buttonFromBottom[3] = {};
    // From the client area's right edge to the left edge of the help button, so its own width is
    // included.
    int helpFromRight = 0;
};

// Null before WM_INITDIALOG and again after WM_DESTROY. Windows sends a dialog messages at both
// ends, so the caller must check the result.
EditorState* StateOf(HWND dialog) { return reinterpret_cast<EditorState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Follows two pointers without a check; WM_INITDIALOG has already turned away a request without a
// message. The reference is into the message itself.
const std::string& FilePath(const EditorState& state) { return state.request->message->file; }

LRESULT SendControl(const EditorState& state, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(state.control, message, wParam, lParam);
}

// With nothing selected, cpMin and cpMax are equal and give the caret position.
CHARRANGE SelectionOf(const EditorState& state) {
    CHARRANGE selection = {};
    SendControl(state, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return selection;
}

// Equal start and end only place the caret; 0 and -1 select the whole text.
void SelectRange(const EditorState& state, LONG start, LONG end) {
    CHARRANGE range = {start, end};
    SendControl(state, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendControl(state, EM_SCROLLCARET);
}

// The control searches; the find logic decides where.
class RichEditText : public EditableText {
public:
    // Keeps a reference and a bare pointer, so it must not outlive the find request it is created
    // for in OnFindRequest.
    RichEditText(const EditorState& editor, const char* sought, DWORD findFlags)
        : state(editor), what(sought), flags(findFlags) {}

    // Returns {-1, -1} for an empty search text as well as for no match, so that callers have one
    // case to test.
    TextRange Find(long from, long to) override {
        if (!what[0]) return {-1, -1};
        FINDTEXTEXA find = {{from, to}, what, {-1, -1}};
        if (SendControl(state, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)) < 0) return {-1, -1};
        return {find.chrgText.cpMin, find.chrgText.cpMax};
    }
    TextRange Selection() override {
        const CHARRANGE selection = SelectionOf(state);
        return {selection.cpMin, selection.cpMax};
    }
    void Select(TextRange range) override { SelectRange(state, range.start, range.end); }
    // TRUE makes the replacement undoable. The control leaves the caret behind the inserted text,
    // so reading it back gives the end in the control's own count, which can differ from the
    // string's length at line breaks.
    long ReplaceSelection(const std::string& with) override {
        SendControl(state, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(with.c_str()));
        return SelectionOf(state).cpMax;
    }

private:
    const EditorState& state;
    const char* what;
    DWORD flags;
};

// Line and column are counted from 0 by the control and shown from 1. Position 25 on line index 3,
// which starts at 20, gives "Zeile 4, Spalte 6".
void UpdateCaretStatus(const EditorState& state, LONG position) {
    const LONG line = static_cast<LONG>(SendControl(state, EM_EXLINEFROMCHAR, 0, position));
    const LONG column = position - static_cast<LONG>(SendControl(state, EM_LINEINDEX, line));
    const std::string text = "Zeile " + std::to_string(line + 1) + ", Spalte " + std::to_string(column + 1);
    SendMessageA(state.status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text.c_str()));
}

// The values are right edges, not widths: at width 400 the first part ends at 300, and -1 lets the
// second run to the window's edge.
void SetStatusParts(const EditorState& state, int width) {
    int parts[2] = {width * 3 / 4, -1};
    SendMessageA(state.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

// Converts screen to client coordinates; the 2 makes MapWindowPoints treat the rectangle as its
// two corner points.
RECT ChildRect(HWND dialog, HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A newer rich edit where the system has one, in place of control 1075.
void UseNewestRichEdit(HWND dialog, EditorState& state) {
    HWND original = GetDlgItem(dialog, IDC_EDITOR_TEXT);
    const RECT rect = ChildRect(dialog, original);
    // The template control's style is carried over, so the replacement behaves as the dialog
    // resource asks; only the scroll bars are added.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(original, GWL_STYLE)) | WS_HSCROLL | WS_VSCROLL;
    const DWORD extended = static_cast<DWORD>(GetWindowLongPtrA(original, GWL_EXSTYLE));
    HWND newer = CreateWindowExA(extended, "RichEdit20A", "", style, 0, 0, rect.right - rect.left,
                                 rect.bottom - rect.top, dialog, nullptr, ProgramInstance, nullptr);
    // Creation fails where the RichEdit20A class is not registered; the template's control then
    // stays in use.
    if (!newer) {
        state.control = original;
        return;
    }
    // The old control goes first, so that its identifier is never held by two children at once and
    // GetDlgItem stays unambiguous.
    DestroyWindow(original);
    SetWindowLongPtrA(newer, GWLP_ID, IDC_EDITOR_TEXT);
    state.control = newer;
}

// Needs the final text control and the status bar, so it runs after both exist. With a client
// height of 400 and a button top at 350 it stores 50, and Layout at height 600 puts that button at
// 550.
void MeasureLayout(HWND dialog, EditorState& state) {
    RECT client;
    GetClientRect(dialog, &client);
    state.spaceBelow = client.bottom - ChildRect(dialog, state.control).bottom;
    const RECT status = ChildRect(dialog, state.status);
    state.statusHeight = status.bottom - status.top;
    for (int i = 0; i < 3; ++i) {
        const RECT button = ChildRect(dialog, GetDlgItem(dialog, BottomButtons[i]));
        state.buttonLeft[i] = button.left;
        state.buttonFromBottom[i] = client.bottom - button.top;
        if (BottomButtons[i] == IDC_EDITOR_HELP) state.helpFromRight = client.right - button.left;
    }
}

// The caret at the end of the message's last line, the line after it in
// view too.
void ShowMessageLines(const EditorState& state) {
    const SyntaxMessage& message = *state.request->message;
    // A lastLine of -1 means that the message covers firstLine alone.
    const LONG line = message.lastLine == -1 ? message.firstLine : message.lastLine;
    const LONG after = static_cast<LONG>(SendControl(state, EM_LINEINDEX, line));
    if (after >= 0) SelectRange(state, after, after);
    const LONG start = static_cast<LONG>(SendControl(state, EM_LINEINDEX, line > 0 ? line - 1 : 0));
    if (start < 0) return;
    // EM_LINELENGTH expects a character position within the line, not a line number.
    const LONG end = start + static_cast<LONG>(SendControl(state, EM_LINELENGTH, start));
    SelectRange(state, end, end);
}

// Raised to the file's size before loading: the whole file must fit.
void RaiseTextLimit(const EditorState& state, const std::string& path) {
    // The floor is 1,048,575 characters. A file of 2,000,000 bytes raises it to 2,000,001; when
    // the attributes cannot be read, or the size needs more than 32 bits, the floor stays.
    LPARAM limit = 0xFFFFF;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeHigh == 0 &&
        static_cast<LPARAM>(data.nFileSizeLow) >= limit) {
        limit = static_cast<LPARAM>(data.nFileSizeLow) + 1;
    }
    SendControl(state, EM_EXLIMITTEXT, 0, limit);
}

// The order matters: the state is stored before child windows are created, the final control
// exists before it is queried and measured, the font and text limit are set before loading, and
// colouring and caret follow the loaded text. Change notifications are switched on after that.
void OpenEditor(HWND dialog, EditorState& state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    const SyntaxMessage& message = *state.request->message;
    UseNewestRichEdit(dialog, state);
    // Read after the exchange above, so that it describes the control really in use.
    state.request->level = RichEditLevel(state.control);

    std::string statusText = "Meldung: " + message.text;
    if (message.hasInfo && !message.info.empty()) statusText += " / " + message.info;
    state.status = CreateWindowExA(0, STATUSCLASSNAMEA, statusText.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog,
                                   nullptr, ProgramInstance, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    // The bar must be split before the parts are filled: part 0 takes the message, part 1 the
    // caret position.
    SetStatusParts(state, client.right);
    SendMessageA(state.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(statusText.c_str()));

    // A fixed pitch keeps the source's columns aligned.
    state.font = CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    // Red, as a COLORREF has its red value in the lowest byte. The dotted style works only at a
    // width of 1.
    state.pen = CreatePen(PS_DOT, 1, 0x0000FF);
    MeasureLayout(dialog, state);

    const std::string name = FileNameOf(FilePath(state));
    SetWindowTextA(dialog, ("Quellcode bearbeiten: " + name).c_str());
    // strncpy adds no terminator when the name fills the buffer, so the last byte is set
    // separately. OnCancel shows this name in its question.
    std::strncpy(state.request->name, name.c_str(), sizeof state.request->name - 1);
    state.request->name[sizeof state.request->name - 1] = '\0';

    SendControl(state, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), TRUE);
    RaiseTextLimit(state, FilePath(state));
    // A message without a file skips the load and ends up in the same read-only state as a failed
    // one.
    state.loaded = message.hasFile && LoadRichEditFromFile(state.control, FilePath(state).c_str());
    // The state still owns the font and pen passed here, so they may be deleted only once the
    // control is gone. A lastLine of -1 arrives as 0.
    AttachSyntaxColouring(state.control, state.font, message.firstLine, message.lastLine + 1, state.pen, 0);
    ShowMessageLines(state);

    // Switched on only now, so that loading and placing the caret do not set off selection
    // notifications; the status line is therefore filled once by hand below.
    SendControl(state, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    // The message's line mark is a format change the rich edit records:
    // "Rückgängig" would take it away on an untouched file.
    SendControl(state, EM_EMPTYUNDOBUFFER);
    // OnCancel asks about saving when this flag is set, so loading and marking must not leave it
    // on.
    SendControl(state, EM_SETMODIFY, FALSE);
    if (!state.loaded) {
        SendControl(state, EM_SETREADONLY, TRUE);
        EnableWindow(GetDlgItem(dialog, IDC_EDITOR_SAVE), FALSE);
        PostMessageA(dialog, LoadFailedMessage, 0, 0);
    }
    // Goes together with the FALSE returned from WM_INITDIALOG, which keeps the dialog manager
    // from moving the focus elsewhere.
    SetFocus(state.control);
    UpdateCaretStatus(state, SelectionOf(state).cpMin);

    state.icon = static_cast<HICON>(
        LoadImageA(ProgramInstance, MAKEINTRESOURCEA(IDI_SOURCE_EDITOR), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (state.icon) SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.icon));
    // The common dialogs send their requests under this registered number, which is known only at
    // run time.
    state.findMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
}

// The text takes all extra width and height. The help button keeps its distance from the right
// edge, the others from the left: with helpFromRight at 100 and a width of 800 it starts at 700.
void Layout(HWND dialog, const EditorState& state, int width, int height) {
    MoveWindow(state.control, 0, 0, width, height - state.spaceBelow, TRUE);
    MoveWindow(state.status, 0, height - state.statusHeight, width, state.statusHeight, TRUE);
    SetStatusParts(state, width);
    for (int i = 0; i < 3; ++i) {
        const int x = BottomButtons[i] == IDC_EDITOR_HELP ? width - state.helpFromRight : state.buttonLeft[i];
        SetWindowPos(GetDlgItem(dialog, BottomButtons[i]), nullptr, x, height - state.buttonFromBottom[i], 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
}

// Clearing the handle also ends the loop in OpenFind, so that control can return to the dialog's
// own modal loop. Every path that ends the editor with EndDialog after opening it comes through
// here first.
void CloseFindDialog(EditorState& state) {
    if (state.findDialog && IsWindow(state.findDialog)) DestroyWindow(state.findDialog);
    state.findDialog = nullptr;
}

void CloseWithoutSaving(HWND dialog, EditorState& state) {
    CloseFindDialog(state);
    EndDialog(dialog, 1);
}

// Runs for the save button and for "Ja" in OnCancel. The backup is made before the file is touched
// and deleted only after a successful write; after a failure it stays on disk.
void Save(HWND dialog, EditorState& state) {
    const std::string& path = FilePath(state);
    if (!state.loaded) {
        ShowBox(dialog, "Die Datei\n\n" + path + "\n\nwurde nicht geladen und wird deshalb nicht überschrieben.",
                "Fehler", MB_OK | MB_ICONERROR);
        return;
    }
    char backup[BackupPathSize] = "";
    const bool backedUp = MakeBackupCopy(path.c_str(), backup);
    // Without a backup the user decides. Any answer but "Ja" closes the editor with result 1 and
    // leaves the file unwritten.
    if (!backedUp && MessageBoxA(dialog,
                                 "Es konnte keine Sicherungskopie erstellt werden.\nSoll der Speicher-Vorgang "
                                 "trotzdem fortgesetzt werden?",
                                 "Fehler", MB_YESNO | MB_ICONERROR) != IDYES) {
        CloseWithoutSaving(dialog, state);
        return;
    }
    bool saved = false;
    try {
        saved = SaveRichEditToFile(state.control, path.c_str());
    } catch (...) {
        // The write may have changed the file before it was interrupted, so the message counts as
        // edited and the dialog ends with 0, as after a normal save.
        ShowBox(dialog,
                std::string("Während des Speichervorgangs ist ein Programmfehler aufgetreten.\nFalls die "
                            "Quellcode-Datei dabei beschädigt wurde, finden Sie hier eine Sicherungskopie:\n\n") +
                    backup,
                "Meldung", MB_OK | MB_ICONERROR);
        CloseFindDialog(state);
        state.request->message->edited = 1;
        EndDialog(dialog, 0);
        return;
    }
    if (!saved) {
        // The editor stays open with the text, so that nothing typed is lost.
        std::string text = "Die Datei\n\n" + path + "\n\nkonnte nicht gespeichert werden.";
        if (backedUp) text += std::string("\n\nDie Sicherungskopie bleibt erhalten:\n\n") + backup;
        ShowBox(dialog, text, "Fehler", MB_OK | MB_ICONERROR);
        return;
    }
    // Only reached once the file is written, when the copy has served its purpose.
    if (backedUp) DeleteFileA(backup);
    CloseFindDialog(state);
    state.request->message->edited = 1;
    EndDialog(dialog, 0);
}

// Reached by Esc and the window's close box too, as Windows turns both into IDCANCEL. "Abbrechen"
// in the question matches no case, so the editor stays open.
void OnCancel(HWND dialog, EditorState& state) {
    if (!SendControl(state, EM_GETMODIFY)) {
        CloseWithoutSaving(dialog, state);
        return;
    }
    const std::string question = "Änderungen in " + std::string(state.request->name) + " speichern?";
    switch (MessageBoxA(dialog, question.c_str(), "Frage", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: Save(dialog, state); break;
    case IDNO: CloseWithoutSaving(dialog, state); break;
    }
}

// Items are addressed by position, so a change to the menu resource must be matched here: 0 is
// undo, 4, 5 and 7 need a selection, 6 needs text on the clipboard. The chosen item comes back as
// WM_COMMAND and is handled in OnCommand.
void ShowContextMenu(HWND dialog, const EditorState& state) {
    HMENU menu = LoadMenuA(ProgramInstance, MAKEINTRESOURCEA(IDM_SOURCE_EDITOR));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    const CHARRANGE selection = SelectionOf(state);
    const UINT withSelection = selection.cpMax > selection.cpMin ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(popup, 0, MF_BYPOSITION | (SendControl(state, EM_CANUNDO) ? MF_ENABLED : MF_GRAYED));
    for (UINT position : {4u, 5u, 7u}) EnableMenuItem(popup, position, MF_BYPOSITION | withSelection);
    EnableMenuItem(popup, 6, MF_BYPOSITION | (IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED));
    POINT cursor;
    GetCursorPos(&cursor);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, dialog, nullptr);
    // Destroys the popup as well, since it is a submenu of this menu.
    DestroyMenu(menu);
}

// The find or the replace dialog, with the selection's first line as the
// search text; runs until that dialog is gone.
void OpenFind(HWND dialog, EditorState& state, bool replace) {
    // One find or replace dialog at a time: both share state.find, and each runs a nested message
    // loop.
    if (state.findDialog) return;
    // The flag serves as the index: 0 for find, 1 for replace.
    char* what = state.findText[replace];
    char* with = state.replaceText[replace];
    what[0] = with[0] = '\0';
    const CHARRANGE selection = SelectionOf(state);
    const LONG length = selection.cpMax - selection.cpMin;
    // Selections of 1 to 259 characters are taken over; a longer one leaves the search field
    // empty.
    if (length > 0 && length < static_cast<LONG>(FindTextSize)) {
        // Room for a control that hands out line breaks as two characters.
        char selected[FindTextSize * 2 + 1] = "";
        SendControl(state, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected));
        // Cuts the text to the target's size before strcpy, then at the first line break:
        // "abc\rdef" becomes "abc".
        selected[FindTextSize - 1] = '\0';
        selected[std::strcspn(selected, "\r\n")] = '\0';
        std::strcpy(what, selected);
    }
    state.find = {};
    state.find.lStructSize = sizeof state.find;
    state.find.hwndOwner = dialog;
    state.find.Flags = FR_DOWN;
    state.find.lpstrFindWhat = what;
    state.find.wFindWhatLen = FindTextSize;
    state.find.lpstrReplaceWith = with;
    state.find.wReplaceWithLen = FindTextSize;
    state.findDialog = replace ? ReplaceTextA(&state.find) : FindTextA(&state.find);
    MSG message;
    // The dialog is modeless, and its Tab, Enter and Esc keys work only if IsDialogMessageA sees
    // its messages, hence a loop of its own. It also carries the editor's messages meanwhile. If
    // the dialog could not be created, the loop does not run.
    while (state.findDialog && IsWindow(state.findDialog)) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT was taken from the queue here and is posted again, so that the outer loops
            // end too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        // The handle is tested again because GetMessageA can deliver sent messages that clear it.
        if (state.findDialog && IsDialogMessageA(state.findDialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The box belongs to the find dialog while one is open, and that dialog is made active again
// afterwards, so the user can go on searching.
void ReportNotFound(HWND dialog, const EditorState& state, const char* what) {
    const std::string text = std::string("Der Suchbegriff\n\n") + what + "\n\nwurde nicht gefunden.";
    ShowBox(state.findDialog ? state.findDialog : dialog, text, "Meldung", MB_OK | MB_ICONINFORMATION);
    if (state.findDialog) SetActiveWindow(state.findDialog);
}

void OnFindRequest(HWND dialog, EditorState& state, const FINDREPLACEA& request) {
    // The common dialog is already closing itself, so the handle is only forgotten and not
    // destroyed.
    if (request.Flags & FR_DIALOGTERM) {
        state.findDialog = nullptr;
        return;
    }
    // The control gets FR_DOWN whatever the user chose; the direction chosen in the dialog goes to
    // FindNextMatch instead. Case and whole-word options pass through unchanged.
    const DWORD flags = FR_DOWN | (request.Flags & (FR_MATCHCASE | FR_WHOLEWORD));
    RichEditText text(state, request.lpstrFindWhat, flags);
    // Starts as true, so that a request with none of the three actions reports nothing.
    bool found = true;
    if (request.Flags & FR_FINDNEXT) {
        found = FindNextMatch(text, (request.Flags & FR_DOWN) != 0);
    } else if (request.Flags & FR_REPLACE) {
        found = ReplaceNextMatch(text, request.lpstrReplaceWith) != ReplaceOutcome::NotFound;
    } else if (request.Flags & FR_REPLACEALL) {
        // Each replacement moves the selection; hiding it keeps the display calm until all are
        // done.
        SendControl(state, EM_HIDESELECTION, TRUE);
        found = ReplaceAllMatches(text, request.lpstrReplaceWith) > 0;
        SendControl(state, EM_HIDESELECTION, FALSE);
    }
    if (!found) ReportNotFound(dialog, state, request.lpstrFindWhat);
}

void OpenHelp(const EditorState& state) {
    const SyntaxMessage& message = *state.request->message;
    // The kind picks the letter of the help code: 0 gives 'E', anything else 'W'.
    ShowHelpPage(SyntaxHelpPage(SyntaxCodeText(message.kind ? 'W' : 'E', message.code)).c_str());
}

// Notifications from other children, such as the status bar, are left to the default handling.
INT_PTR OnNotify(HWND dialog, EditorState& state, const NMHDR* header) {
    if (header->hwndFrom != state.control) return FALSE;
    if (header->code == EN_SELCHANGE) {
        UpdateCaretStatus(state, reinterpret_cast<const SELCHANGE*>(header)->chrg.cpMin);
    } else if (header->code == static_cast<UINT>(NM_RCLICK)) {
        ShowContextMenu(dialog, state);
    }
    return TRUE;
}

// Takes the buttons and the context menu's items alike; FALSE leaves unknown identifiers to the
// dialog manager.
INT_PTR OnCommand(HWND dialog, EditorState& state, int command) {
    switch (command) {
    case IDC_EDITOR_SAVE: Save(dialog, state); return TRUE;
    case IDC_EDITOR_DISCARD: CloseWithoutSaving(dialog, state); return TRUE;
    case IDCANCEL: OnCancel(dialog, state); return TRUE;
    case IDC_EDITOR_HELP: OpenHelp(state); return TRUE;
    case CMD_EDITOR_UNDO: SendControl(state, WM_UNDO); return TRUE;
    case CMD_EDITOR_CUT: SendControl(state, WM_CUT); return TRUE;
    case CMD_EDITOR_COPY: SendControl(state, WM_COPY); return TRUE;
    case CMD_EDITOR_PASTE: SendControl(state, WM_PASTE); return TRUE;
    case CMD_EDITOR_CLEAR: SendControl(state, WM_CLEAR); return TRUE;
    case CMD_EDITOR_SELECT_ALL: SelectRange(state, 0, -1); return TRUE;
    case CMD_EDITOR_FIND:
    case CMD_EDITOR_REPLACE:
        // Posted and not called, because OpenFind stays in its own loop until the find dialog
        // closes; this way the command handler returns first.
        PostMessageA(dialog, command == CMD_EDITOR_FIND ? OpenFindMessage : OpenReplaceMessage, 0,
                     reinterpret_cast<LPARAM>(state.control));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK SourceEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        EditorState* state = new EditorState;
        state->request = reinterpret_cast<SourceEditorRequest*>(lParam);
        // Nothing is stored in the dialog yet, so the state is deleted here; WM_DESTROY then finds
        // a null pointer and does nothing.
        if (!state->request || !state->request->message) {
            delete state;
            EndDialog(dialog, 1);
            return TRUE;
        }
        OpenEditor(dialog, *state);
        return FALSE;
    }
    EditorState* state = StateOf(dialog);
    if (!state) return FALSE;
    // Compared outside the switch, as a registered message number is no compile-time constant.
    if (message == state->findMessage && state->findMessage != 0) {
        OnFindRequest(dialog, *state, *reinterpret_cast<const FINDREPLACEA*>(lParam));
        return TRUE;
    }
    switch (message) {
    case OpenFindMessage:
    case OpenReplaceMessage: OpenFind(dialog, *state, message == OpenReplaceMessage); return TRUE;
    case LoadFailedMessage:
        // Posted before the dialog is first shown: the editor behind the
        // message must be visible.
        ShowWindow(dialog, SW_SHOW);
        ShowBox(dialog,
                "Die Datei\n\n" + FilePath(*state) +
                    "\n\nkonnte nicht geladen werden. Sie wird hier nur angezeigt und nicht gespeichert.",
                "Fehler", MB_OK | MB_ICONERROR);
        return TRUE;
    case WM_SIZE: Layout(dialog, *state, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_SIZING: {
        RECT* frame = reinterpret_cast<RECT*>(lParam);
        // The edge being dragged is the one corrected, so the opposite side stays put. A frame
        // from 100 to 350 becomes 50 to 350 when dragged at the left, and 100 to 400 otherwise.
        if (frame->right - frame->left < MinimumWidth) {
            const bool leftEdge = wParam == WMSZ_LEFT || wParam == WMSZ_TOPLEFT || wParam == WMSZ_BOTTOMLEFT;
            if (leftEdge)
                frame->left = frame->right - MinimumWidth;
            else
                frame->right = frame->left + MinimumWidth;
        }
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        // The fill has painted over the buttons, so they must be drawn again.
        for (int id : BottomButtons) InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
        // The return value only says that the message was handled; the real result, 1 for an
        // erased background, goes through DWLP_MSGRESULT.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_NOTIFY: return OnNotify(dialog, *state, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP: OpenHelp(*state); return TRUE;
    case WM_COMMAND: return OnCommand(dialog, *state, LOWORD(wParam));
    // The parent gets this message before its children are destroyed. The text control is
    // therefore destroyed by hand before the font and pen it was given. DWLP_USER is cleared
    // before the delete, so that later messages find no state.
    case WM_DESTROY:
        CloseFindDialog(*state);
        if (state->control) DestroyWindow(state->control);
        if (state->font) DeleteObject(state->font);
        if (state->pen) DeleteObject(state->pen);
        if (state->icon) DestroyIcon(state->icon);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        delete state;
        return FALSE;
    }
    return FALSE;
}

void ShowSourceEditor(HWND owner, SyntaxMessage* message) {
    if (!message) return;
    // The template's control needs the first rich edit, the editor prefers
    // the second; both stay loaded.
    static const HMODULE firstRichEdit = LoadLibraryA("RICHED32.DLL");
    // Registers the RichEdit20A class that UseNewestRichEdit asks for. Being static, the handles
    // are obtained once, at the first opening.
    static const HMODULE secondRichEdit = LoadLibraryA("RICHED20.DLL");
    (void)firstRichEdit;
    (void)secondRichEdit;
    SourceEditorRequest request = {};
    request.message = message;
    // The dialog's result is not used: the caller learns of a save from the message's edited flag.
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_SOURCE_EDITOR), owner, SourceEditorDialogProc,
                    reinterpret_cast<LPARAM>(&request));
}
