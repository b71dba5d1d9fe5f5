/*
 * Tries four spots around the other window, each already slid along its side, and takes the first
 * that fits whole.
 */
#include "app/window_placement.h"

namespace {

// value moved into low..high; low when the range is empty.
int Clamp(int value, int low, int high) {
    if (value > high) value = high;
    return value < low ? low : value;
}

bool Inside(const PlacementPoint& at, const PlacementRect& work, int width, int height) {
    return at.x >= work.left && at.y >= work.top && at.x + width <= work.right && at.y + height <= work.bottom;
}

}  // namespace

PlacementPoint PlaceBeside(const PlacementRect& beside, const PlacementRect& work, int width, int height) {
    // With a work area of 0 to 1024, width 600 and beside.left 700, alongX becomes 424.
    const int alongX = Clamp(beside.left, work.left, work.right - width);
    const int alongY = Clamp(beside.top, work.top, work.bottom - height);
    const PlacementPoint candidates[] = {
        {beside.right, alongY},
        {alongX, beside.bottom},
        {beside.left - width, alongY},
        {alongX, beside.top - height},
    };
    for (const PlacementPoint& at : candidates) {
        if (Inside(at, work, width, height)) return at;
    }
    // A window taller than the work area starts at its top, losing its lower end.
    return {alongX, Clamp(work.bottom - height, work.top, work.bottom)};
}
