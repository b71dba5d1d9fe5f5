// The option dialogs and "Neues Projekt" in the running program: each is
// opened through the main window's command, set through its controls and
// confirmed or cancelled; what it stored is read back from the registry of
// the test prefix, or from the project it made.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/quorvantix_program.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"

namespace dialogs_win32_test {

namespace fs = std::filesystem;

namespace {

// clang-format off
const char* const ChangeFlagNames[] = {"UseTrueColorOn", "UseFloatDiskFreeSize", "SupportLocalArrays",
                                       "UseNewPtrAddresses", "SupportDirectStrings", "UseNewEscapes",
                                       "UseNewPtrAssignment"};
// clang-format on

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey);
        PutDwordSetting("SubsequentRun", 1);
    }
    void TearDown() override {
        if (program) {
            if (window) PostMessageA(window, WM_COMMAND, 40003, 0);
            program->WaitForExit(20);
            delete program;
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey);
    }
    // Starts the program with the settings seeded so far.
    void Start(const std::string& arguments = "") {
        program = new Program(arguments);
        ASSERT_TRUE(program->started);
        ASSERT_TRUE(
            WaitFor([&] { return (window = program->MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
    }
    // The dialog of a main-window command.
    HWND Open(int command, const char* title) {
        PostMessageA(window, WM_COMMAND, command, 0);
        return WaitForDialog(*program, title);
    }
    void Close(HWND dialog, int button) {
        PressButton(dialog, button);
        ASSERT_TRUE(WaitUntilGone(dialog)) << button;
    }
    void SetText(HWND dialog, int id, const char* text) {
        SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    std::string Text(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }
    // Not blank on the screen; the picture is kept in the build tree's
    // folder dialog-pictures (below the test folder).
    void ExpectDrawn(HWND dialog, const char* name) {
        const fs::path folder = TestFolder() / "dialog-pictures";
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        // On top and painted whole first: a box that just closed over the
        // dialog may have left the main window above it on the desktop.
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(dialog);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
        Sleep(300);
        SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
        EXPECT_GE(CountScreenColours(dialog, (folder / (std::string(name) + ".bmp")).c_str()), 4) << name;
    }
    LRESULT BoxState(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0); }

    Program* program = nullptr;
    HWND window = nullptr;
};

// --- Übersetzungsoptionen -------------------------------------------------

TEST_F(Dialogs, TranslationOptionsShowMixedChangesAndKeepThemOnOk) {
    PutTextSetting("ProfanVersion", "9.0");
    PutDwordSetting("UseTrueColorOn", 1);
    PutDwordSetting("SupportLocalArrays", 1);
    PutDwordSetting("UseNewEscapes", 1);
    PutDwordSetting("RemoveComments", 1);
    Start();
    HWND dialog = Open(40013, "Übersetzungsoptionen");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog, 1025), "9.0");
    ExpectDrawn(dialog, "translation-options");
    EXPECT_EQ(BoxState(dialog, 1030), BST_INDETERMINATE);
    EXPECT_TRUE(IsChecked(dialog, 1027));
    EXPECT_FALSE(IsChecked(dialog, 1026));
    // The version edit takes 32 characters at most.
    SetText(dialog, 1025, "0123456789012345678901234567890123456789");
    SendDlgItemMessageA(dialog, 1026, BM_SETCHECK, BST_CHECKED, 0);
    Close(dialog, IDOK);

    EXPECT_EQ(ReadTextSetting("ProfanVersion"), "01234567890123456789012345678901");
    EXPECT_EQ(ReadDwordSetting("MakeAllGlobal"), 1);
    EXPECT_EQ(ReadDwordSetting("RemoveComments"), 1);
    const long expected[] = {1, 0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ReadDwordSetting(ChangeFlagNames[i]), expected[i]) << ChangeFlagNames[i];
}

TEST_F(Dialogs, APresetOnlyFillsTheDialogUntilOk) {
    PutTextSetting("ProfanVersion", "7.0");
    PutDwordSetting("UseNewPtrAssignment", 1);
    Start();
    // "XProfan 8.0" and "Abbrechen": nothing stored, nothing kept in memory.
    HWND dialog = Open(40013, "Übersetzungsoptionen");
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_COMMAND, 10033, 0);
    ASSERT_TRUE(WaitFor([&] { return Text(dialog, 1025) == "8.0a-NT"; }, 10)) << Text(dialog, 1025);
    EXPECT_EQ(BoxState(dialog, 1030), BST_INDETERMINATE);
    EXPECT_TRUE(IsChecked(dialog, 1029));
    Close(dialog, IDCANCEL);
    EXPECT_EQ(ReadTextSetting("ProfanVersion"), "7.0");
    EXPECT_EQ(ReadDwordSetting("UseTrueColorOn"), -1);

    // The flags in memory are back as well: "Profan² 5.0" and "OK" store
    // the preset with every change off.
    dialog = Open(40013, "Übersetzungsoptionen");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(BoxState(dialog, 1030), BST_INDETERMINATE);
    EXPECT_EQ(Text(dialog, 1025), "7.0");
    PostMessageA(dialog, WM_COMMAND, 10030, 0);
    ASSERT_TRUE(WaitFor([&] { return Text(dialog, 1025) == "5.0b-NT"; }, 10));
    Close(dialog, IDOK);
    EXPECT_EQ(ReadTextSetting("ProfanVersion"), "5.0b-NT");
    EXPECT_EQ(ReadDwordSetting("UseOldAddresses"), 1);
    EXPECT_EQ(ReadDwordSetting("UseOldMessageMode"), 1);
    EXPECT_EQ(ReadDwordSetting("UseXProfanResource"), 0);
    for (const char* name : ChangeFlagNames) EXPECT_EQ(ReadDwordSetting(name), 0) << name;
}

