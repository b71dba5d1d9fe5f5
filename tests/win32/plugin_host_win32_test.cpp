// The plug-in host under Wine with real DLLs: the test plug-in, built once
// per run point, is loaded from the program's plugins folder beside a file
// that is no DLL and a DLL without the exports, and goes through a whole
// build. Every run point must be reached in order, each with the slots its
// view offers, and what the plug-ins registered must be called.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/plugin_host.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace plugin_host_win32_test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Events;
void QVX_STDCALL Collect(const char* text) { Events.push_back(text); }
using SetTestSinkExport = void(QVX_STDCALL*)(void(QVX_STDCALL*)(const char*));

std::string Guid(int point) { return "{7E57A000-0000-4000-8000-00000000000" + std::to_string(point) + "}"; }

void ForgetRegistryKeys() {
    for (int point = 0; point < 4; ++point) {
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + Guid(point)).c_str());
    }
}

DWORD ActiveValue(int point) {
    DWORD value = 99;
    DWORD size = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, (std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + Guid(point)).c_str(), "Active",
                 RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// The flags a plug-in reads from its table: "1" for each slot it may call.
std::string FlagsWithout(std::vector<int> unavailable) {
    std::string flags(HostApiSlotCount, '1');
    for (int slot : unavailable) flags[slot] = '0';
    return flags;
}

HMENU MenuWithPlaceholder(const char* text) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 40007, text);
    return menu;
}

class PluginHostUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        SetDefaultSettings();
        FillProgramFolder(program);
        const fs::path built = fs::path(QVX_BINARY_DIR) / "bin";
        fs::create_directories(program.path / "plugins");
        for (int point = 0; point < 4; ++point) {
            const std::string name = "testplug" + std::to_string(point) + ".qvp";
            fs::copy(fs::path(QVX_BINARY_DIR) / "testplugins" / name, program.path / "plugins" / name);
        }
        program.Write("plugins/kaputt.qvp", "keine DLL");
        fs::copy(built / "data" / "util.dat", program.path / "plugins" / "ohneexports.qvp");
        std::strcpy(ProgramDirectory, program.path.string().c_str());
        Compiler = DEVCPP5;
        std::strcpy(CompilerPath, (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64").string().c_str());
        ForgetRegistryKeys();
        CompileStringRegexps();
        TheTranslationEngine = new TranslationEngine();
        ConsoleMessageBoxes.clear();
        Events.clear();
        for (HMENU& menu : menus) menu = MenuWithPlaceholder("Keine Plug-Ins vorhanden");
    }
    void TearDown() override {
        UnloadPlugins();
        ForgetRegistryKeys();
        for (HMENU menu : menus) DestroyMenu(menu);
        delete RunningTranslationEngine();
        TheTranslationEngine = nullptr;
        FreeStringRegexps();
        CurrentProject = nullptr;
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        SetDefaultSettings();
    }

    void Load() {
        LoadPlugins(menus[0], menus[1], menus[2]);
        PointerListIterator<PluginRecord> all(AllPlugins);
        while (PluginRecord* record = all.Next()) {
            auto sink = reinterpret_cast<SetTestSinkExport>(
                reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(record->module), "SetTestSink")));
            ASSERT_NE(sink, nullptr) << record->name;
            sink(Collect);
        }
    }

    TempFolder program;
    TempFolder source;
    TempFolder output;
    HMENU menus[3] = {};
    char savedProgramDirectory[sizeof ProgramDirectory];
};

