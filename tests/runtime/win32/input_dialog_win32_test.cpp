// INPUT$ as a user meets it: the dialog opens with the given text selected,
// what is typed replaces it, OK gives the line, Abbrechen and the close box
// give "". Without a main window the calling thread serves the dialog.
#include <thread>

#include "../../support/quorvantix_program.h"
#include "../../support/win32_windows.h"
#include "../runtime_test.h"
#include "pwin.h"

namespace {

using quorvantix_test::FindChild;
using quorvantix_test::PressButton;
using quorvantix_test::WaitFor;

struct Case {
    const char* typed;
    UINT answer;  // the button pressed, or WM_CLOSE
    const char* result;
};

// Types into the dialog as the keyboard would and answers it
void AnswerDialog(const Case& c, bool* found) {
    HWND dialog = nullptr;
    // Visible only once its controls are there
    *found = WaitFor(
        [&] {
            dialog = FindWindowA("QuorvantixProgramInput", "Eingabe");
            return dialog && IsWindowVisible(dialog);
        },
        20);
    if (!*found) return;
    HWND edit = FindChild(dialog, "Edit");
    for (const char* p = c.typed; *p; ++p) SendMessageA(edit, WM_CHAR, (WPARAM)(unsigned char)*p, 1);
    if (c.answer == WM_CLOSE)
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    else
        PressButton(dialog, (int)c.answer);
}

TEST(InputDialog, TypedLineOnOkEmptyOnCancel) {
    SKIP_WITHOUT_WINDOWS();
    const Case cases[] = {
        {"Anna M\xfcller", IDOK, "Anna M\xfcller"},
        {"", IDOK, "Vorgabe"},
        {"Anna", IDCANCEL, ""},
        {"Anna", WM_CLOSE, ""},
    };
    for (const Case& c : cases) {
        bool found = false;
        std::thread user(AnswerDialog, std::cref(c), &found);
        p_string result = InputBox(_S("Eingabe"), _S("Ihr Name:"), _S("Vorgabe"));
        user.join();
        EXPECT_TRUE(found) << c.typed;
        EXPECT_EQ(Bytes(result), c.result) << c.typed << " / " << c.answer;
        EXPECT_EQ(FindWindowA("QuorvantixProgramInput", nullptr), nullptr) << "the dialog stays open";
    }
}

}  // namespace
