// Quorvantix.exe started as a script starts it, "-silent -close" with its
// standard error on a pipe, on each input that can go wrong: the run must
// end by itself (no box waits), with the exit code and the German message
// of what went wrong, no temporary file left and the source untouched.
// Rows of other inputs join the table as they come.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/quorvantix_program.h"
#include "support/run_programs.h"

namespace command_line_runs_win32_test {

namespace fs = std::filesystem;

namespace {

// A project file as the program saves it: "hello", auto-make on, the two
// paths, no plug-in data or one data block of a plug-in that is not there.
std::string ProjectFileBytes(const std::string& source, const std::string& output, bool lostPlugin = false) {
    std::string bytes(670, '\0');
    bytes.replace(0, 6, std::string("QVX\0\1\3", 6));
    bytes.replace(6, 5, "hello");
    bytes[134] = 1;
    bytes.replace(146, source.size(), source);
    bytes.replace(406, output.size(), output);
    if (!lostPlugin) return bytes;
    bytes[666] = 1;
    std::string block(112, '\0');
    block.replace(0, 8, "Verloren");
    block.replace(36, 38, "{11111111-1111-1111-1111-111111111111}");
    return bytes + block;
}

struct CommandLineRun {
    const char* what;
    std::string arguments;     // after "-silent -close"
    const char* compilerPath;  // null: the build tree's compiler folder
    int exitCode;
    std::string error;  // in the one line on standard error; "": nothing there
    std::string made;   // a file the run must have made ("" none)
    std::string program = BuiltProgram();
    std::string gone = "";    // a file that must not be there after the run ("" none)
    std::string prints = "";  // the line the made program prints when run ("" not run)
    // A second run started at the same moment (its arguments after "-silent
    // -close"): it must end with the same code and make togetherMade, which
    // prints togetherPrints. Either run may wait for the other, saying so on
    // standard error.
    std::string together = "";
    std::string togetherMade = "";
    std::string togetherPrints = "";
    UINT codePage = CP_ACP;  // of the arguments
};

using CommandLineRuns = HelloProgramTest;

TEST_F(CommandLineRuns, EndByThemselvesWithTheExitCodeAndTheMessageOfWhatWentWrong) {
    const std::string o = out.string();
    const std::string build = "-f \"" + source + "\" -o ";
    folder.Write("datei", "kein Ordner");
    folder.Write("kurz.qvx", std::string("QVX\0\1\3_garbage", 14));
    const std::string good = ProjectFileBytes(source, o + "\\projekt\\hello_cpp\\");
    folder.Write("gut.qvx", good);
    folder.Write("bei200.qvx", good.substr(0, 200));
    folder.Write("anzahl.qvx", good.substr(0, 666) + "\xFF\xFF\xFF\x7F");
    folder.Write("verloren.qvx", ProjectFileBytes(source, o + "\\verloren\\hello_cpp\\", true));
    folder.Write("selbst.prf", "$I selbst.prf\r\nprint 1\r\n");
    folder.Write("verschachtelt.prf", "declare a%\r\nwhile 1\r\nif a%\r\nendwhile\r\nendif\r\n");
    folder.Write("warnung.prf", "print 1\r\ngoto \"weiter\"\r\nweiter:\r\n");
    // hello.prf as it no longer compiles.
    fs::create_directories(folder.path / "kaputt");
    folder.Write("kaputt\\hello.prf", "a% = (b% + 1\r\n");
    const std::string missingCompiler = folder.File("kein-compiler");
    // The same program name from two folders, built into one folder at once.
    for (const char* which : {"x", "y"}) {
        fs::create_directories(folder.path / which);
        folder.Write(std::string(which) + "\\prog.prf", std::string("print \"ich bin ") + which + "\"\r\n");
    }
    // A program of an earlier build in the folder of a rebuild that fails.
    fs::create_directories(folder.path / "ohne-include");
    folder.Write("ohne-include\\hello.prf", "$I fehlt.inc\r\nprint 1\r\n");
    fs::create_directories(out / "frueher" / "hello_cpp");
    folder.Write("out\\frueher\\hello_cpp\\hello.exe", "gestern");
    // Cyrillic: the system hands the program "????.prf".
    const std::string here = fs::path(folder.path).make_preferred().string() + "\\";
    const std::string cyrillic = here + "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.prf";
    FILE* named = _wfopen((folder.path / L"\u0442\u0435\u0441\u0442.prf").c_str(), L"wb");
    std::fputs("print 1\r\n", named);
    std::fclose(named);
    folder.Write("strgz.prf", "print 1\r\n\x1Aprint 2\r\n");
    folder.Write("utf8.prf",
                 "print 1\r\nprint \"Gr\xC3\xBC\xC3\x9F"
                 "e\"\r\n");
    const std::string tooLong = o + "\\" + std::string(255 - o.size() - 1, 'l');
    fs::create_directories(folder.path / "ohne-daten");
    fs::copy(fs::path(BuiltProgram()), folder.path / "ohne-daten" / "Quorvantix.exe");
    // Names Windows opens as devices: the serial port held the build for
    // ever, NUL read as an empty include.
    folder.Write("com.prf", "$I com1\r\nprint 1\r\n");
    folder.Write("mitaux.prf", "$I aux.prf\r\nprint 1\r\n");
    folder.Write("nul-include.prf", "$I nul\r\nprint 1\r\n");
    folder.Write("header.prf", "$H sub\\con.h\r\nprint 1\r\n");
    const std::string device = "unter Windows einem Gerät vorbehalten (CON, NUL, PRN, AUX, CONIN$, CONOUT$";
    folder.Write(".prf", "print 1\r\n");
    // A full path beyond what Windows opens, the value itself still taken.
    const std::string deep = std::string(266 - here.size() - std::strlen("\\hello.prf"), 'l');
    fs::create_directories(folder.path / deep);
    folder.Write(deep + "\\hello.prf", "print 1\r\n");
    // Cut at the cap inside its literal, which is closed there.
    folder.Write("lang.prf", "declare a$\r\na$ = \"" + std::string(33000, 'x') + "\"\r\nprint len(a$)\r\n");
    folder.Write("megabyte.prf", "print \"" + std::string(1000000, 'y') + "\"\r\n");
    const std::string cut =
        " ist länger als 32767 Zeichen und wurde gekürzt, mitten in einer Zeichenkette; sie endet "
        "nun dort.";
    // Cut in a name: the name goes, and the "+" left alone is an error.
    std::string names = "declare a%, bbbbbbbb%\r\na% = 12345";
    for (int i = 0; i < 3000; ++i) names += " + bbbbbbbb%";
    folder.Write("namen.prf", names + "\r\n");
    // A folder where the program of an earlier build would be.
    fs::create_directories(out / "ordner" / "hello_cpp" / "hello.exe");
    // Floods of warnings, each told on a line of its own: the run ends all
    // the same, and the last finding is told too.
    std::string gotos = "print 1\r\n", nuls = "print 1\r\n";
    for (int i = 0; i < 20000; ++i) {
        gotos += "goto \"weiter\"\r\n";
        nuls += std::string("' a\0b\r\n", 7);
    }
    folder.Write("flut.prf", gotos + "weiter:\r\n");
    folder.Write("nullen.prf", nuls);

    const CommandLineRun runs[] = {
        {"missing source", "-f \"" + folder.File("fehlt.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Quelldatei nicht gefunden!", ""},
        {"missing parents are made", build + "\"" + o + "\\neu\\tief\" -nomake", nullptr, 0, "",
         o + "\\neu\\tief\\hello_cpp\\hello.cpp"},
        // Root ignores read-only folders: a file where a folder must go
        // cannot be made over by anyone.
        {"folder cannot be made", build + "\"" + folder.File("datei") + "\\x\"", nullptr, 5,
         "Das Ausgabe-Verzeichnis konnte nicht erstellt werden!", ""},
        {"project shorter than its header", "-p \"" + folder.File("kurz.qvx") + "\"", nullptr, 3,
         "Ungültige Projektdatei! " + folder.File("kurz.qvx") +
             " Die Datei ist kürzer als der Kopf einer Projektdatei (14 von 146 Bytes).",
         ""},
        {"project cut at 200 bytes", "-p \"" + folder.File("bei200.qvx") + "\"", nullptr, 3,
         "Der Pfad der Quelldatei ist abgeschnitten.", ""},
        {"absurd block count", "-p \"" + folder.File("anzahl.qvx") + "\"", nullptr, 3,
         "Die Anzahl der Plug-In-Daten (2147483647) passt nicht zur Länge der Datei.", ""},
        {"missing project", "-p \"" + folder.File("fehlt.qvx") + "\"", nullptr, 3, "konnte nicht gelesen werden.", ""},
        // Nobody answers the question: the data stay, the build goes on.
        {"project with a missing plug-in's data", "-nomake -p \"" + folder.File("verloren.qvx") + "\"", nullptr, 0,
         "Das Plug-In \"Verloren\" wurde nicht gefunden.", o + "\\verloren\\hello_cpp\\hello.cpp"},
        {"translation failed", "-f \"" + folder.File("selbst.prf") + "\" -o \"" + o + "\"", nullptr, 4,
         "bindet sich selbst ein", ""},
        {"unknown option", "-F \"" + source + "\"", nullptr, 2, "Unbekannte Option: -F", ""},
        {"bare -f", "-f", nullptr, 2, "Nach der Option -f fehlt ihr Wert.", ""},
        {"-p alone builds the project", "-p \"" + folder.File("gut.qvx") + "\"", nullptr, 0, "",
         o + "\\projekt\\hello_cpp\\hello.exe"},
        // Said before make.bat would run into it: make never starts.
        {"missing compiler", build + "\"" + o + "\"", missingCompiler.c_str(), 6,
         "Der Compiler wurde nicht gefunden: Im Ordner " + missingCompiler + "\\bin fehlt mingw32-make.exe.", "",
         BuiltProgram(), o + "\\hello_cpp\\make.txt"},
        {"no data folder beside the program", build + "\"" + o + "\"", nullptr, -1,
         "Quorvantix-Laufzeitdaten nicht gefunden!", "", folder.File("ohne-daten\\Quorvantix.exe")},
        // cmd must not expand the folder's %OS%: make.bat runs in it.
        {"%OS% in the output folder", build + "\"" + o + "\\p%OS%q\"", nullptr, 0, "",
         o + "\\p%OS%q\\hello_cpp\\hello.exe"},
        // Nobody is asked: each finding is a line, the build goes on, and an
        // error fails the run although the program was made.
        {"misnested blocks", "-f \"" + folder.File("verschachtelt.prf") + "\" -o \"" + o + "\"", nullptr, 8,
         "verschachtelt.prf(4): E0003 endwhile/wend unerwartet.", o + "\\verschachtelt_cpp\\verschachtelt.exe"},
        {"warnings only", "-f \"" + folder.File("warnung.prf") + "\" -o \"" + o + "\"", nullptr, 0,
         "warnung.prf(2): W0001 goto gefunden.", o + "\\warnung_cpp\\warnung.exe"},
        // Over the program of "-p alone builds the project": that one must
        // not pass for this build's.
        {"broken source over an earlier program",
         "-nocheck -f \"" + folder.File("kaputt\\hello.prf") + "\" -o \"" + o + "\\projekt\"", nullptr, 6,
         "make.bat hat das Programm nicht erzeugt:", "", BuiltProgram(), o + "\\projekt\\hello_cpp\\hello.exe"},
        {"-d to a missing folder", build + "\"" + o + "\\kopie\" -d \"" + o + "\\fehlt\\tief\"", nullptr, 0, "",
         o + "\\fehlt\\tief\\hello.exe"},
        {"a folder as the source", "-f \"" + folder.File("kaputt") + "\" -o \"" + o + "\"", nullptr, 3,
         "Die Quelldatei kann nicht gelesen werden: Das ist ein Ordner.", ""},
        {"an option where the value belongs", "-f -silent", nullptr, 2, "Nach der Option -f fehlt ihr Wert.", ""},
        {"nothing to build", "-o \"" + o + "\"", nullptr, 2, "Nichts zu übersetzen", ""},
        // One waits for the other: never a 0 with the other's program.
        {"two builds of one name into one folder at once",
         "-f \"" + folder.File("x\\prog.prf") + "\" -o \"" + o + "\\gemeinsam\" -d \"" + o + "\\kopie-x\"", nullptr, 0,
         "", o + "\\kopie-x\\prog.exe", BuiltProgram(), "", "ich bin x",
         "-f \"" + folder.File("y\\prog.prf") + "\" -o \"" + o + "\\gemeinsam\" -d \"" + o + "\\kopie-y\"",
         o + "\\kopie-y\\prog.exe", "ich bin y"},
        {"a rebuild that fails at the include step",
         "-f \"" + folder.File("ohne-include\\hello.prf") + "\" -o \"" + o + "\\frueher\"", nullptr, 4,
         "konnte nicht gefunden werden.", "", BuiltProgram(), o + "\\frueher\\hello_cpp\\hello.exe"},
        {"a Cyrillic file name", "-f \"" + cyrillic + "\" -o \"" + o + "\"", nullptr, 2,
         "Der Name \"" + here + "????.prf" +
             "\" enthält Zeichen, die Windows in der Codepage 1252 nicht darstellen kann.",
         "", BuiltProgram(), "", "", "", "", "", CP_UTF8},
        {"a source named like a device", "-f \"" + folder.File("con.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Der Name der Quelldatei ist unter Windows einem Gerät vorbehalten", ""},
        {"a Ctrl-Z in the source", "-nomake -f \"" + folder.File("strgz.prf") + "\" -o \"" + o + "\"", nullptr, 0,
         "Warnung: Die Datei " + folder.File("strgz.prf") +
             " endet in Zeile 2 an einem Strg-Z; der Rest wird nicht übersetzt.",
         o + "\\strgz_cpp\\strgz.cpp"},
        {"a UTF-8 source without its mark", "-nomake -f \"" + folder.File("utf8.prf") + "\" -o \"" + o + "\"", nullptr,
         0,
         "Warnung: Die Datei " + folder.File("utf8.prf") +
             " scheint UTF-8 zu sein (Zeile 2); Quorvantix liest Quelltexte als Windows-1252",
         o + "\\utf8_cpp\\utf8.cpp"},
        {"an output folder too long for its files", build + "\"" + tooLong + "\"", nullptr, 5,
         "Der Pfad des Ausgabe-Verzeichnisses ist zu lang:", ""},
        {"an include named like a device", "-f \"" + folder.File("com.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Der Name der Include-Datei ist " + device, ""},
        {"an include named like a device, with an extension",
         "-f \"" + folder.File("mitaux.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Der Name der Include-Datei ist " + device, ""},
        {"an include named NUL", "-f \"" + folder.File("nul-include.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Der Name der Include-Datei ist " + device, ""},
        {"a header file named like a device, in a folder", "-f \"" + folder.File("header.prf") + "\" -o \"" + o + "\"",
         nullptr, 3, "Der Name der Header-Datei ist " + device, ""},
        {"a project file named like a device", "-p \"" + folder.File("com1.qvx") + "\"", nullptr, 3,
         "Der Name der Projektdatei ist " + device, ""},
        {"a source named like the console", "-f \"" + folder.File("CONIN$.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         "Der Name der Quelldatei ist " + device, ""},
        {"a source without a name before its extension", "-f \"" + folder.File(".prf") + "\" -o \"" + o + "\"", nullptr,
         3, "Der Name der Quelldatei taugt nicht als Programmname: Vor ihrer Endung steht kein Name.", ""},
        {"a source whose full path is too long", "-f \"" + here + deep + "\\hello.prf\" -o \"" + o + "\"", nullptr, 3,
         "Der Pfad der Quelldatei ist zu lang: 266 Zeichen; Windows öffnet Dateien nur bis 259 Zeichen.", ""},
        {"a folder where the program would be", build + "\"" + o + "\\ordner\"", nullptr, 4,
         "An der Stelle des Programms steht ein Ordner, der nicht entfernt werden kann; das Programm könnte nicht "
         "geschrieben werden: " +
             o + "\\ordner\\hello_cpp\\hello.exe",
         ""},
        // Windows makes "leer " as "leer": the build goes on there.
        {"an output folder and a copy folder ending in a blank",
         build + "\"" + o + "\\leer \" -d \"" + o + "\\kopie-leer \"", nullptr, 0, "", o + "\\kopie-leer\\hello.exe"},
        {"a literal cut at the cap", "-f \"" + folder.File("lang.prf") + "\" -o \"" + o + "\"", nullptr, 0,
         "Warnung: Eine Anweisung in Zeile 2 der Datei " + folder.File("lang.prf") + cut, o + "\\lang_cpp\\lang.exe",
         BuiltProgram(), "", "32760"},
        {"a name cut at the cap", "-nomake -f \"" + folder.File("namen.prf") + "\" -o \"" + o + "\"", nullptr, 8,
         "namen.prf(2): E0013 Fehler in Ausdruck.", o + "\\namen_cpp\\namen.cpp"},
        {"a line of a megabyte", "-f \"" + folder.File("megabyte.prf") + "\" -o \"" + o + "\"", nullptr, 0,
         "Warnung: Eine Anweisung in Zeile 1 der Datei " + folder.File("megabyte.prf") + cut,
         o + "\\megabyte_cpp\\megabyte.exe", BuiltProgram(), "", std::string(32759, 'y')},
        {"twenty thousand syntax warnings", "-nomake -f \"" + folder.File("flut.prf") + "\" -o \"" + o + "\"", nullptr,
         0, "flut.prf(20001): W0001 goto gefunden.", o + "\\flut_cpp\\flut.cpp"},
        {"twenty thousand NUL bytes", "-nomake -f \"" + folder.File("nullen.prf") + "\" -o \"" + o + "\"", nullptr, 0,
         "Warnung: Die Anweisung in Zeile 20001 der Datei " + folder.File("nullen.prf") + " enthält ein Nullbyte",
         o + "\\nullen_cpp\\nullen.cpp"},
    };
    const std::string sourceBytes = ReadAll(source);
    // What a run that waited for the other's folder says, and nothing else.
    auto toldOnlyTheWait = [](const std::string& errors) {
        const std::string wait = "Quorvantix: Hinweis: Der Ausgabe-Ordner ";
        return errors.empty() ||
               (errors.compare(0, wait.size(), wait) == 0 && errors.find('\n') == errors.size() - 1 &&
                errors.find("wird gerade von einer anderen Übersetzung benutzt") != std::string::npos);
    };
    for (const CommandLineRun& c : runs) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.arguments);
        if (c.compilerPath) PutTextSetting("CompilerPath", c.compilerPath);
        const int temporaryFiles = CountTemporaryFiles("QVX*.tmp");
        std::string errors, togetherErrors;
        int togetherCode = c.exitCode;
        std::thread other;
        if (!c.together.empty()) {
            other = std::thread([&] {
                togetherCode = RunCapturingErrors("-silent -close " + c.together, 300, togetherErrors, c.program);
            });
        }
        EXPECT_EQ(RunCapturingErrors("-silent -close " + c.arguments, 300, errors, c.program, c.codePage), c.exitCode)
            << errors;
        if (other.joinable()) {
            other.join();
            EXPECT_EQ(togetherCode, c.exitCode) << togetherErrors;
            EXPECT_TRUE(toldOnlyTheWait(errors)) << errors;
            EXPECT_TRUE(toldOnlyTheWait(togetherErrors)) << togetherErrors;
            EXPECT_EQ(RunProgram(c.togetherMade), c.togetherPrints + "\r\n");
        } else if (!c.error.empty()) {
            EXPECT_EQ(errors.find("Quorvantix: "), 0u) << errors;
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
        if (!c.made.empty()) {
            EXPECT_TRUE(fs::exists(c.made)) << Listing(fs::path(c.made).parent_path());
        }
        if (!c.prints.empty()) {
            EXPECT_EQ(RunProgram(c.made), c.prints + "\r\n");
        }
        if (!c.gone.empty()) {
            EXPECT_FALSE(fs::exists(c.gone)) << ReadAll(fs::path(c.gone).parent_path() / "make.txt");
        }
        EXPECT_EQ(CountTemporaryFiles("QVX*.tmp"), temporaryFiles);
        EXPECT_EQ(ReadAll(source), sourceBytes);
        if (c.compilerPath) PutFreshSettings();
    }
}

}  // namespace

}  // namespace command_line_runs_win32_test
