// SCREEN's mode and colour values as the display mode they ask for
#include "runtime_test.h"

namespace screen_modes_test {

namespace {

TEST(ScreenModes, ModeAndColoursGiveTheDisplayMode) {
    struct Case {
        long mode, colours;
        bool known;
        int width, height, bits;
    };
    const Case cases[] = {
        {1, 0, true, 640, 480, 0},  // bits 0: the depth stays
        {2, 16, true, 800, 600, 16},    {3, 32, true, 1024, 768, 32},
        {4, 24, true, 1280, 1024, 24},  {5, 8, true, 1600, 1200, 8},
        {0, 0, true, 0, 0, 0},        // the mode the program found
        {0, 16, true, 0, 0, 16},      // its size with other colours
        {1, 256, true, 640, 480, 8},  // numbers of colours
        {1, 65536, true, 640, 480, 16}, {1, 16777216, true, 640, 480, 24},
        {1, 1000, false, 0, 0, 0},      {1, -1, false, 0, 0, 0},
        {6, 0, false, 0, 0, 0},         {-1, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        p_screen_mode wanted = {0, 0, 0};
        EXPECT_EQ(p_ScreenModeFor(c.mode, c.colours, &wanted), c.known) << c.mode << ", " << c.colours;
        if (!c.known) continue;
        EXPECT_EQ(wanted.width, c.width) << c.mode << ", " << c.colours;
        EXPECT_EQ(wanted.height, c.height) << c.mode << ", " << c.colours;
        EXPECT_EQ(wanted.bits, c.bits) << c.mode << ", " << c.colours;
    }
}

}  // namespace

}  // namespace screen_modes_test
