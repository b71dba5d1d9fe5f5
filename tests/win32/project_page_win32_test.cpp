// The project page of a running Quorvantix.exe, driven from outside through
// its controls' own messages: clicks, keys and characters as the user would
// give them. What the page stored shows in its fields, in the log and in
// the build that Starten runs with it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/project.h"
#include "support/quorvantix_program.h"
#include "support/win32_windows.h"

namespace project_page_win32_test {

namespace {

namespace fs = std::filesystem;
using namespace quorvantix_test;

// The fields and buttons of the page (dialogs 121 and 157).
constexpr int StartButton = 1000;
constexpr int AutoMakeBox = 1012;
constexpr int ScreenSaverBox = 1014;
constexpr int NameField = 1016;
constexpr int SourceField = 1034;
constexpr int SourceBrowse = 1003;
constexpr int OutputLink = 1086;
constexpr int OutputField = 1035;
constexpr int OutputBrowse = 1004;
constexpr int CopyToField = 1036;
constexpr int CopyToLink = 1039;
constexpr int ActivateButton = 1023;
constexpr int DeactivateButton = 1025;
constexpr int ActivePlugins = 1046;
constexpr int AvailablePlugins = 1047;

void Click(HWND control) {
    SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

void Type(HWND edit, const std::string& text) {
    for (unsigned char c : text) SendMessageA(edit, WM_CHAR, c, 0);
}

// Enter commits a field: the page takes the focus from it.
void Commit(HWND edit) { SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0); }

void Select(HWND edit, int start, int end) { SendMessageA(edit, EM_SETSEL, start, end); }

class ProjectPage : public HelloProgramTest {
protected:
    ProjectPage() : HelloProgramTest("project_page_test") {}

    // Starts the program on hello.prf (or opened) without building and
    // waits for the page to show the project.
    bool Open(const std::string& options, const std::string& programPath = BuiltProgram(),
              const std::string& opened = std::string()) {
        const std::string& file = opened.empty() ? source : opened;
        program.reset(new Program("-f \"" + file + "\" -o \"" + out.string() + "\" -wait " + options, programPath));
        if (!program->started) return false;
        if (!WaitFor([&] { return (window = program->MainWindow()) != nullptr && IsWindowVisible(window); }, 60)) {
            return false;
        }
        log = FindChild(window, "RichEdit");
        return WaitFor(
            [&] {
                page = FindChild(window, "Quorvantix-Projektseite");
                return page && IsWindowVisible(page) && WindowText(Field(SourceField)) == file;
            },
            20);
    }
    HWND Field(int id) const { return GetDlgItem(page, id); }
    HWND Focus() const {
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
        return gui.hwndFocus;
    }
    // The log holds text, within seconds.
    bool LogHolds(const std::string& text, int seconds) {
        return WaitFor([&] { return WindowText(log).find(text) != std::string::npos; }, seconds);
    }
    std::string BoxText(const char* title) const {
        HWND box = FindProgramBox(*program, title);
        return box ? WindowText(GetDlgItem(box, 0xFFFF)) : std::string();
    }
    int Count(int list) const { return static_cast<int>(SendMessageA(Field(list), LB_GETCOUNT, 0, 0)); }
    std::string Entry(int list, int index) const { return EntryText(Field(list), LB_GETTEXT, index); }
    void Press(int button) {
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(Field(button)));
    }
    void DoubleClick(int list, int index) {
        SendMessageA(Field(list), LB_SETCURSEL, index, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, LBN_DBLCLK), reinterpret_cast<LPARAM>(Field(list)));
    }

    std::unique_ptr<Program> program;
    HWND window = nullptr, page = nullptr, log = nullptr;
};

