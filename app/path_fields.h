// Path fields of the project page and of "Neues Projekt": a path too long
// for its edit field is shown with "..." in the middle (its start and the
// whole file name) while the field has no keyboard focus, and the whole
// path is the field's tool tip. The field's text stays the whole path, so
// editing, reading and committing it are unchanged.
#pragma once

#include <windows.h>

// Installs the behaviour on an edit field (before any subclass that
// restores the original procedure when the field is destroyed); it ends
// with the field.
void ShowPathShortened(HWND field);
