// The settings dialogs of the program's own plug-ins as real windows under
// Wine: ChangeSettings is called as the project page and the settings menu
// call it, on a host window that hands out the table, and a second thread
// works the dialog as a user would, then the block and the registry show
// what was stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "plugins/calvaster/calvaster_options.h"
#include "plugins/morvell/morvell_settings.h"
#include "project/host_api.h"
#include "project/plugin_host.h"
#include "project/project.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"
#include "test_paths.h"

namespace plugin_dialogs_win32_test {

namespace fs = std::filesystem;

namespace {

// Also the name of the registry key with the plug-in's global lines. PluginDialog deletes that key
// after each test, so what one test stores is not loaded by the next.
constexpr char ZindrelGuid[] = "{421A98A2-A185-4292-B551-A1161020F697}";

// The table goes back as a bare pointer in the LRESULT. That works because the plug-in is loaded
// into this process and can follow it.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == GetHostApiMessage) return reinterpret_cast<LRESULT>(PrepareHostApiTable(RunManually));
    return DefWindowProcA(window, message, wParam, lParam);
}

// Polls for a dialog with that title until it is shown (a dialog becomes
// visible once its initialisation is over); null after ten seconds.
HWND WaitForWindow(const char* title) {
    for (int i = 0; i < 500; ++i) {
        // Dialogs and message boxes share this window class, so the same search finds a settings
        // dialog and a "Hinweis" box. It looks at top-level windows only, which is why pages
        // inside a dialog need PageWith.
        HWND window = FindWindowA("#32770", title);
        if (window && IsWindowVisible(window)) return window;
        Sleep(20);
    }
    return nullptr;
}

// The control's text is fetched by a message to the dialog's thread, so that thread must be
// running its message loop. Text beyond 1023 characters is cut; a control that does not exist
// gives an empty string.
std::string ItemText(HWND dialog, int id) {
    char text[1024] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The path is relative to HKEY_CURRENT_USER, and the braces of the GUID belong to the key's name.
std::string PluginKey(const char* guid) { return std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + guid; }

// A test first calls Load, then ChangeSettingsWith as often as it needs. A null block makes the
// plug-in work on its global settings in the registry; any other block is read and changed in
// place, as a project's data. ChangeSettings returns 0 when the user confirmed and 1 when the
// dialog was cancelled or refused to open.
class PluginDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CanCreateWindows()) GTEST_SKIP() << "no windows here";
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PluginDialogHost";
        // A window class stays registered until the process ends. From the second test in one run
        // on, this call fails and CreateWindowA uses the first registration, which has the same
        // procedure; so the result is not checked.
        RegisterClassA(&windowClass);
        // Without WS_VISIBLE the window is created hidden. It is made on the test's thread, the
        // one that later calls ChangeSettings, so messages sent to it from there go straight to
        // HostWindowProc.
        host = CreateWindowA("PluginDialogHost", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        std::strcpy(savedVersion, VersionText);
    }
    void TearDown() override {
        std::strcpy(VersionText, savedVersion);
        // changeSettings points into this module and must not be called any more from here on.
        if (module) FreeLibrary(module);
        if (host) DestroyWindow(host);
        // The key is missing after tests that stored nothing, so a failure here is expected and
        // ignored.
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str());
    }

    // There is room for one plug-in per test: a second call would overwrite the handle, and the
    // first library would stay loaded.
    void Load(const char* file) {
        module = LoadLibraryA((fs::path(QVX_BINARY_DIR) / "bin" / "plugins" / file).string().c_str());
        ASSERT_NE(module, nullptr) << file;
        // GetProcAddress knows nothing of the function's signature. The parameters and calling
        // convention of PluginChangeSettingsExport must match the DLL's export; neither the
        // compiler nor the loader checks it.
        changeSettings = reinterpret_cast<PluginChangeSettingsExport>(
            reinterpret_cast<void*>(GetProcAddress(module, "ChangeSettings")));
        ASSERT_NE(changeSettings, nullptr);
    }

    // ChangeSettings on this thread; the user's part on another, once the
    // window with that title is open.
    int ChangeSettingsWith(void* block, const char* title, const std::function<void(HWND)>& user) {
        // Written on the driver's thread and read here only after join, which is why no lock is
        // needed. The same goes for the variables the tests capture in their lambdas and check
        // afterwards.
        bool found = false;
        // The thread has to start before ChangeSettings is called, as that call keeps this thread
        // busy until the dialog is closed.
        std::thread driver([&] {
            HWND dialog = WaitForWindow(title);
            found = dialog != nullptr;
            // When the window does not appear in time the user's part is skipped, and the
            // variables it would have set keep their starting values.
            if (dialog) user(dialog);
        });
        // Returns only once the dialog is closed, so the user's part must end with a button that
        // closes it. Meanwhile the dialog's message loop on this thread answers what the driver
        // sends.
        const int result = changeSettings(host, block);
        driver.join();
        EXPECT_TRUE(found) << title;
        return result;
    }

    HWND host = nullptr;
    HMODULE module = nullptr;
    PluginChangeSettingsExport changeSettings = nullptr;
    char savedVersion[sizeof VersionText];
};

