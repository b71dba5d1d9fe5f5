// The syntax list and the details dialog of one message. The list's rows are
// kept here too, in the order shown, so that a sort rewrites the rows in
// place from them (no row is deleted or inserted, and rows without a message
// keep a defined place).
#include "app/syntax_list_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <vector>

#include "app/app.h"
#include "app/custom_controls.h"
#include "app/resource.h"
#include "app/syntax_colouring_win32.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "syntaxcheck/message_order.h"
#include "syntaxcheck/syntax_check_engine.h"

// While this is null, OpenSourceEditor shows a notice instead.
void (*SyntaxSourceEditor)(HWND owner, SyntaxMessage* message) = nullptr;
// While this is null, OpenHelpPage shows a notice for a page that was found.
void (*SyntaxHelpViewer)(const char* page) = nullptr;

namespace {

constexpr COLORREF ListBackground = 0xDEFFFF;
constexpr COLORREF EditedText = 0xC80000;
// This and the next two are messages the details dialog sends to itself: fill the fields, go to
// the next row, go to the previous row.
constexpr UINT FillMessage = WM_USER + 500;
constexpr UINT NextMessage = WM_USER + 201;
constexpr UINT PreviousMessage = WM_USER + 202;
constexpr int ColumnCount = 5;

const char ListHint[] = "Doppelklick auf Eintrag für mehr Informationen. F1 für Hilfe zum selektierten Eintrag.";

// Set once the last column was narrowed for the vertical scroll bar;
// cleared when the list is emptied.
bool scrollBarAllowance = false;
// The window the cursor was last reported over. Comparing it with the new one shows when the
// cursor enters or leaves the list.
HWND lastCursorWindow = nullptr;

// The text of a column by its place in the list, in the order of the titles in SetUpSyntaxList.
std::string RowText(const SyntaxListRow& row, int column) {
    switch (column) {
    case 0: return row.word;
    case 1: return row.codeText;
    case 2: return row.fileName;
    case 3: return row.linesText;
    default: return row.text;
    }
}

int ColumnWidth(HWND list, int column) { return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0)); }

// The program's list view as the checker's sink. The list holds no rows of
// its own (an owner-data list view): it asks for a row's texts as it draws
// it, so that 100,000 findings cost the list nothing beyond the rows here,
// where a list view holding its texts took some 3 KB a row. It learns of new
// rows in batches, a redraw each: one per row cost more than the check.
class ListViewSink : public SyntaxListSink {
public:
    // The row is kept at once, but the list hears of it at most about every 100 ms. A row that
    // comes sooner starts a timer, so that the last rows of a burst appear even if no further row
    // follows.
    void InsertRow(const SyntaxListRow& row) override {
        if (!list) return;
        rows.push_back(row);
        // The unsigned difference stays right when the tick count wraps: shown at 0xFFFFFFF0 and
        // now at 0x60 gives 112, so the batch is due.
        if (GetTickCount() - shownAt >= RowBatchInterval) {
            ShowAll();
        } else if (!batchTimer) {
            // A timer without a window, so its id must be remembered; a nonzero id also keeps
            // further rows from starting a second one.
            batchTimer = SetTimer(nullptr, 0, RowBatchInterval, ShowWaitingRows);
        }
    }

    void ShowAll() override {
        // This call covers the waiting rows too, so a pending timer has nothing left to do.
        if (batchTimer) KillTimer(nullptr, batchTimer);
        batchTimer = 0;
        shownAt = GetTickCount();
        // Without new rows the list is left alone, which spares a redraw.
        if (!list || shown == rows.size()) return;
        shown = rows.size();
        // The list gets just the count and asks for the texts through LVN_GETDISPINFO; its scroll
        // position stays.
        SendMessageA(list, LVM_SETITEMCOUNT, shown, LVSICF_NOSCROLL);
        MakeRoomForScrollBar();
    }

