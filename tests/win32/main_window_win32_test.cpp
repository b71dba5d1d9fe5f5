// The main window of a program folder of its own (the program, its data and
// the test plug-ins in its plugins folder), driven through its messages: the
// plug-in menus and their status-line help, a manual plug-in run from its
// menu item, the after-make plug-in run once by a build, a switched plug-in
// stored at exit; the syntax check finding errors in a dropped source and
// both answers to its question; the make.bat console beside the main window
// and Alt+F4 while it runs; the recent projects as they are opened and
// reopened; the save question.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "project/project.h"
#include "support/quorvantix_program.h"
#include "support/win32_windows.h"

namespace main_window_win32_test {

namespace fs = std::filesystem;
using namespace quorvantix_test;

namespace {

std::string PluginKey(int point) {
    return std::string(SettingsKey) + "\\Plug-Ins\\{7E57A000-0000-4000-8000-00000000000" + std::to_string(point) + "}";
}

DWORD ActiveValue(int point) {
    DWORD value = 99;
    DWORD size = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, PluginKey(point).c_str(), "Active", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

BOOL CALLBACK TakeEdit(HWND child, LPARAM parameter) {
    char name[16] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(parameter) = child;
    return FALSE;
}

// The edit field for the file name in a file dialog: the one edit among its
// descendants (inside the file-name combo box in the Explorer style).
HWND FileNameEdit(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(dialog, TakeEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

class MainWindowOfOwnFolder : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        PutFreshSettings();
        program = CopyProgramWithPlugins(folder.path / "program", {"testplug3.qvp", "testplug4.qvp"});
        fs::create_directories(folder.path / "out");
        out = fs::path(folder.path / "out").make_preferred();
        pluginLog = folder.File("plugins.log");
        SetEnvironmentVariableA("QVX_TEST_PLUGIN_LOG", pluginLog.c_str());
    }
    // Later tests of this process reload the settings from the registry
    // during their builds: they find the build tree's compiler there, not an
    // empty key.
    void TearDown() override {
        SetEnvironmentVariableA("QVX_TEST_PLUGIN_LOG", nullptr);
        PutFreshSettings();
    }

    // The main window once it is shown; null when the program did not start
    // or show it in time.
    HWND StartedWindow(Program& started) {
        EXPECT_TRUE(started.started);
        if (!started.started) return nullptr;
        HWND window = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (window = started.MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
        return window;
    }

    // Drops the source on the window and presses the project page's
    // "Starten".
    void DropAndStart(Program& started, HWND window, const std::string& source) {
        ASSERT_TRUE(started.DropFiles(window, {source}));
        // A dropped source opens "Neues Projekt"; "Anlegen" makes it the project.
        WindowSearch search = {started.process.dwProcessId, "#32770", "Neues Projekt", nullptr};
        ASSERT_TRUE(WaitFor(
            [&] {
                search.found = nullptr;
                EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr;
            },
            20));
        PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(search.found, IDOK)));
        HWND page = FindChild(window, "Quorvantix-Projektseite");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page) != 0; }, 20));
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1000)));
    }

    // A project file of the source name.prf, written as the program writes
    // it.
    std::string ProjectFile(const std::string& name) {
        folder.Write(name + ".prf", "print \"" + name + "\"\r\n");
        Project project;
        project.Init(folder.File(name + ".prf").c_str(), out.string().c_str());
        project.MakeName(true);
        EXPECT_EQ(project.SaveAs(folder.File(name + ".qvx").c_str()), 0);
        return folder.File(name + ".qvx");
    }

    // The status line for a menu item, as the menu shows it.
    static std::string Hint(HWND window, int command) {
        SendMessageA(window, WM_MENUSELECT, MAKEWPARAM(command, MF_STRING), 0);
        return WindowText(FindChild(window, STATUSCLASSNAMEA));
    }
    // The hint once the status bar shows it: a project's load that ends
    // later writes its own line there and may take the place of the hint.
    static bool Hinted(HWND window, int command, const std::string& expected) {
        return WaitFor([&] { return Hint(window, command) == expected; }, 20);
    }

    WorkFolder folder{"main_window_test"};
    std::string program;
    fs::path out;
    std::string pluginLog;
};

