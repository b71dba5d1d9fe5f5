// The small dialogs around the program's list and its password: EDITBOX
// lets the user edit the list as lines of text, LISTBOX$ lets the user
// choose one of its entries, PASSWORD asks for the program's password
// before it goes on. All run on p_RunDialog, as INPUT$ does.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

namespace {
const int kTextId = 100;
const char kLineEnd[] = "\r\n";

// The program's list in a dialog: kind 1 (only shown, or sorted), the
// control showing it and what it had on OK
struct ListDialog {
    bool kindOne;
    HWND control;
    p_string answer;
};

void BuildEdit(p_dialog& dialog) {
    ListDialog& edit = *(ListDialog*)dialog.data;
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL |
                  WS_TABSTOP | (edit.kindOne ? ES_READONLY : 0);
    edit.control =
        p_DialogChild(dialog.window, "EDIT", MoveListToString(kLineEnd).Text(), style, 10, 10, 460, 280, kTextId);
    p_DialogButtons(dialog.window, 300, 470);
    dialog.focus = edit.control;
}

void AcceptEdit(p_dialog& dialog) {
    ListDialog& edit = *(ListDialog*)dialog.data;
    edit.answer = p_WindowText(edit.control);
}

void BuildChoice(p_dialog& dialog) {
    ListDialog& choice = *(ListDialog*)dialog.data;
    choice.control =
        p_DialogChild(dialog.window, "LISTBOX", "",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | (choice.kindOne ? LBS_SORT : 0), 10,
                      10, 330, 220, kTextId);
    long count = GetCount((long)(LONG_PTR)p_ProgramList());
    for (long i = 0; i < count; ++i) SendMessageA(choice.control, LB_ADDSTRING, 0, (LPARAM)ListBoxItem(i).Text());
    SendMessageA(choice.control, LB_SETCURSEL, 0, 0);
    p_DialogButtons(dialog.window, 240, 340);
    dialog.focus = choice.control;
}

void AcceptChoice(p_dialog& dialog) {
    ListDialog& choice = *(ListDialog*)dialog.data;
    long at = (long)SendMessageA(choice.control, LB_GETCURSEL, 0, 0);
    if (at != LB_ERR) choice.answer = GetString((long)(LONG_PTR)choice.control, at);
}

struct PasswordAsked {
    HWND edit;
    p_string typed;
};

void BuildPassword(p_dialog& dialog) {
    PasswordAsked& asked = *(PasswordAsked*)dialog.data;
    p_DialogChild(dialog.window, "STATIC", "Bitte geben Sie das Passwort ein:", SS_LEFT, 10, 10, 330, 20, -1);
    asked.edit =
        p_DialogChild(dialog.window, "EDIT", "", ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 10, 34, 330, 24, kTextId);
    p_DialogButtons(dialog.window, 72, 340);
    dialog.focus = asked.edit;
}

void AcceptPassword(p_dialog& dialog) {
    PasswordAsked& asked = *(PasswordAsked*)dialog.data;
    asked.typed = p_WindowText(asked.edit);
}
}  // namespace

// EDITBOX(title, kind): the program's list as lines in an editor (kind 1
// only shows them). OK makes the list the lines as they stand and gives
// 1; Abbrechen and the close box keep the list and give 0.
long EditBox(const p_string& title, long kind) {
    ListDialog edit = {kind == 1, NULL, p_string()};
    p_dialog dialog = {title.Text(), 490, 370, BuildEdit, AcceptEdit, &edit};
    if (!p_RunDialog(dialog)) return 0;
    if (edit.kindOne) return 1;
    // The line end behind the last line starts no line of its own
    p_string text = edit.answer;
    if (RightString(text, 2) == kLineEnd) text = LeftString(text, text.Length() - 2);
    if (text.Length() == 0)
        ClearList();
    else
        MoveStringToList(text, kLineEnd);
    return 1;
}

// LISTBOX$(title, kind): the entry of the program's list the user chooses
// (kind 1 shows the entries sorted); "" on Abbrechen and the close box
p_string ListBox(const p_string& title, long kind) {
    ListDialog choice = {kind == 1, NULL, p_string()};
    p_dialog dialog = {title.Text(), 360, 310, BuildChoice, AcceptChoice, &choice};
    return p_RunDialog(dialog) ? choice.answer : p_string();
}

// PASSWORD text: the program goes on only when the user types text; a
// wrong password and Abbrechen end it, with a German message
void PassWord(const p_string& password) {
    PasswordAsked asked = {NULL, p_string()};
    p_dialog dialog = {"Passwort", 360, 150, BuildPassword, AcceptPassword, &asked};
    bool typed = p_RunDialog(dialog);
    if (typed && asked.typed == password) return;
    p_ShowFatalError("Passwort",
                     typed ? "Das Passwort ist falsch.\nDas Programm wird beendet."
                           : "Ohne das Passwort läuft das Programm nicht.\nDas Programm wird beendet.",
                     0);
}