    // Every row goes; the last column takes the width the others leave.
    void Clear() override {
        // Otherwise a batch begun for the old rows would still fire after the list was emptied.
        if (batchTimer) KillTimer(nullptr, batchTimer);
        batchTimer = 0;
        rows.clear();
        shown = 0;
        scrollBarAllowance = false;
        // SetUpSyntaxList and ReleaseSyntaxList clear with a null list: rows and counters are
        // reset and no window is touched.
        if (!list) return;
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        RECT client;
        GetClientRect(list, &client);
        int others = 0;
        // With a client width of 600 and 520 taken by the first four columns, the last one gets
        // 80.
        for (int column = 0; column < ColumnCount - 1; ++column) others += ColumnWidth(list, column);
        SendMessageA(list, LVM_SETCOLUMNWIDTH, ColumnCount - 1, MAKELPARAM(client.right - others, 0));
    }

    // Null outside the time between SetUpSyntaxList and ReleaseSyntaxList; rows inserted then are
    // dropped.
    HWND list = nullptr;
    std::vector<SyntaxListRow> rows;  // in the order shown

private:
    static constexpr DWORD RowBatchInterval = 100;
    static void CALLBACK ShowWaitingRows(HWND, UINT, UINT_PTR, DWORD);

    // Once the rows reach below the list, its vertical scroll bar takes
    // room from the last column.
    void MakeRoomForScrollBar() {
        // Narrowed once until the next Clear; otherwise each batch would take the scroll bar's
        // width off again.
        if (scrollBarAllowance || shown == 0) return;
        const int last = static_cast<int>(shown) - 1;
        POINT position = {};
        SendMessageA(list, LVM_GETITEMPOSITION, last, reinterpret_cast<LPARAM>(&position));
        RECT bounds = {};
        // The message reads from left which rectangle is wanted, then overwrites it with the
        // result.
        bounds.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, last, reinterpret_cast<LPARAM>(&bounds));
        RECT client;
        GetClientRect(list, &client);
        // In a client area 400 high, a last row at 380 with height 17 ends at 397 and still fits;
        // at 390 it ends at 407 and the column is narrowed.
        if (position.y + (bounds.bottom - bounds.top) <= client.bottom) return;
        const int lastColumn = ColumnCount - 1;
        SendMessageA(list, LVM_SETCOLUMNWIDTH, lastColumn,
                     MAKELPARAM(ColumnWidth(list, lastColumn) - GetSystemMetrics(SM_CXVSCROLL), 0));
        scrollBarAllowance = true;
    }

    // Lags behind rows.size() while a batch waits; ShowAll brings the two together.
    size_t shown = 0;  // the rows the list view knows of
    DWORD shownAt = 0;
    // 0 while no timer is pending.
    UINT_PTR batchTimer = 0;
};

ListViewSink listSink;

// A timer callback gets no object, so it goes to the one sink of this file. ShowAll kills the
// timer, which makes it fire once.
void CALLBACK ListViewSink::ShowWaitingRows(HWND, UINT, UINT_PTR, DWORD) { listSink.ShowAll(); }

// Null both for a row outside the list and for a row without a message, so callers need a single
// test.
SyntaxMessage* RowMessage(int row) {
    if (row < 0 || row >= static_cast<int>(listSink.rows.size())) return nullptr;
    return listSink.rows[row].message;
}

int RowCount() { return static_cast<int>(listSink.rows.size()); }

// What the list asks of a row as it draws it: its picture and the text of a
// column.
void ShowRowText(LVITEMA& item) {
    // The list may ask for a row that has meanwhile been cleared; the item is then left as it
    // came.
    if (item.iItem < 0 || item.iItem >= RowCount()) return;
    const SyntaxListRow& row = listSink.rows[item.iItem];
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        // Cuts a long text to the list's buffer and ends it with a null.
        lstrcpynA(item.pszText, RowText(row, item.iSubItem).c_str(), item.cchTextMax);
    }
}

