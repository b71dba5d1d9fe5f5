// What every program may use of the bitmap commands, without the graphics
// library: the copy modes, the clipboard's bitmap drawn into the window
// (CLIPLOADBMP) and SETTRUECOLOR.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

namespace {
// The copy modes 0 to 14, in the order of the raster operations the
// program names by number
// clang-format off
const DWORD kRasterOperations[] = {SRCCOPY,   SRCPAINT,  SRCAND,    SRCINVERT, SRCERASE,
                                   NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY,
                                   PATPAINT,  PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};
// clang-format on
bool s_bTrueColor = true;
}  // namespace

DWORD p_RasterOperation(long mode) {
    return mode >= 0 && mode < (long)(sizeof kRasterOperations / sizeof kRasterOperations[0]) ? kRasterOperations[mode]
                                                                                              : SRCCOPY;
}

// CLIPLOADBMP x, y, mode: the clipboard's bitmap drawn at x, y; nothing
// when the clipboard holds none
void ClipLoadBmp(long x, long y, long mode, long) {
    if (!OpenClipboard(NULL)) return;
    HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
    BITMAP info;
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        HDC source = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(source, bitmap);
        p_LockWindow();
        if (g_hBackDC)
            BitBlt(g_hBackDC, (int)x, (int)y, info.bmWidth, info.bmHeight, source, 0, 0, p_RasterOperation(mode));
        p_UnlockWindow();
        p_InvalidateWindow(NULL);
        SelectObject(source, old);
        DeleteDC(source);
    }
    CloseClipboard();
}

// True colour or the palette's nearest: every display this runs on has true
// colour, so the switch is only kept
void SetTrueColor(long on) { s_bTrueColor = on != 0; }