TEST_F(MainWindowOfOwnFolder, RunsThePluginsOfItsMenusAndAfterMake) {
    // The after-make plug-in is switched on, as the user left it last time.
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, PluginKey(3).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD on = 1;
    RegSetValueExA(key, "Active", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
    RegCloseKey(key);
    folder.Write("hello.prf", "print \"Hallo\"\r\n");

    Program started("-o \"" + out.string() + "\"", program);
    HWND window = StartedWindow(started);
    ASSERT_NE(window, nullptr);
    HWND status = FindChild(window, STATUSCLASSNAMEA);
    ASSERT_NE(status, nullptr);

    // The items exist with their plug-ins: the manual one's index comes
    // after the others.
    struct Case {
        int command;
        const char* text;
    };
    const Case hints[] = {
        {1000, "Verwaltet die Optionen zu Testplug 3"},
        {2000, "Testplug 3 - Start automatisch nach dem Erstellen"},
        {2001, "Testplug 4 - Start manuell"},
        {3001, "Zeigt Informationen zu Testplug 4"},
    };
    for (const Case& hint : hints) {
        SCOPED_TRACE(hint.command);
        EXPECT_EQ(Hint(window, hint.command), hint.text);
    }
    EXPECT_EQ(Hint(window, 2002).find("Testplug"), std::string::npos) << WindowText(status);

    // Choosing the manual plug-in runs it with the manual table.
    PostMessageA(window, WM_COMMAND, 2001, 0);
    EXPECT_TRUE(WaitFor([&] { return ReadAll(pluginLog).find("run 4 ") != std::string::npos; }, 20))
        << ReadAll(pluginLog);

    // A build runs the after-make plug-in once, on the project it built.
    DropAndStart(started, window, folder.File("hello.prf"));
    const fs::path built = out / "hello_cpp";
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(built); }, 180)) << WindowText(FindChild(window, "RichEdit"));
    EXPECT_TRUE(WaitFor([&] { return ReadAll(pluginLog).find("run 3 ") != std::string::npos; }, 20))
        << ReadAll(pluginLog);

    // Its item switches it off; the state is stored when the program ends.
    PostMessageA(window, WM_COMMAND, 2000, 0);
    EndWithoutSaving(started, window);
    EXPECT_EQ(started.WaitForExit(30), 0);
    const std::string log = ReadAll(pluginLog);
    EXPECT_EQ(Count(log, "run 3 "), 1u) << log;
    EXPECT_NE(log.find("name hello"), std::string::npos) << log;
    EXPECT_EQ(ActiveValue(3), 0u);
}