TEST_F(Dialogs, AClickOnTheMixedBoxTurnsEveryChangeOnForTheSelection) {
    PutDwordSetting("UseFloatDiskFreeSize", 1);
    Start();
    HWND dialog = Open(40013, "Übersetzungsoptionen");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(BoxState(dialog, 1030), BST_INDETERMINATE);
    SendDlgItemMessageA(dialog, 1030, BM_CLICK, 0, 0);
    EXPECT_EQ(BoxState(dialog, 1030), BST_CHECKED);

    // "Auswählen..." with the box on shows all seven ticked; unticking one
    // and "OK" there stores the choice at once, and the box turns mixed.
    PressButton(dialog, 1072);
    HWND changes = WaitForDialog(*program, "XProfan-Änderungen aktivieren");
    ASSERT_NE(changes, nullptr);
    for (int id = 1073; id <= 1079; ++id) EXPECT_TRUE(IsChecked(changes, id)) << id;
    ExpectDrawn(changes, "xprofan-changes");
    SendDlgItemMessageA(changes, 1078, BM_SETCHECK, BST_UNCHECKED, 0);
    Close(changes, IDOK);
    EXPECT_EQ(ReadDwordSetting("UseNewEscapes"), 0);
    EXPECT_EQ(ReadDwordSetting("UseNewPtrAssignment"), 1);
    EXPECT_TRUE(WaitFor([&] { return BoxState(dialog, 1030) == BST_INDETERMINATE; }, 5));
    // A click on a ticked box clears it.
    SendDlgItemMessageA(dialog, 1030, BM_CLICK, 0, 0);
    SendDlgItemMessageA(dialog, 1030, BM_CLICK, 0, 0);
    EXPECT_EQ(BoxState(dialog, 1030), BST_UNCHECKED);
    Close(dialog, IDOK);
    for (const char* name : ChangeFlagNames) EXPECT_EQ(ReadDwordSetting(name), 0) << name;
}

// --- Compiler-Einstellungen -----------------------------------------------

