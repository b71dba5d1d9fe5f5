// SCREEN changes the display mode while the program runs; CHARSET and
// ORIENTATION set the character set and the text angle of the fonts USEFONT
// makes from then on.
//
// A display mode is only set after the display has said it can show it
// (CDS_TEST), and only for the running program (CDS_FULLSCREEN, never into
// the registry); the program's end puts back the mode it found. So a mode
// the display lacks (any but its one mode on a virtual display) changes
// nothing.
#include <windows.h>

#include "pbase.h"
#include "pgdi.h"
#include "runtime_internal.h"

namespace {
int s_nCharSet = DEFAULT_CHARSET;
int s_nAngle = 0;
bool s_bModeChanged = false;
}  // namespace

// SCREEN mode, colours: mode 1 to 5 for 640x480 to 1600x1200, 0 for the
// mode the program found; colours in bits per pixel (0 keeps them) or as
// a number of colours
void Screen(long mode, long colour) {
    p_screen_mode wanted;
    if (!p_ScreenModeFor(mode, colour, &wanted)) return;
    if (wanted.width == 0 && wanted.bits == 0) {
        p_RestoreScreenMode();
        return;
    }
    DEVMODEA display = {};
    display.dmSize = sizeof display;
    if (wanted.width == 0) {
        // Only the colours: the size of the mode the program found
        DEVMODEA start = {};
        start.dmSize = sizeof start;
        if (!EnumDisplaySettingsA(NULL, ENUM_REGISTRY_SETTINGS, &start)) return;
        wanted.width = (int)start.dmPelsWidth;
        wanted.height = (int)start.dmPelsHeight;
    }
    display.dmPelsWidth = (DWORD)wanted.width;
    display.dmPelsHeight = (DWORD)wanted.height;
    display.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if (wanted.bits > 0) {
        display.dmBitsPerPel = (DWORD)wanted.bits;
        display.dmFields |= DM_BITSPERPEL;
    }
    if (ChangeDisplaySettingsA(&display, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return;
    if (ChangeDisplaySettingsA(&display, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) s_bModeChanged = true;
}

void p_RestoreScreenMode() {
    if (!s_bModeChanged) return;
    ChangeDisplaySettingsA(NULL, 0);
    s_bModeChanged = false;
}

// CHARSET n: the character set number of LOGFONT (0 ANSI, 1 the system's,
// 2 symbols, 255 OEM, ...); another value gives the system's
void CharSet(long charSet) { s_nCharSet = charSet >= 0 && charSet <= 255 ? (int)charSet : DEFAULT_CHARSET; }

// ORIENTATION n: the angle of the text in tenths of a degree, counter-
// clockwise from the baseline
void Orientation(long mode) { s_nAngle = (int)(mode % 3600); }

int p_FontCharSet() { return s_nCharSet; }
int p_FontAngle() { return s_nAngle; }
