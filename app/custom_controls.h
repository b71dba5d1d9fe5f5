// The four controls the program draws itself, for the project page's pale
// background: flat coloured buttons, coloured check boxes, thin separator
// lines and underlined link labels. Each is a window class of its own;
// dialog templates name the classes, and the page sets colours, style and
// state through the three sending functions.
#pragma once

#include <windows.h>

constexpr const char* ColorButtonClass = "KvColorButton20";
constexpr const char* ColorCheckBoxClass = "KvColorCheckBox20";
constexpr const char* BorderStaticClass = "KvBorderStatic";
constexpr const char* LinkButtonClass = "KvLinkButton";

// The controls' own messages.
constexpr UINT SetColorMessage = WM_USER + 2;
constexpr UINT SetStateMessage = WM_USER + 5;
constexpr UINT SetStyleMessage = WM_USER + 17;
constexpr UINT MeasureLinkMessage = WM_USER + 33;

// Colour slots (wParam of SetColorMessage); a class ignores the slots it
// does not have.
enum ControlColorSlot : int {
    TextColorSlot = 1,             // button, check box, link
    BackgroundColorSlot = 2,       // button, link (the check box: its box)
    CheckBackgroundColorSlot = 3,  // check box
    CheckMarkColorSlot = 4,        // check box
    UpperLineColorSlot = 5,        // separator
    LowerLineColorSlot = 6,        // separator
    HoverTextColorSlot = 7,        // link
};

// Registered by WinMain before any window, unregistered after the message
// loop; results are ignored.
void RegisterCustomControls();
void UnregisterCustomControls();

// Asks for WM_MOUSELEAVE on window through TrackMouseEvent, which
// RegisterCustomControls looks up by name; false on a system without it.
bool TrackMouseLeave(HWND window, DWORD hoverTime);

// Send WM_USER+2, +17 and +5; the result is the control's answer.
LRESULT SetControlColor(HWND control, int slot, COLORREF colour);
// Buttons: 1 a two-pixel raised edge, other values a one-pixel edge.
LRESULT SetControlStyle(HWND control, int value);
// Check boxes: 1 the box at the left, other values at the right. Links: 1
// puts the text at the top-left corner.
LRESULT SetControlState(HWND control, int value);

// A push button the dialog manager never makes the default button (the
// stepping buttons of a dialog whose Return belongs to OK). It keeps the
// button's procedure in its user data.
void SubclassNoDefButton(HWND button);
LRESULT CALLBACK NoDefButtonDlgCodeProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
