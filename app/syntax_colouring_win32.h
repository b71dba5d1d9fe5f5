// Syntax colouring on a rich-edit control: AttachSyntaxColouring subclasses
// it with SyntaxColourEditProc, which draws the runs of syntax_colouring.h
// over the visible text after every paint and marks a syntax message's lines.
// The control keeps its plain text; the keyword table must be built first.
#pragma once

#include <windows.h>

// Messages the coloured control posts to its parent (lParam the control).
constexpr UINT OpenFindMessage = WM_USER + 301;
constexpr UINT OpenReplaceMessage = WM_USER + 302;
// Sent to the control to mark its lines again.
constexpr UINT MarkLinesMessage = WM_USER + 1;

// The control's rich-edit level by its answers: 3, 2 or 1.
int RichEditLevel(HWND control);

// Colours control from now on until it is destroyed. firstLine and endLine
// are 1-based (endLine the first line after the marked ones, 0 to mark only
// firstLine, -1 for no marks); pen draws the marks in plain-text mode (not
// owned, like font). Below level 2 the control is always in plain-text mode.
// The text limit is only ever raised.
void AttachSyntaxColouring(HWND control, HFONT font, int firstLine, int endLine, HPEN pen, int plainText);
