// The report in the log at the end of a whole build: how many lines of the
// program were translated. A native build with our data folder and stand-ins
// for the resource objects and run-time libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/command_line.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace build_report_test {

namespace fs = std::filesystem;

namespace {

class BuildReport : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        SetDefaultSettings();
        const fs::path repository = fs::path(QVX_FIXTURES_DIR) / ".." / "..";
        for (const auto& entry : fs::directory_iterator(repository / "data")) {
            if (entry.path().extension() == ".dat") {
                program.Write("data/" + entry.path().filename().string(), TempFolder::ReadFile(entry.path().string()));
            }
        }
        for (const char* resource : {"resmd.dat", "xresmd.dat", "resb.dat", "xresb.dat"}) {
            program.Write(std::string("data/") + resource, "res");
        }
        fs::copy(repository / "runtime" / "include", program.path / "include", fs::copy_options::recursive);
        for (const char* library :
             {"plibbase.lib", "plibstr.lib", "plibwin.lib", "plibtxt.lib", "plibgdi.lib", "plibfile.lib", "plibdb.lib",
              "plibdde.lib", "plibftp.lib", "plibsmtp.lib", "plibsql.lib", "plibgl.lib"}) {
            program.Write(std::string("lib/devcpp5/") + library, "");
        }
        std::strcpy(ProgramDirectory, program.path.string().c_str());
        savedOptions = TheCommandLineOptions;
        TheCommandLineOptions.silent = 1;
        TheCommandLineOptions.noCheck = 1;
        CompileStringRegexps();
        TheTranslationEngine = new TranslationEngine();
        // The log's text collects here, whichever platform's window stands
        // behind the stream.
        TheLogStream = new LogStream(nullptr);
        TheLogStream->rdbuf(&logText);
        ConsoleMessageBoxes.clear();
    }
    void TearDown() override {
        delete TheLogStream;
        TheLogStream = nullptr;
        delete RunningTranslationEngine();
        TheTranslationEngine = nullptr;
        FreeStringRegexps();
        CurrentProject = nullptr;
        TheCommandLineOptions = savedOptions;
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        SetDefaultSettings();
    }

    // The log of one build of main.prf into folder (default: output).
    std::string LogOfBuild(const std::string& folder = std::string(),
                           const std::function<void(Project&)>& prepare = nullptr) {
        // A build ends by reading the settings again (under Wine from the
        // registry): the compiler kind is set for each build.
        Compiler = DEVCPP5;
        Project project;
        CurrentProject = &project;
        project.Init(source.File("main.prf").c_str(), folder.empty() ? output.path.string().c_str() : folder.c_str());
        project.NormalizePaths();
        EXPECT_TRUE(project.Validate()) << ConsoleMessageBoxes;
        if (prepare) prepare(project);
        logText.str("");
        ConsoleGuiRecord.clear();
        project.Build();
        outputFolderFailed = project.outputFolderFailed != 0;
        syntaxErrors = project.syntaxErrors;
        programFile = project.programFile;
        CurrentProject = nullptr;
        return logText.str();
    }

    TempFolder program;
    TempFolder source;
    TempFolder output;
    std::stringbuf logText;
    bool outputFolderFailed = false;
    int32_t syntaxErrors = 0;
    std::string programFile;
    CommandLineOptions savedOptions;
    char savedProgramDirectory[sizeof ProgramDirectory];
};

// The count is of the program's lines as translated: included lines count,
// the include and directive lines that the expansion replaced do not.
TEST_F(BuildReport, CountsTheTranslatedLines) {
    struct Case {
        const char* source;
        const char* report;
    } const cases[] = {
        {"print 1\r\n", "[1 Zeile in "},
        {"print 1\r\nprint 2\r\n", "[2 Zeilen in "},
        {"print 1\r\nprint 2", "[2 Zeilen in "},
        {"declare a%\r\n\r\na% = 1\r\nprint a%\r\n", "[4 Zeilen in "},
        {"$I two.inc\r\nprint 3\r\n", "[3 Zeilen in "},
        {"$IFDEF NIRGENDS\r\nprint 1\r\n$ENDIF\r\nprint 2\r\n", "[1 Zeile in "},
        {"", "[0 Zeilen in "},
    };
    source.Write("two.inc", "print 1\r\nprint 2\r\n");
    for (const auto& c : cases) {
        source.Write("main.prf", c.source);
        const std::string log = LogOfBuild();
        EXPECT_NE(log.find("Projekt erfolgreich \xFC"
                           "bersetzt!\n"),
                  std::string::npos)
            << c.source << "\n"
            << log;
        EXPECT_NE(log.find(c.report), std::string::npos) << c.source << "\n" << log;
    }
}

