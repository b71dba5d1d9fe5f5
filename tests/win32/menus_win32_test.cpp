// The main window's menus, its tool bar and the help pages in the running
// program: an open menu and the tool bar as they show on the screen, and help
// asked for without the help file, from the main window and from a dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/quorvantix_program.h"
#include "support/win32_windows.h"

namespace menus_win32_test {

namespace {

namespace fs = std::filesystem;

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        PutFreshSettings();
        program.reset(new Program(""));
        ASSERT_TRUE(program->started);
        ASSERT_TRUE(
            WaitFor([&] { return (window = program->MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
    }
    void TearDown() override {
        if (program) {
            PostMessageA(window, WM_COMMAND, 40003, 0);
            program->WaitForExit(20);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey);
    }
    // The note that the help is missing, shown and closed; its text.
    std::string ConfirmHelpNote() {
        HWND note = nullptr;
        if (!WaitFor([&] { return (note = FindProgramBox(*program, "Hinweis")) != nullptr; }, 20)) return "<none>";
        const std::string text = WindowText(GetDlgItem(note, 0xFFFF));
        PostMessageA(note, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitUntilGone(note));
        return text;
    }

    std::unique_ptr<Program> program;
    HWND window = nullptr;
};

TEST_F(Menus, TheExtrasMenuOpensAndIsDrawn) {
    // Alt+E, as the keyboard would open it. (Its pictures show only under
    // desktop composition, which Wine does not report.)
    PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    WindowSearch search = {program->process.dwProcessId, "#32768", nullptr, nullptr};
    ASSERT_TRUE(WaitFor(
        [&] {
            search.found = nullptr;
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
            return search.found && IsWindowVisible(search.found);
        },
        20));
    const fs::path folder = TestFolder() / "dialog-pictures";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    RedrawWindow(search.found, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_GE(CountScreenColours(search.found, (folder / "extras-menu.bmp").c_str()), 4);
    PostMessageA(window, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(search.found); }, 10));
}

// The screen's pixels in a window's rectangle.
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

void MoveMouseTo(int x, int y) {
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
}

TEST_F(Menus, TheToolBarIsPaintedAndItsHoverFrameGoesWithTheMouse) {
    HWND toolBar = FindChild(window, "ToolbarWindow32");
    ASSERT_NE(toolBar, nullptr);
    RECT rect;
    GetWindowRect(toolBar, &rect);
    MoveMouseTo(rect.right - 5, rect.bottom + 60);
    RedrawWindow(toolBar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Sleep(500);
    // Mostly the face colour of buttons, not the black of an unpainted strip.
    const std::vector<COLORREF> before = ScreenPixels(toolBar);
    size_t face = 0;
    for (COLORREF pixel : before) face += pixel == GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(face, before.size() * 3 / 4) << face << " of " << before.size();

    // Over the first button its frame shows; once the mouse has left it is gone.
    MoveMouseTo(rect.left + 14, (rect.top + rect.bottom) / 2);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(toolBar) != before; }, 5));
    MoveMouseTo(rect.right - 5, rect.bottom + 60);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(toolBar) == before; }, 5));
}

TEST_F(Menus, HelpWithoutTheHelpFileSaysSoAndTheProgramGoesOn) {
    PostMessageA(window, WM_COMMAND, 40008, 0);
    EXPECT_NE(ConfirmHelpNote().find("Hilfe ist nicht installiert"), std::string::npos);

    // A dialog's help: the note, then the dialog is still there and usable.
    PostMessageA(window, WM_COMMAND, 40001, 0);
    HWND about = WaitForDialog(*program, "Über Quorvantix...");
    ASSERT_NE(about, nullptr);
    // F1 as the system hands it to the window (WM_HELP itself carries a
    // pointer and cannot be posted).
    PostMessageA(about, 0x004D, 0, 0);  // WM_KEYF1
    EXPECT_NE(ConfirmHelpNote().find("Quorvantix.chm"), std::string::npos);
    ASSERT_TRUE(IsWindow(about));
    PressButton(about, IDOK);
    EXPECT_TRUE(WaitUntilGone(about));

    PostMessageA(window, WM_COMMAND, 40003, 0);
    EXPECT_EQ(program->WaitForExit(30), 0);
    program.reset();
}

}  // namespace

}  // namespace menus_win32_test
