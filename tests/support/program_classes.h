// The window classes the program's dialogs name, for tests that make those
// dialogs without the program's start-up: the rich edit, the common
// controls, the program's own controls, the project page's class and a
// stand-in for the about box's logo.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "app/custom_controls.h"

inline void RegisterProgramClasses(HINSTANCE instance) {
    LoadLibraryA("RICHED32.DLL");
    LoadLibraryA("RICHED20.DLL");
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    RegisterCustomControls();
    WNDCLASSA page = {};
    page.lpfnWndProc = DefDlgProcA;
    page.cbWndExtra = DLGWINDOWEXTRA;
    page.hInstance = instance;
    page.lpszClassName = "Quorvantix-Projektseite";
    RegisterClassA(&page);
    WNDCLASSA logo = {};
    logo.lpfnWndProc = DefWindowProcA;
    logo.hInstance = instance;
    logo.lpszClassName = "LogoStatic";
    RegisterClassA(&logo);
}
