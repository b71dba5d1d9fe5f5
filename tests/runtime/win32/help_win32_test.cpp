// WINHELP with a help file that is not there: a German note names it, the
// user closes it and the program goes on; the help viewer is never started.
#include <string>
#include <thread>

#include "../../support/quorvantix_program.h"
#include "../../support/win32_windows.h"
#include "../runtime_test.h"
#include "pwin.h"

namespace help_win32_test {

namespace {

using quorvantix_test::WaitFor;
using quorvantix_test::WindowText;

TEST(Help, AMissingHelpFileIsANoteAndTheProgramGoesOn) {
    SKIP_WITHOUT_WINDOWS();
    for (const p_variant& topic : {_V(0L), _V(12L), _V(_S("Suchen"))}) {
        std::string note;
        std::thread user([&] {
            HWND box = nullptr;
            if (!WaitFor([&] { return (box = FindWindowA("#32770", "Hilfe")) != nullptr; }, 20)) return;
            note = WindowText(GetDlgItem(box, 0xFFFF));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        WinHelp_prf(_S("Z:\\fehlt\\hilfe.hlp"), topic);
        user.join();
        EXPECT_EQ(note, "Die Hilfedatei \"Z:\\fehlt\\hilfe.hlp\" gibt es nicht.");
        EXPECT_EQ(FindWindowA("MS_WINHELP", nullptr), nullptr) << "no viewer for a missing file";
    }
}

}  // namespace

}  // namespace help_win32_test