TEST_F(Dialogs, CompilerSettingsTakeTheRememberedFolderOfAKindAndStoreTheChoice) {
    PutTextSetting("CompilerPath", "C:\\mingw");
    PutDwordSetting("Compiler", 3);
    PutDwordSetting("DirectorySeparator", 1);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(SettingsKey) + "\\CompilerPaths").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "BCC", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\bcc55"), 9);
    RegCloseKey(key);
    Start();
    HWND dialog = Open(40004, "Compiler-Einstellungen");
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 1061);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(Text(dialog, 1006), "C:\\mingw");
    EXPECT_TRUE(IsChecked(dialog, 1027));
    ExpectDrawn(dialog, "compiler-settings");

    auto select = [&](int position) {
        SendMessageA(list, CB_SETCURSEL, position, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1061, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    select(1);  // Borland C++ 5.5 has a remembered folder
    EXPECT_TRUE(WaitFor([&] { return Text(dialog, 1006) == "C:\\bcc55"; }, 5)) << Text(dialog, 1006);
    select(2);  // Turbo C++ has none: the edit keeps its text
    SendMessageA(dialog, WM_NULL, 0, 0);
    EXPECT_EQ(Text(dialog, 1006), "C:\\bcc55");
    SendDlgItemMessageA(dialog, 1027, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(dialog, 1026, BM_SETCHECK, BST_CHECKED, 0);
    Close(dialog, IDOK);

    EXPECT_EQ(ReadDwordSetting("Compiler"), 4);
    EXPECT_EQ(ReadTextSetting("CompilerPath"), "C:\\bcc55");
    EXPECT_EQ(ReadDwordSetting("DirectorySeparator"), 0);
    EXPECT_EQ(ReadTextSetting("TRBCC", "CompilerPaths"), "C:\\bcc55");

    // "Abbrechen" stores nothing.
    dialog = Open(40004, "Compiler-Einstellungen");
    ASSERT_NE(dialog, nullptr);
    SetText(dialog, 1006, "C:\\anders");
    Close(dialog, IDCANCEL);
    EXPECT_EQ(ReadTextSetting("CompilerPath"), "C:\\bcc55");
}

TEST_F(Dialogs, AdvancedSettingsEnableTheirFieldsAndStoreListsOfAnyLength) {
    Start();
    HWND dialog = Open(40004, "Compiler-Einstellungen");
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, 4);
    HWND advanced = WaitForDialog(*program, "Erweiterte Compiler-Einstellungen");
    ASSERT_NE(advanced, nullptr);
    for (int id : {1006, 1007, 1008, 1010, 1031, 1009}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(advanced, id))) << id;
    SendDlgItemMessageA(advanced, 1029, BM_CLICK, 0, 0);
    for (int id : {1006, 1007, 1008, 1010, 1031, 1009}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(advanced, id))) << id;
    ExpectDrawn(advanced, "advanced-compiler-settings");
    std::string includes;
    for (int i = 0; i < 40; ++i) includes += "C:\\include\\folder" + std::to_string(i) + ";";
    SetText(advanced, 1006, "C:\\cc\\bin");
    SetText(advanced, 1007, "C:\\ld\\bin");
    SetText(advanced, 1008, includes.c_str());
    SetText(advanced, 1010, "C:\\lib");
    Close(advanced, IDOK);
    EXPECT_EQ(ReadDwordSetting("UseAdvancedSettings"), 1);
    EXPECT_EQ(ReadTextSetting("CompilerPath", "Advanced"), "C:\\cc\\bin");
    EXPECT_EQ(ReadTextSetting("LinkerPath", "Advanced"), "C:\\ld\\bin");
    EXPECT_EQ(ReadTextSetting("IncludePaths", "Advanced"), includes);
    EXPECT_EQ(ReadTextSetting("LibraryPaths", "Advanced"), "C:\\lib");
    Close(dialog, IDCANCEL);
}

// --- Include- & Header-Pfade ----------------------------------------------

std::string ListEntries(HWND dialog) {
    HWND list = GetDlgItem(dialog, 1020);
    std::string entries;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) entries += EntryText(list, LB_GETTEXT, i) + ";";
    return entries;
}