// A program with two errors, built from the window: the check's line ends
// with the counts in red, never with "ok."; "Ja" stops the build and says
// why, "Nein" goes on, and the success report is followed by the errors
// that stay. The syntax list's hint on the status line goes when another tab
// takes the list's place.
TEST_F(MainWindowOfOwnFolder, ASyntaxCheckWithErrorsNeverReportsSuccess) {
    // The message texts are among the program's resources.
    HMODULE resources = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    char text[256] = "";
    LoadStringA(resources, 10001, text, sizeof text);
    EXPECT_STREQ(text, "Klammern unausgewogen.");
    LoadStringA(resources, 20001, text, sizeof text);
    EXPECT_STREQ(text, "goto gefunden. Kann zu Problemen f\xFChren.");
    FreeLibrary(resources);

    folder.Write("broken.prf", "If 1>0\r\nPirnt \"x\"\r\nEnd\r\n");
    const std::string check = "Überprüfe Syntax... ";
    const std::string found = "2 Fehler, 0 Warnungen";
    const std::string hint = "Doppelklick auf Eintrag für mehr Informationen. F1 für Hilfe zum selektierten Eintrag.";
    const struct {
        int answer;
        const char* end;  // the build's last word in the log
        long endColour;
        bool translated;
    } answers[] = {
        {IDYES, "Abgebrochen: der Syntax-Check ergab 2 Fehler.", 0xC80000, false},
        {IDNO, "Der Syntax-Check hatte 2 Fehler gefunden", 210, true},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer == IDYES ? "Ja" : "Nein");
        std::error_code ignored;
        fs::remove_all(out / "broken_cpp", ignored);
        Program started("-o \"" + out.string() + "\"", program);
        HWND window = StartedWindow(started);
        ASSERT_NE(window, nullptr);
        HWND log = FindChild(window, "RichEdit");
        DropAndStart(started, window, folder.File("broken.prf"));

        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (box = FindProgramBox(started, "Syntax-Check - Meldung")) != nullptr; }, 60))
            << WindowText(log);
        EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find("ergab 2 Fehler"), std::string::npos)
            << WindowText(GetDlgItem(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, a.answer, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, 10));
        ASSERT_TRUE(WaitFor([&] { return WindowText(log).find(a.end) != std::string::npos; }, 120)) << WindowText(log);
        const std::string said = WindowText(log);
        EXPECT_NE(said.find(check + found), std::string::npos) << said;
        EXPECT_EQ(said.find(check + "ok."), std::string::npos) << said;
        EXPECT_EQ(started.TextColour(log, found), 210);
        EXPECT_EQ(started.TextColour(log, a.end), a.endColour);
        EXPECT_EQ(said.find("Projekt erfolgreich übersetzt!") != std::string::npos, a.translated) << said;
        EXPECT_EQ(fs::exists(out / "broken_cpp" / "broken.cpp"), a.translated);

        if (a.answer == IDYES) {
            // The stop shows the syntax list; the pointer on it shows its
            // hint, which goes with the list when Ctrl+2 shows the log.
            HWND list = FindChild(window, WC_LISTVIEWA);
            ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list) != 0; }, 10));
            HWND status = FindChild(window, STATUSCLASSNAMEA);
            RECT area;
            GetWindowRect(list, &area);
            const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
            EXPECT_TRUE(WaitFor(
                [&] {
                    SetCursorPos(x, y);
                    SetCursorPos(x + 1, y);
                    return started.StatusText(status, 0) == hint;
                },
                10))
                << started.StatusText(status, 0);
            SetForegroundWindow(window);
            Sleep(300);
            keybd_event(VK_CONTROL, 0, 0, 0);
            keybd_event('2', 0, 0, 0);
            keybd_event('2', 0, KEYEVENTF_KEYUP, 0);
            keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
            EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(log) != 0; }, 10));
            EXPECT_TRUE(WaitFor([&] { return started.StatusText(status, 0) != hint; }, 10));
            SetCursorPos(0, 0);
        } else {
            ASSERT_TRUE(WaitFor([&] { return MakeFinished(out / "broken_cpp"); }, 180)) << WindowText(log);
        }
        EndWithoutSaving(started, window);
        EXPECT_EQ(started.WaitForExit(30), 0);
    }
}

// The first console opens beside the main window, inside the work area,
// not over its title bar and menu; where the user moved it, the next one
// opens; loading another project closes the console of the run before.
TEST_F(MainWindowOfOwnFolder, TheConsoleHidesNothingOfTheMainWindow) {
    folder.Write("hello.prf", "print \"Hallo\"\r\n");
    const std::string other = ProjectFile("anderes");
    Program started("-o \"" + out.string() + "\"", program);
    HWND window = StartedWindow(started);
    ASSERT_NE(window, nullptr);
    HWND log = FindChild(window, "RichEdit");
    DropAndStart(started, window, folder.File("hello.prf"));
    const auto console = [&] {
        HWND found = nullptr;
        WaitFor([&] { return (found = FindProgramBox(started, "hello - Ausgabe von make.bat")) != nullptr; }, 120);
        return found;
    };
    HWND first = console();
    ASSERT_NE(first, nullptr) << WindowText(log);
    RECT main, shown, work, overlap;
    GetWindowRect(window, &main);
    GetWindowRect(first, &shown);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_FALSE(IntersectRect(&overlap, &main, &shown))
        << "main " << main.left << "," << main.top << "-" << main.right << "," << main.bottom << ", console "
        << shown.left << "," << shown.top << "-" << shown.right << "," << shown.bottom;
    EXPECT_TRUE(shown.left >= work.left && shown.top >= work.top && shown.right <= work.right &&
                shown.bottom <= work.bottom)
        << shown.left << "," << shown.top << "-" << shown.right << "," << shown.bottom;
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(out / "hello_cpp"); }, 180)) << WindowText(log);

    // Moved by the user and closed: the next build's console opens there.
    SetWindowPos(first, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageA(first, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitUntilGone(first));
    fs::remove(out / "hello_cpp" / "make.txt");
    HWND page = FindChild(window, "Quorvantix-Projektseite");
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1000)));
    HWND second = console();
    ASSERT_NE(second, nullptr) << WindowText(log);
    GetWindowRect(second, &shown);
    EXPECT_EQ(shown.left, 40);
    EXPECT_EQ(shown.top, 60);
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(out / "hello_cpp"); }, 180)) << WindowText(log);

    // Another project: the console of the run before goes.
    ASSERT_TRUE(started.DropFiles(window, {other}));
    HWND question = nullptr;
    if (WaitFor([&] { return (question = FindProgramBox(started, "Frage")) != nullptr; }, 10)) {
        PostMessageA(question, WM_COMMAND, IDNO, 0);
    }
    EXPECT_TRUE(WaitUntilGone(second));
    EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("anderes.prf") != std::string::npos; }, 10));
    PostMessageA(window, WM_COMMAND, 40003, 0);
    EXPECT_EQ(started.WaitForExit(30), 0);
}

