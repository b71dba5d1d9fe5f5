// Pictures on the items of the main window's menus: the tool bar's images
// beside the commands that have a button, and the shield beside the commands
// that need administrator rights. Menus show 32-bit pictures with their
// transparency only under desktop composition, so the main window sets them
// only then.
#pragma once

#include <windows.h>
#include <commctrl.h>

// Desktop composition is on (never before Vista; looked up at run time).
bool IsCompositionEnabled();

// Puts the pictures on the menu items of window's menu bar, the tool-bar
// images taken from images; FreeMenuBitmaps deletes them again.
void SetMenuBitmaps(HWND window, HIMAGELIST images);
void FreeMenuBitmaps();

// Image index of images drawn over brush. As 32-bit: a 32-bit DIB section
// whose brush-coloured pixels are fully transparent and all others opaque;
// null when it could not be made.
HBITMAP IconToBitmap(HIMAGELIST images, int index, HBRUSH brush, bool as32Bit);

// Only the picture of a menu item: 0, or E_FAIL.
HRESULT SetMenuItemBitmap(HMENU menu, UINT item, bool byPosition, HBITMAP bitmap);

// The system's shield icon (small unless large), null where the system has
// none (before Vista); the caller destroys it.
HICON LoadShieldIcon(bool large);

// The shield icon drawn over brush, in the icon's own size; null without
// the icon.
HBITMAP DrawIconOnBitmap(HBRUSH brush, bool large);
