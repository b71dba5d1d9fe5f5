// The project page, the first tab of the main window: a modeless dialog
// (121, or 157 with the copy-to folder) that shows the current project and
// edits it in place, starts and cancels its builds and activates plug-ins
// for it. The main window creates it in the tab's display area and refreshes
// it when the current project changes; everything else belongs to the page.
#pragma once

#include <windows.h>

// Dialog 121 as a child of parent at area, its scroll range set for the
// area's height; null when it cannot be created.
HWND CreateProjectPage(HWND parent, const RECT& area);
// Swaps dialogs 121 and 157 when the current project asks for the other one
// (ProjectPage then names the new page) and fills the page from it (an
// empty page without one).
void RefreshProjectPage();
INT_PTR CALLBACK ProjectPageDialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The message loop's share of the modeless page: Tab and Shift+Tab in it go
// through its dialog manager, to the next or previous field or button in
// the order of the template. True when the key was handled.
bool IsProjectPageTab(MSG& message);

// The hover-and-focus frame of an edit field: WS_BORDER and its linked
// browse button while the mouse is over it or the button, or it has the focus. The field's
// messages: WM_USER+1 reset, WM_USER+2 (wParam) the length of a prefix the
// user cannot change, WM_USER+3 (lParam) the linked button. Enter hands the
// focus to the field's parent, which commits the field.
void SubclassHotTrackEdit(HWND edit);
LRESULT CALLBACK HotTrackEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
