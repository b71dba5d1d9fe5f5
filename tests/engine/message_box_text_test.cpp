// Paths in message boxes: a run the box cannot wrap is broken into lines
// that it shows whole.

#include <gtest/gtest.h>

#include "engine/message_box_text.h"

namespace message_box_text_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(MessageBoxText, LongRunsAreBrokenAfterTheirSeparators) {
    // clang-format off
    const Case cases[] = {
        {"", ""},
        {"Die Datei wurde nicht gefunden.", "Die Datei wurde nicht gefunden."},
        // Forty characters still fit; blanks and line ends stay as they are.
        {"C:\\Programme\\Quorvantix\\help\\Hilfe.chm1", "C:\\Programme\\Quorvantix\\help\\Hilfe.chm1"},
        {"a b\n\nc\td", "a b\n\nc\td"},
        // The file name stays whole on a line of its own.
        {"Die Quorvantix-Hilfe ist nicht installiert:\n\nZ:\\work\\wt\\f60a\\build\\win64\\bin\\help\\Quorvantix.chm\n\nwurde nicht gefunden.",
         "Die Quorvantix-Hilfe ist nicht installiert:\n\nZ:\\work\\wt\\f60a\\build\\win64\\bin\\help\\\nQuorvantix.chm\n\nwurde nicht gefunden."},
        // Each line ends at the last separator that fits, "/" as well.
        {"C:\\Dokumente und Einstellungen\\Anna\\Eigene Dateien\\Profan-Programme\\Zinsrechnung\\zinsen.prf",
         "C:\\Dokumente und Einstellungen\\Anna\\Eigene Dateien\\Profan-Programme\\Zinsrechnung\\\nzinsen.prf"},
        {"/home/anna/quellen/xprofan/beispiele/fenster/menues/hauptmenue.prf",
         "/home/anna/quellen/xprofan/beispiele/\nfenster/menues/hauptmenue.prf"},
        // Without a separator (or with one only in front) the run is cut.
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmn\nopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"},
        {"\\EinSehrLangerFreigabeNameOhneTrennzeichenDazwischen.prf",
         "\\EinSehrLangerFreigabeNameOhneTrennzeich\nenDazwischen.prf"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(BrokenForMessageBox(c.in), c.out) << c.in;
}

}  // namespace

}  // namespace message_box_text_test