// The same for a list that asks in UTF-16; the stored texts are in the ANSI code page.
void ShowRowText(LVITEMW& item) {
    if (item.iItem < 0 || item.iItem >= RowCount()) return;
    const SyntaxListRow& row = listSink.rows[item.iItem];
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string text = RowText(row, item.iSubItem);
        const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), item.pszText,
                                               item.cchTextMax - 1);
        // The conversion is given the length without the terminator and so writes none itself.
        item.pszText[length] = L'\0';
    }
}

// -1 when no row is marked; the functions that take a row refuse it.
int SelectionMark() { return static_cast<int>(SendMessageA(SyntaxListView, LVM_GETSELECTIONMARK, 0, 0)); }

// The row at a point of the list's client area, -1 for none.
int RowAt(POINT point) {
    LVHITTESTINFO hit = {};
    hit.pt = point;
    const int row = static_cast<int>(SendMessageA(SyntaxListView, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // A hit beside the item's own parts counts as no row.
    return row >= 0 && (hit.flags & LVHT_ONITEM) ? row : -1;
}

int RowUnderCursor() {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(SyntaxListView, &cursor);
    return RowAt(cursor);
}

// UpdateWindow paints the row at once instead of waiting for the next paint message.
void RedrawRow(int row) {
    SendMessageA(SyntaxListView, LVM_REDRAWITEMS, row, row);
    UpdateWindow(SyntaxListView);
}

void OpenHelpPage(const std::string& page) {
    if (page.empty()) return;
    if (SyntaxHelpViewer) {
        SyntaxHelpViewer(page.c_str());
        return;
    }
    ShowMessage("Die Quorvantix-Hilfe ist in dieser Version noch nicht verfügbar.", "Hinweis", MessageKind::Warning);
}

// The source editor for message; afterwards its row is redrawn, so that an
// edited message turns blue.
void OpenSourceEditor(HWND owner, SyntaxMessage* message, int row) {
    if (!SyntaxSourceEditor) {
        ShowMessage("Der Quelltext-Editor ist in dieser Version noch nicht verfügbar.", "Hinweis",
                    MessageKind::Warning);
        return;
    }
    SyntaxSourceEditor(owner, message);
    // Reached when the editor has returned; the redraw lets OnCustomDraw read the message's edited
    // flag again.
    if (row >= 0) RedrawRow(row);
}

// The list first asks once for the whole drawing and must be answered with CDRF_NOTIFYITEMDRAW, or
// it never asks about single rows. An edited message then gets its own text colour.
LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw) {
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const SyntaxMessage* message = RowMessage(static_cast<int>(draw->nmcd.dwItemSpec));
        if (message && message->edited) {
            draw->clrText = EditedText;
            return CDRF_NEWFONT;
        }
    }
    return CDRF_DODEFAULT;
}

void ShowContextMenu() {
    const int row = RowUnderCursor();
    // A right click below the rows opens no menu and hands the focus back to the main window.
    if (row < 0) {
        SetFocus(MainWindow);
        return;
    }
    HMENU menu = LoadMenuA(ProgramInstance, MAKEINTRESOURCEA(IDM_SYNTAX_LIST));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    const bool running = TheSyntaxCheckEngine && TheSyntaxCheckEngine->CheckRunning();
    // Entries are addressed by position, so a change to the menu resource must be followed here.
    // The sixth is greyed while a check runs.
    EnableMenuItem(popup, 5, MF_BYPOSITION | (running ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_ENABLED);
    if (!RowMessage(row)) {
        // These entries need a message behind the row.
        for (UINT position : {0u, 1u, 3u}) EnableMenuItem(popup, position, MF_BYPOSITION | MF_GRAYED);
    }
    POINT cursor;
    GetCursorPos(&cursor);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, MainWindow, nullptr);
    // Destroys the popup with it, since that is a submenu of menu.
    DestroyMenu(menu);
}

