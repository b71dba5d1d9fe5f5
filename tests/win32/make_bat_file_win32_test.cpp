// Zindrel's rewrite of a real make.bat under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/zindrel/make_bat_file.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"

namespace make_bat_file_win32_test {

namespace {

class MakeBatFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.File("make.bat");
};

TEST_F(MakeBatFileTest, ExtendsTheFileInPlace) {
    std::ofstream(path, std::ios::binary) << "@ echo off\r\nmake\r\n";
    ZindrelPlaceholders values;
    values.projectName = "demo";
    ASSERT_EQ(ExtendMakeBatFile(path, {"echo %PN%", "echo fertig"}, values), MakeBatResult::Extended);
    EXPECT_EQ(TempFolder::ReadFile(path), "echo demo\r\n@ echo off\r\nmake\r\necho fertig\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".zdl"));
}

TEST_F(MakeBatFileTest, LeavesAFileItCannotReadAsItIs) {
    ZindrelPlaceholders values;
    EXPECT_EQ(ExtendMakeBatFile(path, {"echo vorher", ""}, values), MakeBatResult::Unreadable);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Held open without sharing by the make runner, say.
    std::ofstream(path, std::ios::binary) << "make\r\n";
    HANDLE locked = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ExtendMakeBatFile(path, {"echo vorher", ""}, values), MakeBatResult::Unreadable);
    CloseHandle(locked);
    EXPECT_EQ(TempFolder::ReadFile(path), "make\r\n");
}

// The user's lines run under the command interpreter as written, and the
// folders in them stay text: an "&" in the output folder ran a command.
TEST_F(MakeBatFileTest, FoldersInTheUsersLinesStayTextWhenTheyRun) {
    const std::string out = folder.File("z&md INJECTED (1)");
    std::filesystem::create_directories(out);
    const std::string bat = out + "\\make.bat";
    std::ofstream(bat, std::ios::binary) << "@ echo off\r\n";
    ZindrelPlaceholders values;
    values.outputDirectory = out + "\\";
    values.outputFile = out + "\\p.exe";
    values.compilerDirectory = "C:\\50%PATH%x";
    ASSERT_EQ(
        ExtendMakeBatFile(bat, {"echo %OD%>od.txt\necho %CD%>cd.txt", "copy /Y \"%OD%\\od.txt\" \"%OF%\""}, values),
        MakeBatResult::Extended);
    const std::string made = RunMakeBat(out + "\\", "");
    EXPECT_EQ(TempFolder::ReadFile(out + "\\od.txt"), out + "\r\n") << made;
    EXPECT_EQ(TempFolder::ReadFile(out + "\\cd.txt"), "C:\\50%PATH%x\r\n") << made;
    EXPECT_TRUE(std::filesystem::exists(out + "\\p.exe")) << made;
    EXPECT_FALSE(std::filesystem::exists(out + "\\INJECTED")) << made;
    EXPECT_FALSE(std::filesystem::exists(folder.File("INJECTED"))) << made;
}

// make.bat is read in the OEM code page: the user's lines and the folders
// in them go in in it, so that a folder with an umlaut is found.
TEST_F(MakeBatFileTest, AFolderWithAnUmlautIsFoundWhenTheLinesRun) {
    const std::string out = folder.File("out");
    const std::string compilers = folder.Slash() + "J\xFCrgen";  // not through a path: it is ANSI text
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(compilers.c_str(), nullptr));
    const std::string bat = out + "\\make.bat";
    std::ofstream(bat, std::ios::binary) << "@ echo off\r\n";
    ZindrelPlaceholders values;
    values.outputDirectory = out + "\\";
    values.compilerDirectory = compilers;
    ASSERT_EQ(ExtendMakeBatFile(bat, {"cd /d \"%CD%\" && echo da>\"%OD%\\\xE4.txt\"", ""}, values),
              MakeBatResult::Extended);
    const std::string made = RunMakeBat(out + "\\", "");
    EXPECT_TRUE(GetFileAttributesA((out + "\\\xE4.txt").c_str()) != INVALID_FILE_ATTRIBUTES) << made;
}

}  // namespace

}  // namespace make_bat_file_win32_test
