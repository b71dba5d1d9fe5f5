// The program's own plug-ins as real DLLs under Wine: each is loaded from
// the program's plugins folder and goes through a whole build of a small
// program; the produced files show what it did.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/plugin_host.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"

namespace fs = std::filesystem;

namespace {

constexpr char ZindrelGuid[] = "{421A98A2-A185-4292-B551-A1161020F697}";

const char Program[] = "declare s$\r\ns$ = \"fertig\"\r\nprint s$\r\n";

std::string PluginKey(const char* guid) { return std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + guid; }

HMENU MenuWithPlaceholder() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 40007, "Keine Plug-Ins vorhanden");
    return menu;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class PluginBuild : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(CompilerPath, CompilerFolder().c_str());
        source.Write("main.prf", Program);
        for (HMENU& menu : menus) menu = MenuWithPlaceholder();
    }
    void TearDown() override {
        UnloadPlugins();
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(guid).c_str());
        for (HMENU menu : menus) DestroyMenu(menu);
    }

    static std::string CompilerFolder() {
        return (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64").string();
    }

    // Puts the built plug-in into the program's plugins folder, loads it and
    // activates it.
    void Install(const char* file, const char* pluginGuid) {
        guid = pluginGuid;
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(guid).c_str());
        fs::create_directories(program.path / "plugins");
        fs::copy(fs::path(QVX_BINARY_DIR) / "bin" / "plugins" / file, program.path / "plugins" / file);
        LoadPlugins(menus[0], menus[1], menus[2]);
        PluginRecord* record = FindPluginByGuid(guid);
        ASSERT_NE(record, nullptr) << file;
        record->active = 1;
    }

    void StartProject() {
        CurrentProject = &project;
        project.Init(source.File("main.prf").c_str(), output.path.string().c_str());
        project.NormalizePaths();
        ASSERT_TRUE(project.Validate());
    }

    // The project's data for a plug-in, stored as the project page stores it.
    void SetProjectData(const char* blockGuid, const void* data) {
        auto setData = HostFunction<HostPluginDataSetter>(PrepareHostApiTable(RunManually), HostSetPluginDataSlot);
        ASSERT_NE(setData, nullptr);
        setData(blockGuid, data, 0);
    }

    void Build() {
        project.Build();
        EXPECT_EQ(project.buildStep, -1);
        EXPECT_FALSE(project.writeFailed) << ConsoleMessageBoxes;
    }

    std::string MakeBat() const { return TempFolder::ReadFile(std::string(project.outputFolder) + "make.bat"); }

    // What the make runner does once make.bat has ended.
    void FinishMake() {
        CallAfterMakeCallbacks();
        RunPluginsOfType(RunAfterMake);
        AfterMakePending = 0;
        ReadSettings(true);
    }
    std::string RunMake() {
        const std::string made = RunMakeBat(project.outputFolder, CompilerFolder() + "\\bin");
        FinishMake();
        return made;
    }

    WholeBuildScope scope;
    TempFolder& program = scope.program;
    TempFolder source;
    TempFolder output;
    HMENU menus[3] = {};
    Project project;
    const char* guid = "";
};

TEST_F(PluginBuild, ZindrelPutsTheProjectsLinesAroundTheGeneratedMakeBat) {
    Install("zindrel.qvp", ZindrelGuid);
    StartProject();
    unsigned char commands[PluginDataSize] = {};
    // Empty lines are dropped; %RunPlugins% is replaced only after make.
    std::strcpy(reinterpret_cast<char*>(commands),
                "@ echo %PN%>vorher.txt\n\n@ echo %RunPlugins%>nicht.txt\xFF"
                "@ if exist \"%OF%\" echo %PN% in %OD%>nachher.txt\n%RunPlugins%");
    SetProjectData(ZindrelGuid, commands);
    Build();

    const std::string folder = project.outputFolder;
    const std::string bat = MakeBat();
    EXPECT_EQ(bat.rfind("@ echo main>vorher.txt\r\n@ echo %RunPlugins%>nicht.txt\r\n", 0), 0u) << bat;
    EXPECT_NE(bat.find("devcpp5-x86_64\\bin\\mingw32-make.exe"), std::string::npos) << "the generated commands stay\n"
                                                                                    << bat;
    const std::string after = "@ if exist \"" + folder + "main.exe\" echo main in " + folder.substr(0, folder.size() - 1) +
                              ">nachher.txt\r\n@ echo.\r\n@ echo Starte aktivierte Plug-Ins...\r\n@ rundll32.exe \"" +
                              ProgramDirectory + "\\data\\util.dat\",RunPlugins " + std::to_string(project.timeStamp) +
                              "\r\n";
    EXPECT_TRUE(EndsWith(bat, after)) << bat;

    const std::string made = RunMake();
    EXPECT_EQ(TempFolder::ReadFile(folder + "vorher.txt"), "main\r\n") << made;
    if (scope.realLibraries) {
        ASSERT_TRUE(fs::exists(folder + "main.exe")) << made;
        // Run after make, so the program was there.
        EXPECT_EQ(TempFolder::ReadFile(folder + "nachher.txt"), "main in " + folder.substr(0, folder.size() - 1) + "\r\n")
            << made;
        if (CanCreateWindows()) {
            EXPECT_EQ(RunProgram(folder + "main.exe"), "fertig\r\n");
        }
    }
}

TEST_F(PluginBuild, ZindrelTakesTheGlobalLinesForAProjectWithoutData) {
    Install("zindrel.qvp", ZindrelGuid);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char lines[] = "@ echo global %PN%";
    RegSetValueExA(key, "Data", 0, REG_SZ, reinterpret_cast<const BYTE*>(lines), sizeof lines);
    RegCloseKey(key);
    StartProject();
    Build();
    const std::string bat = MakeBat();
    EXPECT_EQ(bat.rfind("@ echo global main\r\n", 0), 0u) << bat;
    EXPECT_NE(bat.find("mingw32-make.exe"), std::string::npos) << bat;
}

}  // namespace
