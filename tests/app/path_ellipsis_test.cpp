// A long path in a narrow field: its start, "...", and the whole last part.
#include "app/path_ellipsis.h"

#include <gtest/gtest.h>

namespace path_ellipsis_test {

namespace {

TEST(MiddleEllipsis, KeepsTheStartAndTheWholeLastPart) {
    struct Case {
        const char* path;
        size_t width;  // in characters
        const char* shown;
    };
    const Case cases[] = {
        {"C:\\kurz.prf", 20, "C:\\kurz.prf"},
        {"C:\\Dokumente\\Finanzen\\Zinsen rechnen.prf", 40, "C:\\Dokumente\\Finanzen\\Zinsen rechnen.prf"},
        {"C:\\Dokumente\\Finanzen\\Zinsen rechnen.prf", 30, "C:\\Dokum...\\Zinsen rechnen.prf"},
        {"C:\\Dokumente\\Finanzen\\Zinsen rechnen.prf", 25, "C:\\...\\Zinsen rechnen.prf"},
        {"C:\\Dokumente\\Finanzen\\Zinsen rechnen.prf", 22, "...\\Zinsen rechnen.prf"},
        // A folder keeps its last part with the final separator.
        {"C:\\Programme\\Quorvantix\\out\\Zinsen_rechnen_cpp\\", 30, "C:\\Prog...\\Zinsen_rechnen_cpp\\"},
        {"Z:/home/anna/xprofan/lange/namen/prog.prf", 24, "Z:/home/anna.../prog.prf"},
        // Not even the last part fits: "..." and the last part, cut by the field.
        {"C:\\Dokumente\\Zinsen rechnen mit Zinseszins.prf", 20, "...\\Zinsen rechnen mit Zinseszins.prf"},
        // No separator: the start and "...".
        {"Zinsen rechnen mit Zinseszins.prf", 20, "Zinsen rechnen mi..."},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const std::string shown = MiddleEllipsis(c.path, [&](const std::string& text) {
            ++asked;
            return text.size() <= c.width;
        });
        EXPECT_EQ(shown, c.shown) << c.path << " in " << c.width;
        EXPECT_LE(asked, 10) << c.path;
    }
}

}  // namespace

}  // namespace path_ellipsis_test