TEST_F(PluginHostUnderWine, LoadsOnlyWholePluginsIntoTheMenusAndTheRegistry) {
    Load();
    std::set<std::string> names;
    PointerListIterator<PluginRecord> all(AllPlugins);
    while (PluginRecord* record = all.Next()) {
        names.insert(record->name);
        EXPECT_EQ(record->active, 0) << record->name << ": a plug-in seen for the first time is inactive";
        EXPECT_EQ(record->menuIndex < 5, true) << record->name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Testplug 0", "Testplug 1", "Testplug 2", "Testplug 3"}));
    for (int point = 0; point < 4; ++point) EXPECT_EQ(ActiveValue(point), 0u) << point;

    // Placeholders gone; one entry per plug-in; each command's item data is
    // the record whose menu index the command carries.
    const UINT bases[3] = {1000, 2000, 3000};
    for (int m = 0; m < 3; ++m) {
        ASSERT_EQ(GetMenuItemCount(menus[m]), 4) << m;
        std::set<UINT> commands;
        for (int item = 0; item < 4; ++item) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_DATA;
            ASSERT_TRUE(GetMenuItemInfoA(menus[m], item, TRUE, &info));
            const PluginRecord* record = reinterpret_cast<const PluginRecord*>(info.dwItemData);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(info.wID, bases[m] + record->menuIndex);
            commands.insert(info.wID);
        }
        EXPECT_EQ(commands.size(), 4u) << m;
    }

    PluginRecord* first = FindPluginByGuid("{7e57a000-0000-4000-8000-000000000000}");
    ASSERT_NE(first, nullptr);
    first->active = 1;
    UnloadPlugins();
    EXPECT_EQ(ActiveValue(0), 1u);
    EXPECT_EQ(ActiveValue(1), 0u);
    EXPECT_EQ(AllPlugins.first, nullptr);
}

TEST_F(PluginHostUnderWine, AWholeBuildReachesEveryRunPointInOrder) {
    Load();
    PointerListIterator<PluginRecord> all(AllPlugins);
    while (PluginRecord* record = all.Next()) record->active = 1;
    // What the plug-ins change for one build must be gone after it.
    UseNewEscapes = 0;
    WriteSettings();

    source.Write("main.prf", "declare a%\r\na% = 1\r\nprint a%\r\n");
    Project project;
    CurrentProject = &project;
    project.Init(source.File("main.prf").c_str(), output.path.string().c_str());
    project.NormalizePaths();
    ASSERT_TRUE(project.Validate());
    project.Build();
    EXPECT_EQ(project.buildStep, -1);
    EXPECT_FALSE(project.writeFailed) << ConsoleMessageBoxes;
    // make.bat's end, as the make runner reports it.
    CallAfterMakeCallbacks();
    RunPluginsOfType(RunAfterMake);

    const std::string view0 = FlagsWithout({1, 16, 29});
    const std::string view1 = FlagsWithout({1, 13, 16, 31, 32, 33});
    const std::string view2 = FlagsWithout({10, 12, 13, 16, 31, 32, 33});
    const std::string view3 = FlagsWithout({10, 12, 13, 14, 16, 18, 30, 31, 32, 33});
    const std::string exe = std::string(project.outputFolder) + "main.exe";
    // Five lines: the prepared source begins with the main file's marker.
    const std::vector<std::string> expected = {
        "run 0 " + view0,
        "name main escapes 1 registered",
        "line-hook",  // the syntax check, before the preprocessors
        "preprocessor reads " + view0,
        "after-translation 7 " + view1,
        "run 1 " + view1,
        "name main lines 5 escapes 1",
        "run 2 " + view2,
        "name main lines 5 output " + exe + " escapes 1",
        "after-make 8 " + view3,
        "run 3 " + view3,
        "name main lines 5 output " + exe + " escapes 0",
    };
    std::string got;
    for (const std::string& e : Events) got += e + "\n";
    EXPECT_EQ(Events, expected) << got;
    EXPECT_EQ(UseNewEscapes, 0) << "the build ended without make: the settings are back";
    // The data-only block stays with the project; the build's registrations
    // are gone with the build.
    PluginDataBlock* block = project.FindPluginData("{7E57A000-0000-4000-8000-0000000000A0}");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->dataOnly, 1);
    EXPECT_EQ(block->data[0], 42);
    EXPECT_EQ(project.lineHookCount, 0);
    EXPECT_EQ(project.preprocessorCount, 0);
    EXPECT_EQ(project.extraText, nullptr);
    CurrentProject = nullptr;
}

}  // namespace

}  // namespace plugin_host_win32_test