TEST_F(Dialogs, IncludePathsAreEditedInPlaceRemovedAndStoredInOrder) {
    PutTextSetting("IncludePathList", "C:\\inc1;C:\\inc2;C:\\inc3;");
    Start();
    HWND dialog = Open(40012, "Include- & Header-Pfade");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListEntries(dialog), "C:\\inc1;C:\\inc2;C:\\inc3;");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 10)));
    ExpectDrawn(dialog, "include-paths");

    HWND list = GetDlgItem(dialog, 1020);
    auto select = [&](int index) {
        SendMessageA(list, LB_SETCURSEL, index, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1020, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    // An edited entry keeps its place; an empty answer keeps the entry.
    select(1);
    PressButton(dialog, 10);
    HWND edit = WaitForDialog(*program, "Pfad bearbeiten...");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text(edit, 1085), "C:\\inc2");
    ExpectDrawn(edit, "edit-path");
    SetText(edit, 1085, "D:\\neu");
    Close(edit, IDOK);
    EXPECT_EQ(ListEntries(dialog), "C:\\inc1;D:\\neu;C:\\inc3;");
    PressButton(dialog, 10);
    edit = WaitForDialog(*program, "Pfad bearbeiten...");
    ASSERT_NE(edit, nullptr);
    SetText(edit, 1085, "");
    Close(edit, IDOK);
    EXPECT_EQ(ListEntries(dialog), "C:\\inc1;D:\\neu;C:\\inc3;");

    select(0);
    PressButton(dialog, 1025);
    EXPECT_TRUE(WaitFor([&] { return ListEntries(dialog) == "D:\\neu;C:\\inc3;"; }, 5)) << ListEntries(dialog);
    Close(dialog, IDOK);
    EXPECT_EQ(ReadTextSetting("IncludePathList"), "D:\\neu;C:\\inc3;");
}

TEST_F(Dialogs, RemovingEveryIncludePathDisablesTheActionsAndCancelKeepsTheList) {
    PutTextSetting("IncludePathList", "C:\\inc1;C:\\inc2;");
    Start();
    HWND dialog = Open(40012, "Include- & Header-Pfade");
    ASSERT_NE(dialog, nullptr);
    // "Entfernen" as the default button loses that role with its entries.
    SendMessageA(dialog, DM_SETDEFID, 1025, 0);
    PressButton(dialog, 1025);
    PressButton(dialog, 1025);
    EXPECT_TRUE(WaitFor([&] { return ListEntries(dialog).empty(); }, 5)) << ListEntries(dialog);
    SendMessageA(dialog, WM_NULL, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 10)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1025)));
    EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), IDOK);
    Close(dialog, IDCANCEL);
    EXPECT_EQ(ReadTextSetting("IncludePathList"), "C:\\inc1;C:\\inc2;");

    // The list in memory was not touched either.
    dialog = Open(40012, "Include- & Header-Pfade");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListEntries(dialog), "C:\\inc1;C:\\inc2;");
    Close(dialog, IDCANCEL);
}

// --- Neues Projekt ----------------------------------------------------------

// folder made afresh with demo.prf in it; the source's path.
std::string FreshDemoSource(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    FILE* file = _wfopen((folder / "demo.prf").c_str(), L"wb");
    std::fputs("print 1\r\n", file);
    std::fclose(file);
    return (folder / "demo.prf").make_preferred().string();
}

TEST_F(Dialogs, NewProjectDerivesTheTargetValidatesAndKeepsOrDropsTheProject) {
    // A folder of the prefix's drive: the dialog's picture in docs/ shows
    // the same paths on every machine.
    const fs::path folder = "C:\\dialogs_test";
    std::error_code ignored;
    const std::string source = FreshDemoSource(folder);
    Start();
    HWND log = FindWindowExA(window, nullptr, "RichEdit", nullptr);

    // Cancel drops the project and says so in the log.
    HWND dialog = Open(40002, "Neues Projekt");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsChecked(dialog, 1012));
    Close(dialog, IDCANCEL);
    EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("...abgebrochen.") != std::string::npos; }, 5));

    // "Starten" without a source: the validation's box, the dialog stays.
    dialog = Open(40002, "Neues Projekt");
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, 1000);
    HWND error = WaitForDialog(*program, "Fehler");
    ASSERT_NE(error, nullptr);
    // The box is the dialog's: closing it leaves the dialog on top.
    EXPECT_EQ(GetWindow(error, GW_OWNER), dialog);
    PressButton(error, IDOK);
    ASSERT_TRUE(WaitUntilGone(error));
    EXPECT_TRUE(IsWindow(dialog));

    // Typing the source and the output folder derives the target.
    SetText(dialog, 1001, source.c_str());
    const std::string out = (folder / "out").make_preferred().string();
    SetText(dialog, 1005, out.c_str());
    EXPECT_EQ(Text(dialog, 1002), out + "\\demo.cpp");
    ExpectDrawn(dialog, "new-project");
    Close(dialog, IDOK);

    HWND page = FindWindowExA(window, nullptr, "Quorvantix-Projektseite", nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowText(GetDlgItem(page, 1034)).find("demo.prf") != std::string::npos; }, 10))
        << WindowText(GetDlgItem(page, 1034));
    fs::remove_all(folder, ignored);
}

