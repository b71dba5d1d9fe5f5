// The menu items' pictures. The pictures are kept here from the main
// window's creation to its destruction; the menu only borrows them.
#include "app/menu_pictures.h"

#include <shellapi.h>

#include <vector>

#include "app/resource.h"
#include "engine/file_helpers.h"

namespace {

// Owns each bitmap handed to the menu, once each: the shield serves several items but has a single
// entry, so FreeMenuBitmaps deletes no handle twice.
std::vector<HBITMAP> menuBitmaps;

struct MenuPicture {
    int menu;  // position on the menu bar
    int command;
    int image;  // of the tool bar
};

// clang-format off
const MenuPicture ToolBarPictures[] = {
    {0, CMD_NEW, 0},                 {0, CMD_OPEN, 7},              {0, CMD_SAVE, 8},
    {1, CMD_TRANSLATION_OPTIONS, 6}, {1, CMD_COMPILER_SETTINGS, 1}, {1, CMD_INCLUDE_PATHS, 4},
    {4, CMD_HELP, 2},                {4, CMD_ABOUT, 3},
};
// clang-format on

// The commands of the menu "&Extras" that run an elevated copy.
constexpr int ExtrasMenu = 3;
const int ShieldCommands[] = {CMD_SHELL_ADD, CMD_SHELL_REMOVE, CMD_REGISTER_TYPE};

// A bitmap of width x height compatible with the screen, filled with brush.
HBITMAP FilledBitmap(HDC screen, HDC memory, int width, int height, HBRUSH brush) {
    // Made from the screen's DC, because a fresh memory DC holds a monochrome 1x1 bitmap and a
    // bitmap compatible with that would lose its colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    if (!bitmap) return nullptr;
    // Stays selected on return, so that the caller can draw at once; the caller must select the
    // old bitmap back before it deletes this one or hands it on.
    SelectObject(memory, bitmap);
    const RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    return bitmap;
}

// The drawn picture as 32 bits a pixel, bottom-up: the reference colour
// becomes transparent, every other colour opaque.
HBITMAP WithAlpha(HDC screen, HDC memory, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return nullptr;
    // The top left pixel stands for the background, so the picture must leave that corner free;
    // pixels of exactly the same colour elsewhere turn transparent too.
    const COLORREF reference = GetPixel(memory, 0, 0);
    DWORD* pixel = static_cast<DWORD*>(bits);
    // A positive biHeight puts the bottom row first in memory, hence y runs downwards. Rows of
    // 32-bit pixels have no padding, so one pointer goes through them all: at 16 x 16 it starts
    // with (0, 15) and ends with (15, 0).
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // A COLORREF has red in its lowest byte, the bitmap has blue there: 0x000080FF (red
            // 255, green 128) is stored as 0xFFFF8000.
            const COLORREF colour = GetPixel(memory, x, y);
            *pixel++ = colour == reference
                           ? 0
                           : 0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
        }
    }
    GdiFlush();
    return dib;
}

}  // namespace

bool IsCompositionEnabled() {
    if (!IsVistaOrLater()) return false;
    using CompositionFunction = HRESULT(WINAPI*)(BOOL*);
    // Kept after the first successful lookup; a failed one is tried again at the next call. The
    // library is never freed, since this pointer leads into it.
    static CompositionFunction function = nullptr;
    if (!function) {
        HMODULE module = GetModuleHandleA("DWMAPI");
        if (!module) module = LoadLibraryA("DWMAPI.DLL");
        if (module) {
            function = reinterpret_cast<CompositionFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "DwmIsCompositionEnabled")));
        }
        if (!function) return false;
    }
    BOOL enabled = FALSE;
    return SUCCEEDED(function(&enabled)) && enabled;
}

// The caller owns the result. It is null when the list gives no size or a bitmap cannot be made;
// with as32Bit the drawn bitmap is only a step on the way and is deleted here, even if the
// conversion fails.
HBITMAP IconToBitmap(HIMAGELIST images, int index, HBRUSH brush, bool as32Bit) {
    int width = 0, height = 0;
    if (!ImageList_GetIconSize(images, &width, &height) || width <= 0 || height <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ original = GetCurrentObject(memory, OBJ_BITMAP);
    HBITMAP drawn = FilledBitmap(screen, memory, width, height, brush);
    HBITMAP result = drawn;
    if (drawn) {
        // Drawn through the mask, so the brush's colour stays around the picture; WithAlpha relies
        // on that to find the background.
        ImageList_Draw(images, index, memory, 0, 0, ILD_TRANSPARENT);
        if (as32Bit) {
            result = WithAlpha(screen, memory, width, height);
            // Only after WithAlpha, which reads the pixels through this DC, and before
            // DeleteObject, which fails on a bitmap still selected.
            SelectObject(memory, original);
            DeleteObject(drawn);
        }
    }
    SelectObject(memory, original);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return result;
}

HRESULT SetMenuItemBitmap(HMENU menu, UINT item, bool byPosition, HBITMAP bitmap) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = bitmap;
    return SetMenuItemInfoA(menu, item, byPosition, &info) ? 0 : E_FAIL;
}

