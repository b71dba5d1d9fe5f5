// The program's image lists made from its own bitmap strips under Wine: the
// mask, the number of images, and the disabled strip's emboss in the
// system's colours.
#include "app/image_lists.h"

#include <gtest/gtest.h>

#include "app/resource.h"

namespace image_lists_test {

namespace {

// Loads the bitmap strips through the program's own functions, draws single images over a known
// colour and compares pixels with the strip as stored. Selected holds a bitmap in a memory
// context; DrawnImage and Strip build on it for the drawn result and for the source. Pixel x of an
// image is found in the strip at the image's index times its side plus x, which links the two. The
// last test checks how a control grows and needs no bitmap.
constexpr COLORREF Grey = RGB(128, 128, 128);
// Shows through where an image paints nothing, so an untouched pixel can be told from a painted
// one.
constexpr COLORREF Backdrop = RGB(1, 2, 3);

HINSTANCE Resources() { return GetModuleHandleA(nullptr); }

// A bitmap selected into a memory context of its own, for reading pixels.
class Selected {
public:
    // Takes ownership of the bitmap, which must not be selected into another context at the same
    // time.
    explicit Selected(HBITMAP picture) : memory(CreateCompatibleDC(nullptr)), bitmap(picture) {
        old = SelectObject(memory, bitmap);
    }
    ~Selected() {
        // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    // A copy would delete the same bitmap and context a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }
    HDC Context() const { return memory; }

private:
    HDC memory;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Image index drawn over the backdrop.
class DrawnImage : public Selected {
public:
    // CreateBitmap without initial data leaves the pixels undefined, which is why the whole square
    // is filled before drawing. At 32 bits a pixel the backdrop's colour is kept exactly.
    DrawnImage(HIMAGELIST images, int index, int side) : Selected(CreateBitmap(side, side, 1, 32, nullptr)) {
        HBRUSH brush = CreateSolidBrush(Backdrop);
        RECT all = {0, 0, side, side};
        FillRect(Context(), &all, brush);
        DeleteObject(brush);
        // ILD_TRANSPARENT leaves the masked pixels alone, whatever background colour the list has.
        ImageList_Draw(images, index, Context(), 0, 0, ILD_TRANSPARENT);
    }
};

// The strip as stored, to find where its greys are.
class Strip : public Selected {
public:
    // As a DIB section the bitmap keeps its stored colours instead of being converted to the
    // display's format, so the comparison with Grey is exact.
    explicit Strip(int id)
        : Selected(static_cast<HBITMAP>(
              LoadImageA(Resources(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {}
};

TEST(ImageLists, StripsBecomeMaskedImagesOfTheirSize) {
    struct Case {
        int bitmap;
        int side;
        int images;
    };
    // The count follows from the width of the strip: nine images of 16 pixels take 144, three of
    // 14 take 42.
    const Case cases[] = {{IDB_TOOLBAR, 16, 9}, {IDB_SYNTAX_LIST, 14, 3}};
    for (const Case& c : cases) {
        HIMAGELIST images = CreateImageListFromBitmap(Resources(), c.bitmap, c.side, c.side);
        ASSERT_NE(images, nullptr) << c.bitmap;
        EXPECT_EQ(ImageList_GetImageCount(images), c.images) << c.bitmap;
        int width = 0, height = 0;
        ImageList_GetIconSize(images, &width, &height);
        EXPECT_EQ(width, c.side);
        EXPECT_EQ(height, c.side);
        // The strip's top-left colour is the mask: the backdrop shows there.
        DrawnImage drawn(images, 0, c.side);
        EXPECT_EQ(drawn.At(0, 0), Backdrop) << c.bitmap;
        ImageList_Destroy(images);
    }
}

TEST(ImageLists, TheDisabledStripsGreyTakesTheSystemsShadowWithAnEmbossedHighlight) {
    const int side = 16;
    HIMAGELIST images = LoadSysColorBitmap(Resources(), IDB_TOOLBAR_GREY, side, side);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(ImageList_GetImageCount(images), 9);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // With equal colours the checks below could not tell the shadow from the highlight.
    ASSERT_NE(shadow, highlight);

    Strip strip(IDB_TOOLBAR_GREY);
    int greys = 0, embossed = 0;
    for (int image = 0; image < 9; ++image) {
        DrawnImage drawn(images, image, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // For image 2 and x = 5 this reads column 2 * 16 + 5 = 37 of the strip.
                if (strip.At(image * side + x, y) != Grey) continue;
                ++greys;
                EXPECT_EQ(drawn.At(x, y), shadow) << image << ": " << x << "," << y;
                // Below and right of a grey, inside the image, unless grey too.
                if (x + 1 < side && y + 1 < side && strip.At(image * side + x + 1, y + 1) != Grey) {
                    ++embossed;
                    EXPECT_EQ(drawn.At(x + 1, y + 1), highlight) << image << ": " << x << "," << y;
                }
            }
        }
    }
    // Without these two counts the test would pass on a strip in which no grey was found.
    EXPECT_GT(greys, 0);
    EXPECT_GT(embossed, 0);
    ImageList_Destroy(images);
}

TEST(ImageLists, AMissingBitmapGivesNoList) {
    // No bitmap has this id, and both functions must answer with null instead of an empty list.
    EXPECT_EQ(CreateImageListFromBitmap(Resources(), 9999, 16, 16), nullptr);
    EXPECT_EQ(LoadSysColorBitmap(Resources(), 9999, 16, 16), nullptr);
}

TEST(ImageLists, GrowWindowKeepsTheCornerAndAddsToTheClientSize) {
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 20, 30, 75, 23, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // The button has no border, so its client area starts out as 75 x 23 and becomes 76 x 25.
    GrowWindow(child, 1, 2);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 76);
    EXPECT_EQ(client.bottom, 25);
    POINT corner = {0, 0};
    // Turns the child's own corner into the parent's coordinates, where it was placed at 20, 30.
    MapWindowPoints(child, parent, &corner, 1);
    EXPECT_EQ(corner.x, 20);
    EXPECT_EQ(corner.y, 30);
    DestroyWindow(parent);
}

}  // namespace

}  // namespace image_lists_test