TEST_F(ProjectPage, ShowsTheProjectAndBuildsWhatItsFieldsWereChangedTo) {
    ASSERT_TRUE(Open(""));
    EXPECT_EQ(WindowText(Field(NameField)), "Projekt: hello");
    EXPECT_EQ(WindowText(Field(OutputField)), (built / "").string());
    EXPECT_EQ(WindowText(Field(StartButton)), "Starten");
    EXPECT_EQ(SendMessageA(Field(AutoMakeBox), BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Field(CopyToField), nullptr) << "the page without the copy-to folder";

    // Keys that would change "Projekt: " or, in a path field, that stand at
    // its very beginning do nothing.
    struct Key {
        int field;
        int start, end;
        UINT message;
        WPARAM key;
    };
    // clang-format off
    const Key refused[] = {
        {NameField, 0, 0, WM_CHAR, 'x'},        {NameField, 3, 5, WM_CHAR, 'x'},
        {NameField, 0, -1, WM_CHAR, 'x'},       {NameField, 9, 9, WM_CHAR, VK_BACK},
        {NameField, 8, 8, WM_KEYDOWN, VK_DELETE}, {NameField, 0, -1, WM_KEYDOWN, VK_DELETE},
        {SourceField, 0, 0, WM_CHAR, VK_BACK},  {SourceField, 0, -1, WM_CHAR, VK_BACK},
    };
    // clang-format on
    for (const Key& k : refused) {
        SCOPED_TRACE(testing::Message() << "field " << k.field << " selection " << k.start << ".." << k.end
                                        << " message " << k.message << " key " << k.key);
        HWND edit = Field(k.field);
        const std::string before = WindowText(edit);
        Select(edit, k.start, k.end);
        SendMessageA(edit, k.message, k.key, 0);
        EXPECT_EQ(WindowText(edit), before);
    }

    // A blank in the name becomes "_"; the field shows the cleaned name.
    HWND name = Field(NameField);
    Click(name);
    const int end = static_cast<int>(WindowText(name).size());
    Select(name, end, end);
    Type(name, " neu");
    Commit(name);
    EXPECT_EQ(WindowText(name), "Projekt: hello_neu");

    // An output folder typed without its separator shows one afterwards.
    const fs::path other = fs::path(out / "anders").make_preferred();
    HWND output = Field(OutputField);
    Click(output);
    Select(output, 0, -1);
    Type(output, other.string());
    Commit(output);
    EXPECT_EQ(WindowText(output), other.string() + "\\");
    // The log takes its lines in batches: a moment later.
    std::string text;
    EXPECT_TRUE(WaitFor(
        [&] { return (text = WindowText(log)).find("Ausgabe: " + other.string() + "\\") != std::string::npos; }, 10))
        << text;
    EXPECT_NE(text.find("Projekt geändert --->"), std::string::npos) << text;

    // The check box reports the click while it still shows the old state.
    Click(Field(AutoMakeBox));
    EXPECT_EQ(SendMessageA(Field(AutoMakeBox), BM_GETCHECK, 0, 0), 0);

    PostMessageA(page, WM_COMMAND, MAKEWPARAM(StartButton, BN_CLICKED), reinterpret_cast<LPARAM>(Field(StartButton)));
    ASSERT_TRUE(
        WaitFor([&] { return WindowText(log).find("Projekt erfolgreich übersetzt!") != std::string::npos; }, 120))
        << WindowText(log);
    EXPECT_TRUE(fs::exists(other / "hello_neu.cpp")) << Listing(other);
    EXPECT_TRUE(fs::exists(other / "make.bat")) << Listing(other);
    EXPECT_FALSE(fs::exists(built / "hello.cpp"));
    EXPECT_TRUE(WaitFor([&] { return WindowText(Field(StartButton)) == "Starten"; }, 10));

    // Without make.bat running, "Beenden" ends the program once the save
    // question for the changed project is answered.
    EndWithoutSaving(*program, window);
    EXPECT_EQ(program->WaitForExit(30), 0);
    EXPECT_FALSE(fs::exists(other / "make.txt")) << "make.bat ran although the box was cleared";
}

TEST_F(ProjectPage, ACopyToFolderShowsTheSecondPageWhichStaysWhenTheFolderIsCleared) {
    const fs::path copyTo = fs::path(folder.path / "ziel").make_preferred();
    ASSERT_TRUE(Open("-d \"" + copyTo.string() + "\""));
    HWND field = Field(CopyToField);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(Field(CopyToLink), nullptr);
    EXPECT_EQ(WindowText(field), copyTo.string() + "\\");

    Click(field);
    Select(field, 0, -1);
    SendMessageA(field, WM_KEYDOWN, VK_DELETE, 0);
    Commit(field);
    EXPECT_EQ(WindowText(field), "");
    EXPECT_EQ(FindChild(window, "Quorvantix-Projektseite"), page);
    EXPECT_NE(Field(CopyToField), nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("Projekt geändert --->") != std::string::npos; }, 10))
        << WindowText(log);
}

