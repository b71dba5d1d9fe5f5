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
#include "driver/target_writer.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "support/program_folder.h"
#include "support/run_programs.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"
#include "test_paths.h"

namespace build_pipeline_win32_test {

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

    // Builds the source into out/<into> (default: the compiler's name),
    // returns the output folder.
    std::string BuildWith(const char* compiler, const std::string& into = "", const char* file = "main.prf") {
        const std::string outputName = into.empty() ? compiler : into;
        const std::string folder = (fs::path(QVX_BINARY_DIR) / "compilers" / compiler).string();
        std::strcpy(CompilerPath, folder.c_str());
        Project project;
        CurrentProject = &project;
        project.Init(source.File(file).c_str(), output.File(outputName).c_str());
        fs::create_directories(output.path / outputName);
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

    // Builds main.prf into out/<into> with the compiler folder given as ANSI
    // text (not through a path, which would take it for UTF-8).
    void BuildWithFolder(Project& project, const std::string& compilerFolder, const std::string& into) {
        std::strcpy(CompilerPath, compilerFolder.c_str());
        CurrentProject = &project;
        project.Init(source.File("main.prf").c_str(), output.File(into).c_str());
        fs::create_directories(output.path / into);
        project.NormalizePaths();
        EXPECT_TRUE(project.Validate());
        project.Build();
        CurrentProject = nullptr;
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
        for (const char* file :
             {"main.cpp", "PrfMain.cpp", "pbase.h", "pstring.h", "parray.h", "pwin.h", "lib/plibbase.lib",
              "lib/plibstr.lib", "lib/plibwin.lib", "res/resource.o", "Makefile", "make.bat"}) {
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

// Whole programs through the same path, each printing what XProfan prints
// for it (worked out by hand from the language's rules).
struct ProgramCase {
    const char* name;
    const char* source;
    const char* expected;
};

const ProgramCase ProgramCases[] = {
    {"control_flow",
     "declare i%, n%, s$\r\n"
     "n% = 7\r\n"
     "if n% > 9\r\n"
     "  print \"gross\"\r\n"
     "elseif n% > 5\r\n"
     "  print \"mittel\"\r\n"
     "else\r\n"
     "  print \"klein\"\r\n"
     "endif\r\n"
     "select n%\r\n"
     "  caseof 1, 2\r\n"
     "    print \"eins oder zwei\"\r\n"
     "  caseof 6, 7\r\n"
     "    print \"sechs oder sieben\"\r\n"
     "  otherwise\r\n"
     "    print \"sonst\"\r\n"
     "endselect\r\n"
     "s$ = \"\"\r\n"
     "i% = 0\r\n"
     "while i% < 10\r\n"
     "  inc i%\r\n"
     "  if i% = 3\r\n"
     "    continue\r\n"
     "  endif\r\n"
     "  if i% > 5\r\n"
     "    break\r\n"
     "  endif\r\n"
     "  s$ = s$ + str$(i%)\r\n"
     "endwhile\r\n"
     "print s$; \" \"; i%\r\n"
     "i% = 10\r\n"
     "repeat\r\n"
     "  i% = i% - 3\r\n"
     "until i% < 0\r\n"
     "print i%\r\n"
     "whileloop 10, 1, -3\r\n"
     "  print &loop; \"-\";\r\n"
     "endwhile\r\n"
     "print \"\"\r\n"
     "if (n% > 5) and not(n% = 8)\r\n"
     "  print \"ja\"\r\n"
     "endif\r\n",
     "mittel\r\n"
     "sechs oder sieben\r\n"
     "1245 6\r\n"
     "-2\r\n"
     "10-7-4-1-\r\n"
     "ja\r\n"},
    {"procedures",
     "declare zaehler%, ergebnis%\r\n"
     "proc Fakultaet\r\n"
     "  parameters n%\r\n"
     "  if n% <= 1\r\n"
     "    return 1\r\n"
     "  endif\r\n"
     "  return n% * Fakultaet(n% - 1)\r\n"
     "endproc\r\n"
     "proc Verdopple\r\n"
     "  parameters s$\r\n"
     "  return s$ + s$\r\n"
     "endproc\r\n"
     "proc Zaehle\r\n"
     "  zaehler% = zaehler% + 1\r\n"
     "endproc\r\n"
     "proc Tausche\r\n"
     "  parameters a%, b%\r\n"
     "  declare t%\r\n"
     "  t% = a%\r\n"
     "  a% = b%\r\n"
     "  b% = t%\r\n"
     "  print a%; \" \"; b%\r\n"
     "endproc\r\n"
     "print Fakultaet(5)\r\n"
     "print Verdopple(\"ab\")\r\n"
     "Zaehle\r\n"
     "Zaehle\r\n"
     "Zaehle\r\n"
     "print zaehler%\r\n"
     "Tausche 1, 2\r\n"
     "ergebnis% = Fakultaet(3) + Fakultaet(4)\r\n"
     "print ergebnis%\r\n",
     "120\r\n"
     "abab\r\n"
     "3\r\n"
     "2 1\r\n"
     "30\r\n"},
    {"arrays",
     "declare zahlen%[5], namen$[3], summe%\r\n"
     "whileloop 0, 4\r\n"
     "  zahlen%[&loop] = &loop * &loop\r\n"
     "endwhile\r\n"
     "summe% = 0\r\n"
     "whileloop 0, 4\r\n"
     "  summe% = summe% + zahlen%[&loop]\r\n"
     "endwhile\r\n"
     "print summe%; \" \"; zahlen%[3]\r\n"
     "namen$[0] = \"Anna\"\r\n"
     "namen$[1] = \"Bert\"\r\n"
     "namen$[2] = \"Carla\"\r\n"
     "print namen$[2]; \", \"; namen$[0]; \" und \"; Len(namen$[1])\r\n",
     "30 9\r\n"
     "Carla, Anna und 4\r\n"},
    // Bytes CP1252 leaves undefined, in a literal and a comment, reach the
    // program as they stand (a DOS editor writes 0x81 for u umlaut); the
    // other bytes as before.
    {"undefined_bytes",
     "print \"gr\x81n \x8D\x8F\x90\x9D \xE4\x80\" ' \x81"
     "ber\r\n"
     "print \"x\" // \x90\r\n",
     "gr\x81n \x8D\x8F\x90\x9D \xE4\x80\r\n"
     "x\r\n"},
};

TEST_F(WholeBuild, ProgramsPrintWhatTheyMust) {
    if (!scope.realLibraries) GTEST_SKIP() << "the run-time libraries are not built in this tree";
    SKIP_WITHOUT_WINDOWS();
    const std::string bin = (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64" / "bin").string();
    for (const ProgramCase& c : ProgramCases) {
        const std::string file = std::string(c.name) + ".prf";
        source.Write(file, c.source);
        const std::string folder = BuildWith("devcpp5-x86_64", c.name, file.c_str());
        const std::string made = RunMakeBat(folder, bin);
        const fs::path program = fs::path(folder) / (std::string(c.name) + ".exe");
        if (!fs::exists(program)) {
            ADD_FAILURE() << c.name << ": no program\n" << made;
            continue;
        }
        EXPECT_EQ(RunProgram(program), c.expected) << c.name;
    }
}

// A main program past the size from which GCC compiles the main procedure
// at Og: the declaration that says so compiles with the Makefile's flags,
// and the program computes what it must.
TEST_F(WholeBuild, ALargeMainProgramCompilesAtItsOwnLevelAndRuns) {
    if (!scope.realLibraries) GTEST_SKIP() << "the run-time libraries are not built in this tree";
    SKIP_WITHOUT_WINDOWS();
    // Each step writes at least two lines of the main procedure
    const size_t steps = LargeMainProcedureLines / 2 + 1;
    std::string text = "declare a%, s$\r\n";
    for (size_t i = 0; i < steps; ++i) text += "a% = a% + 3\r\ncase a% mod 7 = 0 : s$ = s$ + \"x\"\r\n";
    text += "print a%; \" \"; len(s$)\r\n";
    source.Write("large.prf", text);
    const std::string folder = BuildWith("devcpp5-x86_64", "large", "large.prf");
    const std::string target = TempFolder::ReadFile((fs::path(folder) / "large.cpp").string());
    EXPECT_NE(target.find("__attribute__((optimize(\"Og\"))) DWORD WINAPI ProfanThreadProc"), std::string::npos);
    const std::string made =
        RunMakeBat(folder, (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64" / "bin").string());
    const fs::path program = fs::path(folder) / "large.exe";
    ASSERT_TRUE(fs::exists(program)) << made;
    // a% runs through the multiples of 3; every seventh is one of 7 too
    EXPECT_EQ(RunProgram(program), std::to_string(3 * steps) + " " + std::to_string(steps / 7) + "\r\n");
}

// The run-time headers precompiled into the compiler folder are taken only
// where they were made with the Makefile's flags. Two folders hold a wrong
// one (p_string no class): made with the template's flags it is taken and
// the compile fails, which shows the Makefile points g++ at it; made with
// -O0 it is passed over, and the program builds from the headers and runs.
TEST_F(WholeBuild, APrecompiledHeaderIsTakenOnlyWhereTheFlagsMatch) {
    const struct {
        const char* compiler;
        bool compiles;
    } cases[] = {{"pch-same-flags", false}, {"pch-other-flags", true}};
    for (const auto& c : cases) {
        const fs::path out = BuildWith(c.compiler);
        const std::string made =
            RunMakeBat(out.string(), (fs::path(QVX_BINARY_DIR) / "compilers" / c.compiler / "bin").string());
        for (const char* object : {"obj/main.o", "obj/PrfMain.o"})
            EXPECT_EQ(fs::exists(out / object), c.compiles) << c.compiler << ": " << object << "\n" << made;
        if (c.compiles && scope.realLibraries && CanCreateWindows()) {
            EXPECT_EQ(RunProgram(out / "main.exe"), "fertig 42 7\r\n") << made;
        }
    }
}

// Paths in the ANSI code page, as the program names its files (std::filesystem
// would take the bytes as another code page).
bool ExistsAnsi(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteAnsi(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A compiler folder our build did not make: the programs of the x86_64
// folder copied into the output folder under a name with a blank and an
// umlaut (ANSI), without qvx. The run-time headers are precompiled for it
// as the make runner does before make.bat.
class PrecompiledHeaders : public WholeBuild {
protected:
    void SetUp() override {
        if (!scope.realLibraries) GTEST_SKIP() << "the run-time libraries are not built in this tree";
        SKIP_WITHOUT_WINDOWS();
        WholeBuild::SetUp();
        compilerFolder = output.Slash() + "J\xFCrgen Neu 5";
        const std::string from = (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64" / "bin").string();
        for (const char* below : {"", "\\bin", "\\bin\\native"})
            CreateDirectoryA((compilerFolder + below).c_str(), nullptr);
        for (const char* tool : {"g++.exe", "mingw32-make.exe", "windres.exe"}) {
            for (const char* below : {"\\", "\\native\\"}) {
                ASSERT_TRUE(
                    CopyFileA((from + below + tool).c_str(), (compilerFolder + "\\bin" + below + tool).c_str(), FALSE))
                    << tool;
            }
        }
        qvx = compilerFolder + "\\qvx\\";
    }

    // Builds main.prf into out/<into> with the folder and makes the headers
    // as the make runner does; the result of that.
    bool BuildAndPrecompile(const std::string& into) {
        Project project;
        BuildWithFolder(project, compilerFolder, into);
        EXPECT_EQ(project.buildStep, -1) << into;
        folder = project.outputFolder;
        return PrecompileRuntimeHeaders(project.headerPrecompile, nullptr);
    }
    // What main.prf prints
    static constexpr const char* Printed = "fertig 42 7\r\n";
    // make.bat run in the last output folder; what the program printed, or
    // make's output when it made none.
    std::string MakeAndRun() {
        const std::string made = RunMakeBat(folder, compilerFolder + "\\bin");
        return ExistsAnsi(folder + "main.exe") ? RunProgram(fs::path(folder) / "main.exe") : made;
    }

    // The last write of a file in qvx; 0 when it is not there.
    ULONGLONG Stamp(const char* name) const {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA((qvx + name).c_str(), GetFileExInfoStandard, &data)) return 0;
        return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    }
    // What qvx holds besides the two headers (the temporary files of a
    // precompile), "" when nothing.
    std::string Others() const {
        std::string found;
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA((qvx + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != ".." && name != "stdarg.h.gch" && name != "windows.h.gch") found += name + " ";
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        return found;
    }
    std::string ProgramHeader(const char* name) const { return scope.program.Slash() + "include\\" + name; }

    std::string compilerFolder, qvx, folder;
};

// The first build makes them and the program runs; the next one leaves them
// as they are; a run-time header written since makes them again. And the
// compiles take what the step made: a wrong runtime_headers.h (p_string no
// class), precompiled by it, breaks the compile.
TEST_F(PrecompiledHeaders, AFreshFolderGetsThemAtTheFirstBuildAndAgainWhenAHeaderChanges) {
    ASSERT_TRUE(BuildAndPrecompile("first"));
    const ULONGLONG first = Stamp("stdarg.h.gch");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(Stamp("windows.h.gch"), first);
    EXPECT_EQ(Others(), "");
    EXPECT_EQ(MakeAndRun(), Printed);

    ASSERT_TRUE(BuildAndPrecompile("second"));
    EXPECT_EQ(Stamp("stdarg.h.gch"), first) << "made again";
    EXPECT_EQ(MakeAndRun(), Printed);

    WriteAnsi(ProgramHeader("pstring.h"), TempFolder::ReadFile(ProgramHeader("pstring.h")));
    ASSERT_TRUE(BuildAndPrecompile("changed"));
    EXPECT_GT(Stamp("stdarg.h.gch"), first);
    EXPECT_EQ(Others(), "");
    EXPECT_EQ(MakeAndRun(), Printed);

    WriteAnsi(ProgramHeader("runtime_headers.h"), "#include <stdarg.h>\ntypedef int p_string;\n");
    ASSERT_TRUE(BuildAndPrecompile("wrong"));
    const std::string made = RunMakeBat(folder, compilerFolder + "\\bin");
    EXPECT_FALSE(ExistsAnsi(folder + "obj\\main.o")) << made;
    EXPECT_FALSE(ExistsAnsi(folder + "obj\\PrfMain.o")) << made;
}

// Where they cannot be made the build is what it was without them: a qvx
// that cannot be written (a file here, as a folder under Program Files
// without the right to write), a compiler that cannot precompile (an
// error in the headers' list). Nothing of the attempt is left.
TEST_F(PrecompiledHeaders, WhereTheyCannotBeMadeTheBuildGoesOnWithoutThem) {
    const struct {
        const char* what;
        bool qvxIsAFile;
        const char* list;  // runtime_headers.h, null: as it is
    } cases[] = {
        {"qvx cannot be written", true, nullptr},
        {"the compiler cannot precompile", false, "#include <stdarg.h>\n#error not a header list\n"},
    };
    for (const auto& c : cases) {
        if (c.qvxIsAFile) WriteAnsi(compilerFolder + "\\qvx", "");
        if (c.list) WriteAnsi(ProgramHeader("runtime_headers.h"), c.list);
        EXPECT_FALSE(BuildAndPrecompile(c.what)) << c.what;
        EXPECT_EQ(Stamp("stdarg.h.gch"), 0u) << c.what;
        EXPECT_EQ(Others(), "") << c.what;
        EXPECT_EQ(MakeAndRun(), Printed) << c.what;
        DeleteFileA((compilerFolder + "\\qvx").c_str());
    }
}

// Names and folders that make, the command interpreter or the compiler
// folder's tools would read as syntax, in one build through make.bat: a
// project name with an umlaut (the name keeps "Ä"; ä, ö, ü and ß it spells
// out), an output and a "Kopieren nach" folder holding "#" and "&", and a
// compiler folder with a blank. The make runner reads the output as OEM
// text: the name must arrive in that code page, and the compiler's messages,
// in a UTF-8 locale, as plain ASCII.
TEST_F(WholeBuild, NamesAndFoldersReachTheCompilerAsText) {
    const std::string compilerFolder = (fs::path(QVX_BINARY_DIR) / "compilers" / "Dev Cpp 5").string();
    std::strcpy(CompilerPath, compilerFolder.c_str());
    SetEnvironmentVariableA("LANG", "C.UTF-8");
    const std::string name = "\xC4pfel";
    WriteAnsi(source.Slash() + name + ".prf", "print \"fertig\"\r\n");
    const std::string parent = output.File("o#1&md INJECTED");
    const std::string copyTo = output.File("dist#1&md INJECTED");
    fs::create_directories(parent);
    fs::create_directories(copyTo);

    Project project;
    CurrentProject = &project;
    project.Init((source.Slash() + name + ".prf").c_str(), parent.c_str());
    project.copyToEnabled = 1;
    std::strcpy(project.copyToFolder, copyTo.c_str());
    project.NormalizePaths();
    ASSERT_TRUE(project.Validate());
    project.Build();
    CurrentProject = nullptr;
    EXPECT_EQ(project.buildStep, -1);
    EXPECT_EQ(std::string(project.name), name);
    const std::string folder = project.outputFolder;
    const std::string made = RunMakeBat(folder, compilerFolder + "\\bin");
    EXPECT_TRUE(ExistsAnsi(folder + "obj\\" + name + ".o")) << made;
    // make echoes the name; the make runner reads its output as OEM text
    char oemName[16] = "";
    CharToOemA(name.c_str(), oemName);
    EXPECT_NE(made.find(std::string(oemName) + ".cpp -o"), std::string::npos) << made;
    if (scope.realLibraries) {
        EXPECT_TRUE(ExistsAnsi(folder + name + ".exe")) << made;
        EXPECT_TRUE(ExistsAnsi(copyTo + "\\" + name + ".exe")) << made;
    }
    for (const std::string& where : {folder, parent, copyTo, output.Slash()}) {
        EXPECT_FALSE(fs::exists(fs::path(where) / "INJECTED")) << where << "\n" << made;
    }

    WriteAnsi(folder + "bad.cpp", "int main() { undeclared_x; }\n");
    WriteAnsi(folder + "make.bat", "@ \"" + compilerFolder + "\\bin\\g++.exe\" -c bad.cpp\r\n");
    const std::string messages = RunMakeBat(folder, compilerFolder + "\\bin");
    EXPECT_NE(messages.find("'undeclared_x'"), std::string::npos) << messages;
    EXPECT_EQ(messages.find('\xE2'), std::string::npos) << messages;
}

// The x86_64 linker gets a 32-bit resource object converted first. Its path
// holding what a shell reads as syntax is still one path: the object is
// converted and linked, and nothing in the name runs.
TEST_F(WholeBuild, AResourceObjectInAFolderOfShellSyntaxIsConvertedAndLinked) {
    const std::string folder = BuildWith("devcpp5-x86_64");
    const std::string odd = folder + "it's; touch INJECTED; '";
    fs::create_directories(odd);
    fs::copy_file(fs::path(folder) / "res" / "resource.o", fs::path(odd) / "resource.o");
    WriteAnsi(folder + "tiny.cpp", "int main() { return 0; }\n");
    const std::string bin = (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64" / "bin").string();
    WriteAnsi(folder + "make.bat", "@ \"" + bin + "\\g++.exe\" tiny.cpp \"" + odd + "\\resource.o\" -o tiny.exe\r\n");
    const std::string made = RunMakeBat(folder, bin);
    EXPECT_TRUE(ExistsAnsi(folder + "tiny.exe")) << made;
    for (const std::string& where : {folder, odd}) {
        EXPECT_FALSE(fs::exists(fs::path(where) / "INJECTED")) << where << "\n" << made;
    }
}

// The command interpreter reads make.bat in the OEM code page: a compiler
// folder with an umlaut, written there in the ANSI one, named another
// folder, and make was never started.
TEST_F(WholeBuild, AnUmlautInTheCompilerFolderReachesMake) {
    const std::string compilerFolder = (fs::path(QVX_BINARY_DIR) / "compilers").string() + "\\J\xFCrgen Cpp";
    ASSERT_TRUE(ExistsAnsi(compilerFolder + "\\bin\\mingw32-make.exe"));
    Project project;
    BuildWithFolder(project, compilerFolder, "umlaut");
    EXPECT_EQ(project.buildStep, -1);
    const std::string folder = project.outputFolder;
    const std::string made = RunMakeBat(folder, compilerFolder + "\\bin");
    EXPECT_TRUE(ExistsAnsi(folder + "obj\\main.o")) << made;
}

// A character the OEM code page lacks (the euro sign in 850) cannot reach
// make through make.bat: the build says so instead of writing a make.bat
// that names another folder.
TEST_F(WholeBuild, ACompilerFolderTheCommandInterpreterCannotReadStopsTheBuild) {
    Project project;
    BuildWithFolder(project, "C:\\Compiler \x80", "euro");
    EXPECT_TRUE(project.writeFailed);
    EXPECT_NE(std::string(project.abortMessage).find("Eingabeaufforderung"), std::string::npos) << project.abortMessage;
    EXPECT_FALSE(ExistsAnsi(std::string(project.outputFolder) + "make.bat"));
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

// Conditions of And and Or: each operand is the whole comparison or sum
// beside it, a float compared keeps its decimals, a string stays a string,
// and And binds tighter than Or. Each row is one condition in one head; the
// values make a wrong grouping decide otherwise (a% + 1 > 2 Or b% < 3 is
// false here, 1 + (0 Or 0) would be true). One program holds every row.
enum class Head { If, ElseIf, While, Until, Assign };

struct ConditionCase {
    Head head;
    const char* condition;
    bool holds;
};

const ConditionCase ConditionCases[] = {
    {Head::If, "a% + 1 > 2 Or b% < 3", false},
    {Head::If, "b% > 2 Or b% >= 1", true},
    {Head::If, "b% > 9 Or b% <= 5", true},
    {Head::If, "f! > 1.5 And a% = 1", false},
    {Head::If, "a% = 1 And f! > 1.2", true},
    {Head::If, "s$ = \"a\" + t$ And t$ = \"b\"", true},
    {Head::If, "Left$(s$, 1) = \"a\" Or a% = 0", true},
    {Head::If, "a% = 0 Or Upper$(t$) = \"B\"", true},
    {Head::If, "a% <> 2 and b% >= 5", true},
    {Head::If, "b% <= 4 or a% <> 1", false},
    {Head::If, "f! < 1.3 and f! > 1.2", true},
    {Head::If, "f! >= 1.3 or f! <= 1.2", false},
    {Head::If, "s$ < \"b\" and t$ > \"a\"", true},
    {Head::If, "s$ <> t$ or s$ = \"\"", true},
    {Head::If, "a% * 2 = b% - 3 and b% \\ 2 = 2", true},
    {Head::If, "b% - 4 > a% or 2 * a% < b% - 4", false},
    {Head::If, "(a% + 1 > 2) or (b% < 3)", false},
    {Head::If, "(f! > 1.2) and (s$ = \"ab\")", true},
    {Head::If, "a% = 1 and (b% = 4 or f! > 1)", true},
    {Head::If, "a% = 1 or b% = 4 and f! > 2", true},
    {Head::If, "a% = 2 or b% = 5 and f! < 1", false},
    {Head::If, "not a% = 2 and b% = 5", true},
    {Head::If, "A% + 1 > 2 OR B% < 3", false},
    {Head::If, "A% = 1 AND F! > 1.2", true},
    {Head::ElseIf, "a% + 1 > 2 Or b% < 3", false},
    {Head::ElseIf, "a% = 1 And f! > 1.2", true},
    {Head::While, "b% > 2 Or b% >= 1", true},
    {Head::While, "f! > 1.5 And a% = 1", false},
    {Head::Until, "s$ = \"a\" + t$ And t$ = \"b\"", true},
    {Head::Until, "a% + 1 > 2 Or b% < 3", false},
    {Head::Assign, "a% = 1 And f! > 1.2", true},
    {Head::Assign, "f! > 1.5 or s$ <> \"ab\"", false},
};

// The lines of one row: they print "ja" when the condition holds, else
// "nein".
std::string ConditionRow(const ConditionCase& c) {
    const std::string condition = c.condition;
    switch (c.head) {
    case Head::If: return "if " + condition + "\r\n  print \"ja\"\r\nelse\r\n  print \"nein\"\r\nendif\r\n";
    case Head::ElseIf:
        return "if a% = 7\r\n  print \"sieben\"\r\nelseif " + condition +
               "\r\n  print \"ja\"\r\nelse\r\n  print \"nein\"\r\nendif\r\n";
    case Head::While:
        return "r$ = \"nein\"\r\nwhile " + condition + "\r\n  r$ = \"ja\"\r\n  break\r\nendwhile\r\nprint r$\r\n";
    case Head::Until:
        // A second pass only when the condition did not hold.
        return "i% = 0\r\nrepeat\r\n  inc i%\r\n  if i% > 1\r\n    break\r\n  endif\r\nuntil " + condition +
               "\r\nif i% = 1\r\n  print \"ja\"\r\nelse\r\n  print \"nein\"\r\nendif\r\n";
    case Head::Assign:
        return "c% = " + condition + "\r\nif c% = 1\r\n  print \"ja\"\r\nelse\r\n  print \"nein\"\r\nendif\r\n";
    }
    return "";
}

TEST_F(WholeBuild, AndAndOrTakeWholeComparisons) {
    if (!scope.realLibraries) GTEST_SKIP() << "the run-time libraries are not built in this tree";
    SKIP_WITHOUT_WINDOWS();
    std::string text =
        "declare a%, b%, c%, i%, f!, s$, t$, r$\r\na% = 1\r\nb% = 5\r\nf! = 1.25\r\n"
        "s$ = \"ab\"\r\nt$ = \"b\"\r\n";
    for (const ConditionCase& c : ConditionCases) text += ConditionRow(c);
    source.Write("conditions.prf", text);
    const std::string folder = BuildWith("devcpp5-x86_64", "conditions", "conditions.prf");
    const std::string made =
        RunMakeBat(folder, (fs::path(QVX_BINARY_DIR) / "compilers" / "devcpp5-x86_64" / "bin").string());
    const fs::path program = fs::path(folder) / "conditions.exe";
    ASSERT_TRUE(fs::exists(program)) << made;
    const std::string printed = RunProgram(program);
    size_t at = 0;
    for (const ConditionCase& c : ConditionCases) {
        const size_t end = printed.find("\r\n", at);
        const std::string line = end == std::string::npos ? "" : printed.substr(at, end - at);
        EXPECT_EQ(line, c.holds ? "ja" : "nein") << c.condition << " (row of head " << static_cast<int>(c.head) << ")";
        at = end == std::string::npos ? printed.size() : end + 2;
    }
    EXPECT_EQ(at, printed.size()) << printed;
}

}  // namespace

}  // namespace build_pipeline_win32_test
