// The Dev-C++ 5 compiler folder of the build tree under load and when a
// build is killed: the stubs report each tool's own exit code however soon
// the tool ends, and a build whose Quorvantix.exe or command interpreter is
// killed during make leaves no native process in its folder and no
// temporary file; nor does a finished build. The temporary files that a
// killed run left are removed by the next one, or the next start. A fake
// compiler that floods its output fills make.txt, and the console keeps
// its last lines.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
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

// Whether one of the processes (as ProcessesWith gives them) is the compiler
// proper.
bool Compiling(const std::vector<std::string>& processes) {
    for (const std::string& process : processes) {
        if (process.find(" cc1plus") != std::string::npos) return true;
    }
    return false;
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
    // A source long enough to compile that the build is caught in make, and
    // a marker file of the name in the output folder (ProcessesWith finds
    // the processes working there); returns the marker's name.
    std::string LongSourceAndMarker(const std::string& name) {
        std::string text;
        for (int i = 0; i < 3000; ++i) text += "print \"Zeile " + std::to_string(i) + "\"\r\n";
        folder.Write("hello.prf", text);
        const std::string marker = name + "-" + std::to_string(GetCurrentProcessId()) + ".txt";
        fs::create_directories(built);
        folder.Write("out/hello_cpp/" + marker, "");
        return marker;
    }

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
    const std::string marker = LongSourceAndMarker("kill-marker");
    const int stubFiles = CountTemporaryFiles("qd*");
    const int buildFiles = CountTemporaryFiles("QVX*");

    Program build("-silent -close -f \"" + source + "\" -o \"" + out.string() + "\"");
    ASSERT_TRUE(build.started);
    std::vector<std::string> running;
    ASSERT_TRUE(WaitFor([&] { return Compiling(running = ProcessesWith(marker)) || build.WaitForExit(0) != -2; }, 180));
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
        ASSERT_TRUE(WaitFor([&] { return Compiling(ProcessesWith(marker)); }, 180)) << Listing(built);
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

// The process of that name whose parent is parent (any parent for 0); 0
// for none.
DWORD ProcessNamed(const char* name, DWORD parent = 0) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, name) == 0 && (parent == 0 || entry.th32ParentProcessID == parent)) {
            found = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return found;
}

// The command interpreter that runs make.bat is killed, as a user or a
// script may kill it: what it started (make, the compiler) must go with it,
// not write the program after the run, and the run fails saying why.
TEST_F(BuildsLeaveNothing, KillingTheCommandInterpreterEndsTheCompilerAndFailsTheRun) {
    const std::string marker = LongSourceAndMarker("cmd-marker");
    const int stubFiles = CountTemporaryFiles("qd*");

    std::string errors;
    std::atomic<int> code{-3};
    std::thread run([&] {
        code = RunCapturingErrors("-silent -close -f \"" + source + "\" -o \"" + out.string() + "\"", 300, errors);
    });
    const bool caught = WaitFor([&] { return Compiling(ProcessesWith(marker)) || code != -3; }, 180);
    const DWORD program = ProcessNamed("Quorvantix.exe");
    const DWORD interpreter = program ? ProcessNamed("cmd.exe", program) : 0;
    HANDLE killed = interpreter ? OpenProcess(PROCESS_TERMINATE, FALSE, interpreter) : nullptr;
    const bool terminated = killed && TerminateProcess(killed, 1);
    if (killed) CloseHandle(killed);
    run.join();
    ASSERT_TRUE(caught && terminated) << "no compiler or command interpreter seen: " << errors << Listing(built);

    EXPECT_EQ(code, 6) << errors;
    EXPECT_EQ(errors.find("Quorvantix: "), 0u) << errors;
    EXPECT_NE(errors.find("Fehler: make.bat wurde abgebrochen: Der Befehlsinterpreter, der make.bat ausführte, "
                          "endete, während von ihm gestartete Programme noch liefen; sie wurden mit ihm beendet. "
                          "make.bat hat das Programm nicht erzeugt:"),
              std::string::npos)
        << errors;
    std::vector<std::string> left;
    EXPECT_TRUE(WaitFor([&] { return (left = ProcessesWith(marker)).empty(); }, 20)) << Joined(left);
    EXPECT_NE(ReadAll(built / "make.txt").find("make.bat wurde abgebrochen.\r\n"), std::string::npos);
    // Long enough for a compiler that lived on to have linked.
    Sleep(5000);
    EXPECT_FALSE(fs::exists(built / "hello.exe"));
    EXPECT_TRUE(
        WaitFor([&] { return TemporaryFolderListing().empty() && CountTemporaryFiles("qd*") <= stubFiles; }, 10))
        << TemporaryFolderListing();
}