TEST_F(ProjectPage, PluginsSwitchedOnAndOffForTheProjectReachItsFileButNotTheGlobalSetting) {
    const std::string home = CopyProgramWithPlugins(folder.path / "program", {"testplug0.qvp", "testplug3.qvp"});
    const std::string projectFile = folder.File("hello.qvx");
    {
        Project project;
        project.Init(source.c_str(), out.string().c_str());
        project.MakeName(true);
        ASSERT_EQ(project.SaveAs(projectFile.c_str()), 0);
    }
    program.reset(new Program("-p \"" + projectFile + "\"", home));
    ASSERT_TRUE(program->started);
    ASSERT_TRUE(WaitFor([&] { return (window = program->MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
    ASSERT_TRUE(WaitFor(
        [&] {
            page = FindChild(window, "Quorvantix-Projektseite");
            return page && IsWindowVisible(page) && WindowText(Field(SourceField)) == source;
        },
        20));
    // Loading the project makes it savable at once, not only after a build.
    const LRESULT saveState = SendMessageA(FindChild(window, TOOLBARCLASSNAMEA), TB_GETSTATE, 40005, 0);
    EXPECT_TRUE(saveState & TBSTATE_ENABLED) << saveState;

    ASSERT_EQ(Count(AvailablePlugins), 2);
    EXPECT_EQ(Entry(AvailablePlugins, 0) + "|" + Entry(AvailablePlugins, 1), "Testplug 0|Testplug 3");
    EXPECT_EQ(Count(ActivePlugins), 0);
    const std::string guid3 = "{7E57A000-0000-4000-8000-000000000003}";

    // On for this project: the block is saved with it.
    SendMessageA(Field(AvailablePlugins), LB_SETCURSEL, 1, 0);
    Press(ActivateButton);
    ASSERT_EQ(Count(ActivePlugins), 1);
    EXPECT_EQ(Entry(ActivePlugins, 0), "Testplug 3");
    ASSERT_EQ(Count(AvailablePlugins), 1);
    EXPECT_EQ(Entry(AvailablePlugins, 0), "Testplug 0");
    // Watched by its size, without opening it while the program replaces it.
    const auto withoutBlock = fs::file_size(projectFile);
    PostMessageA(window, WM_COMMAND, 40005, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(projectFile) > withoutBlock; }, 20)) << BoxText("Fehler");
    EXPECT_NE(ReadAll(projectFile).find(guid3), std::string::npos);

    // Off again: the block is gone from the saved project, the plug-in is
    // offered again.
    SendMessageA(Field(ActivePlugins), LB_SETCURSEL, 0, 0);
    Press(DeactivateButton);
    EXPECT_EQ(Count(ActivePlugins), 0);
    EXPECT_EQ(Count(AvailablePlugins), 2);
    PostMessageA(window, WM_COMMAND, 40005, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(projectFile) == withoutBlock; }, 20)) << BoxText("Fehler");
    EXPECT_EQ(ReadAll(projectFile).find(guid3), std::string::npos);

    // Nothing left to save: "Beenden" ends at once; the global switch of the
    // plug-in stays off.
    PostMessageA(window, WM_COMMAND, 40003, 0);
    EXPECT_EQ(program->WaitForExit(30), 0);
    EXPECT_EQ(ReadDwordSetting("Active", "Plug-Ins\\{7E57A000-0000-4000-8000-000000000003}"), 0);
}

