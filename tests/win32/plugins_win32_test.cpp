// The program's own plug-ins as real DLLs under Wine: each is loaded from
// the program's plugins folder and goes through a whole build of a small
// program; the produced files show what it did.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/plugin_host.h"
#include "plugins/calvaster/calvaster_options.h"
#include "plugins/morvell/morvell_settings.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"
#include "test_paths.h"

namespace plugins_win32_test {

namespace fs = std::filesystem;

namespace {

// Serves both as the name of the plug-in's registry key and as the key of its data block in the
// project.
constexpr char ZindrelGuid[] = "{421A98A2-A185-4292-B551-A1161020F697}";
constexpr char CalvasterGuid[] = "{AC9F92C9-BA10-40D0-9F9A-837400C186F2}";
constexpr char MorvellGuid[] = "{5056A336-19C4-4867-9D40-950E5C6E4734}";
// Names a second data block for the version strings. No plug-in is looked up by it, and the block
// is stored as data only.
constexpr char MorvellVersionStringsGuid[] = "{5056A336-19C4-4867-9D40-950E5C6E4735}";

// Running the finished program prints the one line "fertig", which shows that a changed executable
// still works.
const char Program[] = "declare s$\r\ns$ = \"fertig\"\r\nprint s$\r\n";

std::string PluginKey(const char* guid) { return std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + guid; }

// Gives a menu the single placeholder entry it has before plug-ins are loaded. The caller owns the
// handle and must destroy it.
HMENU MenuWithPlaceholder() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 40007, "Keine Plug-Ins vorhanden");
    return menu;
}

