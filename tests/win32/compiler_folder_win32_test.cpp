// The Dev-C++ 5 compiler folder of the build tree under load and when a
// build is killed: the stubs report each tool's own exit code however soon
// the tool ends, and a build whose Quorvantix.exe is killed during make
// leaves no native process in its folder and no temporary file; nor does a
// finished build. The temporary files of the build itself that a killed
// run left are removed by the next one.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "project/project_platform.h"
#include "support/quorvantix_program.h"
#include "test_paths.h"

namespace compiler_folder_win32_test {

namespace fs = std::filesystem;

namespace {

std::string StubPath(const char* tool) {
    return fs::path(std::string(QVX_BINARY_DIR) + "/compilers/devcpp5-x86_64/bin/" + tool).make_preferred().string();
}

struct StubRun {
    const char* arguments;
    int exitCode;
    const char* output;  // a part of what the tool printed
};

// The tool ends at once, so its end often falls between two looks of the
// stub at its status: each run must still give the tool's code, never the
// stub's "unexpected end". Four runs side by side shorten the test.
TEST(CompilerFolderStubs, GiveTheToolsExitCodeHoweverSoonTheToolEnds) {
    SKIP_WITHOUT_WINDOWS();
    const StubRun runs[] = {
        {"--version", 0, "x86_64-w64-mingw32-g++"},
        {"-c Z:\\nonexistent\\missing.cpp", 1, "missing.cpp"},
    };
    const std::string stub = StubPath("g++.exe");
    std::mutex lock;
    std::vector<std::string> failures;
    int done = 0;
    auto work = [&] {
        for (int i = 0; i < 60; ++i) {
            const StubRun& c = runs[i % 2];
            std::string output;
            const int code = RunCapturingErrors(c.arguments, 120, output, stub);
            std::lock_guard<std::mutex> guard(lock);
            ++done;
            if (code != c.exitCode || output.find(c.output) == std::string::npos ||
                output.find("unerwartet beendet") != std::string::npos) {
                failures.push_back(std::string(c.arguments) + ": exit " + std::to_string(code) + ", " + output);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(done, 240);
    EXPECT_TRUE(failures.empty()) << failures.size() << " runs, the first: " << failures.front();
}

std::string ReadSmallFile(const std::string& path) {
    std::string text = ReadAll(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

// The processes, native or of Wine, whose working folder holds the marker
// file, as "PID name", seen through Wine's view of /proc.
std::vector<std::string> ProcessesWith(const std::string& marker) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (!std::isdigit(static_cast<unsigned char>(entry.cFileName[0]))) continue;
        const std::string process = std::string("Z:\\proc\\") + entry.cFileName;
        if (GetFileAttributesA((process + "\\cwd\\" + marker).c_str()) != INVALID_FILE_ATTRIBUTES) {
            found.push_back(std::string(entry.cFileName) + " " + ReadSmallFile(process + "\\comm"));
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + "; ";
    return text;
}

// hello.prf with a TMPDIR of its own for the native tools (the compiler's
// files, the Makefile's copy, converted resource objects), which must be
// empty once a build has ended, however it ended.
class BuildsLeaveNothing : public HelloProgramTest {
protected:
    BuildsLeaveNothing() : HelloProgramTest("compiler_folder_test") {}
    void SetUp() override {
        HelloProgramTest::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(folder.path / "tmp");
        std::string native = (folder.path / "tmp").generic_string();
        if (native.size() > 1 && native[1] == ':') native.erase(0, 2);
        char old[4096];
        const DWORD length = GetEnvironmentVariableA("TMPDIR", old, sizeof old);
        if (length > 0 && length < sizeof old) oldTemporaryFolder = old;
        SetEnvironmentVariableA("TMPDIR", native.c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableA("TMPDIR", oldTemporaryFolder.empty() ? nullptr : oldTemporaryFolder.c_str());
        HelloProgramTest::TearDown();
    }
    std::string TemporaryFolderListing() { return Listing(folder.path / "tmp"); }

    std::string oldTemporaryFolder;
};

TEST_F(BuildsLeaveNothing, AFinishedBuildLeavesNoTemporaryFile) {
    std::string errors;
    EXPECT_EQ(RunCapturingErrors("-silent -close -f \"" + source + "\" -o \"" + out.string() + "\"", 180, errors), 0)
        << errors;
    EXPECT_TRUE(fs::exists(built / "hello.exe")) << Listing(built);
    EXPECT_EQ(TemporaryFolderListing(), "");
}

TEST_F(BuildsLeaveNothing, AKilledBuildLeavesNoProcessAndNoTemporaryFile) {
    // Long enough to compile that the build is caught in make.
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "print \"Zeile " + std::to_string(i) + "\"\r\n";
    folder.Write("hello.prf", text);
    const std::string marker = "kill-marker-" + std::to_string(GetCurrentProcessId()) + ".txt";
    fs::create_directories(built);
    folder.Write("out/hello_cpp/" + marker, "");
    const int stubFiles = CountTemporaryFiles("qd*");
    const int buildFiles = CountTemporaryFiles("QVX*");

    Program build("-silent -close -f \"" + source + "\" -o \"" + out.string() + "\"");
    ASSERT_TRUE(build.started);
    std::vector<std::string> running;
    auto compiling = [&] {
        running = ProcessesWith(marker);
        for (const std::string& process : running) {
            if (process.find(" cc1plus") != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return compiling() || build.WaitForExit(0) != -2; }, 180));
    ASSERT_EQ(build.WaitForExit(0), -2) << "the build ended before the compiler was seen: " << Listing(built);
    // The tools' files are where the test looks for them.
    EXPECT_NE(TemporaryFolderListing().find("qvx_makefile_"), std::string::npos) << TemporaryFolderListing();
    TerminateProcess(build.process.hProcess, 99);
    const auto killed = std::chrono::steady_clock::now();

    std::vector<std::string> left;
    EXPECT_TRUE(WaitFor([&] { return (left = ProcessesWith(marker)).empty(); }, 20))
        << "running at the kill: " << Joined(running) << "left: " << Joined(left);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("[          ] the build's processes ended %.1f s after the kill (%s)\n", seconds,
                Joined(running).c_str());
    EXPECT_TRUE(
        WaitFor([&] { return TemporaryFolderListing().empty() && CountTemporaryFiles("qd*") <= stubFiles; }, 10))
        << TemporaryFolderListing();
    EXPECT_EQ(CountTemporaryFiles("QVX*"), buildFiles);
}

// The user ends a make.bat run in the window: by closing its console, or
// with Esc in it. The compiler goes with it, the tools' files too, and the
// log, make.txt and the console say it was stopped, in the same words for
// both.
TEST_F(BuildsLeaveNothing, ClosingTheConsoleOrEscEndsTheCompilerAndSaysSo) {
    // Long enough to compile that the stop comes well before the end.
    std::string text;
    for (int i = 0; i < 8000; ++i) text += "print \"Zeile " + std::to_string(i) + "\"\r\n";
    folder.Write("hello.prf", text);
    const std::string marker = "stop-marker-" + std::to_string(GetCurrentProcessId()) + ".txt";
    struct Way {
        const char* what;
        void (*stop)(HWND console);
        bool consoleStays;
    };
    const Way ways[] = {
        {"the close box", [](HWND console) { PostMessageA(console, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {"Esc",
         [](HWND console) {
             SetForegroundWindow(console);
             Sleep(300);
             keybd_event(VK_ESCAPE, 0, 0, 0);
             keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::error_code ignored;
        fs::remove_all(built, ignored);
        fs::create_directories(built);
        folder.Write("out/hello_cpp/" + marker, "");
        Program build("-nocheck -f \"" + source + "\" -o \"" + out.string() + "\"");
        ASSERT_TRUE(build.started);
        HWND window = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (window = build.MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
        auto compiling = [&] {
            for (const std::string& process : ProcessesWith(marker)) {
                if (process.find(" cc1plus") != std::string::npos) return true;
            }
            return false;
        };
        ASSERT_TRUE(WaitFor(compiling, 180)) << Listing(built);
        HWND console = FindProgramBox(build, "hello - Ausgabe von make.bat");
        ASSERT_NE(console, nullptr);
        HWND consoleText = FindChild(console, "RichEdit");
        way.stop(console);

        std::vector<std::string> left;
        EXPECT_TRUE(WaitFor([&] { return (left = ProcessesWith(marker)).empty(); }, 10)) << Joined(left);
        HWND log = FindChild(window, "RichEdit");
        EXPECT_TRUE(WaitFor(
            [&] {
                return WindowText(log).find("Der laufende make.bat-Vorgang wurde abgebrochen.") != std::string::npos;
            },
            20))
            << WindowText(log);
        ASSERT_TRUE(WaitFor([&] { return MakeFinished(built); }, 20)) << ReadAll(built / "make.txt");
        const std::string makeTxt = ReadAll(built / "make.txt");
        EXPECT_NE(makeTxt.find("make.bat wurde abgebrochen.\r\n"), std::string::npos) << makeTxt;
        ASSERT_EQ(IsWindow(console) != 0, way.consoleStays);
        if (way.consoleStays) {
            EXPECT_NE(WindowText(consoleText).find("make.bat wurde abgebrochen."), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(built / "hello.exe"));
        // Told once, and no word of a program that was not made.
        Sleep(1000);
        const std::string said = WindowText(log);
        EXPECT_EQ(said.find("make.bat hat das Programm"), std::string::npos) << said;
        EXPECT_EQ(said.find("abgebrochen."), said.rfind("abgebrochen.")) << said;
        EXPECT_TRUE(WaitFor([&] { return TemporaryFolderListing().empty(); }, 10)) << TemporaryFolderListing();
        EndWithoutSaving(build, window);
        EXPECT_EQ(build.WaitForExit(30), 0);
    }
}

// A file without a held companion is what a killed run leaves; the files of
// a build that runs (here: this process) stay.
TEST(TemporaryFiles, ThoseAKilledRunLeftGoThoseOfARunningBuildStay) {
    char folder[MAX_PATH] = "", orphan[MAX_PATH] = "", freed[MAX_PATH] = "";
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "QVX", 0, orphan), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "QVX", 0, freed), 0u);
    std::string freedCompanion = freed;
    freedCompanion.replace(freedCompanion.size() - 4, 4, ".lck");
    HANDLE companion = CreateFileA(freedCompanion.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(companion, INVALID_HANDLE_VALUE);
    CloseHandle(companion);

    char running[300] = "", next[300] = "";
    ASSERT_TRUE(CreateTemporaryFile("QVX", running, sizeof running));
    ASSERT_TRUE(CreateTemporaryFile("QVX", next, sizeof next));
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_FALSE(fs::exists(freed));
    EXPECT_FALSE(fs::exists(freedCompanion));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(next));

    std::string runningCompanion = running;
    runningCompanion.replace(runningCompanion.size() - 4, 4, ".lck");
    EXPECT_TRUE(fs::exists(runningCompanion));
    EXPECT_TRUE(RemoveFile(running));
    EXPECT_TRUE(RemoveFile(next));
    EXPECT_FALSE(fs::exists(running));
    EXPECT_FALSE(fs::exists(runningCompanion));
}

}  // namespace

}  // namespace compiler_folder_win32_test