// "Bericht speichern": with a project and no check running.
void ChooseAndSaveReport() {
    if (!CurrentProject || !TheSyntaxCheckEngine || TheSyntaxCheckEngine->CheckRunning()) return;
    // Holds the suggested name at first and the chosen path afterwards.
    char path[DialogPathSize] = "syntax.txt";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = MainWindow;
    // The filter list ends with two nulls; the second is the literal's own terminator.
    dialog.lpstrFilter = "Textdatei (*.txt)\0*.txt\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "txt";
    dialog.lpstrTitle = "Bericht speichern unter...";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // False when the user cancels; nothing is written then.
    if (GetSaveFileNameA(&dialog)) SaveSyntaxReport(path);
}

}  // namespace

void SetUpSyntaxList(HWND list) {
    // Clear runs with no window set, so it drops old rows without asking the new list for columns
    // it does not have yet.
    listSink.list = nullptr;
    listSink.Clear();
    listSink.list = list;
    RECT client;
    GetClientRect(list, &client);
    const int width = client.right;
    const char* const titles[ColumnCount] = {"Typ", "Code", "Datei", "Zeile", "Beschreibung"};
    // A client width of 1000 gives 122, 100, 200 and 110, and the line below leaves 468 for the
    // description. Multiplying before dividing keeps the percentages exact to a pixel.
    int widths[ColumnCount] = {width * 11 / 100 + 12, width * 10 / 100, width * 20 / 100, width * 11 / 100, 0};
    widths[4] = width - (widths[0] + widths[1] + widths[2]) - width * 11 / 100;
    for (int column = 0; column < ColumnCount; ++column) {
        LVCOLUMNA entry = {};
        entry.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.fmt = LVCFMT_LEFT;
        entry.cx = widths[column];
        entry.pszText = const_cast<char*>(titles[column]);
        entry.iSubItem = column;
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&entry));
    }
    SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, ListBackground);
    SendMessageA(list, LVM_SETBKCOLOR, 0, ListBackground);
    // The mask names just these two styles, so other extended styles stay as they are.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Set last, when the columns are in place for the first rows.
    TheSyntaxListSink = &listSink;
}

// The global sink is cleared just when it is still this one. The window is forgotten before Clear,
// so no message goes to a list that may be on its way out; Clear also stops a pending timer.
void ReleaseSyntaxList() {
    if (TheSyntaxListSink == &listSink) TheSyntaxListSink = nullptr;
    listSink.list = nullptr;
    listSink.Clear();
}