// A source typed into its field (not chosen with "...") gets the output
// folder beside it as "..." gives it, when the field is left or Starten
// pressed, and builds; an output folder the user typed stays as it is.
TEST_F(Dialogs, NewProjectGivesATypedSourceItsOutputFolder) {
    const fs::path folder = "C:\\dialogs_typed";
    std::error_code ignored;
    const std::string source = FreshDemoSource(folder);
    const std::string own = (folder / "eigen").make_preferred().string();
    struct Case {
        const char* what;
        bool leaveField;     // Tab after typing, before Starten
        const char* output;  // typed into the output field first, or null
        std::string shown;   // the output folder the dialog shows then
    };
    const Case cases[] = {
        {"the field is left", true, nullptr, source.substr(0, source.size() - 8) + "demo_cpp\\"},
        {"Starten at once", false, nullptr, ""},
        {"an output folder typed before", true, own.c_str(), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "demo_cpp", ignored);
        fs::remove_all(folder / "eigen", ignored);
        Start();
        HWND log = FindWindowExA(window, nullptr, "RichEdit", nullptr);
        HWND dialog = Open(40002, "Neues Projekt");
        ASSERT_NE(dialog, nullptr);
        if (c.output) SetText(dialog, 1005, c.output);
        // Keys as the user types them: the source field has the focus.
        HWND edit = GetDlgItem(dialog, 1001);
        for (unsigned char ch : source) PostMessageA(edit, WM_CHAR, ch, 0);
        if (c.leaveField) {
            PostMessageA(edit, WM_KEYDOWN, VK_TAB, 0);
            EXPECT_TRUE(WaitFor([&] { return Text(dialog, 1005) == c.shown; }, 10)) << Text(dialog, 1005);
        }
        SendDlgItemMessageA(dialog, 1012, BM_SETCHECK, BST_UNCHECKED, 0);
        PressButton(dialog, 1000);
        ASSERT_TRUE(WaitUntilGone(dialog)) << (FindProgramBox(*program, "Fehler") ? "a box \"Fehler\"" : "");
        EXPECT_TRUE(WaitFor([&] { return WindowText(log).find("Projekt erfolgreich") != std::string::npos; }, 60))
            << WindowText(log);
        const fs::path built = c.output ? folder / "eigen" : folder / "demo_cpp";
        EXPECT_TRUE(fs::exists(built / "demo.cpp")) << Listing(folder);
        EndWithoutSaving(*program, window);
        EXPECT_NE(program->WaitForExit(20), -2);
        delete program;
        program = nullptr;
        window = nullptr;
    }
    fs::remove_all(folder, ignored);
}