// An output folder whose parents are missing is made with them; one that
// cannot be made (a file stands where a folder must go) ends the build with
// the message naming it.
TEST_F(BuildReport, MakesTheMissingParentsOfTheOutputFolder) {
    source.Write("main.prf", "print 1\r\n");
    const std::string deep = (output.path / "a" / "b" / "c").string();
    std::string log = LogOfBuild(deep);
    EXPECT_TRUE(fs::is_directory(output.path / "a" / "b" / "c" / "main_cpp" / "obj")) << log << ConsoleMessageBoxes;
    EXPECT_NE(log.find("Projekt erfolgreich"), std::string::npos) << log;
    EXPECT_FALSE(outputFolderFailed);
    // The project keeps its paths in Windows form.
    auto windows = [](fs::path path) {
        std::string text = path.string();
        for (char& c : text) c = c == '/' ? '\\' : c;
        return text;
    };
    EXPECT_EQ(programFile, windows(output.path / "a" / "b" / "c" / "main_cpp" / "main.exe"));

    output.Write("file", "not a folder");
    ConsoleMessageBoxes.clear();
    log = LogOfBuild((output.path / "file" / "x").string());
    EXPECT_NE(ConsoleMessageBoxes.find("Das Ausgabe-Verzeichnis konnte nicht erstellt werden!\n\n" +
                                       windows(output.path / "file") + "\n"),
              std::string::npos)
        << ConsoleMessageBoxes;
    EXPECT_EQ(log.find("Projekt erfolgreich"), std::string::npos) << log;
    EXPECT_TRUE(outputFolderFailed);
    EXPECT_EQ(programFile, "");
}

// Six passes read the source (two header passes, the check's two, the
// translation's two): a fault in it was told by each, and without -silent
// each warning was a box of its own. Now each is told once, as it comes, and
// one box at the end sums them up.
TEST_F(BuildReport, EachFaultIsToldOnceAndSummedUpInOneBox) {
    using namespace std::string_literals;
    TheCommandLineOptions.silent = 0;
    TheCommandLineOptions.noCheck = 0;
    source.Write("main.prf", "print 1\r\nx% = 1\0 + 2\r\ny% = 3\xFF\r\n"s);
    ::testing::internal::CaptureStderr();
    LogOfBuild();
    const std::string told = ::testing::internal::GetCapturedStderr();
    const std::string nul = "Warnung: Die Anweisung in Zeile 2 der Datei ";
    const std::string marker = "Warnung: Die Anweisung in Zeile 3 der Datei ";
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // The console shows a box on standard error too: once as told, once in
    // the summary.
    EXPECT_EQ(count(told, nul), 2u) << told;
    EXPECT_EQ(count(told, marker), 2u) << told;
    // No box per warning (title and text would both say "Warnung: "), one summary.
    EXPECT_EQ(count(ConsoleMessageBoxes, "Warnung: Warnung: "), 0u) << ConsoleMessageBoxes;
    EXPECT_EQ(count(ConsoleMessageBoxes, "Warnung: Die Übersetzung ergab"), 1u) << ConsoleMessageBoxes;
    EXPECT_NE(
        ConsoleMessageBoxes.find("Warnung: Die Übersetzung ergab 2 Warnungen; alle stehen im Protokoll.\n\n" + nul),
        std::string::npos)
        << ConsoleMessageBoxes;
    // The syntax list holds them too, as notes on the source.
    size_t listed = 0;
    for (const SyntaxListRow& row : TheSyntaxCheckEngine->Rows()) {
        if (row.image == RowHint && (row.text.find(nul) == 0 || row.text.find(marker) == 0)) ++listed;
    }
    EXPECT_EQ(listed, 2u);
}

