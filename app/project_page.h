// The project page, the first tab of the main window. The main window creates
// it in the tab's display area and refreshes it when the current project
// changes; everything else about it belongs to the page.
#pragma once

#include <windows.h>

// A child of parent; null when it cannot be created.
HWND CreateProjectPage(HWND parent, const RECT& area);
// Shows the current project's fields (or an empty page without one).
void RefreshProjectPage();
