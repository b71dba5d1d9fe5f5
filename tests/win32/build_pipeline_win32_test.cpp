// A whole build under Wine: an XProfan program with an include, conditional
// directives and a header file goes through Project::Build into its output
// folder, once for each Dev-C++ 5 compiler folder of the build tree; make.bat
// compiles it with each, and the x86_64 program runs and prints.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"

namespace fs = std::filesystem;

namespace {

const char MainSource[] =
    "$H values.inc\r\n"
    "declare a%, c%, s$\r\n"
    "$I helpers.inc = 7\r\n"
    "$IFDEF QRVTX\r\n"
    "a% = ~START_VALUE\r\n"
    "$ELSE\r\n"
    "a% = 99\r\n"
    "$ENDIF\r\n"
    "$IFNDEF WIN32\r\n"
    "s$ = \"nie\"\r\n"
    "$ENDIF\r\n"
    "s$ = \"fertig\"\r\n"
    "print s$; \" \"; a%; \" \"; c%\r\n";

std::set<std::string> TemporaryBuildFiles() {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ignored)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, 3, "QVX") == 0) names.insert(name);
    }
    return names;
}

class WholeBuild : public ::testing::Test {
protected:
    void SetUp() override {
        source.Write("main.prf", MainSource);
        source.Write("helpers.inc", "c% = ?_ ' the value of the include line\r\n");
        source.Write("values.inc", "START_VALUE = 42 ' from the header file\r\n");
    }

    // Builds main.prf into out/<compiler>, returns the output folder.
    std::string BuildWith(const char* compiler) {
        const std::string folder = (fs::path(QVX_BINARY_DIR) / "compilers" / compiler).string();
        std::strcpy(CompilerPath, folder.c_str());
        Project project;
        CurrentProject = &project;
        project.Init(source.File("main.prf").c_str(), output.File(compiler).c_str());
        fs::create_directories(output.path / compiler);
        project.NormalizePaths();
        EXPECT_TRUE(project.Validate());
        const std::set<std::string> before = TemporaryBuildFiles();
        project.Build();
        EXPECT_EQ(TemporaryBuildFiles(), before) << "temporary files left";
        EXPECT_EQ(project.buildStep, -1);
        EXPECT_EQ(project.buildRunning, 0);
        EXPECT_FALSE(project.writeFailed);
        CurrentProject = nullptr;
        return project.outputFolder;
    }

    WholeBuildScope scope;
    TempFolder source;
    TempFolder output;
};

TEST_F(WholeBuild, FolderContentsAndBothCompilers) {
    for (const char* compiler : {"devcpp5-x86_64", "devcpp5-i686"}) {
        const std::string folder = BuildWith(compiler);
        EXPECT_EQ(ConsoleMessageBoxes, "") << compiler;
        const fs::path out = folder;
        for (const char* file : {"main.cpp", "PrfMain.cpp", "pbase.h", "pstring.h", "parray.h", "pwin.h",
                                 "lib/plibbase.lib", "lib/plibstr.lib", "lib/plibwin.lib", "res/resource.o",
                                 "Makefile", "make.bat"}) {
            EXPECT_TRUE(fs::exists(out / file)) << compiler << ": " << file;
        }
        EXPECT_TRUE(fs::is_directory(out / "obj")) << compiler;
        EXPECT_TRUE(fs::is_empty(out / "obj")) << compiler;
        EXPECT_FALSE(fs::exists(out / "liblib")) << compiler;

        const std::string target = TempFolder::ReadFile((out / "main.cpp").string());
        EXPECT_NE(target.find("42"), std::string::npos) << "header value";
        EXPECT_NE(target.find("7"), std::string::npos) << "include value";
        EXPECT_EQ(target.find("99"), std::string::npos) << "skipped block";
        EXPECT_EQ(target.find("nie"), std::string::npos) << "skipped block";
        const std::string makeBat = TempFolder::ReadFile((out / "make.bat").string());
        EXPECT_NE(makeBat.find(std::string(compiler) + "\\bin\\mingw32-make.exe"), std::string::npos) << makeBat;

        const std::string made =
            RunMakeBat(folder, (fs::path(QVX_BINARY_DIR) / "compilers" / compiler / "bin").string());
        // Both compile; the libraries of this build tree are x86_64 only.
        for (const char* object : {"obj/main.o", "obj/PrfMain.o"}) {
            EXPECT_TRUE(fs::exists(out / object)) << compiler << ": " << object << "\n" << made;
        }
        if (std::strcmp(compiler, "devcpp5-x86_64") == 0 && scope.realLibraries) {
            EXPECT_TRUE(fs::exists(out / "main.exe")) << made;
            if (CanCreateWindows()) {
                EXPECT_EQ(RunProgram(out / "main.exe"), "fertig 42 7\r\n");
            }
        }
    }
}

TEST_F(WholeBuild, AnIncludeCycleEndsTheBuildWithoutOutput) {
    source.Write("main.prf", "$I ring.inc\r\nprint 1\r\n");
    source.Write("ring.inc", "$I main.prf\r\n");
    const std::set<std::string> before = TemporaryBuildFiles();
    Project project;
    CurrentProject = &project;
    project.Init(source.File("main.prf").c_str(), output.path.string().c_str());
    project.NormalizePaths();
    project.Build();
    CurrentProject = nullptr;
    EXPECT_NE(ConsoleMessageBoxes.find("bindet sich selbst ein"), std::string::npos);
    EXPECT_EQ(project.buildStep, -1);
    EXPECT_FALSE(fs::exists(output.path / "main_cpp"));
    EXPECT_EQ(TemporaryBuildFiles(), before);
}

}  // namespace