// Alt+F4 in the console while make.bat runs closes the console and stops
// make.bat; the log says so and that a second Alt+F4 ends the program,
// which it then does.
TEST_F(MainWindowOfOwnFolder, AltF4DuringMakeStopsItAndSaysThatASecondOneEndsTheProgram) {
    std::string lines;
    for (int i = 0; i < 8000; ++i) lines += "print \"Zeile " + std::to_string(i) + "\"\r\n";
    folder.Write("lang.prf", lines);
    Program started("-nocheck -o \"" + out.string() + "\"", program);
    HWND window = StartedWindow(started);
    ASSERT_NE(window, nullptr);
    HWND log = FindChild(window, "RichEdit");
    DropAndStart(started, window, folder.File("lang.prf"));
    HWND console = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            return (console = FindProgramBox(started, "lang - Ausgabe von make.bat")) != nullptr &&
                   WindowText(FindChild(console, "RichEdit")).find("g++") != std::string::npos;
        },
        120))
        << WindowText(log);
    const auto altF4 = [](HWND target) {
        SetForegroundWindow(target);
        Sleep(300);
        keybd_event(VK_MENU, 0, 0, 0);
        keybd_event(VK_F4, 0, 0, 0);
        keybd_event(VK_F4, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    };
    altF4(console);
    EXPECT_TRUE(WaitUntilGone(console));
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string said = WindowText(log);
            return said.find("Der laufende make.bat-Vorgang wurde abgebrochen.") != std::string::npos &&
                   said.find("ein weiteres Alt+F4 beendet Quorvantix.") != std::string::npos;
        },
        20))
        << WindowText(log);
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(out / "lang_cpp"); }, 30)) << ReadAll(out / "lang_cpp" / "make.txt");
    altF4(window);
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = FindProgramBox(started, "Frage")) != nullptr; }, 20));
    EXPECT_NE(WindowText(GetDlgItem(question, 0xFFFF)).find("Aktuelles Projekt speichern?"), std::string::npos);
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(started.WaitForExit(30), 0);
}

