// Copies of bitmaps: the memory bitmap (MCLS, MLOADBMP, %HDC2) and the
// rectangles copied between it, the window and bitmap handles, straight or
// stretched, with the copy modes of DRAWPIC; icons drawn into the window;
// the screen or a window put on the clipboard; metafiles played into the window. CLIPLOADBMP and
// SETTRUECOLOR, which every program may use, are in clipboard_bitmap_win32.cpp. A rectangle is its top-left
// corner and its width and height.
#include <windows.h>

#include "pbase.h"
#include "pgdi.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdio.h>

HDC g_hMemDC = NULL;
int g_hDC2 = 0;

namespace {
HBITMAP s_hMemBitmap = NULL;
HGDIOBJ s_hOldMemBitmap = NULL;

// Replaces the memory bitmap by bitmap (owned from then on); under the lock
void SetMemoryBitmap(HBITMAP bitmap) {
    if (!g_hMemDC) {
        HDC screen = GetDC(NULL);
        g_hMemDC = CreateCompatibleDC(screen);
        ReleaseDC(NULL, screen);
        g_hDC2 = (int)(INT_PTR)g_hMemDC;
    }
    HGDIOBJ old = SelectObject(g_hMemDC, bitmap);
    if (!s_hOldMemBitmap) s_hOldMemBitmap = old;
    if (s_hMemBitmap) DeleteObject(s_hMemBitmap);
    s_hMemBitmap = bitmap;
}

HDC MemoryDC(const char* function) {
    if (!g_hMemDC) p_RuntimeError(function, "Es gibt keine Speicherbitmap (MCLS oder MLOADBMP fehlt).");
    return g_hMemDC;
}

// One copy of width x height at source into target, stretched to the
// target's size when that differs; the window repaints when it was drawn on
void Copy(HDC target, long x, long y, long width, long height, HDC source, long sx, long sy, long sourceWidth,
          long sourceHeight, long mode) {
    if (!target || !source) return;
    if (width == sourceWidth && height == sourceHeight)
        BitBlt(target, (int)x, (int)y, (int)width, (int)height, source, (int)sx, (int)sy, p_RasterOperation(mode));
    else
        StretchBlt(target, (int)x, (int)y, (int)width, (int)height, source, (int)sx, (int)sy, (int)sourceWidth,
                   (int)sourceHeight, p_RasterOperation(mode));
}

class Locked {
public:
    Locked() { p_LockWindow(); }
    ~Locked() {
        p_UnlockWindow();
        p_InvalidateWindow(NULL);
    }
};

// A bitmap handle of the program selected into a device context of its own
class Selected {
public:
    Selected(long picture, const char* function) : m_dc(CreateCompatibleDC(NULL)) {
        HBITMAP bitmap = (HBITMAP)(LONG_PTR)picture;
        BITMAP info;
        if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP || !GetObjectA(bitmap, sizeof info, &info)) {
            DeleteDC(m_dc);
            p_RuntimeError(function, "Das Bild ist kein gültiges Bitmap-Handle.");
        }
        m_old = SelectObject(m_dc, bitmap);
    }
    ~Selected() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old = NULL;
};

// The clipboard takes the bitmap and owns it from then on
void ToClipboard(HBITMAP bitmap) {
    if (!bitmap) return;
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        if (SetClipboardData(CF_BITMAP, bitmap)) bitmap = NULL;
        CloseClipboard();
    }
    if (bitmap) DeleteObject(bitmap);
}

// A copy of a rectangle of a device context as a bitmap of its own
HBITMAP CopyOf(HDC source, int x, int y, int width, int height) {
    if (width < 1 || height < 1) return NULL;
    HBITMAP copy = CreateCompatibleBitmap(source, width, height);
    HDC target = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(target, copy);
    BitBlt(target, 0, 0, width, height, source, x, y, SRCCOPY);
    SelectObject(target, old);
    DeleteDC(target);
    return copy;
}

void ScreenToClipboard(int x, int y, int width, int height) {
    HDC screen = GetDC(NULL);
    HBITMAP copy = CopyOf(screen, x, y, width, height);
    ReleaseDC(NULL, screen);
    ToClipboard(copy);
}

