// The main window's menus, its tool bar and the help pages in the running
// program: an open menu and the tool bar as they show on the screen; help
// asked for from the menu, dialogs, the wizard and the syntax list opens the
// help file, and without it a note names the file missing.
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
        Start("");
    }
    void Start(const std::string& arguments, const std::string& path = BuiltProgram()) {
        if (program) {
            PostMessageA(window, WM_COMMAND, 40003, 0);
            EXPECT_EQ(program->WaitForExit(20), 0);
        }
        program.reset(new Program(arguments, path));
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
    // The help window, opened with the help file instead of a note, then
    // closed. (Wine has no HTML engine here: the window stays blank.)
    void ExpectHelpWindow(const char* asked) {
        WindowSearch search = {program->process.dwProcessId, "HH Parent", nullptr, nullptr};
        const bool shown = WaitFor(
            [&] {
                search.found = nullptr;
                EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
                return (search.found && IsWindowVisible(search.found)) || FindProgramBox(*program, "Hinweis");
            },
            20);
        HWND note = FindProgramBox(*program, "Hinweis");
        EXPECT_EQ(note, nullptr) << asked << ": " << WindowText(GetDlgItem(note, 0xFFFF));
        if (note) PostMessageA(note, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(shown && search.found) << asked;
        EXPECT_EQ(WindowText(search.found), "Quorvantix-Hilfe") << asked;
        PostMessageA(search.found, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntilGone(search.found)) << asked;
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

// F1 as the system hands it to the window (WM_HELP itself carries a pointer
// and cannot be posted).
void PressF1(HWND window) { PostMessageA(window, 0x004D, 0, 0); }  // WM_KEYF1

TEST_F(Menus, HelpOpensTheHelpFileFromTheMenuTheDialogsAndTheWizard) {
    PostMessageA(window, WM_COMMAND, 40008, 0);
    ExpectHelpWindow("Quorvantix-Hilfe");

    PostMessageA(window, WM_COMMAND, 40001, 0);
    HWND about = WaitForDialog(*program, "Über Quorvantix...");
    ASSERT_NE(about, nullptr);
    PressF1(about);
    ExpectHelpWindow("F1 in Über Quorvantix");
    ASSERT_TRUE(IsWindow(about));
    PressButton(about, IDOK);
    EXPECT_TRUE(WaitUntilGone(about));

    // F1 on a control of a wizard's page reaches the wizard.
    PostMessageA(window, WM_COMMAND, 10012, 0);
    HWND frame = WaitForDialog(*program, "Einrichtungs-Assistent");
    ASSERT_NE(frame, nullptr);
    PressButton(ShownWizardPage(frame), 1062);
    ASSERT_EQ(WaitForDialog(*program, "Einrichtungs-Assistent - Schritt 1 von 4", 10), frame);
    HWND control = GetWindow(ShownWizardPage(frame), GW_CHILD);
    ASSERT_NE(control, nullptr);
    PressF1(control);
    ExpectHelpWindow("F1 im Einrichtungs-Assistenten");
    PressButton(ShownWizardPage(frame), IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(frame));
}

TEST_F(Menus, TheSyntaxMessagesOpenTheirHelp) {
    WorkFolder folder("quorvantix_help_test");
    folder.Write("broken.prf", "print (1\r\n");
    Start("-f \"" + folder.File("broken.prf") + "\" -o \"" + folder.path.string() + "\"");
    // The check finds the error; "Ja" stops the build, the message stays listed.
    ASSERT_NE(StopAndSelectFirstMessage(*program, window), nullptr);

    PostMessageA(window, WM_COMMAND, 10006, 0);  // "Hilfe zum Eintrag"
    ExpectHelpWindow("Hilfe zum Eintrag");
    PostMessageA(window, WM_COMMAND, 10007, 0);  // "Details zum Eintrag"
    HWND details = WaitForDialog(*program, "Syntax-Fehler E0001");
    ASSERT_NE(details, nullptr);
    PressButton(details, 9);  // "Hilfe"
    ExpectHelpWindow("Hilfe im Detail-Dialog");
    PressButton(details, IDOK);
    EXPECT_TRUE(WaitUntilGone(details));
    EndWithoutSaving(*program, window);
    EXPECT_EQ(program->WaitForExit(30), 0);
    program.reset();
}

TEST_F(Menus, HelpWithoutTheHelpFileSaysSoAndTheProgramGoesOn) {
    // A copy of the program without its help folder.
    WorkFolder folder("quorvantix_without_help");
    const fs::path home = folder.path / "ein Ordner mit einem recht langen Namen" / "Quorvantix";
    fs::create_directories(home);
    fs::copy(fs::path(QVX_BINARY_DIR) / "bin" / "data", home / "data", fs::copy_options::recursive);
    fs::copy(fs::path(QVX_BINARY_DIR) / "bin" / "Quorvantix.exe", home / "Quorvantix.exe");
    Start("", (home / "Quorvantix.exe").make_preferred().string());

    PostMessageA(window, WM_COMMAND, 40008, 0);
    const std::string note = ConfirmHelpNote();
    EXPECT_NE(note.find("Hilfe ist nicht installiert"), std::string::npos) << note;
    // The whole path, in lines short enough for the box not to cut them.
    std::string joined;
    for (char c : note) {
        if (c != '\n') joined += c;
    }
    const std::string file = (home / "help" / "Quorvantix.chm").make_preferred().string();
    EXPECT_NE(joined.find(file), std::string::npos) << note;
    size_t run = 0;
    for (char c : note) {
        run = c == '\n' || c == ' ' ? 0 : run + 1;
        EXPECT_LE(run, 40u) << note;
        if (run > 40) break;
    }

    // A dialog's help: the note, then the dialog is still there and usable.
    PostMessageA(window, WM_COMMAND, 40001, 0);
    HWND about = WaitForDialog(*program, "Über Quorvantix...");
    ASSERT_NE(about, nullptr);
    PressF1(about);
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