// A path too long for its field shows its start and its whole file name
// with "..." between them, and the whole path as the field's tool tip; the
// field keeps the whole path to edit. Another project is shown from the
// top of the page.
TEST_F(ProjectPage, ALongPathShowsItsStartAndFileNameAndIsWholeInItsTip) {
    const fs::path deep = fs::path("Finanzen und Steuern des Jahres 2024") / "Kredite, Darlehen und Hypotheken" /
                          "Berechnungen mit Zinseszins";
    fs::create_directories(folder.path / deep);
    folder.Write((deep / "Zinsen rechnen.prf").string(), "print 1\r\n");
    const std::string longSource = folder.File((deep / "Zinsen rechnen.prf").string());
    ASSERT_TRUE(Open("", BuiltProgram(), longSource));
    HWND field = Field(SourceField);
    RECT top;
    GetWindowRect(field, &top);
    EXPECT_EQ(WindowText(field), longSource);
    HFONT font = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    EXPECT_TRUE(WaitFor([&] { return ShowsText(field, "...\\Zinsen rechnen.prf", font); }, 10));
    EXPECT_TRUE(ShowsText(field, longSource.substr(0, 16), font));
    EXPECT_FALSE(ShowsText(field, longSource, font)) << "the whole path fits: no test of the shortening";
    EXPECT_EQ(ToolTipOver(*program, field), longSource);
    DeleteObject(font);

    SendMessageA(page, WM_VSCROLL, SB_PAGEDOWN, 0);
    RECT scrolled;
    GetWindowRect(field, &scrolled);
    ASSERT_LT(scrolled.top, top.top) << "the page does not scroll";
    ASSERT_TRUE(program->DropFiles(window, {source}));
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = FindProgramBox(*program, "Frage")) != nullptr; }, 20));
    PressButton(question, IDNO);
    HWND dialog = WaitForDialog(*program, "Neues Projekt");
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return WindowText(Field(SourceField)) == source; }, 20));
    RECT again;
    GetWindowRect(Field(SourceField), &again);
    EXPECT_EQ(again.top, top.top);
    EndWithoutSaving(*program, window);
    EXPECT_EQ(program->WaitForExit(30), 0);
}

// The real pointer, as a hand moves it: from the source field across the
// gap onto its browse button, which must stay there to be clicked.
TEST_F(ProjectPage, TheBrowseButtonStaysWhileThePointerMovesOntoItAndItsClickOpensTheDialog) {
    ASSERT_TRUE(Open(""));
    SetForegroundWindow(window);
    HWND field = Field(SourceField), button = Field(SourceBrowse);
    RECT f, b;
    GetWindowRect(field, &f);
    GetWindowRect(button, &b);
    const int y = (f.top + f.bottom) / 2;
    SetCursorPos(f.right - 30, y);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(button) != 0; }, 10));
    for (int x = f.right - 30; x <= (b.left + b.right) / 2; x += 2) {
        SetCursorPos(x, y);
        Sleep(20);
    }
    Sleep(500);
    ASSERT_TRUE(IsWindowVisible(button));
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    HWND dialog = WaitForDialog(*program, "Eingabe-Datei auswählen...");
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilGone(dialog));
    // Off the field and the button: the button goes.
    SetCursorPos(f.left + 10, f.bottom + 60);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(button); }, 10));
}

// Both dialogs that choose a source: the file types, the source types
// first and chosen.
TEST_F(ProjectPage, TheSourceFileDialogsOfferTheSourceTypesFirst) {
    ASSERT_TRUE(Open(""));
    struct Opener {
        const char* what;
        std::function<void()> open;
    };
    HWND newProject = nullptr;
    const Opener openers[] = {
        {"project page",
         [&] {
             PostMessageA(page, WM_COMMAND, MAKEWPARAM(SourceBrowse, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Field(SourceBrowse)));
         }},
        {"Neues Projekt",
         [&] {
             PostMessageA(window, WM_COMMAND, 40002, 0);
             // The project of the page is changed: not saved.
             HWND question = nullptr;
             if (WaitFor([&] { return (question = FindProgramBox(*program, "Frage")) != nullptr; }, 10)) {
                 PostMessageA(question, WM_COMMAND, IDNO, 0);
             }
             newProject = WaitForDialog(*program, "Neues Projekt");
             ASSERT_NE(newProject, nullptr);
             PressButton(newProject, 1003);
         }},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.what);
        opener.open();
        HWND dialog = WaitForDialog(*program, "Eingabe-Datei auswählen...");
        ASSERT_NE(dialog, nullptr);
        // The list of file types (cmb1).
        HWND types = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (types = GetDlgItem(dialog, 0x470)) != nullptr; }, 10));
        std::vector<std::string> entries;
        const LRESULT count = SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) entries.push_back(EntryText(types, CB_GETLBTEXT, i));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], "XProfan-Quellcode (*.prf;*.xprf;*.p32)");
        EXPECT_EQ(entries[1], "Alle Dateien (*.*)");
        EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 0);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntilGone(dialog));
    }
    PressButton(newProject, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(newProject));
}