TEST_F(MainWindowOfOwnFolder, ListsTheRecentProjectsNewestFirstAndReopensThem) {
    std::string files[5];
    const char* names[5] = {"eins", "zwei", "drei", "vier", "fuenf"};
    for (int i = 0; i < 5; ++i) files[i] = ProjectFile(names[i]);
    const auto recent = [&](int i) {
        return "\xD6"
               "ffnet das Projekt " +
               files[i];
    };

    Program started("-p \"" + files[0] + "\"", program);
    HWND window = StartedWindow(started);
    ASSERT_NE(window, nullptr);
    HWND page = FindChild(window, "Quorvantix-Projektseite");
    const auto loaded = [&](const char* name) {
        return WaitFor(
            [&] { return WindowText(GetDlgItem(page, 1034)).find(std::string(name) + ".prf") != std::string::npos; },
            20);
    };
    ASSERT_TRUE(loaded("eins")) << WindowText(FindChild(window, "RichEdit"));

    // Dropped project files are opened; one named in other letter case is
    // listed in its spelling on disk.
    std::string shouted = files[3];
    const size_t name = shouted.rfind('\\') + 1;
    for (size_t i = name; i < shouted.size(); ++i) shouted[i] = static_cast<char>(std::toupper(shouted[i]));
    const struct {
        std::string dropped;
        int listed;
    } drops[] = {{files[1], 1}, {files[2], 2}, {shouted, 3}};
    for (const auto& drop : drops) {
        ASSERT_TRUE(started.DropFiles(window, {drop.dropped}));
        ASSERT_TRUE(WaitFor([&] { return Hint(window, 6000) == recent(drop.listed); }, 20))
            << drop.dropped << ": " << Hint(window, 6000);
    }
    EXPECT_TRUE(Hinted(window, 6001, recent(2))) << Hint(window, 6001);
    EXPECT_TRUE(Hinted(window, 6002, recent(1))) << Hint(window, 6002);
    EXPECT_TRUE(Hinted(window, 6003, recent(0))) << Hint(window, 6003);

    // A fifth project drops the oldest.
    ASSERT_TRUE(started.DropFiles(window, {files[4]}));
    ASSERT_TRUE(WaitFor([&] { return Hint(window, 6000) == recent(4); }, 20)) << Hint(window, 6000);
    EXPECT_TRUE(Hinted(window, 6003, recent(1))) << Hint(window, 6003);
    EXPECT_EQ(Hint(window, 6004).find("ffnet das Projekt"), std::string::npos) << Hint(window, 6004);

    // Reopening a listed project keeps the order.
    PostMessageA(window, WM_COMMAND, 6002, 0);
    EXPECT_TRUE(loaded("drei")) << WindowText(GetDlgItem(page, 1034));
    EXPECT_TRUE(Hinted(window, 6000, recent(4))) << Hint(window, 6000);
    EXPECT_TRUE(Hinted(window, 6002, recent(2))) << Hint(window, 6002);
    PostMessageA(window, WM_COMMAND, 40003, 0);
    ASSERT_EQ(started.WaitForExit(30), 0);

    // The list is kept for the next start.
    Program again("", program);
    HWND second = StartedWindow(again);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Hinted(second, 6000, recent(4))) << Hint(second, 6000);
    EXPECT_TRUE(Hinted(second, 6003, recent(1))) << Hint(second, 6003);
    PostMessageA(second, WM_COMMAND, 40003, 0);
    EXPECT_EQ(again.WaitForExit(30), 0);
}

TEST_F(MainWindowOfOwnFolder, AChangedProjectIsSavedOnlyWhenTheUserSaysSo) {
    folder.Write("hello.prf", "print \"Hallo\"\r\n");
    const std::string saved = folder.File("gespeichert.qvx");
    const auto startChanged = [&](Program& started) {
        HWND window = StartedWindow(started);
        EXPECT_TRUE(WaitFor(
            [&] {
                return WindowText(GetDlgItem(FindChild(window, "Quorvantix-Projektseite"), 1034)).find("hello.prf") !=
                       std::string::npos;
            },
            20));
        return window;
    };
    // Closing asks; the answer is the button given. False without the
    // question.
    const auto closeAndAnswer = [&](Program& started, HWND window, int button) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = FindProgramBox(started, "Frage")) != nullptr; }, 20)) return false;
        EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find("Aktuelles Projekt speichern?"), std::string::npos);
        PostMessageA(box, WM_COMMAND, button, 0);
        return WaitFor([&] { return !IsWindow(box); }, 10);
    };
    const std::string arguments = "-f \"" + folder.File("hello.prf") + "\" -o \"" + out.string() + "\" -wait";
    {
        // No: the program ends without saving.
        Program started(arguments, program);
        HWND window = startChanged(started);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(closeAndAnswer(started, window, IDNO));
        EXPECT_EQ(started.WaitForExit(30), 0);
    }

    Program started(arguments, program);
    HWND window = startChanged(started);
    ASSERT_NE(window, nullptr);
    // Cancel, and Yes with the save dialog cancelled: nothing happens, the
    // program stays with its project.
    ASSERT_TRUE(closeAndAnswer(started, window, IDCANCEL));
    ASSERT_TRUE(closeAndAnswer(started, window, IDYES));
    HWND dialog = nullptr;
    const auto saveDialog = [&] { return (dialog = FindProgramBox(started, "Projekt speichern unter...")) != nullptr; };
    ASSERT_TRUE(WaitFor(saveDialog, 20));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10));
    EXPECT_EQ(started.WaitForExit(2), -2);
    EXPECT_TRUE(IsWindow(window));

    // Yes with a name: saved, then the program ends.
    ASSERT_TRUE(closeAndAnswer(started, window, IDYES));
    ASSERT_TRUE(WaitFor(saveDialog, 20));
    HWND edit = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (edit = FileNameEdit(dialog)) != nullptr; }, 10));
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(started.WaitForExit(30), 0);
    EXPECT_TRUE(IsProjectFile(saved.c_str()));
    Project reread;
    reread.Init("", "");
    ASSERT_EQ(reread.ReadFromFile(saved.c_str()), 0);
    EXPECT_NE(std::string(reread.sourcePath).find("hello.prf"), std::string::npos) << reread.sourcePath;
}

}  // namespace