// The length test must come first: the sizes are unsigned, so for a shorter text the subtraction
// would wrap and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Tests call the helpers in a fixed order: Install, StartProject, SetProjectData where the project
// has own data, Build, and then RunMake or FinishMake. The files and settings are inspected
// between these steps.
class PluginBuild : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(CompilerPath, CompilerFolder().c_str());
        source.Write("main.prf", Program);
        for (HMENU& menu : menus) menu = MenuWithPlaceholder();
    }
    // Unloading writes each plug-in's active state to the registry, so the key is deleted only
    // afterwards; the other way round the key would be back for the next test.
    void TearDown() override {
        UnloadPlugins();
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(guid).c_str());
        for (HMENU menu : menus) DestroyMenu(menu);
    }

    static std::string CompilerFolder() { return (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64").string(); }
    static std::string CompilerBin() { return CompilerFolder() + "\\bin"; }

    // Puts the built plug-in into the program's plugins folder, loads it and
    // activates it.
    void Install(const char* file, const char* pluginGuid) {
        // Only the pointer is kept and TearDown reads it again, so the argument must outlive the
        // test, as the constants above do.
        guid = pluginGuid;
        // Drops what an earlier run may have stored, so the plug-in is loaded as one seen for the
        // first time. Such a plug-in starts inactive, which is why it is switched on below.
        RegDeleteTreeA(HKEY_CURRENT_USER, PluginKey(guid).c_str());
        fs::create_directories(program.path / "plugins");
        fs::copy(fs::path(QVX_BINARY_DIR) / "bin" / "plugins" / file, program.path / "plugins" / file);
        // The file has to be in the folder by now, because loading takes the plug-ins from there.
        LoadPlugins(menus[0], menus[1], menus[2]);
        PluginRecord* record = FindPluginByGuid(guid);
        ASSERT_NE(record, nullptr) << file;
        record->active = 1;
    }

    void StartProject() {
        // The global points at the fixture's own member, which stays alive until after TearDown.
        CurrentProject = &project;
        project.Init(source.File("main.prf").c_str(), output.path.string().c_str());
        project.NormalizePaths();
        ASSERT_TRUE(project.Validate());
    }

    // The project's data for a plug-in, stored as the project page stores it.
    void SetProjectData(const char* blockGuid, const void* data, int dataOnly = 0) {
        // Goes through the table that plug-ins themselves receive, in the view for a manual run.
        // The setter is checked because a view may withhold slots.
        auto setData = HostFunction<HostPluginDataSetter>(PrepareHostApiTable(RunManually), HostSetPluginDataSlot);
        ASSERT_NE(setData, nullptr);
        setData(blockGuid, data, dataOnly);
    }

    void Build() {
        project.Build();
        // A step of -1 means that no build is under way any more, so the build came to its end and
        // did not stop halfway.
        EXPECT_EQ(project.buildStep, -1);
        EXPECT_FALSE(project.writeFailed) << ConsoleMessageBoxes;
    }

    // The output folder ends in a backslash, so file names are appended to it directly.
    std::string MakeBat() const { return TempFolder::ReadFile(std::string(project.outputFolder) + "make.bat"); }

    // What the make runner does once make.bat has ended.
    void FinishMake() {
        // The order matters: callbacks registered during the build come first, then the after-make
        // plug-ins, and both still see the settings of this build. Only then are the stored
        // settings read again, which undoes what a plug-in changed for the build.
        CallAfterMakeCallbacks();
        RunPluginsOfType(RunAfterMake);
        AfterMakePending = 0;
        ReadSettings(true);
    }
    // Runs the real make.bat and then the steps that follow it. The returned output is meant for
    // failure messages.
    std::string RunMake() {
        const std::string made = RunMakeBat(project.outputFolder, CompilerFolder() + "\\bin");
        FinishMake();
        return made;
    }

    // Must stay the first member: program below is a reference into it, and members are
    // initialised in the order of declaration.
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
    // The 0xFF byte parts the lines placed before the generated commands from those placed after
    // them. The zero fill ends the text and leaves the rest of the block empty.
    unsigned char commands[PluginDataSize] = {};
    // Empty lines are dropped; %RunPlugins% is replaced only after make.
    std::strcpy(reinterpret_cast<char*>(commands),
                "@ echo %PN%>vorher.txt\n\n@ echo %RunPlugins%>nicht.txt\xFF"
                "@ if exist \"%OF%\" echo %PN% in %OD%>nachher.txt\n%RunPlugins%");
    SetProjectData(ZindrelGuid, commands);
    Build();

    const std::string folder = project.outputFolder;
    const std::string bat = MakeBat();
    // With start position 0, rfind matches only at the very beginning. The empty line between the
    // two commands is gone, single line feeds have become CR LF, and %PN% has become main.
    EXPECT_EQ(bat.rfind("@ echo main>vorher.txt\r\n@ echo %RunPlugins%>nicht.txt\r\n", 0), 0u) << bat;
    EXPECT_NE(bat.find("devcpp5-x86_64\\bin\\mingw32-make.exe"), std::string::npos) << "the generated commands stay\n"
                                                                                    << bat;
    // The expected tail: %OF% is the full path of main.exe, %OD% is the folder without its last
    // backslash, and %RunPlugins% on its own line grows into the echo lines and the rundll32 call
    // carrying the project's time stamp.
    const std::string after =
        "@ if exist \"" + folder + "main.exe\" echo main in " + folder.substr(0, folder.size() - 1) +
        ">nachher.txt\r\n@ echo.\r\n@ echo Starte aktivierte Plug-Ins...\r\n@ rundll32.exe \"" + ProgramDirectory +
        "\\data\\util.dat\",RunPlugins " + std::to_string(project.timeStamp) + "\r\n";
    // The lines must be the last ones in the file, since they may run only after the make command
    // has finished.
    EXPECT_TRUE(EndsWith(bat, after)) << bat;

    const std::string made = RunMake();
    // This line runs before make, so it is checked even when the run-time libraries are missing
    // and nothing can be linked.
    EXPECT_EQ(TempFolder::ReadFile(folder + "vorher.txt"), "main\r\n") << made;
    if (scope.realLibraries) {
        ASSERT_TRUE(fs::exists(folder + "main.exe")) << made;
        // Run after make, so the program was there.
        EXPECT_EQ(TempFolder::ReadFile(folder + "nachher.txt"),
                  "main in " + folder.substr(0, folder.size() - 1) + "\r\n")
            << made;
        if (CanCreateWindows()) {
            EXPECT_EQ(RunProgram(folder + "main.exe"), "fertig\r\n");
        }
    }
}

TEST_F(PluginBuild, ZindrelTakesTheGlobalLinesForAProjectWithoutData) {
    Install("zindrel.qvp", ZindrelGuid);
    // The value is written after Install, which deletes the whole key. The plug-in is already
    // loaded at this point, so it has to read the lines during the build and not at load time.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, PluginKey(ZindrelGuid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const char lines[] = "@ echo global %PN%";
    // The size counts the terminating null, as REG_SZ data requires; sizeof on the array includes
    // it.
    RegSetValueExA(key, "Data", 0, REG_SZ, reinterpret_cast<const BYTE*>(lines), sizeof lines);
    RegCloseKey(key);
    StartProject();
    Build();
    const std::string bat = MakeBat();
    // Without a 0xFF byte in the text, the line goes in front of the generated commands.
    EXPECT_EQ(bat.rfind("@ echo global main\r\n", 0), 0u) << bat;
    EXPECT_NE(bat.find("mingw32-make.exe"), std::string::npos) << bat;
}

// Calvaster's options in both stored layouts: the older one keeps the
// compiler path at 76 and must be converted before it is applied.
CalvasterOptions ProjectOptions(const std::string& compilerFolder) {
    // Starts from the settings now in effect, so the project differs from the host only in the
    // three fields set below. The host's values must therefore be in place before the call.
    CalvasterOptions options = {};
    GetTranslationOptions(&options.Translation);
    GetCompilerSettings(&options.Compiler);
    options.Translation.RemoveComments = 1;
    SetFieldText(options.Compiler.CompilerPath, sizeof options.Compiler.CompilerPath, compilerFolder);
    options.Compiler.UseAdvancedSettings = 1;
    return options;
}

// Writes the current layout first and then turns it into the older one where asked. The range from
// 76 on is cleared before the path is copied there, so no bytes of the current layout remain
// behind a shorter path.
void StoreOptions(const CalvasterOptions& options, bool olderLayout, unsigned char block[PluginDataSize]) {
    WriteCalvasterOptions(options, block);
    if (!olderLayout) return;
    std::memset(block + 76, 0, sizeof options.Compiler.CompilerPath + 8);
    std::strcpy(reinterpret_cast<char*>(block + 76), options.Compiler.CompilerPath);
}

// One run: which layout the project's block has, and whether make follows the build, which decides
// when the host's settings return.
struct CalvasterCase {
    bool olderLayout;
    bool autoMake;
};

class CalvasterBuild : public PluginBuild, public ::testing::WithParamInterface<CalvasterCase> {};

TEST_P(CalvasterBuild, AppliesTheProjectsOptionsForOneBuild) {
    const CalvasterCase c = GetParam();
    {
        Install("calvaster.qvp", CalvasterGuid);
        source.Write("main.prf", "declare s$ ' Kommentar im Quelltext\r\ns$ = \"fertig\"\r\nprint s$\r\n");
        // The host's values are the opposite of the project's, so both the switch to the project's
        // options and the way back are visible.
        RemoveComments = 0;
        UseAdvancedSettings = 0;
        ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "Z:\\host\\include");
        // The stored settings are what is read back after the build, so the host's values must be
        // saved and not just set in memory.
        WriteSettings();
        // A copy is needed, because the build overwrites the global buffer.
        const std::string hostCompiler = CompilerPath;
        // The other architecture's folder makes the two compilers distinguishable in make.bat:
        // i686 belongs to the project, x86_64 to the host.
        const std::string projectCompiler = (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-i686").string();

        StartProject();
        Project& p = project;
        p.autoMake = c.autoMake ? 1 : 0;
        unsigned char block[PluginDataSize];
        StoreOptions(ProjectOptions(projectCompiler), c.olderLayout, block);
        SetProjectData(CalvasterGuid, block);
        AdvancedCompilerSettings advanced;
        WriteAdvancedPaths({"", "", "Z:\\projekt\\include", ""}, &advanced);
        for (int i = 0; i < 3; ++i) {
            // One block holds PluginDataSize bytes, so the larger structure is stored in three
            // slices under three GUIDs. Slice 2, for example, begins at byte 2 * PluginDataSize.
            SetProjectData(AdvancedBlockGuids[i], reinterpret_cast<unsigned char*>(&advanced) + i * PluginDataSize, 1);
        }
        Build();

        const std::string folder = p.outputFolder;
        EXPECT_EQ(TempFolder::ReadFile(folder + "main.cpp").find("Kommentar"), std::string::npos)
            << "the project removes comments";
        EXPECT_NE(MakeBat().find("devcpp5-i686\\bin\\mingw32-make.exe"), std::string::npos) << MakeBat();
        EXPECT_NE(TempFolder::ReadFile(folder + "Makefile").find("projekt"), std::string::npos)
            << TempFolder::ReadFile(folder + "Makefile");
        // With make to follow, the project's options must outlast Build, and only FinishMake takes
        // them back. Without make, Build itself has to restore them, so the same checks below
        // apply at once.
        if (c.autoMake) {
            EXPECT_EQ(RemoveComments, 1) << "in effect until make has run";
            FinishMake();
        }
        EXPECT_EQ(RemoveComments, 0);
        EXPECT_EQ(UseAdvancedSettings, 0);
        EXPECT_EQ(std::string(CompilerPath), hostCompiler);
        EXPECT_STREQ(AdvancedCompilerPaths.IncludePaths, "Z:\\host\\include");
    }
}

// Both layouts run with make, and the current one also without it. The generator builds names such
// as OlderLayoutWithMake, because test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, CalvasterBuild,
                         ::testing::Values(CalvasterCase{false, true}, CalvasterCase{false, false},
                                           CalvasterCase{true, true}),
                         [](const ::testing::TestParamInfo<CalvasterCase>& tested) {
                             return std::string(tested.param.olderLayout ? "OlderLayout" : "CurrentLayout") +
                                    (tested.param.autoMake ? "WithMake" : "WithoutMake");
                         });