// Tab through the message loop, as the key comes: in the order the page
// is read, the browse button of the field that had the focus included.
TEST_F(ProjectPage, TabMovesTheFocusThroughThePageInReadingOrder) {
    ASSERT_TRUE(Open(""));
    Click(Field(NameField));
    ASSERT_EQ(Focus(), Field(NameField));
    for (int next : {SourceField, SourceBrowse, OutputLink, OutputField}) {
        HWND from = Focus();
        PostMessageA(from, WM_KEYDOWN, VK_TAB, 0);
        PostMessageA(from, WM_KEYUP, VK_TAB, 0);
        EXPECT_TRUE(WaitFor([&] { return Focus() == Field(next); }, 10)) << next << " after " << GetDlgCtrlID(from);
    }
    // The title's multi-line field took no tab character.
    EXPECT_EQ(WindowText(Field(NameField)), "Projekt: hello");
}

// Tab through the whole page, as the key comes: every control that takes
// the focus shows it, the owner-drawn ones with their dotted frame. Each is
// photographed just before the focus reaches it (the browse button then
// shown, by its field's focus) and once it has it.
TEST_F(ProjectPage, EveryControlThatTabReachesShowsTheFocus) {
    ASSERT_TRUE(Open(""));
    SetForegroundWindow(window);
    Click(Field(NameField));
    ASSERT_EQ(Focus(), Field(NameField));
    auto painted = [&] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
        Sleep(300);
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
    };
    std::vector<int> reached;
    for (int press = 0; press < 20; ++press) {
        HWND from = Focus();
        HWND next = GetNextDlgTabItem(page, from, FALSE);
        ASSERT_NE(next, nullptr);
        painted();
        const std::vector<uint32_t> before = ScreenPicture(next);
        PostMessageA(from, WM_KEYDOWN, VK_TAB, 0);
        PostMessageA(from, WM_KEYUP, VK_TAB, 0);
        ASSERT_TRUE(WaitFor([&] { return Focus() == next; }, 10)) << GetDlgCtrlID(next);
        painted();
        EXPECT_TRUE(ScreenPicture(next) != before) << "no focus shown on control " << GetDlgCtrlID(next);
        if (next == Field(NameField)) break;
        reached.push_back(GetDlgCtrlID(next));
    }
    const std::vector<int> everyOne = {SourceField,   SourceBrowse,   OutputLink,       OutputField,
                                       OutputBrowse,  AutoMakeBox,    ScreenSaverBox,   StartButton,
                                       ActivePlugins, ActivateButton, DeactivateButton, AvailablePlugins};
    EXPECT_EQ(reached, everyOne);
}

// Starten, clicked, shows the log over the page for the build; the button
// (now "Abbrechen") stays behind it. A click in the log where the button
// sat must reach the log, not cancel the build, and the status line says
// how to cancel meanwhile.
TEST_F(ProjectPage, AClickInTheLogDuringABuildLeavesItRunningAndTheStatusLineSaysHowToCancel) {
    // Long enough to be clicked during its build.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "print \"Zeile " + std::to_string(i) + "\"\r\n";
    folder.Write("hello.prf", text);
    ASSERT_TRUE(Open("-nomake"));
    HWND status = FindChild(window, STATUSCLASSNAMEA);
    EXPECT_EQ(program->StatusText(status, 1), "");
    SetForegroundWindow(window);
    RECT button;
    GetWindowRect(Field(StartButton), &button);
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    Sleep(200);
    auto click = [] {
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    };
    click();
    ASSERT_TRUE(WaitFor([&] { return program->StatusText(status, 1) == "Esc bricht ab"; }, 30)) << WindowText(log);
    EXPECT_TRUE(IsWindowVisible(log));
    EXPECT_FALSE(IsWindowVisible(page));
    ASSERT_EQ(WindowText(log).find("Projekt erfolgreich übersetzt!"), std::string::npos) << "the build was over";
    click();
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string said = WindowText(log);
            return said.find("Projekt erfolgreich übersetzt!") != std::string::npos ||
                   said.find("Abgebrochen") != std::string::npos;
        },
        180));
    EXPECT_EQ(WindowText(log).find("Abgebrochen"), std::string::npos) << WindowText(log);
    // Over: the hint goes.
    EXPECT_TRUE(WaitFor([&] { return program->StatusText(status, 1).empty(); }, 10));
    EXPECT_EQ(program->StatusText(status, 0), "Aktuelles Projekt: hello");
    EndWithoutSaving(*program, window);
    EXPECT_EQ(program->WaitForExit(30), 0);
}

