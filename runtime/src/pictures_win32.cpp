// Pictures on the main window: bitmaps loaded from BMP files or given by
// handle drawn at a position (DRAWPIC, LOADBMP) or stretched (DRAWSIZEDPIC),
// rectangles of the window saved as BMP files or put on the clipboard
// (SAVEBMP, SAVEBMPTOCLIP) and bitmaps saved by handle (SAVEPIC). All work on
// the window's backing bitmap, under its lock.
#include <windows.h>

#include "bmp_files.h"
#include "pbase.h"
#include "pgdi.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdio.h>

int g_nBmpX = 0;
int g_nBmpY = 0;
int g_nBmpBits = 0;

namespace {
// A picture argument: a file name loads a BMP file (owned, deleted after
// drawing), a number is a bitmap handle of the program. A file that cannot
// be loaded is a run-time error naming it.
class Picture {
public:
    Picture(const p_variant& picture, const char* function) {
        if (picture.Type() == QRVTX_VARIANT_STRING) {
            p_string file = (p_string)picture;
            m_bitmap = (HBITMAP)LoadImageA(NULL, file.Text(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
            if (!m_bitmap) {
                char text[400];
                snprintf(text, sizeof text, "Das Bild \"%.300s\" kann nicht geladen werden.", file.Text());
                p_RuntimeError(function, text);
            }
            m_owned = true;
        } else {
            m_bitmap = (HBITMAP)(LONG_PTR)(long)picture;
        }
        BITMAP info;
        if (!m_bitmap || !GetObjectA(m_bitmap, sizeof info, &info))
            p_RuntimeError(function, "Das Bild ist kein gültiges Bitmap-Handle.");
        m_width = info.bmWidth;
        m_height = info.bmHeight;
        g_nBmpX = m_width;
        g_nBmpY = m_height;
        g_nBmpBits = info.bmBitsPixel;
    }
    ~Picture() {
        if (m_owned) DeleteObject(m_bitmap);
    }
    // Draws it into the backing bitmap at x, y in width x height
    void Draw(long x, long y, long width, long height, long mode) const {
        p_LockWindow();
        if (g_hBackDC) {
            HDC source = CreateCompatibleDC(g_hBackDC);
            HGDIOBJ old = SelectObject(source, m_bitmap);
            if (width == m_width && height == m_height)
                BitBlt(g_hBackDC, (int)x, (int)y, m_width, m_height, source, 0, 0, p_RasterOperation(mode));
            else
                StretchBlt(g_hBackDC, (int)x, (int)y, (int)width, (int)height, source, 0, 0, m_width, m_height,
                           p_RasterOperation(mode));
            SelectObject(source, old);
            DeleteDC(source);
        }
        p_UnlockWindow();
        p_InvalidateWindow(NULL);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HBITMAP m_bitmap = NULL;
    bool m_owned = false;
    int m_width = 0, m_height = 0;
};

// The pixels of a bitmap as rows from the top, 0x00RRGGBB each
std::vector<uint32_t> PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
    std::vector<uint32_t> pixels((size_t)width * (size_t)height);
    BITMAPINFO info = p_Rgb32Info(width, -height);  // from the top
    if (!GetDIBits(dc, bitmap, 0, (UINT)height, pixels.data(), &info, DIB_RGB_COLORS)) pixels.clear();
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// A copy of the rectangle x1, y1 - x2, y2 of the backing bitmap, or NULL
HBITMAP CopyOfWindow(long x1, long y1, long x2, long y2, int* width, int* height) {
    *width = (int)(x2 > x1 ? x2 - x1 : x1 - x2);
    *height = (int)(y2 > y1 ? y2 - y1 : y1 - y2);
    if (*width < 1 || *height < 1) return NULL;
    HBITMAP copy = NULL;
    p_LockWindow();
    if (g_hBackDC) {
        copy = CreateCompatibleBitmap(g_hBackDC, *width, *height);
        HDC target = CreateCompatibleDC(g_hBackDC);
        HGDIOBJ old = SelectObject(target, copy);
        BitBlt(target, 0, 0, *width, *height, g_hBackDC, (int)(x1 < x2 ? x1 : x2), (int)(y1 < y2 ? y1 : y2), SRCCOPY);
        SelectObject(target, old);
        DeleteDC(target);
    }
    p_UnlockWindow();
    return copy;
}

// Writes bitmap as a BMP file; false when that failed
bool WriteBmpFile(const p_string& file, HBITMAP bitmap, int width, int height) {
    HDC screen = GetDC(NULL);
    std::vector<uint32_t> pixels = PixelsOf(screen, bitmap, width, height);
    ReleaseDC(NULL, screen);
    std::vector<unsigned char> bytes = p_BmpFileBytes(width, height, pixels.empty() ? NULL : pixels.data());
    FILE* out = bytes.empty() ? NULL : fopen(file.Text(), "wb");
    bool written = out && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out && fclose(out) != 0) written = false;
    return written;
}

// A file that could not be written is a run-time error naming it
void CheckWritten(bool written, const p_string& file, const char* function) {
    if (written) return;
    char text[400];
    snprintf(text, sizeof text, "Die Datei \"%.300s\" kann nicht geschrieben werden.", file.Text());
    p_RuntimeError(function, text);
}
}  // namespace

// DRAWPIC and LOADBMP: picture, x, y; copy mode
void DrawPic(const p_variant& picture, const p_variant& a, const p_variant& b, const p_variant& c, long /*mode*/,
             long /*extra*/) {
    Picture drawn(picture, "DrawPic");
    drawn.Draw((long)a, (long)b, drawn.Width(), drawn.Height(), (long)c);
}

// DRAWSIZEDPIC and LOADSIZEDBMP: picture, x, y - width, height; copy mode
void DrawSizedPic(const p_variant& picture, const p_variant& a, const p_variant& b, long c, long d, long e,
                  long /*mode*/) {
    Picture drawn(picture, "DrawSizedPic");
    drawn.Draw((long)a, (long)b, c, d, e);
}

void SaveBmp(const p_string& file, long x1, long y1, long x2, long y2) {
    int width, height;
    HBITMAP copy = CopyOfWindow(x1, y1, x2, y2, &width, &height);
    const bool written = copy && WriteBmpFile(file, copy, width, height);
    if (copy) DeleteObject(copy);
    CheckWritten(written, file, "SaveBmp");
}

void SavePic(const p_string& file, long picture, long /*mode*/) {
    Picture saved(p_variant(picture), "SavePic");
    CheckWritten(WriteBmpFile(file, (HBITMAP)(LONG_PTR)picture, saved.Width(), saved.Height()), file, "SavePic");
}

// The clipboard takes the bitmap and owns it from then on
void SaveBmpToClip(long x1, long y1, long x2, long y2) {
    int width, height;
    HBITMAP copy = CopyOfWindow(x1, y1, x2, y2, &width, &height);
    if (!copy) return;
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        if (SetClipboardData(CF_BITMAP, copy)) copy = NULL;
        CloseClipboard();
    }
    if (copy) DeleteObject(copy);
}

int BitsPixel() {
    HDC screen = GetDC(NULL);
    int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(NULL, screen);
    return bits;
}