// Paths too long for the dialog's fields show their start and their whole
// last part, "..." between them, and whole in their tool tips; the target
// too, which the user reads but does not edit.
TEST_F(Dialogs, NewProjectShowsLongPathsShortenedAndWholeInTheirTips) {
    const fs::path folder = "C:\\dialogs_long\\Finanzen und Steuern 2024\\Kredite und Darlehen";
    const std::string source = FreshDemoSource(folder);
    const std::string longSource = (folder / "Zinsen rechnen.prf").make_preferred().string();
    fs::rename(source, longSource);
    const std::string output = (folder / "Zinsen_rechnen_cpp").make_preferred().string() + "\\";
    Start();
    HWND dialog = Open(40002, "Neues Projekt");
    ASSERT_NE(dialog, nullptr);
    SetText(dialog, 1001, longSource.c_str());
    PostMessageA(GetDlgItem(dialog, 1001), WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(WaitFor([&] { return Text(dialog, 1005) == output; }, 10)) << Text(dialog, 1005);
    EXPECT_EQ(Text(dialog, 1002), output + "Zinsen_rechnen.cpp");
    // The dialog's font: MS Sans Serif of 8 points.
    HFONT font = CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    const struct {
        int field;
        const char* end;
        std::string whole;
    } fields[] = {
        {1001, "...\\Zinsen rechnen.prf", longSource},
        {1005, "...\\Zinsen_rechnen_cpp\\", output},
        {1002, "...\\Zinsen_rechnen.cpp", output + "Zinsen_rechnen.cpp"},
    };
    for (const auto& f : fields) {
        HWND field = GetDlgItem(dialog, f.field);
        EXPECT_TRUE(WaitFor([&] { return ShowsText(field, f.end, font); }, 10)) << f.field;
        EXPECT_TRUE(ShowsText(field, "C:\\dialogs_long", font)) << f.field;
        EXPECT_EQ(ToolTipOver(*program, field), f.whole) << f.field;
    }
    DeleteObject(font);
    Close(dialog, IDCANCEL);
    std::error_code ignored;
    fs::remove_all("C:\\dialogs_long", ignored);
}

TEST_F(Dialogs, NewTakesTheOutputFolderOfTheCommandLineOnlyWithC) {
    struct Case {
        const char* arguments;
        const char* output;
    };
    const Case cases[] = {{"-o C:\\aus", ""}, {"-c -o C:\\aus", "C:\\aus"}};
    for (const Case& c : cases) {
        Start(c.arguments);
        HWND dialog = Open(40002, "Neues Projekt");
        ASSERT_NE(dialog, nullptr) << c.arguments;
        EXPECT_EQ(Text(dialog, 1005), c.output) << c.arguments;
        Close(dialog, IDCANCEL);
        PostMessageA(window, WM_COMMAND, 40003, 0);
        EXPECT_NE(program->WaitForExit(20), -2) << c.arguments;
        delete program;
        program = nullptr;
        window = nullptr;
    }
}

// --- Über Quorvantix ------------------------------------------------------

TEST_F(Dialogs, TheAboutBoxShowsTheNoticeAndTheVersion) {
    Start();
    HWND dialog = Open(40001, "Über Quorvantix...");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog, 1018).find("Version "), 0u) << Text(dialog, 1018);
    EXPECT_NE(Text(dialog, 1013).find("http://"), std::string::npos) << Text(dialog, 1013);
    ExpectDrawn(dialog, "about");
    Close(dialog, IDOK);
}

// --- Einrichtungs-Assistent ------------------------------------------------

// Presses a button of the shown page and waits for the title of the next.
HWND Move(const Program& program, HWND frame, int button, const char* title) {
    PressButton(ShownWizardPage(frame), button);
    return WaitForDialog(program, title, 10);
}