// How make ended, in one line of the log after the run: the program made,
// make.bat failed, or no make.bat run at all without the compiler. The
// console and make.txt end in a German line of their own that says it too,
// and make's messages name the project's Makefile.
TEST_F(ProjectPage, TheLogAndTheConsoleSayHowMakeEnded) {
    fs::create_directories(folder.path / "kaputt");
    folder.Write("kaputt\\hello.prf", "a% = (b% + 1\r\n");
    const std::string noCompiler = folder.File("kein-compiler");
    struct End {
        const char* what;
        std::string source;
        const char* into;          // the output folder, below the work folder
        const char* compilerPath;  // null: the build tree's
        std::vector<std::string> line;
        bool ran;              // make.bat started (make.txt written)
        const char* makeEnd;   // the last line of make.txt and of the console
        const char* makeSays;  // a part of make's own output
    };
    const fs::path broken = folder.path / "kaputt-out" / "hello_cpp";
    const End ends[] = {
        {"made",
         source,
         "out",
         nullptr,
         {"make.bat hat das Programm erzeugt: " + (built / "hello.exe").string()},
         true,
         "make.bat wurde erfolgreich beendet.",
         "g++.exe"},
        {"compiler error",
         folder.File("kaputt\\hello.prf"),
         "kaputt-out",
         nullptr,
         {"make.bat hat das Programm nicht erzeugt: " + fs::path(broken / "hello.exe").make_preferred().string() +
              ". make.bat endete mit dem Status 2. Die Ausgabe",
          "Ausgabe von make.bat\" und in make.txt."},
         true,
         "make.bat ist fehlgeschlagen (Status 2).",
         "mingw32-make: *** [Makefile:"},
        {"no compiler",
         source,
         "ohne-compiler",
         noCompiler.c_str(),
         {"Der Compiler wurde nicht gefunden: Im Ordner " + noCompiler + "\\bin fehlt mingw32-make.exe.",
          "unter \"Optionen\""},
         false,
         nullptr,
         nullptr},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        PutFreshSettings();
        if (end.compilerPath) PutTextSetting("CompilerPath", end.compilerPath);
        const fs::path output = folder.path / end.into;
        program.reset(new Program("-nocheck -f \"" + end.source + "\" -o \"" + output.string() + "\""));
        ASSERT_TRUE(program->started);
        ASSERT_TRUE(
            WaitFor([&] { return (window = program->MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
        log = FindChild(window, "RichEdit");
        for (const std::string& part : end.line) {
            EXPECT_TRUE(LogHolds(part, 180)) << part << "\n" << WindowText(log);
        }
        const fs::path made = output / "hello_cpp";
        if (end.ran) {
            EXPECT_TRUE(WaitFor([&] { return MakeFinished(made); }, 30));
            const std::string makeTxt = ReadAll(made / "make.txt");
            const std::string last = std::string(end.makeEnd) + "\r\n";
            EXPECT_TRUE(makeTxt.size() >= last.size() &&
                        makeTxt.compare(makeTxt.size() - last.size(), last.size(), last) == 0)
                << makeTxt;
            EXPECT_NE(makeTxt.find(end.makeSays), std::string::npos) << makeTxt;
            EXPECT_EQ(makeTxt.find("qvx_makefile_"), std::string::npos) << makeTxt;
            HWND console = FindProgramBox(*program, "hello - Ausgabe von make.bat");
            ASSERT_NE(console, nullptr);
            EXPECT_NE(WindowText(FindChild(console, "RichEdit")).find(end.makeEnd), std::string::npos);
        }
        EXPECT_EQ(fs::exists(made / "make.txt"), end.ran);
        EndWithoutSaving(*program, window);
        EXPECT_EQ(program->WaitForExit(30), 0);
    }
}

}  // namespace

}  // namespace project_page_win32_test