// The version API's view of a program: the fixed numbers and the German
// Unicode string table.
struct VersionView {
    // Becomes true only once the fixed block was read at its exact size; the numbers mean nothing
    // before that.
    bool found = false;
    VS_FIXEDFILEINFO fixed = {};
    DWORD translation = 0;
    // Looks in the table for language 0407 and code page 04B0, which is 1200, Unicode. A missing
    // entry gives "(fehlt)", so it can be told from an entry with empty text.
    std::string Text(const char* key) const {
        void* value = nullptr;
        UINT length = 0;
        const std::string path = std::string("\\StringFileInfo\\040704B0\\") + key;
        if (!VerQueryValueA(data.data(), path.c_str(), &value, &length) || !value) return "(fehlt)";
        return static_cast<const char*>(value);
    }
    // Holds the raw version resource. The pointers VerQueryValueA returns lead into this buffer,
    // so Text copies the string out.
    std::vector<char> data;
};

// When there is no version resource or it cannot be read, the view comes back with found still
// false, and the caller has to check that first.
VersionView ReadVersion(const std::string& program) {
    VersionView view;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    if (size == 0) return view;
    view.data.resize(size);
    if (!GetFileVersionInfoA(program.c_str(), 0, size, view.data.data())) return view;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(view.data.data(), "\\", &value, &length) && length == sizeof view.fixed) {
        std::memcpy(&view.fixed, value, sizeof view.fixed);
        view.found = true;
    }
    // Four bytes are exactly one pair of language and code page. With several pairs the length is
    // greater and translation stays 0.
    if (VerQueryValueA(view.data.data(), "\\VarFileInfo\\Translation", &value, &length) && length == 4) {
        std::memcpy(&view.translation, value, 4);
    }
    return view;
}

