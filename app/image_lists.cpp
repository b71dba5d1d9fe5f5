/*
 * Turns a bitmap resource holding a row of images into a masked image list, optionally recolouring
 * its grey pixels with the system's button colours first. The strip is loaded, its top-left pixel
 * is read as the transparent colour, and the list is built from both. A separate helper resizes a
 * child window.
 */
#include "app/image_lists.h"

namespace {

constexpr COLORREF Grey = RGB(128, 128, 128);

// A DIB section keeps the resource's own colours, so the exact comparison with Grey does not
// depend on the screen's colour depth.
HBITMAP LoadStrip(HINSTANCE instance, int bitmap) {
    return static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(bitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Takes the strip over: it is deleted whether or not the list was made.
HIMAGELIST ImageListOf(HBITMAP strip, COLORREF mask, int width, int height) {
    HIMAGELIST list = ImageList_Create(width, height, ILC_MASK | ILC_COLOR24, 0, 16);
    if (list) {
        ImageList_SetBkColor(list, CLR_NONE);
        ImageList_AddMasked(list, strip, mask);
    }
    DeleteObject(strip);
    return list;
}

// Top-left pixel of the strip, after emboss recolouring when asked.
COLORREF PrepareStrip(HBITMAP strip, int width, bool emboss) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, strip);
    if (emboss && width > 0) {
        BITMAP info = {};
        GetObjectA(strip, sizeof info, &info);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        for (int y = 0; y < info.bmHeight; ++y) {
            for (int x = 0; x < info.bmWidth; ++x) {
                if (GetPixel(memory, x, y) != Grey) continue;
                SetPixelV(memory, x, y, shadow);
                // The highlight stays inside the same image of the strip.
                const int right = x + 1;
                // With width 16, a grey pixel at x 15 gets no highlight, since 16 starts the next
                // image. A grey neighbour is left alone because the next row still has to turn it
                // into shadow.
                if (right % width != 0 && right < info.bmWidth && y + 1 < info.bmHeight &&
                    GetPixel(memory, right, y + 1) != Grey)
                    SetPixelV(memory, right, y + 1, highlight);
            }
        }
    }
    // Read after the recolouring, so the mask matches the pixels as they are now, even if the
    // corner was grey.
    const COLORREF mask = GetPixel(memory, 0, 0);
    // The strip must leave the device context before the image list can use it or DeleteObject can
    // free it.
    SelectObject(memory, old);
    DeleteDC(memory);
    return mask;
}

}  // namespace

HIMAGELIST CreateImageListFromBitmap(HINSTANCE instance, int bitmap, int width, int height) {
    HBITMAP strip = LoadStrip(instance, bitmap);
    if (!strip) return nullptr;
    return ImageListOf(strip, PrepareStrip(strip, width, false), width, height);
}

HIMAGELIST LoadSysColorBitmap(HINSTANCE instance, int bitmap, int width, int height) {
    HBITMAP strip = LoadStrip(instance, bitmap);
    if (!strip) return nullptr;
    return ImageListOf(strip, PrepareStrip(strip, width, true), width, height);
}

// Position and size both come from the client area, which equals the whole window only for a child
// without a border. Nothing is repainted here.
void GrowWindow(HWND window, int dx, int dy) {
    RECT client;
    GetClientRect(window, &client);
    POINT corner = {0, 0};
    MapWindowPoints(window, GetParent(window), &corner, 1);
    SetWindowPos(window, nullptr, corner.x, corner.y, client.right + dx, client.bottom + dy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}
