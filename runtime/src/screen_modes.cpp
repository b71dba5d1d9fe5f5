// What SCREEN asks of the display, worked out without touching it:
// screen_modes_win32.cpp tests the mode and sets it.
#include "runtime_internal.h"

namespace {
// The sizes of SCREEN's modes 1 to 5
const p_screen_mode kModes[] = {{640, 480, 0}, {800, 600, 0}, {1024, 768, 0}, {1280, 1024, 0}, {1600, 1200, 0}};
}  // namespace

bool p_ScreenModeFor(long mode, long colours, p_screen_mode* wanted) {
    if (mode < 0 || mode > (long)(sizeof kModes / sizeof kModes[0])) return false;
    *wanted = mode == 0 ? p_screen_mode{0, 0, 0} : kModes[mode - 1];
    if (colours < 0) return false;
    if (colours <= 32) {
        wanted->bits = (int)colours;
        return true;
    }
    // A number of colours: a power of two gives its bits
    int bits = 0;
    while ((1L << bits) < colours && bits < 31) ++bits;
    if ((1L << bits) != colours) return false;
    wanted->bits = bits;
    return true;
}