// A named function: on i686 a lambda does not convert to a CALLBACK pointer.
BOOL CALLBACK CountResource(HMODULE, LPCSTR, LPSTR, LONG_PTR counter) {
    // The counter travels through the callback's integer parameter as an address. Returning TRUE
    // keeps the enumeration going to the last name.
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Returns -1 if the file cannot be opened, which differs from 0 for a program without resources of
// this type. It counts names, so one name in two languages counts once. Loading as a data file
// runs none of the program's code.
int CountResources(const std::string& program, LPCSTR type) {
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return -1;
    int count = 0;
    EnumResourceNamesA(module, type, CountResource, reinterpret_cast<LONG_PTR>(&count));
    // A mapped executable cannot be rewritten, so the module must be released before the
    // after-make step changes the file.
    FreeLibrary(module);
    return count;
}

// windres of the compiler folder reads the program back as resource-script
// text: a reader that does not go through the system's version API. It is
// started from a batch file, as make.bat starts it.
std::string WindresScript(const std::string& program, const std::string& compilerBin, std::string* log) {
    TempFolder folder;
    const std::string script = folder.File("resources.rc");
    folder.Write("make.bat", "@windres.exe -O rc -i \"" + program + "\" -o \"" + script + "\"\r\n");
    *log = RunMakeBat(folder.path.string() + "\\", compilerBin);
    // The text is read while the local temporary folder still exists. If windres wrote nothing,
    // the result is empty and the log tells why.
    return fs::exists(script) ? TempFolder::ReadFile(script) : "";
}

// A resource script's resources: the line that begins each one, the
// LANGUAGE statement in effect there and its text up to the next one.
struct ScriptResource {
    std::string language;
    std::string head;
    std::string text;
};

// Walks the script line by line. A LANGUAGE line is remembered for the resources after it, another
// statement starts a new resource, and everything else is added to the text of the latest one.
std::vector<ScriptResource> ScriptResources(const std::string& script) {
    std::vector<ScriptResource> resources;
    std::string language;
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        // The last line may lack a line feed; its end is then the end of the script.
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(at, end - at);
        at = end + 1;
        // Only text in the first column can begin a resource. Indented and empty lines belong to
        // the body of the one before.
        const bool statement = !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '\r';
        if (statement && line.rfind("LANGUAGE", 0) == 0) {
            language = line;
        } else if (statement && line.rfind("/*", 0) != 0 && line.rfind("BEGIN", 0) != 0 && line.rfind("END", 0) != 0) {
            // Comments, BEGIN and END also stand in the first column but start nothing, so they
            // are excluded here and end up in the body.
            resources.push_back({language, line, ""});
        } else if (!resources.empty()) {
            resources.back().text += line + "\n";
        }
    }
    return resources;
}