// A compiler folder in the work folder whose make and g++ are the fake
// compiler, doing what QVX_FAKE_COMPILER says while this object lives.
class FakeCompiler {
public:
    FakeCompiler(const fs::path& folder, const char* behaviour) : bin(folder / "bin") {
        fs::create_directories(bin);
        const fs::path fake = fs::path(QVX_BINARY_DIR) / "bin" / "fake_compiler.exe";
        for (const char* name : {"mingw32-make.exe", "g++.exe"}) fs::copy_file(fake, bin / name);
        SetEnvironmentVariableA("QVX_FAKE_COMPILER", behaviour);
        PutTextSetting("CompilerPath", fs::path(folder).make_preferred().string());
    }
    ~FakeCompiler() { SetEnvironmentVariableA("QVX_FAKE_COMPILER", nullptr); }

private:
    fs::path bin;
};

// 20 MB, half of it on standard error, then a failure: make.txt gets every
// byte and the end line, the build fails with the line that says so, and
// the console window keeps the last lines, saying where the others are.
TEST_F(BuildsLeaveNothing, ACompilerThatFloodsItsOutputFillsMakeTxtAndTheConsoleKeepsItsLastLines) {
    FakeCompiler compiler(folder.path / "flut", "flood 20000000 2");
    const std::string end = "Finished.\r\nmake.bat ist fehlgeschlagen (Status 2).\r\n";
    std::string errors;
    EXPECT_EQ(RunCapturingErrors("-silent -close -f \"" + source + "\" -o \"" + out.string() + "\"", 300, errors), 6)
        << errors;
    EXPECT_NE(errors.find("make.bat endete mit dem Status 2."), std::string::npos) << errors;
    std::string made = ReadAll(built / "make.txt");
    EXPECT_GE(made.size(), 20000000u);
    EXPECT_EQ(made.compare(0, 16, "fake.cpp:0: warn"), 0) << made.substr(0, 100);
    EXPECT_EQ(made.substr(made.size() - end.size()), end);

    fs::remove_all(built);
    Program build("-f \"" + source + "\" -o \"" + out.string() + "\"");
    ASSERT_TRUE(build.started);
    ASSERT_TRUE(WaitFor([&] { return MakeFinished(built); }, 300));
    made = ReadAll(built / "make.txt");
    EXPECT_GE(made.size(), 20000000u);
    HWND console = FindProgramBox(build, "hello - Ausgabe von make.bat");
    ASSERT_NE(console, nullptr);
    HWND consoleText = FindChild(console, "RichEdit");
    std::string shown;
    EXPECT_TRUE(WaitFor([&] { return (shown = WindowText(consoleText)).find(end) != std::string::npos; }, 20))
        << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
    EXPECT_LE(shown.size(), 2u * 65536 + 200);
    EXPECT_EQ(shown.find("[... die \xE4ltere Ausgabe steht in make.txt]\r\n"), 0u) << shown.substr(0, 200);
    // Whole lines, the last of them as make.txt has them.
    const std::string tail = made.substr(made.size() - 4096);
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EndWithoutSaving(build, build.MainWindow());
    EXPECT_EQ(build.WaitForExit(30), 0);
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

// What a killed run left in the temporary folder (the build's files, the
// stubs' output and status files) goes at the next start, whatever that
// start does; the files of runs that go on (held here) stay.
TEST_F(BuildsLeaveNothing, TheNextStartRemovesWhatAKilledRunLeft) {
    char temporary[MAX_PATH] = "";
    ASSERT_NE(GetTempPathA(sizeof temporary, temporary), 0u);
    std::vector<std::string> orphans, kept;
    std::vector<HANDLE> held;
    for (const char* prefix : {"QVX", "qdo", "qds"}) {
        char name[MAX_PATH] = "";
        ASSERT_NE(GetTempFileNameA(temporary, prefix, 0, name), 0u);
        orphans.push_back(name);
        ASSERT_NE(GetTempFileNameA(temporary, prefix, 0, name), 0u);
        kept.push_back(name);
        std::string companion = name;
        companion.replace(companion.size() - 4, 4, ".lck");
        held.push_back(CreateFileA(companion.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    std::string errors;
    EXPECT_EQ(RunCapturingErrors("-silent -close -h", 120, errors), 0) << errors;
    for (const std::string& orphan : orphans) EXPECT_FALSE(fs::exists(orphan)) << orphan;
    for (const std::string& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    for (HANDLE companion : held) CloseHandle(companion);
    for (const std::string& file : kept) DeleteFileA(file.c_str());
}

}  // namespace

}  // namespace compiler_folder_win32_test
