// "Über Quorvantix..." (dialog 116): the logo, the notice with its web
// and e-mail addresses as links, and the version.
#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/resource.h"

namespace {

// Fills the rich edit 1013 with the notice when the dialog opens, turns its addresses into links
// and opens a clicked one through the shell. OnInit does the set-up in a fixed order: event mask,
// text, then links, since MarkLinks searches the text already in the control. Clicks come back as
// EN_LINK in WM_NOTIFY and go to OnLink. The font and the link flag are file-wide, so they serve
// one open dialog at a time.
const char Notice[] =
    "Quorvantix übersetzt XProfan-Programme (Profan² 5.0 bis XProfan 11.0) nach C++ und erstellt sie mit dem "
    "gewählten C++-Compiler.\n\n"
    "Velmorin\n"
    "http://www.example.org/quorvantix\n"
    "quorvantix@example.org\n";

// Owned from OnInit until WM_DESTROY, null outside that time.
HFONT boldFont = nullptr;
bool linksMade = false;

// The notice's lines with CR LF, as the rich edit wants them.
std::string WithCarriageReturns(const char* text) {
    // "a\nb" becomes "a\r\nb"; a text that already had CR LF would get a second CR.
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') out += '\r';
        out += *c;
    }
    return out;
}

bool IsAddressCharacter(char c) { return c > ' ' && c != '"' && c != '<' && c != '>' && c != '(' && c != ')'; }

// Every word of the notice that holds "http:" or "@" becomes a link.
void MarkLinks(HWND edit, const std::string& text) {
    // Blanks, line ends, quotes and brackets separate the words, so "(a@b)" yields "a@b". After
    // the last word start equals the text's size, the word is empty and matches neither test.
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && !IsAddressCharacter(text[start])) ++start;
        size_t end = start;
        while (end < text.size() && IsAddressCharacter(text[end])) ++end;
        const std::string word = text.substr(start, end - start);
        if (word.compare(0, 5, "http:") == 0 || word.find('@') != std::string::npos) {
            // The control itself says where the word is: rich-edit versions
            // count a line break differently.
            FINDTEXTEXA find = {{0, -1}, word.c_str(), {0, 0}};
            if (SendMessageA(edit, EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)) < 0) {
                start = end;
                continue;
            }
            CHARRANGE range = find.chrgText;
            // SCF_SELECTION formats what is selected, so the found range has to be selected first.
            SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            CHARFORMATA format = {};
            format.cbSize = sizeof format;
            format.dwMask = CFM_LINK;
            format.dwEffects = CFE_LINK;
            SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        }
        start = end;
    }
    CHARRANGE none = {0, 0};
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
}

void OnInit(HWND dialog) {
    HWND edit = GetDlgItem(dialog, 1013);
    SendMessageA(edit, EM_SETBKGNDCOLOR, 0, EditBackground);
    // ENM_LINK is added to the mask in place; without it the control sends no EN_LINK.
    SendMessageA(edit, EM_SETEVENTMASK, 0, SendMessageA(edit, EM_GETEVENTMASK, 0, 0) | ENM_LINK);
    const std::string text = WithCarriageReturns(Notice);
    SetWindowTextA(edit, text.c_str());
    // A rich edit too old to know EM_GETTEXTMODE answers 0; the notice then stays plain text and
    // OnLink ignores clicks.
    linksMade = SendMessageA(edit, EM_GETTEXTMODE, 0, 0) != 0;
    if (linksMade) MarkLinks(edit, text);
    RECT client;
    GetClientRect(dialog, &client);
    SetWindowPos(GetDlgItem(dialog, 1081), nullptr, 0, 0, client.right, 50, SWP_NOZORDER | SWP_NOMOVE);
    boldFont = MakeBoldFont(GetDlgItem(dialog, 1018));
    SendDlgItemMessageA(dialog, 1018, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), FALSE);
    SetDlgItemTextA(dialog, 1018, (std::string("Version ") + VersionText).c_str());
    // The focus on "OK": on the notice the dialog would select all of it.
    SetFocus(GetDlgItem(dialog, IDOK));
}

void OnLink(HWND dialog, const ENLINK* link) {
    // EN_LINK also reports mouse moves and other buttons; just the left press opens the address.
    if (!linksMade || link->msg != WM_LBUTTONDOWN) return;
    HWND edit = GetDlgItem(dialog, 1013);
    const LONG length = link->chrg.cpMax - link->chrg.cpMin;
    if (length <= 0 || length > 1024) return;
    // One byte more than the range, for the NUL that EM_GETTEXTRANGE writes; the string is then
    // cut at that NUL.
    std::string address(static_cast<size_t>(length) + 1, '\0');
    TEXTRANGEA range = {link->chrg, &address[0]};
    SendMessageA(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    address.resize(std::strlen(address.c_str()));
    if (address.compare(0, 5, "http:") != 0) address = "mailto:" + address;
    ShellExecuteA(dialog, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    CHARRANGE none = {0, 0};
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
}

}  // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // FALSE keeps the focus that OnInit has set on "OK".
    case WM_INITDIALOG: OnInit(dialog); return FALSE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == 1013 && header->code == EN_LINK) OnLink(dialog, reinterpret_cast<const ENLINK*>(lParam));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_HELP: ShowHelpPage("index.html"); return TRUE;
    case WM_DESTROY:
        if (boldFont) DeleteObject(boldFont);
        boldFont = nullptr;
        return FALSE;
    }
    return FALSE;
}
