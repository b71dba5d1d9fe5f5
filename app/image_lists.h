// Image lists made from the program's bitmap strips (tool bar, syntax list),
// and the one-pixel size corrections of some controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The strip's images of width x height, masked by the colour of its
// top-left pixel; null when the bitmap is missing.
HIMAGELIST CreateImageListFromBitmap(HINSTANCE instance, int bitmap, int width, int height);

// The same for the tool bar's disabled images, with the strip's mid-grey
// recoloured in the system's shadow colour and an embossed highlight below
// and to the right of it, so they follow the user's colour scheme.
HIMAGELIST LoadSysColorBitmap(HINSTANCE instance, int bitmap, int width, int height);

// Resizes window to its client size plus dx, dy, in place and without
// repainting.
void GrowWindow(HWND window, int dx, int dy);