HICON IconOf(const p_variant& icon, const p_variant& which) {
    if (icon.Type() == QRVTX_VARIANT_STRING) {
        // An icon file, or the icon of a program or DLL by index or name
        p_string file = (p_string)icon;
        HICON loaded = which.Type() == QRVTX_VARIANT_STRING
                           ? NULL
                           : (HICON)LoadImageA(NULL, file.Text(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
        if (loaded) return loaded;
        HMODULE module = LoadLibraryExA(file.Text(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        if (module && which.Type() == QRVTX_VARIANT_STRING)
            return (HICON)LoadImageA(module, ((p_string)which).Text(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
        return ExtractIconA(GetModuleHandleA(NULL), file.Text(), (UINT)(long)which);
    }
    // A standard icon by its number, or an icon handle
    long number = (long)icon;
    if (number >= 32512 && number < 32768) return LoadIconA(NULL, MAKEINTRESOURCEA(number));
    return (HICON)(LONG_PTR)number;
}
}  // namespace

// MCLS width, height[, colour]: a new memory bitmap filled with the colour
// (white without one)
void MCls(long width, long height, long colour) {
    if (width < 1 || height < 1) p_RuntimeError("MCls", "Die Speicherbitmap braucht eine Breite und Höhe über 0.");
    HDC screen = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, (int)width, (int)height);
    ReleaseDC(NULL, screen);
    if (!bitmap) p_RuntimeError("MCls", "Die Speicherbitmap kann nicht angelegt werden.");
    p_LockWindow();
    SetMemoryBitmap(bitmap);
    RECT all = {0, 0, (int)width, (int)height};
    HBRUSH brush = CreateSolidBrush(colour < 0 ? RGB(255, 255, 255) : (COLORREF)colour);
    FillRect(g_hMemDC, &all, brush);
    DeleteObject(brush);
    p_UnlockWindow();
}

// MLOADBMP file: the picture becomes the memory bitmap, in its size
void MLoadBmp(const p_string& file) {
    HBITMAP bitmap = (HBITMAP)LoadImageA(NULL, file.Text(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!bitmap) {
        char text[400];
        snprintf(text, sizeof text, "Das Bild \"%.300s\" kann nicht geladen werden.", file.Text());
        p_RuntimeError("MLoadBmp", text);
    }
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    g_nBmpX = info.bmWidth;
    g_nBmpY = info.bmHeight;
    p_LockWindow();
    SetMemoryBitmap(bitmap);
    p_UnlockWindow();
}

void CopyBmp(long x1, long y1, long x2, long y2, long x3, long y3, long mode, long) {
    Locked locked;
    Copy(g_hBackDC, x3, y3, x2, y2, g_hBackDC, x1, y1, x2, y2, mode);
}

void MCopyBmp(long x1, long y1, long x2, long y2, long x3, long y3, long mode, long) {
    Locked locked;
    Copy(g_hBackDC, x3, y3, x2, y2, MemoryDC("MCopyBmp"), x1, y1, x2, y2, mode);
}

void CopySizedBmp(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode) {
    Locked locked;
    Copy(g_hBackDC, x3, y3, x4, y4, g_hBackDC, x1, y1, x2, y2, mode);
}

void MCopySizedBmp(long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode) {
    Locked locked;
    Copy(g_hBackDC, x3, y3, x4, y4, MemoryDC("MCopySizedBmp"), x1, y1, x2, y2, mode);
}

// COPYBMPTOMEM: a rectangle of the window into the memory bitmap at x3, y3
void CopyBmpToMem(long x1, long y1, long x2, long y2, long x3, long y3) {
    Locked locked;
    Copy(MemoryDC("CopyBmpToMem"), x3, y3, x2, y2, g_hBackDC, x1, y1, x2, y2, 0);
}

void CopyPic(long picture, long x1, long y1, long x2, long y2, long x3, long y3, long mode, long) {
    Selected source(picture, "CopyPic");
    Locked locked;
    Copy(g_hBackDC, x3, y3, x2, y2, source.dc(), x1, y1, x2, y2, mode);
}

void CopySizedPic(long picture, long x1, long y1, long x2, long y2, long x3, long y3, long x4, long y4, long mode) {
    Selected source(picture, "CopySizedPic");
    Locked locked;
    Copy(g_hBackDC, x3, y3, x4, y4, source.dc(), x1, y1, x2, y2, mode);
}

// DRAWICON handle, x, y (or a standard icon's number), and DRAWEXTICON
// file, index, x, y or DRAWLIBICON file, name, x, y
void DrawIcon_prf(const p_variant& icon, const p_variant& a, const p_variant& b, long c) {
    const bool fromFile = icon.Type() == QRVTX_VARIANT_STRING;
    HICON handle = IconOf(icon, a);
    if (!handle) return;
    long x = fromFile ? (long)b : (long)a, y = fromFile ? c : (long)b;
    Locked locked;
    if (g_hBackDC) DrawIconEx(g_hBackDC, (int)x, (int)y, handle, 0, 0, 0, NULL, DI_NORMAL);
}

// SCREENCOPY: the screen (or its rectangle) on the clipboard; WINCOPY the
// picture of a window with its frame
void ScreenCopy() { ScreenToClipboard(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

void ScreenCopy(long x1, long y1, long x2, long y2) { ScreenToClipboard((int)x1, (int)y1, (int)x2, (int)y2); }

void WinCopy(long window) {
    RECT area;
    HWND handle = window ? (HWND)(LONG_PTR)window : g_hMainWindow;
    if (!GetWindowRect(handle, &area)) return;
    ScreenToClipboard(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// PLAYMETAFILE file, x, y, width, height: an enhanced metafile drawn into
// the rectangle; a file that is none is a run-time error naming it
void PlayMetaFile_prf(const p_string& file, long x, long y, long width, long height) {
    HENHMETAFILE picture = GetEnhMetaFileA(file.Text());
    if (!picture) {
        char text[400];
        snprintf(text, sizeof text, "Die Metadatei \"%.300s\" kann nicht geladen werden.", file.Text());
        p_RuntimeError("PlayMetaFile", text);
    }
    RECT area = {(int)x, (int)y, (int)(x + width), (int)(y + height)};
    {
        Locked locked;
        if (g_hBackDC) PlayEnhMetaFile(g_hBackDC, picture, &area);
    }
    DeleteEnhMetaFile(picture);
}