TEST_F(Dialogs, TheWizardStoresEveryStepOnlyWhenFinished) {
    PutTextSetting("IncludePathList", "C:\\inc1;C:\\inc2;");
    PutTextSetting("CompilerPath", "C:\\alt");
    PutDwordSetting("Compiler", 0);
    PutDwordSetting("UseTrueColorOn", 1);
    PutDwordSetting("UseNewEscapes", 1);
    PutDwordSetting("UseNewPtrAssignment", 1);
    PutTextSetting("ProfanVersion", "10.0");
    Start();
    HWND frame = Open(10012, "Einrichtungs-Assistent");
    ASSERT_NE(frame, nullptr);
    ExpectDrawn(frame, "setup-wizard");
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 1 von 4"), frame);
    HWND page = ShownWizardPage(frame);
    EXPECT_EQ(Text(page, 1006), "C:\\alt");
    EXPECT_EQ(SendDlgItemMessageA(page, 1061, CB_GETCURSEL, 0, 0), 0);
    SendDlgItemMessageA(page, 1061, CB_SETCURSEL, 4, 0);
    SetText(page, 1006, "C:\\devcpp5");
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 2 von 4"), frame);

    // A folder removed on step 2 stays removed after going back and forth.
    page = ShownWizardPage(frame);
    EXPECT_EQ(SendDlgItemMessageA(page, 1020, LB_GETCOUNT, 0, 0), 2);
    SendDlgItemMessageA(page, 1020, LB_SETCURSEL, 0, 0);
    PressButton(page, 1025);
    ASSERT_EQ(Move(*program, frame, 1063, "Einrichtungs-Assistent - Schritt 1 von 4"), frame);
    EXPECT_EQ(SendDlgItemMessageA(ShownWizardPage(frame), 1061, CB_GETCURSEL, 0, 0), 4);
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 2 von 4"), frame);
    EXPECT_EQ(SendDlgItemMessageA(ShownWizardPage(frame), 1020, LB_GETCOUNT, 0, 0), 1);
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 3 von 4"), frame);
    SendDlgItemMessageA(ShownWizardPage(frame), 1024, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 4 von 4"), frame);

    // Three of the seven changes on: the box is mixed, and finishing
    // without touching it keeps those three.
    page = ShownWizardPage(frame);
    EXPECT_EQ(BoxState(page, 1074), BST_INDETERMINATE);
    EXPECT_EQ(ReadDwordSetting("Compiler"), 0);
    SendDlgItemMessageA(page, 1029, BM_SETCHECK, BST_CHECKED, 0);
    PressButton(page, IDOK);
    ASSERT_TRUE(WaitUntilGone(frame));

    EXPECT_EQ(ReadDwordSetting("Compiler"), 3);
    EXPECT_EQ(ReadTextSetting("CompilerPath"), "C:\\devcpp5");
    EXPECT_EQ(ReadTextSetting("IncludePathList"), "C:\\inc2;");
    EXPECT_EQ(ReadDwordSetting("UseOldAddresses"), 1);
    EXPECT_EQ(ReadDwordSetting("UseOldMessageMode"), 0);
    EXPECT_EQ(ReadDwordSetting("UseXProfanResource"), 1);
    const long expected[] = {1, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ReadDwordSetting(ChangeFlagNames[i]), expected[i]) << ChangeFlagNames[i];
    // What the wizard does not show stays.
    EXPECT_EQ(ReadTextSetting("ProfanVersion"), "10.0");
}

// Enter, as the user presses it in the window that has the focus: through
// the wizard's message loop and its dialog manager.
void PressEnter(HWND window) {
    PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(window, WM_KEYUP, VK_RETURN, 0);
}

TEST_F(Dialogs, EnterInTheWizardMovesForwardAndFinishingKeepsWhatWasTyped) {
    PutTextSetting("CompilerPath", "C:\\alt");
    PutDwordSetting("Compiler", 3);
    Start();
    HWND frame = Open(10012, "Einrichtungs-Assistent");
    ASSERT_NE(frame, nullptr);
    PressEnter(frame);
    ASSERT_EQ(WaitForDialog(*program, "Einrichtungs-Assistent - Schritt 1 von 4", 10), frame);
    HWND path = GetDlgItem(ShownWizardPage(frame), 1006);
    // Focus to the field as a click gives it, the text typed, then Enter.
    PostMessageA(path, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(path, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PostMessageA(path, EM_SETSEL, 0, -1);
    for (unsigned char c : std::string("C:\\getippt")) PostMessageA(path, WM_CHAR, c, 0);
    PressEnter(path);
    ASSERT_EQ(WaitForDialog(*program, "Einrichtungs-Assistent - Schritt 2 von 4", 10), frame) << WindowText(path);
    PressEnter(frame);
    ASSERT_EQ(WaitForDialog(*program, "Einrichtungs-Assistent - Schritt 3 von 4", 10), frame);
    PressEnter(frame);
    ASSERT_EQ(WaitForDialog(*program, "Einrichtungs-Assistent - Schritt 4 von 4", 10), frame);
    EXPECT_EQ(ReadTextSetting("CompilerPath"), "C:\\alt") << "stored before Fertigstellen";
    PressEnter(frame);
    ASSERT_TRUE(WaitUntilGone(frame));
    EXPECT_EQ(ReadTextSetting("CompilerPath"), "C:\\getippt");
    EXPECT_EQ(ReadDwordSetting("Compiler"), 3);
}

// The window with the program's keyboard focus.
HWND ProgramFocus(HWND window) {
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
    return gui.hwndFocus;
}

// Each page, reached with Enter, has its first control focused: the keys
// work on it at once (Down in the compiler list), without a Tab first.
TEST_F(Dialogs, EachWizardPageGivesItsFirstControlTheFocus) {
    PutTextSetting("CompilerPath", "C:\\alt");
    PutDwordSetting("Compiler", 0);
    Start();
    HWND frame = Open(10012, "Einrichtungs-Assistent");
    ASSERT_NE(frame, nullptr);
    SetForegroundWindow(frame);
    struct Step {
        const char* title;  // of the page
        int first;          // its first control
    };
    const Step steps[] = {
        {"Einrichtungs-Assistent", 1062},
        {"Einrichtungs-Assistent - Schritt 1 von 4", 1061},
        {"Einrichtungs-Assistent - Schritt 2 von 4", 1020},
        {"Einrichtungs-Assistent - Schritt 3 von 4", 1024},
        {"Einrichtungs-Assistent - Schritt 4 von 4", 1029},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        if (step.first != 1062) {
            PressEnter(ProgramFocus(frame));
            ASSERT_EQ(WaitForDialog(*program, step.title, 10), frame);
        }
        HWND first = GetDlgItem(ShownWizardPage(frame), step.first);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(WaitFor([&] { return ProgramFocus(frame) == first; }, 10)) << GetDlgCtrlID(ProgramFocus(frame));
        if (step.first == 1061) {
            PostMessageA(first, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(first, WM_KEYUP, VK_DOWN, 0);
            EXPECT_TRUE(WaitFor([&] { return SendMessageA(first, CB_GETCURSEL, 0, 0) == 1; }, 10));
        }
    }
    PressButton(ShownWizardPage(frame), IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(frame));
}

TEST_F(Dialogs, TheWizardRunsOnTheFirstStartAndCancelChangesNothing) {
    // A fresh installation: no settings at all.
    RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey);
    Start();
    HWND note = WaitForDialog(*program, "Hinweis");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(ReadDwordSetting("SubsequentRun"), 1);
    // The start may store the default compiler folder; the wizard must not
    // change it.
    const std::string compilerPath = ReadTextSetting("CompilerPath");
    PressButton(note, IDOK);
    HWND frame = WaitForDialog(*program, "Einrichtungs-Assistent");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 1 von 4"), frame);
    SetText(ShownWizardPage(frame), 1006, "C:\\verworfen");
    ASSERT_EQ(Move(*program, frame, 1062, "Einrichtungs-Assistent - Schritt 2 von 4"), frame);
    PressButton(ShownWizardPage(frame), IDCANCEL);
    ASSERT_TRUE(WaitUntilGone(frame));
    EXPECT_EQ(ReadTextSetting("CompilerPath"), compilerPath);
    EXPECT_EQ(ReadTextSetting("IncludePathList"), "<missing>");
    EXPECT_EQ(ReadDwordSetting("Compiler"), -1);
}

// --- Quellcode bearbeiten ---------------------------------------------------

TEST_F(Dialogs, TheSourceEditorOpensOnASyntaxMessageOfTheList) {
    TempFolder folder;
    const std::string source =
        "' Beispiel\r\nproc test\r\n  declare a%, text$\r\n  text$ = \"Hallo\"\r\n  print (1\r\nendproc\r\n";
    folder.Write("broken.prf", source);
    Start("-f \"" + folder.File("broken.prf") + "\" -o \"" + folder.path.string() + "\"");
    // The check finds the error; "Ja" stops the build, the message stays listed.
    ASSERT_NE(StopAndSelectFirstMessage(*program, window), nullptr);

    HWND editor = Open(10020, "Quellcode bearbeiten: broken.prf");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(editor, 1075)), source);
    ExpectDrawn(editor, "source-editor");
    Close(editor, 1080);
    EXPECT_EQ(folder.Read("broken.prf"), source);
}

}  // namespace

}  // namespace dialogs_win32_test
