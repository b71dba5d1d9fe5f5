// Where the first make.bat console goes beside the main window: never over
// it where the work area leaves room, always inside the work area.
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace window_placement_test {

namespace {

// The expected points fix the order in which the sides are tried: right, below, left, above. A
// side is free when the window fits between the main window and that edge of the work area.
TEST(PlaceBeside, TakesTheFirstFreeSideInsideTheWorkArea) {
    const PlacementRect screen = {0, 0, 1280, 1024};
    struct Case {
        const char* what;
        PlacementRect beside, work;
        int width, height;
        PlacementPoint at;
    };
    // Rectangles read left, top, right, bottom. In the "above" row 1215 + 640 passes 1280, 1000 +
    // 320 passes 1024 and 600 - 640 is negative, which leaves y = 600 - 320 = 280. In the last row
    // 300 - 320 would be -20, so the work area's top left corner wins.
    const Case cases[] = {
        {"right", {100, 100, 500, 400}, screen, 640, 320, {500, 100}},
        {"below: the main window at its default place", {150, 150, 765, 620}, screen, 640, 320, {150, 620}},
        {"left", {700, 100, 1200, 800}, screen, 640, 320, {60, 100}},
        {"above", {600, 600, 1215, 1000}, screen, 640, 320, {600, 280}},
        {"right, moved up to fit", {700, 950, 1000, 1020}, screen, 200, 100, {1000, 924}},
        {"below, moved left to fit", {900, 100, 1280, 600}, screen, 640, 320, {640, 600}},
        {"a work area beside a task bar", {60, 0, 675, 470}, {60, 0, 1280, 1024}, 600, 320, {675, 0}},
        {"the main window partly off the screen", {-300, 100, 315, 570}, screen, 640, 320, {315, 100}},
        {"no side free: the bottom of the work area", {0, 0, 1280, 1024}, screen, 640, 320, {0, 704}},
        {"a work area smaller than the window", {0, 0, 600, 300}, {0, 0, 600, 300}, 640, 320, {0, 0}},
    };
    for (const Case& c : cases) {
        const PlacementPoint at = PlaceBeside(c.beside, c.work, c.width, c.height);
        // A mismatch does not end the loop, so the row's text must tell which case failed.
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

}  // namespace

}  // namespace window_placement_test
