// The German errors of the bitmap copies: a copy from a memory bitmap that
// was never made, pictures that are no bitmaps and files that are missing.
// The fixture program bitmap_copies.prf checks the copied pixels.
#include <functional>

#include "../runtime_test.h"
#include "pgdi.h"
#include "pwin.h"
#include "window_library.h"

namespace bitmap_copies_win32_test {

namespace {

// The copies lock the window library's window: started here, as the
// suite may run first
class BitmapCopies : public RuntimeTest {
protected:
    static void SetUpTestSuite() { StartWindowLibrary(); }
};

TEST_F(BitmapCopies, MissingSourcesAreRuntimeErrors) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    // The first runs before any memory bitmap exists
    const Case cases[] = {
        {[] { MCopyBmp(0, 0, 1, 1, 0, 0, 0); },
         "Fehler in MCopyBmp:\nEs gibt keine Speicherbitmap (MCLS oder MLOADBMP fehlt)."},
        {[] { MCls(0, 5); }, "Fehler in MCls:\nDie Speicherbitmap braucht eine Breite und Höhe über 0."},
        {[] { CopyPic(12345, 0, 0, 1, 1, 0, 0, 0); }, "Fehler in CopyPic:\nDas Bild ist kein gültiges Bitmap-Handle."},
        {[] { MLoadBmp(_S("fehlt.bmp")); }, "Fehler in MLoadBmp:\nDas Bild \"fehlt.bmp\" kann nicht geladen werden."},
        {[] { PlayMetaFile_prf(_S("fehlt.emf"), 0, 0, 10, 10); },
         "Fehler in PlayMetaFile:\nDie Metadatei \"fehlt.emf\" kann nicht geladen werden."},
    };
    for (const Case& c : cases) EXPECT_EQ(ERROR_OF(c.call()), c.text);
}

}  // namespace

}  // namespace bitmap_copies_win32_test