// The caller must destroy the icon. Null when SHELL32 is not loaded or lacks the function; the
// standard icon is tried only where the function exists.
HICON LoadShieldIcon(bool large) {
    using StockIconFunction = HRESULT(WINAPI*)(SHSTOCKICONID, UINT, SHSTOCKICONINFO*);
    HMODULE shell = GetModuleHandleA("SHELL32");
    StockIconFunction function =
        shell
            ? reinterpret_cast<StockIconFunction>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetStockIconInfo")))
            : nullptr;
    if (!function) return nullptr;
    SHSTOCKICONINFO info = {};
    info.cbSize = sizeof info;
    if (SUCCEEDED(function(SIID_SHIELD, SHGSI_ICON | (large ? 0 : SHGSI_SMALLICON), &info)) && info.hIcon) {
        return info.hIcon;
    }
    // Some systems answer without an icon: the shield among the standard
    // icons (IDI_SHIELD), as a copy of our own.
    const int side = GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON);
    // A shared icon must not be destroyed, yet DrawIconOnBitmap destroys whatever it gets, hence
    // the copy.
    HANDLE shared = LoadImageA(nullptr, MAKEINTRESOURCEA(32518), IMAGE_ICON, side, side, LR_SHARED);
    return shared ? static_cast<HICON>(CopyImage(shared, IMAGE_ICON, side, side, 0)) : nullptr;
}

HBITMAP DrawIconOnBitmap(HBRUSH brush, bool large) {
    HICON icon = LoadShieldIcon(large);
    if (!icon) return nullptr;
    ICONINFO parts = {};
    BITMAP colour = {};
    HBITMAP result = nullptr;
    if (GetIconInfo(icon, &parts)) {
        // An icon without a colour bitmap leaves the size at 0 and so yields no result.
        if (parts.hbmColor) GetObjectA(parts.hbmColor, sizeof colour, &colour);
        if (colour.bmWidth > 0 && colour.bmHeight > 0) {
            HDC screen = GetDC(nullptr);
            HDC memory = CreateCompatibleDC(screen);
            const HGDIOBJ original = GetCurrentObject(memory, OBJ_BITMAP);
            result = FilledBitmap(screen, memory, colour.bmWidth, colour.bmHeight, brush);
            if (result) DrawIconEx(memory, 0, 0, icon, colour.bmWidth, colour.bmHeight, 0, nullptr, DI_NORMAL);
            SelectObject(memory, original);
            DeleteDC(memory);
            ReleaseDC(nullptr, screen);
        }
        // GetIconInfo made both bitmaps for this call; they would leak otherwise.
        if (parts.hbmColor) DeleteObject(parts.hbmColor);
        if (parts.hbmMask) DeleteObject(parts.hbmMask);
    }
    DestroyIcon(icon);
    return result;
}

void SetMenuBitmaps(HWND window, HIMAGELIST images) {
    FreeMenuBitmaps();
    HMENU bar = GetMenu(window);
    // A system brush, which is not ours to delete.
    HBRUSH brush = GetSysColorBrush(COLOR_MENU);
    for (const MenuPicture& picture : ToolBarPictures) {
        HBITMAP bitmap = IconToBitmap(images, picture.image, brush, true);
        // A picture that fails leaves its item without one; the rest still get theirs.
        if (!bitmap) continue;
        menuBitmaps.push_back(bitmap);
        SetMenuItemBitmap(GetSubMenu(bar, picture.menu), picture.command, false, bitmap);
    }
    if (HBITMAP shield = DrawIconOnBitmap(brush, false)) {
        menuBitmaps.push_back(shield);
        for (int command : ShieldCommands) SetMenuItemBitmap(GetSubMenu(bar, ExtrasMenu), command, false, shield);
    }
}

// The items still name the deleted handles afterwards, so this belongs before new pictures are set
// or when the menu goes. Calling it again does nothing, as the list is empty.
void FreeMenuBitmaps() {
    for (HBITMAP bitmap : menuBitmaps) DeleteObject(bitmap);
    menuBitmaps.clear();
}