LRESULT OnSyntaxListNotify(NMHDR* header) {
    switch (header->code) {
    // The one notification here whose answer the list acts on.
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case NM_CLICK:
    case NM_SETFOCUS:
        // With the cursor on no row, the list does not keep the focus.
        if (RowUnderCursor() < 0) SetFocus(MainWindow);
        return 0;
    case NM_DBLCLK: {
        // Uses the point stored with the click, as the cursor may have moved since. A double click
        // on no row gives -1, which EditSyntaxListRow refuses.
        const int row = RowAt(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        EditSyntaxListRow(row);
        return 0;
    }
    case NM_RCLICK: ShowContextMenu(); return 0;
    // The list asks in ANSI or UTF-16 depending on its format, so both forms are answered.
    case LVN_GETDISPINFOA: ShowRowText(reinterpret_cast<NMLVDISPINFOA*>(header)->item); return 0;
    case LVN_GETDISPINFOW: ShowRowText(reinterpret_cast<NMLVDISPINFOW*>(header)->item); return 0;
    case LVN_COLUMNCLICK: SortSyntaxList(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem); return 0;
    }
    return 0;
}

// True when the command was one of the list's, even if there was no row to act on.
bool OnSyntaxListCommand(int command) {
    switch (command) {
    case CMD_SYNTAX_EDIT: EditSyntaxListRow(SelectionMark()); return true;
    case CMD_SYNTAX_DETAILS: ShowSyntaxListDetails(SelectionMark()); return true;
    // Takes the same way as F1: a WM_HELP to the main window with the list as its item, which is
    // what OnSyntaxListHelp checks for.
    case CMD_SYNTAX_HELP: {
        HELPINFO help = {};
        help.cbSize = sizeof help;
        help.iContextType = HELPINFO_WINDOW;
        help.hItemHandle = SyntaxListView;
        SendMessageA(MainWindow, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return true;
    }
    case CMD_SYNTAX_SAVE: ChooseAndSaveReport(); return true;
    }
    return false;
}

// The status text changes just on entering and on leaving the list, so moving about inside it does
// not set the hint again and again.
void OnSyntaxListSetCursor(HWND under) {
    if (under == SyntaxListView && lastCursorWindow != SyntaxListView) SetStatusText(ListHint);
    if (under != SyntaxListView && lastCursorWindow == SyntaxListView) SetStatusText(nullptr);
    lastCursorWindow = under;
}

void OnSyntaxListHidden() {
    // The window shown in the list's place may not tell the main window
    // where the cursor is (the log handles WM_SETCURSOR itself).
    if (lastCursorWindow != SyntaxListView) return;
    // Forgotten, so the cursor counts as entering anew when the list is shown again.
    lastCursorWindow = nullptr;
    SetStatusText(nullptr);
}

bool OnSyntaxListHelp(const HELPINFO* help) {
    if (!help || help->hItemHandle != SyntaxListView) return false;
    const int row = SelectionMark();
    // The help page is found from the code column. With no row marked the request still counts as
    // handled, because it was meant for the list.
    if (row >= 0 && row < RowCount()) OpenHelpPage(SyntaxHelpPage(SyntaxListText(row, 1)));
    return true;
}

// Sorts by working out an order of old row numbers and rewriting the rows from it. The selection
// and focus belong to positions in the list view, so they are carried along by hand.
void SortSyntaxList(int column) {
    if (column < 0 || column >= ColumnCount || !listSink.list) return;
    std::vector<const SyntaxMessage*> messages;
    for (const SyntaxListRow& row : listSink.rows) messages.push_back(row.message);
    const std::vector<size_t> order = SyntaxListOrder(messages, column);
    std::vector<SyntaxListRow> sorted;
    std::vector<UINT> states;
    const UINT stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // order holds the old index for each new place: with 2, 0, 1 the third row moves to the top
    // and takes its selected state with it. All states are read before any is written, or moved
    // ones would be read back.
    for (size_t index : order) {
        sorted.push_back(listSink.rows[index]);
        states.push_back(
            static_cast<UINT>(SendMessageA(listSink.list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), stateMask)));
    }
    // Holds back drawing while rows and states do not match yet; the whole list is repainted
    // afterwards.
    LockWindowUpdate(listSink.list);
    listSink.rows = sorted;
    for (size_t i = 0; i < sorted.size(); ++i) {
        LVITEMA state = {};
        state.stateMask = stateMask;
        state.state = states[i];
        SendMessageA(listSink.list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
    }
    LockWindowUpdate(nullptr);
    InvalidateRect(listSink.list, nullptr, TRUE);
}

bool EditSyntaxListRow(int row) {
    SyntaxMessage* message = RowMessage(row);
    if (!message) return false;
    OpenSourceEditor(MainWindow, message, row);
    return true;
}

bool ShowSyntaxListDetails(int row) {
    SyntaxMessage* message = RowMessage(row);
    if (!message) return false;
    // The dialog gets nothing but the message, so its place in the list travels inside it.
    // StepDetails and the two arrow buttons rely on both fields.
    message->row = row;
    message->lastRow = RowCount() - 1;
    DialogBoxParamA(ProgramInstance, MAKEINTRESOURCEA(IDD_SYNTAX_MESSAGE), MainWindow, SyntaxMessageDialogProc,
                    reinterpret_cast<LPARAM>(message));
    return true;
}

// A missing engine is reported to the user in the same way as a failed write.
bool SaveSyntaxReport(const char* path) {
    if (TheSyntaxCheckEngine && TheSyntaxCheckEngine->WriteReport(path)) return true;
    const std::string text = std::string("Der Bericht konnte nicht gespeichert werden:\n") + path;
    ShowMessage(text.c_str(), "Fehler", MessageKind::Error);
    return false;
}

std::string SyntaxListText(int row, int column) {
    if (row < 0 || row >= RowCount()) return "";
    return RowText(listSink.rows[row], column);
}

SyntaxMessage* SyntaxListMessage(int row) { return RowMessage(row); }

std::string FileNameOf(const std::string& path) {
    char full[MAX_PATH * 4] = "";
    char* name = nullptr;
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, &name);
    // Falls back to the text after the last slash when the call fails, the full path does not fit,
    // or the path names no file: "C:\dir\" gives an empty name. A path without any slash comes
    // back whole.
    if (length == 0 || length >= sizeof full || !name) {
        const size_t slash = path.find_last_of("\\/");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return name;
}

// The details dialog.
namespace {

// Lives as long as the dialog. The two fonts belong to it; message does not and changes as the
// user steps through the rows.
struct DetailsState {
    SyntaxMessage* message = nullptr;
    HFONT bold = nullptr;
    HFONT fixed = nullptr;
};

// A static control swallows a single "&" and underlines the next letter, so "a & b" is passed as
// "a && b" to be shown as written.
std::string DoubledAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

void FillDetails(HWND dialog, const SyntaxMessage& message) {
    const std::string title = std::string(message.kind ? "Syntax-Warnung " : "Syntax-Fehler ") +
                              SyntaxCodeText(message.kind ? 'W' : 'E', message.code);
    SetWindowTextA(dialog, title.c_str());
    std::string lines = std::to_string(message.firstLine);
    if (message.lastLine != message.firstLine) {
        lines += message.lastLine == -1 ? " ff" : " - " + std::to_string(message.lastLine);
    }
    SetDlgItemTextA(dialog, IDC_MESSAGE_TEXT, DoubledAmpersands(message.text).c_str());
    SetDlgItemTextA(dialog, IDC_MESSAGE_FILE, message.hasFile ? FileNameOf(message.file).c_str() : "");
    SetDlgItemTextA(dialog, IDC_MESSAGE_LINES, lines.c_str());
    SetDlgItemTextA(dialog, IDC_MESSAGE_PROCEDURE,
                    message.procedure.empty() ? "N/A (global)" : message.procedure.c_str());
    SetDlgItemTextA(dialog, IDC_MESSAGE_INFO, message.hasInfo ? message.info.c_str() : "N/A");
    SetDlgItemTextA(dialog, IDC_MESSAGE_SOURCE, message.sourceLine.c_str());
    // A selection is left uncoloured, so the source line starts without one.
    SendDlgItemMessageA(dialog, IDC_MESSAGE_SOURCE, EM_SETSEL, 0, 0);
    // Row 0 has nothing before it and lastRow nothing after it.
    EnableWindow(GetDlgItem(dialog, IDC_MESSAGE_PREVIOUS), message.row != 0);
    EnableWindow(GetDlgItem(dialog, IDC_MESSAGE_NEXT), message.row != message.lastRow);
}

// One row after (step 1) or before (step -1) the current message's row.
void StepDetails(HWND dialog, DetailsState& state, int step) {
    const int row = state.message->row + step;
    SyntaxMessage* next = RowMessage(row);
    // At either end, or when the neighbouring row has no message, the dialog stays on the current
    // one.
    if (!next) return;
    next->row = row;
    // The count taken when the dialog was opened is handed on from message to message.
    next->lastRow = state.message->lastRow;
    state.message = next;
    SendMessageA(dialog, FillMessage, 0, 0);
}

void InitDetails(HWND dialog, DetailsState* state) {
    // Must precede the FillMessage below, as the dialog procedure finds the state through this
    // slot.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    LOGFONTA font = {};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_MESSAGE_TEXT, WM_GETFONT, 0, 0));
    // The bold font is the dialog's own with another weight; a control without a font set answers
    // null, and the default GUI font stands in.
    GetObjectA(dialogFont ? static_cast<HGDIOBJ>(dialogFont) : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    state->bold = CreateFontIndirectA(&font);
    state->fixed = CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    for (int label : {IDC_MESSAGE_TEXT_LABEL, IDC_MESSAGE_FILE_LABEL, IDC_MESSAGE_LINES_LABEL,
                      IDC_MESSAGE_PROCEDURE_LABEL, IDC_MESSAGE_INFO_LABEL, IDC_MESSAGE_SOURCE_LABEL}) {
        SendDlgItemMessageA(dialog, label, WM_SETFONT, reinterpret_cast<WPARAM>(state->bold), FALSE);
    }
    SendDlgItemMessageA(dialog, IDC_MESSAGE_SOURCE, WM_SETFONT, reinterpret_cast<WPARAM>(state->fixed), FALSE);
    SendDlgItemMessageA(dialog, IDC_MESSAGE_SOURCE, EM_SETBKGNDCOLOR, 0, ListBackground);
    // -1 twice asks for no marks, so no pen is needed. The font stays the dialog's to delete.
    AttachSyntaxColouring(GetDlgItem(dialog, IDC_MESSAGE_SOURCE), state->fixed, -1, -1, nullptr, 0);
    EnableWindow(GetDlgItem(dialog, IDC_MESSAGE_EDIT), TRUE);
    SubclassNoDefButton(GetDlgItem(dialog, IDC_MESSAGE_PREVIOUS));
    SubclassNoDefButton(GetDlgItem(dialog, IDC_MESSAGE_NEXT));
    SendMessageA(dialog, FillMessage, 0, 0);
}

void OpenDetailsHelp(const SyntaxMessage& message) {
    OpenHelpPage(SyntaxHelpPage(SyntaxCodeText(message.kind ? 'W' : 'E', message.code)));
}

}  // namespace

INT_PTR CALLBACK SyntaxMessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null before WM_INITDIALOG has stored it and after WM_DESTROY, which is why the cases below
    // test it.
    DetailsState* state = reinterpret_cast<DetailsState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = new DetailsState;
        state->message = reinterpret_cast<SyntaxMessage*>(lParam);
        // The state has not been stored in the window yet, so it is deleted here; WM_DESTROY will
        // find none.
        if (!state->message) {
            delete state;
            EndDialog(dialog, 0);
            return TRUE;
        }
        InitDetails(dialog, state);
        // The source line is the first tab stop: the dialog manager would
        // select it whole and hide its colouring.
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE tells the dialog manager to keep the focus that was just set.
        return FALSE;
    }
    case FillMessage:
        if (state) FillDetails(dialog, *state->message);
        return TRUE;
    case NextMessage:
    case PreviousMessage:
        if (state) StepDetails(dialog, *state, message == NextMessage ? 1 : -1);
        return TRUE;
    case WM_HELP:
        if (state) OpenDetailsHelp(*state->message);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        // Escape and the window's close button arrive here too, as IDCANCEL.
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_MESSAGE_NEXT: SendMessageA(dialog, NextMessage, 0, 0); return TRUE;
        case IDC_MESSAGE_PREVIOUS: SendMessageA(dialog, PreviousMessage, 0, 0); return TRUE;
        case IDC_MESSAGE_HELP:
            if (state) OpenDetailsHelp(*state->message);
            return TRUE;
        case IDC_MESSAGE_EDIT:
            // The dialog is the owner of the editor here, not the main window, and the row behind
            // it is redrawn when the editor returns.
            if (state) OpenSourceEditor(dialog, state->message, state->message->row);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (state) {
            if (state->bold) DeleteObject(state->bold);
            if (state->fixed) DeleteObject(state->fixed);
            delete state;
            // Cleared so that a message arriving after this finds no state instead of a deleted
            // one.
            SetWindowLongPtrA(dialog, DWLP_USER, 0);
        }
        return FALSE;
    }
    return FALSE;
}
