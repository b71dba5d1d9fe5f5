// The source editor "Quellcode bearbeiten" (dialog 140): the file of one
// syntax message in a coloured rich edit with its lines marked, find and
// replace, and "Speichern" with a backup copy while the file is written.
// A file that did not load whole is shown read-only and never written.
#pragma once

#include <windows.h>

#include <cstdint>

struct SyntaxMessage;

// How a caller opens the editor: the editor fills in name (the file name
// without its folder) and the rich-edit level of its control.
struct SourceEditorRequest {
    char name[260];
    SyntaxMessage* message;
    int32_t level;
};

// Dialog 140's procedure; the creation parameter is a SourceEditorRequest.
// Ends with 0 after "Speichern", 1 when it closed without saving.
INT_PTR CALLBACK SourceEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the editor modally for message, owned by owner; sets the message's
// edited flag when it saved. The syntax list's SyntaxSourceEditor.
void ShowSourceEditor(HWND owner, SyntaxMessage* message);