// Pass 1 runs procaddr() and new() for the names they record and pass 2
// translates them: a faulty call was told by both, each time in another
// form of the statement, so the collection kept two warnings for it.
TEST_F(BuildReport, AFaultyCallPassOneAlsoReadsIsToldOnce) {
    TheCommandLineOptions.silent = 1;  // unattended: each warning once on standard error, no box
    source.Write("main.prf", "declare x&\r\nproc a\r\nendproc\r\nx& = procaddr(a)\r\nx& = new()\r\n");
    ::testing::internal::CaptureStderr();
    LogOfBuild();
    const std::string told = ::testing::internal::GetCapturedStderr();
    for (const std::string call : {"Aufruf von procaddr()", "Aufruf von new()"}) {
        size_t count = 0;
        for (size_t at = told.find(call); at != std::string::npos; at = told.find(call, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << call << "\n" << told;
    }
}

// Every build starts its own collection: the same fault in the next build is
// told again.
TEST_F(BuildReport, TheNextBuildTellsItsWarningsAgain) {
    using namespace std::string_literals;
    source.Write("main.prf", "x% = 1\0\r\n"s);
    for (int build = 0; build < 2; ++build) {
        ::testing::internal::CaptureStderr();
        LogOfBuild();
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("Nullbyte"), std::string::npos) << "build " << build;
    }
}

// A check that found errors never reports success: its line ends with the
// counts instead of "ok.", an abort at the question says why, and going on
// past the errors says after the success report that they are still there.
// Warnings alone pass the check.
TEST_F(BuildReport, TheCheckLineAndTheEndOfTheBuildTellWhatTheCheckFound) {
    struct Case {
        const char* source;
        bool stop;           // the answer to the question
        const char* check;   // the rest of the check's line
        const char* ending;  // in the log after the check
        bool succeeded;
    } const cases[] = {
        {"declare a%\r\na% = 1\r\n", true, "ok.",
         "\nProjekt erfolgreich \xFC"
         "bersetzt!\n",
         true},
        {"x% = 1\r\ny% = 2\r\n", true, "2 Fehler, 0 Warnungen", "\nAbgebrochen: der Syntax-Check ergab 2 Fehler.\n",
         false},
        {"x% = 1\r\ny% = 2\r\n", false, "2 Fehler, 0 Warnungen",
         "\nProjekt erfolgreich \xFC"
         "bersetzt!\n",
         true},
        {"print 1\r\ngoto \"weiter\"\r\nweiter:\r\n", true, "ok.", "\nAbgebrochen: der Syntax-Check ergab 1 Warnung.\n",
         false},
        {"x% = 1\r\ngoto \"weiter\"\r\nweiter:\r\n", true, "1 Fehler, 1 Warnung",
         "\nAbgebrochen: der Syntax-Check ergab 1 Fehler und 1 Warnung.\n", false},
    };
    const std::string note =
        "Der Syntax-Check hatte 2 Fehler gefunden: das \xFC"
        "bersetzte Programm l\xE4sst sich so wahrscheinlich nicht kompilieren.\n";
    TheCommandLineOptions.silent = 0;
    TheCommandLineOptions.noCheck = 0;
    for (const Case& c : cases) {
        source.Write("main.prf", c.source);
        ConsoleQuestionAnswer = c.stop;
        const std::string log = LogOfBuild();
        ConsoleQuestionAnswer = false;
        const std::string heading =
            "\xDC"
            "berpr\xFC"
            "fe Syntax...";
        const size_t line = log.find(heading);
        ASSERT_NE(line, std::string::npos) << c.source << "\n" << log;
        const size_t end = log.find('\n', line);
        std::string rest = log.substr(line + heading.size(), end - line - heading.size());
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        EXPECT_EQ(rest, c.check) << c.source << "\n" << log;
        EXPECT_NE(log.find(c.ending, end), std::string::npos) << c.source << "\n" << log;
        EXPECT_EQ(log.find("Projekt erfolgreich") != std::string::npos, c.succeeded) << c.source << "\n" << log;
        EXPECT_EQ(log.find(note) != std::string::npos, c.succeeded && !c.stop) << c.source << "\n" << log;
    }
}

// Unattended nobody reads the syntax list: each finding is a line on
// standard error, the build goes on, and the errors are kept for the exit
// code. -nocheck still skips the check.
TEST_F(BuildReport, UnattendedTheSyntaxFindingsGoToStandardError) {
    struct Case {
        const char* source;
        bool noCheck;
        const char* lines;  // the "stderr:" lines of the record, the file's path left out
        int32_t errors;
    } const cases[] = {
        {"declare a%\r\na% = 1\r\n", false, "", 0},
        {"declare a%\r\nwhile 1\r\nif a%\r\nendwhile\r\nendif\r\n", false,
         "(4): E0003 endwhile/wend unerwartet. Fehler in Verschachtelung?\n", 1},
        {"x% = 1\r\ny% = 2\r\n", false,
         "(1): E0009 Variable x% nicht deklariert.\n(2): E0009 Variable y% nicht deklariert.\n", 2},
        // Warnings alone are told and leave the run's result alone.
        {"print 1\r\ngoto \"weiter\"\r\nweiter:\r\n", false,
         "(2): W0001 goto gefunden. Kann zu Problemen f\xFC"
         "hren.\n",
         0},
        {"declare a%\r\nwhile 1\r\nif a%\r\nendwhile\r\nendif\r\n", true, "", 0},
    };
    TheCommandLineOptions.silent = 1;
    for (const Case& c : cases) {
        TheCommandLineOptions.noCheck = c.noCheck;
        source.Write("main.prf", c.source);
        const std::string log = LogOfBuild();
        std::string lines;
        std::string prefix = "stderr: " + source.File("main.prf");
        for (char& ch : prefix) ch = ch == '/' ? '\\' : ch;
        for (size_t from = 0, end; (end = ConsoleGuiRecord.find('\n', from)) != std::string::npos; from = end + 1) {
            const std::string line = ConsoleGuiRecord.substr(from, end - from);
            if (line.compare(0, 8, "stderr: ") != 0) continue;
            lines += line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : "?" + line;
            lines += "\n";
        }
        EXPECT_EQ(lines, c.lines) << c.source;
        EXPECT_EQ(syntaxErrors, c.errors) << c.source;
        EXPECT_NE(log.find("Projekt erfolgreich"), std::string::npos) << c.source << "\n" << log;
    }
}

// Before make.bat runs, the program file of an earlier build goes (else a
// compile that fails now left it to pass for this build's), and the folder
// of -d is made (else the copy failed inside make).
TEST_F(BuildReport, BeforeMakeTheOldProgramGoesAndTheCopyFolderIsMade) {
    source.Write("main.prf", "print 1\r\n");
    output.Write("main_cpp/main.exe", "old program");
    const fs::path copyTo = output.path / "fertig" / "bin";
    LogOfBuild(std::string(), [&](Project& project) {
        project.autoMake = 1;
        project.copyToEnabled = 1;
        std::snprintf(project.copyToFolder, sizeof project.copyToFolder, "%s/", copyTo.string().c_str());
    });
    EXPECT_FALSE(fs::exists(output.path / "main_cpp" / "main.exe"));
    EXPECT_TRUE(fs::is_directory(copyTo)) << ConsoleMessageBoxes;
}

// A build that stops before make.bat, even at its first step, must not
// leave the last good program beside its new files: a user who starts it
// runs yesterday's program.
TEST_F(BuildReport, AFailedRebuildLeavesNoEarlierProgram) {
    source.Write("main.prf", "$I fehlt.inc\r\nprint 1\r\n");
    for (const char* file : {"main.exe", "main.dll"}) output.Write(std::string("main_cpp/") + file, "old");
    output.Write("main_cpp/main.scr", "a screen saver is another project's");
    const std::string log = LogOfBuild();
    EXPECT_NE(ConsoleMessageBoxes.find("fehlt.inc"), std::string::npos) << ConsoleMessageBoxes;
    EXPECT_EQ(log.find("Projekt erfolgreich"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(output.path / "main_cpp" / "main.exe"));
    EXPECT_FALSE(fs::exists(output.path / "main_cpp" / "main.dll"));
    EXPECT_TRUE(fs::exists(output.path / "main_cpp" / "main.scr"));
}

// The folder itself might be made, the files in it would not fit Windows'
// paths: that is told, not "could not be made" at the first file.
TEST_F(BuildReport, AnOutputFolderTooLongForItsFilesIsToldSo) {
    source.Write("main.prf", "print 1\r\n");
    const std::string folder = output.path.string() + "/" + std::string(250 - output.path.string().size(), 'o');
    const std::string log = LogOfBuild(folder);
    EXPECT_NE(ConsoleMessageBoxes.find("Der Pfad des Ausgabe-Verzeichnisses ist zu lang:"), std::string::npos)
        << ConsoleMessageBoxes;
    EXPECT_NE(ConsoleMessageBoxes.find("bis zu 277 Zeichen; Windows erlaubt h\xF6"
                                       "chstens 259."),
              std::string::npos)
        << ConsoleMessageBoxes;
    EXPECT_TRUE(outputFolderFailed);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace

}  // namespace build_report_test
