// The syntax list of the "Syntax-Check" tab (SyntaxListView): its columns and
// colours, the rows the checker sends, the blue rows of edited messages, the
// sort by a column click, the context menu and its commands (source editor,
// details, help, saving the report), the status-line hint; and the details
// dialog of one message (dialog 126). The main window passes the list's
// notifications, the commands, WM_SETCURSOR and WM_HELP here.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

struct SyntaxMessage;

// The source editor at a message's line and a page of the help file live
// elsewhere; until their code sets these, the user is told that they are not
// available. The editor sets the message's edited flag when it saved.
extern void (*SyntaxSourceEditor)(HWND owner, SyntaxMessage* message);
extern void (*SyntaxHelpViewer)(const char* page);

// The style the list is made with: a visible child with a vertical scroll
// bar, a tab stop, report view and single selection, whose rows the list
// asks for as it draws them (owner data): SetUpSyntaxList needs that.
constexpr DWORD SyntaxListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA;

// Columns, colours and extended styles of list, and the checker's rows go to
// it from now on.
void SetUpSyntaxList(HWND list);
// Before list is destroyed: the checker no longer sends rows to it.
void ReleaseSyntaxList();

// WM_NOTIFY from SyntaxListView; the result for the window procedure.
LRESULT OnSyntaxListNotify(NMHDR* header);
// The context menu's commands; false for any other command.
bool OnSyntaxListCommand(int command);
// WM_SETCURSOR with the window under the cursor.
void OnSyntaxListSetCursor(HWND under);
// Another tab takes the list's place: its hint leaves the status line.
void OnSyntaxListHidden();
// WM_HELP: true when its help item is the list (the page of the selected
// message is opened).
bool OnSyntaxListHelp(const HELPINFO* help);

// Sorts the rows by column (0 to 4), ascending; other columns do nothing.
void SortSyntaxList(int column);
// Opens the source editor, or the details dialog, for a row's message;
// false when the row has none.
bool EditSyntaxListRow(int row);
bool ShowSyntaxListDetails(int row);
// Writes the checker's report to path; a German message when it cannot.
bool SaveSyntaxReport(const char* path);

// The file name part of a message's file (of its full path when it has one).
std::string FileNameOf(const std::string& path);

// The texts of a row as shown (column 0 to 4), and its message (null for a
// row without one).
std::string SyntaxListText(int row, int column);
SyntaxMessage* SyntaxListMessage(int row);

// Dialog 126 "Syntax-Fehler/Warnung"; the creation parameter is the
// SyntaxMessage shown.
INT_PTR CALLBACK SyntaxMessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
