// The pictures of the main window's menu items under Wine, on a menu bar
// laid out as the program's and a tool-bar image list whose images each
// show one colour in their top rows.
#include "app/menu_pictures.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/resource.h"

namespace menu_pictures_test {

namespace {

// Width and height of one image. The strip, the image list and the pixel indices in the tests all
// build on it.
constexpr int Side = 16;
// Colours of the fixed palette, so that they stay exact on any display.
const COLORREF ImageColours[] = {RGB(128, 0, 0),   RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128),
                                 RGB(0, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(0, 0, 255)};

// Image i: its colour in rows 0 to 3 of columns 4 to 11, the rest masked.
HIMAGELIST MakeToolBarImages() {
    const int count = sizeof ImageColours / sizeof ImageColours[0];
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP strip = CreateCompatibleBitmap(screen, Side * count, Side);
    // GDI keeps a bitmap bound to the context it is selected into, so the old one goes back before
    // the strip reaches the image list.
    HGDIOBJ old = SelectObject(memory, strip);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // Image 2, for example, has its coloured block at strip columns 36 to 43. The
                // magenta around it is not among ImageColours, so masking it never removes a
                // block.
                const bool coloured = y < 4 && x >= 4 && x < 12;
                SetPixel(memory, i * Side + x, y, coloured ? ImageColours[i] : RGB(255, 0, 255));
            }
        }
    }
    SelectObject(memory, old);
    HIMAGELIST images = ImageList_Create(Side, Side, ILC_COLOR24 | ILC_MASK, count, 0);
    // The strip is cut by the list's image width, so 144 pixels give nine images. The list keeps
    // its own copy, and the strip can go.
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    DeleteObject(strip);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return images;
}

// The five menus of the menu bar with the items that matter here.
HMENU MakeMenuBar() {
    const std::vector<std::vector<int>> menus = {
        {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVE_AS, CMD_EXIT},
        {CMD_TRANSLATION_OPTIONS, CMD_COMPILER_SETTINGS, CMD_INCLUDE_PATHS},
        {CMD_NO_PLUGINS},
        {CMD_SETUP_WIZARD, CMD_SHELL_ADD, CMD_SHELL_REMOVE, CMD_REGISTER_TYPE},
        {CMD_HELP, CMD_ABOUT},
    };
    HMENU bar = CreateMenu();
    for (const std::vector<int>& commands : menus) {
        HMENU popup = CreatePopupMenu();
        for (int command : commands) AppendMenuA(popup, MF_STRING, command, "Eintrag");
        // The bar takes over the popup and destroys it along with itself.
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Menü");
    }
    return bar;
}

// Searches by command through the submenus too. Null means either that the item has no picture or
// that it was not found.
HBITMAP PictureOf(HMENU bar, int command) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    if (!GetMenuItemInfoA(bar, command, FALSE, &info)) return nullptr;
    return info.hbmpItem;
}

class MenuPictures : public ::testing::Test {
protected:
    void SetUp() override {
        images = MakeToolBarImages();
        // The window owns the menu bar from here on and destroys it in DestroyWindow, so TearDown
        // does not free it.
        window = CreateWindowA("STATIC", "Menüs", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, MakeMenuBar(), nullptr,
                               nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // Comes while the menu still exists. A test may already have freed the pictures, so this
        // can be the second call.
        FreeMenuBitmaps();
        DestroyWindow(window);
        ImageList_Destroy(images);
    }
    HIMAGELIST images = nullptr;
    HWND window = nullptr;
};

TEST_F(MenuPictures, CommandsWithAButtonShowItsImageWithTransparentBackground) {
    SetMenuBitmaps(window, images);
    HMENU bar = GetMenu(window);
    struct Case {
        int command;
        int image;
    };
    const Case cases[] = {
        {CMD_NEW, 0},   {CMD_OPEN, 7},
        {CMD_SAVE, 8},  {CMD_TRANSLATION_OPTIONS, 6},
        {CMD_HELP, 2},  {CMD_COMPILER_SETTINGS, 1},
        {CMD_ABOUT, 3}, {CMD_INCLUDE_PATHS, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HBITMAP picture = PictureOf(bar, c.command);
        ASSERT_NE(picture, nullptr);
        DIBSECTION dib = {};
        // GetObject fills a whole DIBSECTION only for a DIB section; a plain bitmap yields just
        // the smaller BITMAP size.
        ASSERT_EQ(GetObjectA(picture, sizeof dib, &dib), static_cast<int>(sizeof dib)) << "not a DIB section";
        ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
        ASSERT_EQ(dib.dsBm.bmWidth, Side);
        ASSERT_GT(dib.dsBmih.biHeight, 0) << "rows bottom-up";
        // At 32 bits a row needs no padding, so row r, column c is at r * Side + c.
        const DWORD* pixels = static_cast<const DWORD*>(dib.dsBm.bmBits);
        // The last stored row is the image's top row.
        const DWORD top = pixels[(Side - 1) * Side + 4];
        const COLORREF colour = ImageColours[c.image];
        // COLORREF has red in the low byte, the DIB has blue there, hence the swap. RGB(128, 0, 0)
        // must appear as 0xFF800000, fully opaque.
        EXPECT_EQ(top, 0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour));
        EXPECT_EQ(pixels[4], 0u) << "the background is fully transparent";
        // Index 240 is the top row's column 0, left of the coloured block and therefore masked.
        EXPECT_EQ(pixels[(Side - 1) * Side], 0u);
    }
    for (int command : {CMD_SAVE_AS, CMD_EXIT, CMD_NO_PLUGINS, CMD_SETUP_WIZARD}) {
        EXPECT_EQ(PictureOf(bar, command), nullptr) << command;
    }
}

TEST_F(MenuPictures, TheElevatedCommandsShareTheShieldUntilThePicturesAreFreed) {
    // Only checks that the system can supply the icon, so a missing one is told apart from a
    // missing picture.
    HICON shield = LoadShieldIcon(false);
    ASSERT_NE(shield, nullptr) << "the system has no shield icon";
    DestroyIcon(shield);
    SetMenuBitmaps(window, images);
    HMENU bar = GetMenu(window);
    HBITMAP picture = PictureOf(bar, CMD_SHELL_ADD);
    ASSERT_NE(picture, nullptr);
    // Equal handles show one shared bitmap, not three alike.
    EXPECT_EQ(PictureOf(bar, CMD_SHELL_REMOVE), picture);
    EXPECT_EQ(PictureOf(bar, CMD_REGISTER_TYPE), picture);
    BITMAP size = {};
    ASSERT_TRUE(GetObjectA(picture, sizeof size, &size));
    EXPECT_EQ(size.bmWidth, GetSystemMetrics(SM_CXSMICON));

    HBITMAP saved = PictureOf(bar, CMD_NEW);
    FreeMenuBitmaps();
    // GetObjectType gives 0 for a handle that is no longer a GDI object, which shows that the
    // bitmap was really deleted.
    EXPECT_EQ(GetObjectType(picture), 0u);
    EXPECT_EQ(GetObjectType(saved), 0u);
}

}  // namespace

}  // namespace menu_pictures_test