// Returns when the dialog has handled the command, so the next step sees its effect. Only the
// notification is sent: the button itself is not clicked, and a check box or radio button would
// keep its state.
void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST_F(PluginDialog, ZindrelShowsAndStoresTheProjectsLines) {
    Load("zindrel.qvp");
    unsigned char block[PluginDataSize] = {};
    // The block holds both texts, the lines before and the lines after, with \xFF between them and
    // \n as line end. The literal is split because "de" would otherwise be read as further hex
    // digits of the escape.
    std::strcpy(reinterpret_cast<char*>(block),
                "echo %PN%\n\ndir\xFF"
                "del x");
    std::string before, after, remaining;
    const int result = ChangeSettingsWith(block, "Einstellungen - Zindrel", [&](HWND dialog) {
        before = ItemText(dialog, 1000);
        after = ItemText(dialog, 1001);
        remaining = ItemText(dialog, 1003);
        // Set without a line end after "zwei", and stored without one. The untouched second field
        // is stored with the line end it was shown with, so "del x" comes back as "del x\n".
        SetDlgItemTextA(dialog, 1000, "eins\r\n\r\nzwei");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, 0);
    // Loading drops the empty line and ends each remaining line with \r\n, the line end an edit
    // control needs.
    EXPECT_EQ(before, "echo %PN%\r\ndir\r\n");
    EXPECT_EQ(after, "del x\r\n");
    // "echo %PN%" takes 9 + 2 and "dir" 3 + 2, which makes the 16; "del x" takes 5 + 2. The
    // counter was read before the field was changed, so it covers the loaded lines.
    EXPECT_EQ(remaining, "Verbleibende Zeichen: 477");  // 500 - 16 - 7, line ends count two
    // The empty line stays in the text; it is dropped when make.bat is written.
    EXPECT_STREQ(reinterpret_cast<const char*>(block),
                 "eins\n\nzwei\xFF"
                 "del x\n");
}

TEST_F(PluginDialog, ZindrelCancelLeavesTheBlockAndTheRegistry) {
    Load("zindrel.qvp");
    unsigned char block[PluginDataSize];
    // The plug-in has to stop at the block's end by itself; a plain string function would run past
    // it.
    std::memset(block, 'a', sizeof block);  // a block without a NUL
    unsigned char original[PluginDataSize];
    std::memcpy(original, block, sizeof block);
    std::string remaining;
    const int result = ChangeSettingsWith(block, "Einstellungen - Zindrel", [&](HWND dialog) {
        remaining = ItemText(dialog, 1003);
        SetDlgItemTextA(dialog, 1000, "geändert");
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(remaining, "Verbleibende Zeichen: 0");
    EXPECT_EQ(std::memcmp(block, original, sizeof block), 0);
    HKEY key = nullptr;
    // With a project's block not even the key may be created. With a null block it is, even after
    // Cancel, as ZindrelsGlobalLinesAreWrittenBackEvenAfterCancel shows.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key) RegCloseKey(key);
}

// F1 opens the help file of the program's folder at the plug-in's page, in
// a help window of its own (blank under Wine, which has no HTML engine).
TEST_F(PluginDialog, F1OpensTheHelpFile) {
    Load("zindrel.qvp");
    char savedProgramDirectory[sizeof ProgramDirectory];
    std::strcpy(savedProgramDirectory, ProgramDirectory);
    const std::string folder = (fs::path(QVX_BINARY_DIR) / "bin").make_preferred().string();
    std::strcpy(ProgramDirectory, folder.c_str());
    ASSERT_TRUE(fs::exists(fs::path(folder) / "help" / "Quorvantix.chm"));
    // Tells a help window that never came from one with an empty title.
    std::string title = "<none>";
    ChangeSettingsWith(nullptr, "Einstellungen - Zindrel", [&](HWND dialog) {
        PostMessageA(dialog, 0x004D, 0, 0);  // WM_KEYF1, as the system hands F1 over
        HWND help = nullptr;
        // The window can exist before it is shown, so both are waited for, ten seconds at most. It
        // is searched by class alone: a wrong title then fails the check at the end instead of
        // looking like a missing window.
        for (int i = 0; i < 500 && !(help && IsWindowVisible(help)); ++i) {
            help = FindWindowA("HH Parent", nullptr);
            Sleep(20);
        }
        if (help) {
            char text[64] = "";
            GetWindowTextA(help, text, sizeof text);
            title = text;
            PostMessageA(help, WM_CLOSE, 0, 0);
            for (int i = 0; i < 500 && IsWindow(help); ++i) Sleep(20);
        }
        Press(dialog, IDCANCEL);
    });
    std::strcpy(ProgramDirectory, savedProgramDirectory);
    EXPECT_EQ(title, "Quorvantix-Hilfe");
}

// Without the help file F1 says so, as the program's own dialogs do, in a
// box owned by the dialog, which stays open and usable.
TEST_F(PluginDialog, F1WithoutTheHelpFileTellsWhichFileIsMissing) {
    Load("zindrel.qvp");
    TempFolder folder;  // no help in it
    char savedProgramDirectory[sizeof ProgramDirectory];
    std::strcpy(savedProgramDirectory, ProgramDirectory);
    std::strcpy(ProgramDirectory, folder.path.string().c_str());
    std::string note = "<none>";
    bool ownedByDialog = false, dialogStayed = false;
    const int result = ChangeSettingsWith(nullptr, "Einstellungen - Zindrel", [&](HWND dialog) {
        // Posted, because the note is modal: a sent message would not return until someone closed
        // it, and that is this thread's job.
        PostMessageA(dialog, 0x004D, 0, 0);  // WM_KEYF1
        if (HWND box = WaitForWindow("Hinweis")) {
            note = ItemText(box, 0xFFFF);
            ownedByDialog = GetWindow(box, GW_OWNER) == dialog;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // A message box disables its owner while it is open. Waiting until it is gone keeps
            // dialogStayed from being read too early.
            for (int i = 0; i < 500 && IsWindow(box); ++i) Sleep(20);
        }
        dialogStayed = IsWindow(dialog) && IsWindowEnabled(dialog);
        SetDlgItemTextA(dialog, 1001, "echo danach");
        Press(dialog, IDOK);
    });
    std::strcpy(ProgramDirectory, savedProgramDirectory);
    EXPECT_EQ(result, 0);
    EXPECT_NE(note.find("Hilfe ist nicht installiert"), std::string::npos) << note;
    std::string joined;  // the path comes in lines short enough for the box
    for (char c : note) {
        if (c != '\n') joined += c;
    }
    EXPECT_NE(joined.find((folder.path / "help" / "Quorvantix.chm").string()), std::string::npos) << note;
    EXPECT_TRUE(ownedByDialog);
    EXPECT_TRUE(dialogStayed);
    // Stays empty if the value cannot be read, so the comparison below fails instead of reading an
    // uninitialised buffer.
    char data[600] = "";
    DWORD size = sizeof data;
    RegGetValueA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), "Data", RRF_RT_REG_SZ, nullptr, data, &size);
    EXPECT_STREQ(data,
                 "\xFF"
                 "echo danach");  // what was typed after the box is kept
}

TEST_F(PluginDialog, ZindrelsGlobalLinesAreWrittenBackEvenAfterCancel) {
    Load("zindrel.qvp");
    const int result =
        ChangeSettingsWith(nullptr, "Einstellungen - Zindrel", [&](HWND dialog) { Press(dialog, IDCANCEL); });
    EXPECT_EQ(result, 1);
    // Starts with a text other than the expected one, so the empty string checked below must have
    // come from the registry.
    char data[600] = "fehlt";
    DWORD size = sizeof data;
    ASSERT_EQ(
        RegGetValueA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), "Data", RRF_RT_REG_SZ, nullptr, data, &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(data, "");

    const int stored = ChangeSettingsWith(nullptr, "Einstellungen - Zindrel", [&](HWND dialog) {
        SetDlgItemTextA(dialog, 1001, "echo fertig");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(stored, 0);
    // The first read replaced size with the length it found, 1 byte for the empty string's NUL.
    // Left at that, this read would fail for lack of room.
    size = sizeof data;
    RegGetValueA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), "Data", RRF_RT_REG_SZ, nullptr, data, &size);
    EXPECT_STREQ(data,
                 "\xFF"
                 "echo fertig");
}

TEST_F(PluginDialog, ZindrelRefusesAHostOlderThanItNeeds) {
    Load("zindrel.qvp");
    // Changes the version of the host, which here is the test program itself; TearDown puts the
    // old text back.
    std::strcpy(VersionText, "1.1");
    unsigned char block[PluginDataSize] = {};
    std::string text;
    // The refusal box comes in place of the settings dialog, so the driver waits for its title
    // instead.
    const int result = ChangeSettingsWith(block, "Hinweis", [&](HWND box) {
        text = ItemText(box, 0xFFFF);
        Press(box, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "Dieses Plug-In funktioniert erst ab Version 1.1b von Quorvantix");
}

constexpr char MorvellGuid[] = "{5056A336-19C4-4867-9D40-950E5C6E4734}";

// One registry value of a plug-in as stored: its type and bytes.
struct StoredValue {
    // REG_NONE with no bytes stands for a value that is not there, which then differs from each
    // expected case in the type as well.
    DWORD type = REG_NONE;
    std::string bytes;
};

StoredValue ReadStoredValue(const char* guid, const char* name) {
    StoredValue value;
    char data[1024];
    DWORD size = sizeof data;
    // RRF_NOEXPAND hands over the stored text and type even for a REG_EXPAND_SZ value. The size of
    // a string counts its NUL, so expected strings must include it. A value over 1024 bytes comes
    // back without bytes.
    if (RegGetValueA(HKEY_CURRENT_USER, PluginKey(guid).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, data,
                     &size) == ERROR_SUCCESS) {
        value.bytes.assign(data, size);
    }
    return value;
}

// Creates the key if needed. For REG_SZ the size must include the NUL, as sizeof of a char array
// does.
void StoreValue(const char* guid, const char* name, DWORD type, const void* data, size_t size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, PluginKey(guid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(key);
}

class MorvellDialog : public PluginDialog {
protected:
    void SetUp() override {
        PluginDialog::SetUp();
        // A skip in the base class only ends the base's SetUp; without this check the plug-in
        // would be loaded all the same.
        if (IsSkipped()) return;
        // Cleared before the test as well, so values left by a run that was broken off do not show
        // up in the dialog.
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(MorvellGuid).c_str());
        Load("morvell.qvp");
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(MorvellGuid).c_str());
        PluginDialog::TearDown();
    }
};

// The six global values go into both dialogs and come back as they were,
// with only what the user changed; the version dialog opens from the
// settings dialog as the user opens it.
TEST_F(MorvellDialog, GlobalSettingsRoundTripThroughTheRegistry) {
    MorvellSettings settings;
    settings.fileVersion = "3,1";
    settings.productVersion = "3.1";
    settings.comments = "Grüße";
    unsigned char block[PluginDataSize] = {};
    WriteMorvellSettings(settings, block);
    MorvellVersionStrings strings;
    strings.productName = "Beispiel";
    strings.companyName = "Velmorin";
    unsigned char stringBlock[PluginDataSize] = {};
    WriteMorvellVersionStrings(strings, stringBlock);
    const DWORD no = 0, yes = 1;
    const char fileName[] = "C:\\Icons\\Haupt.ico";
    StoreValue(MorvellGuid, "ChooseManual", REG_DWORD, &no, 4);
    StoreValue(MorvellGuid, "StoreVersionInfo", REG_DWORD, &yes, 4);
    StoreValue(MorvellGuid, "DontChangeRes", REG_DWORD, &no, 4);
    StoreValue(MorvellGuid, "FileName", REG_SZ, fileName, sizeof fileName);
    // Only this slice of the settings block is stored as a binary value; the choices and the file
    // name have values of their own. The version dialog's strings fill a whole second block.
    StoreValue(MorvellGuid, "VersionData1", REG_BINARY, block + kMorvellVersionDataOffset, kMorvellVersionDataSize);
    StoreValue(MorvellGuid, "VersionData2", REG_BINARY, stringBlock, sizeof stringBlock);

    std::string shownFile, shownVersion, shownProduct, shownComments;
    bool useFile = false, storeVersion = false, editEnabled = false, versionOpened = false;
    const int result = ChangeSettingsWith(nullptr, "Einstellungen - Morvell", [&](HWND dialog) {
        shownFile = ItemText(dialog, 1002);
        // Follows from ChooseManual being 0: the fixed file is selected instead of the question at
        // each run.
        useFile = IsDlgButtonChecked(dialog, 1001) == BST_CHECKED;
        storeVersion = IsDlgButtonChecked(dialog, 1004) == BST_CHECKED;
        editEnabled = IsWindowEnabled(GetDlgItem(dialog, 1005)) != 0;
        // Posted: the version dialog is modal, a sent click would not return.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), 0);
        if (HWND version = WaitForWindow("Morvell - VersionInfo")) {
            versionOpened = true;
            shownVersion = ItemText(version, 1006);
            shownProduct = ItemText(version, 1008);
            shownComments = ItemText(version, 1012);
            SetDlgItemTextA(version, 1009, "Neu");
            Press(version, IDOK);
        }
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownFile, fileName);
    EXPECT_TRUE(useFile);
    EXPECT_TRUE(storeVersion);
    EXPECT_TRUE(editEnabled);
    ASSERT_TRUE(versionOpened);
    EXPECT_EQ(shownVersion, "3,1");
    EXPECT_EQ(shownProduct, "Beispiel");
    EXPECT_EQ(shownComments, "Grüße");

    auto dword = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    strings.fileDescription = "Neu";
    // The expected strings are the ones stored at the start with just the description replaced, so
    // a field lost or altered on its way through the version dialog shows up as a difference.
    WriteMorvellVersionStrings(strings, stringBlock);
    // clang-format off
    struct Case { const char* name; DWORD type; std::string bytes; };
    const Case cases[] = {
        {"ChooseManual",     REG_DWORD,  dword(0)},
        {"StoreVersionInfo", REG_DWORD,  dword(1)},
        {"DontChangeRes",    REG_DWORD,  dword(0)},
        {"FileName",         REG_SZ,     std::string(fileName, sizeof fileName)},
        {"VersionData1",     REG_BINARY, std::string(reinterpret_cast<const char*>(block) + kMorvellVersionDataOffset,
                                                     kMorvellVersionDataSize)},
        {"VersionData2",     REG_BINARY, std::string(reinterpret_cast<const char*>(stringBlock), sizeof stringBlock)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const StoredValue stored = ReadStoredValue(MorvellGuid, c.name);
        EXPECT_EQ(stored.type, c.type) << c.name;
        EXPECT_EQ(stored.bytes, c.bytes) << c.name;
    }
}

// A project's block without a fixed file asks at every run; "only the
// version" checks the version box; Cancel stores nothing.
TEST_F(MorvellDialog, ProjectBlockChangesOnlyWithOk) {
    unsigned char block[PluginDataSize] = {};
    unsigned char original[PluginDataSize] = {};
    bool manual = false;
    const int cancelled = ChangeSettingsWith(block, "Einstellungen - Morvell", [&](HWND dialog) {
        manual = IsDlgButtonChecked(dialog, 1000) == BST_CHECKED;
        // A real click, unlike Press: it sets the button's state and notifies the dialog, and the
        // state is what OK reads.
        SendDlgItemMessageA(dialog, 1006, BM_CLICK, 0, 0);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(manual);
    EXPECT_EQ(std::memcmp(block, original, sizeof block), 0);

    // Cancel left the block all zero, so this run starts from the same state as the first and
    // differs only in the button that closes it.
    const int stored = ChangeSettingsWith(block, "Einstellungen - Morvell", [&](HWND dialog) {
        SendDlgItemMessageA(dialog, 1006, BM_CLICK, 0, 0);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(stored, 0);
    const MorvellSettings settings = ReadMorvellSettings(block);
    EXPECT_EQ(settings.dontChangeRes, 1);
    EXPECT_EQ(settings.storeVersionInfo, 1);
    // The dialog opened with the manual choice checked; choosing "only the version" took it away.
    EXPECT_EQ(settings.chooseManual, 0);
}

constexpr char CalvasterGuid[] = "{AC9F92C9-BA10-40D0-9F9A-837400C186F2}";

// The page of the settings dialog that holds the control id.
HWND PageWith(HWND dialog, int id) {
    // The pages are child dialogs, so they are searched below the dialog, each search going on
    // after the page found last. GetDlgItem looks at direct children only, so the page returned is
    // the one that holds the control itself.
    for (HWND page = FindWindowExA(dialog, nullptr, "#32770", nullptr); page;
         page = FindWindowExA(dialog, page, "#32770", nullptr)) {
        if (GetDlgItem(page, id)) return page;
    }
    return nullptr;
}

class CalvasterDialog : public PluginDialog {
protected:
    void SetUp() override {
        PluginDialog::SetUp();
        if (IsSkipped()) return;
        project.Init("", "");
        // The plug-in stores its advanced blocks in the current project, so there must be one
        // before the dialog opens. The global points at a member of the fixture and is cleared in
        // TearDown, before that member is destroyed.
        CurrentProject = &project;
        SetDefaultSettings();
        // Set after the defaults, so that they cannot overwrite it.
        // CancelOnAFirstConfigurationStoresNothing expects this text in the dialog.
        SetFieldText(ProfanVersion, sizeof ProfanVersion, "9.0-NT");
        Load("calvaster.qvp");
    }
    void TearDown() override {
        CurrentProject = nullptr;
        SetDefaultSettings();
        PluginDialog::TearDown();
    }
    Project project;
};

TEST_F(CalvasterDialog, CancelOnAFirstConfigurationStoresNothing) {
    // An all-zero block is how a project without stored options looks to the plug-in.
    unsigned char block[PluginDataSize] = {};
    std::string version;
    const int result = ChangeSettingsWith(block, "Einstellungen - Calvaster", [&](HWND dialog) {
        version = ItemText(PageWith(dialog, 1007), 1007);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(version, "9.0-NT") << "a first configuration starts from the host's options";
    for (unsigned char byte : block) ASSERT_EQ(byte, 0);
    EXPECT_EQ(project.pluginData.first, nullptr) << "Cancel stores no advanced blocks either";
}

TEST_F(CalvasterDialog, APresetAndOkStoreTheOptionsWithoutAnAddress) {
    unsigned char block[PluginDataSize] = {};
    const int result = ChangeSettingsWith(block, "Einstellungen - Calvaster", [&](HWND dialog) {
        HWND page = PageWith(dialog, 1007);
        // Sent to the page, not to the dialog around it, since the page handles the commands of
        // its popup menu.
        SendMessageA(page, WM_COMMAND, 40004, 0);  // "XProfan 8.0" from the popup menu
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, 0);
    const CalvasterOptions options = ReadCalvasterOptions(block);
    EXPECT_STREQ(options.Translation.ProfanVersion, "8.0a-NT");
    const int expected[7] = {1, 1, 1, 1, 1, 0, 0};
    // ChangeFlags holds pointers to members, so the loop checks the seven switches in the order of
    // that table; the preset sets the first five and clears the last two.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(options.Translation.*ChangeFlags[i], expected[i]) << i;
    EXPECT_EQ(options.Translation.UseXProfanResource, 1);
    // Starts at -1 so that the zero must come from the block. The bytes are copied because a byte
    // array need not be aligned for an int32_t.
    int32_t stored = -1;
    std::memcpy(&stored, block + 424, 4);
    EXPECT_EQ(stored, 0) << "no address reaches the project file";
    for (const char* advanced : AdvancedBlockGuids) {
        // OK adds an entry for each advanced block to the project, marked as data only, where
        // Cancel leaves the list empty.
        PluginDataBlock* data = project.FindPluginData(advanced);
        ASSERT_NE(data, nullptr) << advanced;
        EXPECT_EQ(data->dataOnly, 1);
    }
}

TEST_F(CalvasterDialog, AnOlderBlockOpensWithItsCompilerPath) {
    unsigned char block[PluginDataSize] = {};
    std::strcpy(reinterpret_cast<char*>(block), "7.6a-NT");
    // In the older layout the compiler path starts at byte 76. OK writes the block back in the
    // current layout, so afterwards ReadCalvasterOptions finds the path and IsOlderCalvasterLayout
    // no longer matches.
    std::strcpy(reinterpret_cast<char*>(block + 76), "C:\\Dev-Cpp");
    std::string path;
    const int result = ChangeSettingsWith(block, "Einstellungen - Calvaster", [&](HWND dialog) {
        path = ItemText(PageWith(dialog, 1004), 1000);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(path, "C:\\Dev-Cpp");
    EXPECT_STREQ(ReadCalvasterOptions(block).Compiler.CompilerPath, "C:\\Dev-Cpp");
    EXPECT_FALSE(IsOlderCalvasterLayout(block));
}

}  // namespace

}  // namespace plugin_dialogs_win32_test
