// Where a new window goes so that it hides nothing of another one: pure
// geometry in screen coordinates, without a window.
#pragma once

struct PlacementRect {
    int left, top, right, bottom;
};

struct PlacementPoint {
    int x, y;
};

// The top-left corner for a window of width by height beside the window
// `beside`: to its right, else below it, else to its left, else above it,
// the first place where the whole window lies inside the work area (moved
// along the side to fit). Where none is free, the window goes to the
// bottom of the work area, which keeps the other's title bar and menu free
// unless the work area is too small.
PlacementPoint PlaceBeside(const PlacementRect& beside, const PlacementRect& work, int width, int height);