// The language must match exactly, the head only at its beginning, so "1 VERSIONINFO" is enough to
// find the line. The result points into the vector and is valid only while that stays unchanged.
const ScriptResource* FindScriptResource(const std::vector<ScriptResource>& resources, const std::string& language,
                                         const std::string& head) {
    for (const ScriptResource& r : resources) {
        if (r.language == language && r.head.rfind(head, 0) == 0) return &r;
    }
    return nullptr;
}

TEST_F(PluginBuild, MorvellGivesTheProducedProgramItsIconAndVersionResource) {
    // Checked before anything is installed: the plug-in changes a linked program, and without the
    // libraries there would be none to change.
    if (!scope.realLibraries)
        GTEST_SKIP() << "the run-time libraries of this build tree are missing, make links no program";
    Install("morvell.qvp", MorvellGuid);
    StartProject();
    MorvellSettings settings;
    settings.chooseManual = 0;
    settings.fileName = (fs::path(QVX_BINARY_DIR) / "app" / "images" / "quorvantix.ico").string();
    settings.storeVersionInfo = 1;
    // The two versions are written differently on purpose of the checks below: four numbers with
    // commas here, two with a dot for the product. The fixed numbers must come out right from
    // both, and the texts must stay as typed.
    settings.fileVersion = "2,5,0,7";
    settings.productVersion = "2.5";
    settings.comments = "Übersetzt mit Quorvantix";
    unsigned char block[PluginDataSize];
    WriteMorvellSettings(settings, block);
    SetProjectData(MorvellGuid, block);
    MorvellVersionStrings strings;
    strings.productName = "Beispiel";
    strings.companyName = "Velmorin";
    WriteMorvellVersionStrings(strings, block);
    SetProjectData(MorvellVersionStringsGuid, block, 1);
    Build();

    const std::string folder = project.outputFolder;
    const std::string produced = folder + "main.exe";
    // Calls make.bat directly and not through RunMake, so the linked program can be examined
    // before the after-make step touches it.
    const std::string made = RunMakeBat(folder, CompilerBin());
    ASSERT_TRUE(fs::exists(produced)) << made;
    // The program has no icon group of its own, so the one counted later can only have been added
    // after make.
    ASSERT_EQ(CountResources(produced, RT_GROUP_ICON), 0);
    const int stringTables = CountResources(produced, RT_STRING);
    // The program's own resource script may bring a version resource of its
    // own language; Morvell's must be the one the system reads.
    FinishMake();

    const VersionView version = ReadVersion(produced);
    ASSERT_TRUE(version.found);
    EXPECT_EQ(version.fixed.dwSignature, 0xFEEF04BDu);
    // Each half holds two 16-bit numbers: 2,5 gives 0x00020005 and 0,7 gives 0x00000007. The
    // product version 2.5 is filled up with zeros, so its lower half is 0.
    EXPECT_EQ(version.fixed.dwFileVersionMS, 0x00020005u);
    EXPECT_EQ(version.fixed.dwFileVersionLS, 0x00000007u);
    EXPECT_EQ(version.fixed.dwProductVersionMS, 0x00020005u);
    EXPECT_EQ(version.fixed.dwProductVersionLS, 0u);
    // The language 0x0407 is in the low word and the code page 0x04B0 in the high word, the
    // reverse of their order in the string table's name.
    EXPECT_EQ(version.translation, 0x04B00407u);
    EXPECT_EQ(version.Text("FileVersion"), "2,5,0,7");
    EXPECT_EQ(version.Text("ProductVersion"), "2.5");
    EXPECT_EQ(version.Text("Comments"), "Übersetzt mit Quorvantix");
    EXPECT_EQ(version.Text("ProductName"), "Beispiel");
    EXPECT_EQ(version.Text("CompanyName"), "Velmorin");
    EXPECT_EQ(version.Text("FileDescription"), "(fehlt)") << "empty texts are left out";
    EXPECT_EQ(CountResources(produced, RT_GROUP_ICON), 1);
    EXPECT_EQ(CountResources(produced, RT_STRING), stringTables) << "the program's own resources stay";

    // windres refuses a program whose header no longer points at its symbol
    // table, so this also shows the update left the file whole.
    std::string log;
    const std::string script = WindresScript(produced, CompilerBin(), &log);
    ASSERT_NE(script, "") << log;
    const std::vector<ScriptResource> resources = ScriptResources(script);
    // Language 7 with sublanguage 1 is 0x0407, German: the sublanguage is shifted left by 10 bits,
    // 0x400 + 7.
    const ScriptResource* german = FindScriptResource(resources, "LANGUAGE 7, 1", "1 VERSIONINFO");
    ASSERT_NE(german, nullptr) << script;
    // clang-format off
    const char* lines[] = {
        "FILEVERSION 2, 5, 0, 7", "PRODUCTVERSION 2, 5, 0, 0", "BLOCK \"040704B0\"",
        "VALUE \"FileVersion\", \"2,5,0,7\"", "VALUE \"ProductVersion\", \"2.5\"",
        "VALUE \"Comments\", L\"\\334bersetzt mit Quorvantix\"", "VALUE \"ProductName\", \"Beispiel\"",
        "VALUE \"CompanyName\", \"Velmorin\"", "VALUE \"Translation\", 0x407, 1200",
    };
    // clang-format on
    for (const char* line : lines)
        EXPECT_NE(german->text.find(line), std::string::npos) << line << "\n" << german->text;
    EXPECT_EQ(german->text.find("FileDescription"), std::string::npos) << german->text;
    // 14 is the numeric type of an icon group, which windres prints in place of a keyword.
    const ScriptResource* group = FindScriptResource(resources, "LANGUAGE 7, 1", "\"A\" 14 ");
    ASSERT_NE(group, nullptr) << script;
    EXPECT_NE(group->text.find("Has 2 elements"), std::string::npos) << group->text;
    // The program's own string table is in language 9, 1, which is 0x0409. It must survive beside
    // the German resources that were added.
    const ScriptResource* table = FindScriptResource(resources, "LANGUAGE 9, 1", "STRINGTABLE");
    ASSERT_NE(table, nullptr) << "the program's string table stays\n" << script;
    EXPECT_NE(table->text.find("\"Abbrechen\""), std::string::npos) << table->text;

    if (CanCreateWindows()) {
        EXPECT_EQ(RunProgram(produced), "fertig\r\n") << "the changed program still runs";
    }
}

}  // namespace

}  // namespace plugins_win32_test
