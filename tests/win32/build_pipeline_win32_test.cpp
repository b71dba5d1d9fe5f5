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

struct PipeReader {
    HANDLE pipe;
    std::string* text;
};

DWORD WINAPI ReadPipe(void* context) {
    PipeReader* reader = static_cast<PipeReader*>(context);
    char buffer[1024];
    DWORD got = 0;
    while (ReadFile(reader->pipe, buffer, sizeof buffer, &got, nullptr) && got) reader->text->append(buffer, got);
    return 0;
}

// Runs make.bat the way the program does: through the command interpreter,
// hidden, its output piped back, standard input from NUL, the compiler's bin
// folder on PATH. Returns what it wrote; an empty string and a failure when
// it does not end in time.
std::string RunMakeBat(const std::string& folder, const std::string& compilerBin) {
    std::string path(4096, '\0');
    path.resize(GetEnvironmentVariableA("PATH", &path[0], static_cast<DWORD>(path.size())));
    if (path.find(compilerBin) == std::string::npos) {
        SetEnvironmentVariableA("PATH", (path + ";" + compilerBin).c_str());
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                             nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nul;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::string commandLine = "\"" + folder + "make.bat\"";
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                        &startup, &process);
    CloseHandle(writeEnd);
    CloseHandle(nul);
    std::string output;
    if (!started) {
        ADD_FAILURE() << "make.bat does not start: " << GetLastError();
        CloseHandle(readEnd);
        return output;
    }
    // The reader ends when every holder of the write end is gone.
    PipeReader reader = {readEnd, &output};
    HANDLE thread = CreateThread(nullptr, 0, ReadPipe, &reader, 0, nullptr);
    if (WaitForSingleObject(process.hProcess, 240000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "make.bat has not ended after four minutes";
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(readEnd);
    return output;
}

// Runs a produced program with QVX_TEXT_LOG set and returns its text log.
std::string RunProgram(const fs::path& program) {
    TempFolder logFolder;
    const std::string log = logFolder.File("text.log");
    SetEnvironmentVariableA("QVX_TEXT_LOG", log.c_str());
    std::string commandLine = "\"" + program.string() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        program.parent_path().string().c_str(), &startup, &process);
    SetEnvironmentVariableA("QVX_TEXT_LOG", nullptr);
    if (!started) {
        ADD_FAILURE() << program << " does not start: " << GetLastError();
        return "";
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << program << " has not ended after a minute";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return logFolder.Read("text.log");
}

class WholeBuild : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        SetDefaultSettings();
        realLibraries = FillProgramFolder(program);
        std::strcpy(ProgramDirectory, program.path.string().c_str());
        Compiler = DEVCPP5;
        DirectorySeparator = 1;

        source.Write("main.prf", MainSource);
        source.Write("helpers.inc", "c% = ?_ ' the value of the include line\r\n");
        source.Write("values.inc", "START_VALUE = 42 ' from the header file\r\n");

        CompileStringRegexps();
        TheTranslationEngine = new TranslationEngine();
        ConsoleMessageBoxes.clear();
    }
    void TearDown() override {
        delete RunningTranslationEngine();
        TheTranslationEngine = nullptr;
        FreeStringRegexps();
        CurrentProject = nullptr;
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        SetDefaultSettings();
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

    TempFolder program;
    TempFolder source;
    TempFolder output;
    bool realLibraries = false;
    char savedProgramDirectory[sizeof ProgramDirectory];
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
        if (std::strcmp(compiler, "devcpp5-x86_64") == 0 && realLibraries) {
            EXPECT_TRUE(fs::exists(out / "main.exe")) << made;
            if (CanCreateWindows()) EXPECT_EQ(RunProgram(out / "main.exe"), "fertig 42 7\r\n");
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