namespace {

std::string ClassesValue(const std::string& key) {
    char value[1024] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return "<none>";
    }
    return value;
}

bool ClassesKeyExists(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// The admin command lines of the elevated copy, against the prefix's
// HKEY_CLASSES_ROOT; the program lies in a folder with a blank.
TEST_F(MainWindowOfOwnFolder, TheElevatedCopyRegistersWithQuotedCommandsAndRemovesOnlyTheVerb) {
    const fs::path spaced = folder.path / "mit Leerzeichen";
    fs::create_directories(spaced);
    fs::copy(program, spaced / "Quorvantix.exe");
    const std::string copy = (spaced / "Quorvantix.exe").make_preferred().string();
    const std::string verb =
        "Profan\\shell\\Mit Quorvantix &\xFC"
        "bersetzen";
    for (const char* key : {".prf", "Profan", ".qvx", "Quorvantix-Projekt"}) RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
    const auto run = [&](const char* line) {
        Program admin(line, copy, folder.path.string());
        return admin.started ? admin.WaitForExit(30) : -1;
    };

    EXPECT_EQ(run("admin shell remove"), 1);  // nothing to remove
    EXPECT_FALSE(ClassesKeyExists(".prf"));
    EXPECT_EQ(run("admin shell added"), 0);
    EXPECT_EQ(ClassesValue(".prf"), "Profan");
    EXPECT_EQ(ClassesValue(verb + "\\command"), "\"" + copy + "\" -f \"%1\"");
    EXPECT_EQ(run("admin registertype"), 0);
    EXPECT_EQ(ClassesValue(".qvx"), "Quorvantix-Projekt");
    EXPECT_EQ(ClassesValue("Quorvantix-Projekt\\DefaultIcon"), copy + ",1");
    EXPECT_EQ(ClassesValue("Quorvantix-Projekt\\shell\\Open\\command"), "\"" + copy + "\" -p \"%1\"");
    EXPECT_EQ(run("admin shell remove"), 0);
    EXPECT_FALSE(ClassesKeyExists(verb));
    EXPECT_TRUE(ClassesKeyExists("Profan\\shell"));
    EXPECT_EQ(run("admin nichts"), 1);

    // An existing association is kept.
    RegSetValueA(HKEY_CLASSES_ROOT, ".prf", REG_SZ, "XProfan.Datei", 0);
    EXPECT_EQ(run("admin shell add"), 0);
    EXPECT_EQ(ClassesValue(".prf"), "XProfan.Datei");
    EXPECT_TRUE(
        ClassesKeyExists("XProfan.Datei\\shell\\Mit Quorvantix &\xFC"
                         "bersetzen\\command"));
    for (const char* key : {".prf", "Profan", "XProfan.Datei", ".qvx", "Quorvantix-Projekt"}) {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
    }
}

}  // namespace

}  // namespace main_window_win32_test
