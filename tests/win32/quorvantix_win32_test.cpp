// Quorvantix.exe itself, started as a process of its own with real windows:
// command-line builds that end the program, and a session driven through the
// main window's messages (a dropped file, its "Neues Projekt" dialog,
// Starten, a menu command, closing).
// Each build runs make.bat with the Dev-C++ 5 compiler folder of this build
// tree; its last line in make.txt shows that the run went to its end.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/quorvantix_program.h"
#include "support/win32_windows.h"

namespace quorvantix_win32_test {

namespace fs = std::filesystem;

namespace {

// The work folder inside the build tree: make.bat and the compiler folder
// see the same drive there.
using QuorvantixProgram = HelloProgramTest;

TEST_F(QuorvantixProgram, CommandLineBuildsEndTheProgramWhenTheyAreOver) {
    struct Case {
        const char* options;
        bool makeTxt;  // make.bat ran, its output saved
    };
    const Case cases[] = {
        {"-silent -close", true},
        {"-silent -close -notxt", false},
        // -close ends the program without a make.bat run as well.
        {"-silent -close -nomake", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::error_code ignored;
        fs::remove_all(built, ignored);
        Program program("-f \"" + source + "\" -o \"" + out.string() + "\" " + c.options);
        ASSERT_TRUE(program.started);
        EXPECT_EQ(program.WaitForExit(180), 0);
        EXPECT_TRUE(fs::exists(built / "hello.cpp"));
        EXPECT_TRUE(fs::exists(built / "make.bat"));
        EXPECT_EQ(fs::exists(built / "make.txt"), c.makeTxt) << Listing(built);
        // make.bat compiled and linked the program unless -nomake kept it from running.
        EXPECT_EQ(fs::exists(built / "hello.exe"), std::string(c.options).find("-nomake") == std::string::npos)
            << Listing(built);
        if (c.makeTxt) {
            const std::string log = ReadAll(built / "make.txt");
            EXPECT_NE(log.find("Finished.\r\n"), std::string::npos) << log;
            // Written as the bytes came: no line break gains a second CR.
            EXPECT_EQ(log.find("\r\r"), std::string::npos) << log;
        }
    }
}

TEST_F(QuorvantixProgram, BuildsAFileDroppedOnTheWindowAndClosesOnRequest) {
    Program program("-o \"" + out.string() + "\"");
    ASSERT_TRUE(program.started);
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = program.MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
    HWND log = FindChild(window, "RichEdit");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("Quorvantix ") == 0; }, 10)) << WindowText(log);

    // The drop: a DROPFILES block with one ANSI path, as the shell makes it.
    ASSERT_TRUE(program.DropFiles(window, {source}));

    // The dropped source opens "Neues Projekt"; "Anlegen" makes it the
    // current project, shown on the page.
    HWND dialog = WaitForDialog(program, "Neues Projekt");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(WindowText(GetDlgItem(dialog, 1002)).find("hello.cpp"), std::string::npos)
        << WindowText(GetDlgItem(dialog, 1002));
    PressButton(dialog, IDOK);
    HWND page = FindChild(window, "Quorvantix-Projektseite");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(page) != 0; }, 20));
    EXPECT_TRUE(WaitFor([&] { return WindowText(GetDlgItem(page, 1034)).find("hello.prf") != std::string::npos; }, 5))
        << WindowText(GetDlgItem(page, 1034));

    PostMessageA(page, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1000)));
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(built); }, 180)) << WindowText(log);
    const std::string text = WindowText(log);
    EXPECT_NE(text.find("Projekt erfolgreich übersetzt!"), std::string::npos) << text;
    EXPECT_NE(text.find("Eingabe: " + source), std::string::npos) << text;

    // "Löschen" from the log's menu leaves the banner alone.
    PostMessageA(window, WM_COMMAND, 10011, 0);
    EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("erfolgreich") == std::string::npos; }, 10));
    EXPECT_EQ(WindowText(log).find("Quorvantix "), 0u) << WindowText(log);

    // "Beenden" ends the program normally once make.bat is over (the new
    // project was never saved: No to the save question).
    PostMessageA(window, WM_COMMAND, 40003, 0);
    HWND question = WaitForDialog(program, "Frage");
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(program.WaitForExit(30), 0);
}

// The program's folder holds no folder but its own: its file dialogs show
// them to the user. What the tests need (the test plug-ins) lies elsewhere.
TEST(ProgramFolder, HoldsNoFolderButTheProgramsOwn) {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QVX_BINARY_DIR) / "bin")) {
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"data", "help", "include", "lib", "plugins"}));
}

}  // namespace

}  // namespace quorvantix_win32_test
