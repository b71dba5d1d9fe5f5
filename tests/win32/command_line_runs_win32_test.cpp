// Quorvantix.exe started as a script starts it, "-silent -close" with its
// standard error on a pipe, on each input that can go wrong: the run must
// end by itself (no box waits), with the exit code and the German message
// of what went wrong, no temporary file left and the source untouched.
// Rows of other inputs join the table as they come.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/quorvantix_program.h"
#include "support/run_programs.h"

namespace command_line_runs_win32_test {

namespace fs = std::filesystem;

namespace {

// A plug-in's data block of a project file: its name, GUID and data ("" for
// a block without data).
struct PluginBlock {
    std::string name;
    std::string guid;
    std::string data;
};

// A project file as the program saves it: "hello", auto-make on, the two
// paths and the plug-in data blocks.
std::string ProjectFileBytes(const std::string& source, const std::string& output,
                             const std::vector<PluginBlock>& blocks = {}) {
    std::string bytes(670, '\0');
    bytes.replace(0, 6, std::string("QVX\0\1\3", 6));
    bytes.replace(6, 5, "hello");
    bytes[134] = 1;
    bytes.replace(146, source.size(), source);
    bytes.replace(406, output.size(), output);
    const int32_t count = static_cast<int32_t>(blocks.size());
    std::memcpy(&bytes[666], &count, sizeof count);
    for (const PluginBlock& plugin : blocks) {
        std::string block(112, '\0');
        block.replace(0, plugin.name.size(), plugin.name);
        block.replace(36, plugin.guid.size(), plugin.guid);
        block[108] = plugin.data.empty() ? 0 : 1;
        bytes += block;
        if (!plugin.data.empty()) bytes += plugin.data + std::string(512 - plugin.data.size(), '\0');
    }
    return bytes;
}

// A value put into the settings for one run; the fresh settings come back
// after it. From a text: the compiler folder.
struct Setting {
    Setting(const char* compilerPath = nullptr)
        : name(compilerPath ? "CompilerPath" : ""),
          type(REG_SZ),
          bytes(compilerPath ? std::string(compilerPath) + '\0' : "") {}
    Setting(const char* valueName, DWORD valueType, std::string valueBytes)
        : name(valueName), type(valueType), bytes(std::move(valueBytes)) {}
    std::string name;  // "" for none
    DWORD type;
    std::string bytes;
};

std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// A copy of the program in home whose data folder has file replaced by
// bytes, with plugins from the build's plugins folder; its path.
std::string ProgramWith(const fs::path& home, const char* file, const std::string& bytes,
                        const std::vector<const char*>& plugins = {}) {
    const std::string program = CopyProgramWithPlugins(home, {});
    if (file) {
        std::ofstream(home / "data" / file, std::ios::binary) << bytes;
    }
    for (const char* plugin : plugins) {
        fs::copy(fs::path(QVX_BINARY_DIR) / "bin" / "plugins" / plugin, home / "plugins" / plugin);
    }
    return program;
}

constexpr char ZindrelGuid[] = "{421A98A2-A185-4292-B551-A1161020F697}";
constexpr char CrashingPluginGuid[] = "{7E57A000-0000-4000-8000-000000000002}";

struct CommandLineRun {
    const char* what;
    std::string arguments;  // after "-silent -close"
    Setting setting;        // none: the fresh settings, with the build tree's compiler folder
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
    UINT codePage = CP_ACP;        // of the arguments
    std::string environment = "";  // NAME=value for the run
    std::string keeps = "";        // a file the run must leave as it was (besides hello.prf)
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
    folder.Write("verloren.qvx", ProjectFileBytes(source, o + "\\verloren\\hello_cpp\\",
                                                  {{"Verloren", "{11111111-1111-1111-1111-111111111111}", ""}}));
    // 300 blocks of one missing plug-in: told once.
    folder.Write("ohne-plugin.qvx", ProjectFileBytes(source, o + "\\fehlt\\hello_cpp\\",
                                                     std::vector<PluginBlock>(300, {"Fehlt",
                                                                                    "{22222222-2222-2222-2222-"
                                                                                    "222222222222}",
                                                                                    "x"})));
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
    // Sources saved where the build writes its own files.
    for (const char* sub : {"out\\out2\\b_cpp", "out\\out3\\hello_cpp", "inc\\h_cpp", "gross"}) {
        fs::create_directories(folder.path / sub);
    }
    folder.Write("out\\out2\\b_cpp\\b.cpp", "print \"b\"\r\n");
    const std::string inOwnFolder = o + "\\out2\\b_cpp\\b.cpp";
    fs::create_directories(out / "langer Ordnername" / "b_cpp");
    folder.Write("out\\langer Ordnername\\b_cpp\\b.cpp", "print \"b\"\r\n");
    const std::string longFolder = o + "\\langer Ordnername";
    char shortForm[MAX_PATH] = "";
    GetShortPathNameA((longFolder + "\\b_cpp\\b.cpp").c_str(), shortForm, sizeof shortForm);
    folder.Write("out\\out3\\hello_cpp\\Makefile", ProjectFileBytes(source, o + "\\out3\\hello_cpp\\"));
    folder.Write("inc\\h.prf", "$I h_cpp\\h.cpp\r\nprint 1\r\n");
    folder.Write("inc\\h_cpp\\h.cpp", "print 2\r\n");
    // Named like the build's own files.
    for (const char* name : {"PrfMain.prf", "gross\\PRFMAIN.X.PRF", "prfmain.x.prf"}) folder.Write(name, "print 1\r\n");
    auto ownNameOf = [](const std::string& name) {
        return "Der Projektname \"" + name + "\" kann nicht verwendet werden: Die Datei " + name +
               ".cpp, die die Übersetzung nach ihm benennt, wäre die Datei PrfMain.cpp, die Quorvantix selbst schreibt.";
    };
    // Settings that cannot be read.
    const std::string settingsKey = "(HKEY_CURRENT_USER\\Software\\Velmorin\\Quorvantix) kann nicht gelesen werden: ";
    const std::string defaultFolder = " Stattdessen gilt \"C:\\Programme\\Dev-C++\".";
    // Damaged templates, each in a copy of the program.
    folder.Write("dll.prf", "$dll\r\nprint 1\r\n");
    const std::string withoutMain = ProgramWith(folder.path / "ohne-prfmain", "prfmain.dat", "");
    const std::string withoutDllMain = ProgramWith(folder.path / "ohne-dllmain", "dllmain.dat", "");
    const std::string withoutMakefile = ProgramWith(folder.path / "ohne-mftpl", "mftpl.dat", "");
    const std::string withCutMakefile =
        ProgramWith(folder.path / "halbe-mftpldll", "mftpldll.dat", "[[_DEVCPP5_]]\r\n!INCTPL<-I\"?INC?\" >\r\n");
    const std::string damaged = "; Quorvantix muss neu installiert werden: ";
    // Plug-ins of a build: Zindrel with a line the command interpreter cannot
    // read, and a plug-in that crashes.
    const std::string withZindrel = ProgramWith(folder.path / "mit-zindrel", nullptr, "", {"zindrel.qvp"});
    folder.Write("zindrel.qvx",
                 ProjectFileBytes(source, o + "\\zindrel\\hello_cpp\\", {{"Zindrel", ZindrelGuid, "echo 5 \x80\xFF"}}));
    const fs::path crashHome = folder.path / "absturz";
    const std::string crashing = CopyProgramWithPlugins(crashHome, {"testplug2.qvp"});
    folder.Write("absturz.qvx",
                 ProjectFileBytes(source, o + "\\absturz\\hello_cpp\\", {{"Testplug 2", CrashingPluginGuid, ""}}));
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
         "Warnung: Das Plug-In \"Verloren\" wurde nicht gefunden. Seine Daten (ein Block) bleiben in der "
         "Projekt-Konfiguration",
         o + "\\verloren\\hello_cpp\\hello.cpp"},
        {"project with 300 blocks of a missing plug-in", "-nomake -p \"" + folder.File("ohne-plugin.qvx") + "\"",
         nullptr, 0, "Warnung: Das Plug-In \"Fehlt\" wurde nicht gefunden. Seine Daten (300 Blöcke) bleiben",
         o + "\\fehlt\\hello_cpp\\hello.cpp"},
        {"translation failed", "-f \"" + folder.File("selbst.prf") + "\" -o \"" + o + "\"", nullptr, 4,
         "bindet sich selbst ein", ""},
        {"unknown option", "-F \"" + source + "\"", nullptr, 2, "Unbekannte Option: -F", ""},
        // The fault and how to call the program: lines of their own.
        {"unknown option and the usage", "-x", nullptr, 2,
         "Quorvantix: Fehler: Unbekannte Option: -x\r\nAufruf: Quorvantix.exe [-f Datei]", ""},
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
        // The translation would write its C++ file over the source.
        {"a source saved as the C++ file of its build", "-f \"" + inOwnFolder + "\" -o \"" + o + "\\out2\"", nullptr, 5,
         "Fehler: Die Ausgabe-Datei " + inOwnFolder + " wäre die Quelldatei " + inOwnFolder +
             " und würde sie überschreiben.",
         "", BuiltProgram(), "", "", "", "", "", CP_ACP, "", inOwnFolder},
        {"the same in other letters and with ..",
         "-f \"" + o + "\\OUT2\\B_CPP\\B.CPP\" -o \"" + o + "\\out2\\nirgends\\..\"", nullptr, 5,
         "Fehler: Die Ausgabe-Datei " + inOwnFolder + " wäre die Quelldatei ", "", BuiltProgram(), "", "", "", "", "",
         CP_ACP, "", inOwnFolder},
        {"the same by its short name", std::string("-f \"") + shortForm + "\" -o \"" + longFolder + "\"", nullptr, 5,
         "Fehler: Die Ausgabe-Datei " + longFolder + "\\b_cpp\\b.cpp wäre die Quelldatei ", "", BuiltProgram(), "", "",
         "", "", "", CP_ACP, "", longFolder + "\\b_cpp\\b.cpp"},
        {"a project file saved as the build's Makefile", "-p \"" + o + "\\out3\\hello_cpp\\Makefile\"", nullptr, 5,
         "wäre die Projektdatei " + o + "\\out3\\hello_cpp\\Makefile", "", BuiltProgram(), "", "", "", "", "", CP_ACP,
         "", o + "\\out3\\hello_cpp\\Makefile"},
        {"an include saved as the C++ file of its build",
         "-f \"" + folder.File("inc\\h.prf") + "\" -o \"" + folder.File("inc") + "\"", nullptr, 5,
         "wäre die Include-Datei h_cpp\\h.cpp und würde sie überschreiben.", "", BuiltProgram(), "", "", "", "", "",
         CP_ACP, "", folder.File("inc\\h_cpp\\h.cpp")},
        // Its C++ file would be the build's own PrfMain.cpp.
        {"a source named PrfMain.prf", "-f \"" + folder.File("PrfMain.prf") + "\" -o \"" + o + "\"", nullptr, 3,
         ownNameOf("PrfMain"), ""},
        {"a source named PRFMAIN.X.PRF", "-f \"" + folder.File("gross\\PRFMAIN.X.PRF") + "\" -o \"" + o + "\"", nullptr,
         3, ownNameOf("PRFMAIN"), ""},
        {"a source named prfmain.x.prf", "-f \"" + folder.File("prfmain.x.prf") + "\" -o \"" + o + "\"", nullptr, 0, "",
         o + "\\prfmain.x_cpp\\prfmain.x.exe"},
        // Settings that cannot be read say so, and what is used instead.
        {"a compiler folder of type REG_BINARY", build + "\"" + o + "\\binaer\"",
         Setting("CompilerPath", REG_BINARY, "C:\\x"), 6,
         "Warnung: Die Einstellung CompilerPath " + settingsKey + "sie ist kein Text, sondern vom Typ REG_BINARY." +
             defaultFolder,
         ""},
        {"a compiler folder of 10,000 characters", build + "\"" + o + "\\lang\" -nomake",
         Setting("CompilerPath", REG_SZ, std::string(10000, 'c') + '\0'), 0,
         "Warnung: Die Einstellung CompilerPath " + settingsKey +
             "sie ist 10000 Zeichen lang, es passen höchstens 295." + defaultFolder,
         o + "\\lang\\hello_cpp\\hello.cpp"},
        {"a compiler folder of 300 characters", build + "\"" + o + "\\lang300\" -nomake",
         Setting("CompilerPath", REG_SZ, "C:\\" + std::string(297, 'c') + '\0'), 0,
         "sie ist 300 Zeichen lang, es passen höchstens 295." + defaultFolder, o + "\\lang300\\hello_cpp\\hello.cpp"},
        {"a compiler kind of 99", build + "\"" + o + "\\art99\" -nomake",
         Setting("Compiler", REG_DWORD, DwordBytes(99)), 0,
         "Warnung: Die Einstellung Compiler " + settingsKey +
             "sie hat den Wert 99, bekannt sind 0 (Visual C++) bis 4 (Turbo C++ 2006). Stattdessen gilt 1 (Dev-C++ 4).",
         o + "\\art99\\hello_cpp\\hello.cpp"},
        {"a compiler kind of type REG_SZ", build + "\"" + o + "\\arttext\" -nomake",
         Setting("Compiler", REG_SZ, std::string("3", 2)), 0,
         "Warnung: Die Einstellung Compiler " + settingsKey +
             "sie ist keine Zahl vom Typ REG_DWORD, sondern vom Typ REG_SZ. Stattdessen gilt 1 (Dev-C++ 4).",
         o + "\\arttext\\hello_cpp\\hello.cpp"},
        // Damaged templates stop the build with their name.
        {"an empty prfmain.dat", build + "\"" + o + "\\vorlage1\"", nullptr, 4,
         "Die Vorlage für PrfMain.cpp ist beschädigt (sie ist leer)" + damaged +
             folder.File("ohne-prfmain\\data\\prfmain.dat"),
         "", withoutMain},
        {"an empty dllmain.dat", "-f \"" + folder.File("dll.prf") + "\" -o \"" + o + "\\vorlage2\"", nullptr, 4,
         "Die Vorlage für PrfMain.cpp ist beschädigt (sie ist leer)" + damaged +
             folder.File("ohne-dllmain\\data\\dllmain.dat"),
         "", withoutDllMain},
        {"an empty mftpl.dat", build + "\"" + o + "\\vorlage3\"", nullptr, 4,
         "Die Makefile-Vorlage enthält keinen vollständigen Abschnitt [[_DEVCPP5_]]", "", withoutMakefile},
        {"a mftpldll.dat cut short", "-f \"" + folder.File("dll.prf") + "\" -o \"" + o + "\\vorlage4\"", nullptr, 4,
         "Die Makefile-Vorlage enthält keinen vollständigen Abschnitt [[_DEVCPP5_]] (mit !CMDTPL<...> und "
         "[[_START_]]); sie ist beschädigt: " +
             folder.File("halbe-mftpldll\\data\\mftpldll.dat"),
         "", withCutMakefile},
        // Plug-ins ask nobody: Zindrel's warning is a line, the build goes on
        // with make.bat as it was; a crash ends the run.
        {"Zindrel with a line the command interpreter cannot read", "-p \"" + folder.File("zindrel.qvx") + "\"",
         nullptr, 0,
         "Warnung: Plug-In Zindrel: Eine Zeile für make.bat oder ein Ordner darin enthält ein Zeichen, das die "
         "Eingabeaufforderung nicht lesen kann. make.bat bleibt unverändert.",
         o + "\\zindrel\\hello_cpp\\hello.exe", withZindrel},
        {"a plug-in that crashes", "-p \"" + folder.File("absturz.qvx") + "\"", nullptr, 4,
         "Fehler: Absturz im Plug-In \"Testplug 2\" (RunPlugin vor make.bat): Ausnahme 0xC0000005 "
         "(Zugriffsverletzung) bei testplug2.qvp+0x",
         "", crashing, o + "\\absturz\\hello_cpp\\make.txt", "", "", "", "", CP_ACP, "QVX_TEST_PLUGIN_CRASH=2"},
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
        const Setting& setting = c.setting;
        if (!setting.name.empty()) {
            PutSetting(setting.name.c_str(), setting.type, setting.bytes.data(),
                       static_cast<DWORD>(setting.bytes.size()));
        }
        const size_t equals = c.environment.find('=');
        const std::string variable = c.environment.substr(0, equals);
        if (!c.environment.empty()) SetEnvironmentVariableA(variable.c_str(), c.environment.c_str() + equals + 1);
        const std::string kept = c.keeps.empty() ? std::string() : ReadAll(c.keeps);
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
            // Told once, however often the build met it.
            EXPECT_EQ(errors.find(c.error), errors.rfind(c.error)) << errors;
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
        if (!c.keeps.empty()) {
            EXPECT_EQ(ReadAll(c.keeps), kept) << c.keeps;
        }
        if (!c.environment.empty()) SetEnvironmentVariableA(variable.c_str(), nullptr);
        if (!setting.name.empty()) PutFreshSettings();
    }
}

// With a user there, a plug-in's message is a box of the program under the
// plug-in's title, and the build goes on once it is answered.
TEST_F(CommandLineRuns, APluginsMessageIsTheProgramsBoxWithAUserThere) {
    const std::string o = out.string();
    const std::string program = ProgramWith(folder.path / "mit-zindrel", nullptr, "", {"zindrel.qvp"});
    folder.Write("zindrel.qvx",
                 ProjectFileBytes(source, o + "\\box\\hello_cpp\\", {{"Zindrel", ZindrelGuid, "echo 5 \x80\xFF"}}));
    Program build("-nocheck -p \"" + folder.File("zindrel.qvx") + "\"", program);
    ASSERT_TRUE(build.started);
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = build.MainWindow()) != nullptr && IsWindowVisible(window); }, 60));
    // The project loaded, "Starten" on its page.
    HWND page = FindChild(window, "Quorvantix-Projektseite");
    ASSERT_NE(page, nullptr);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1000)));
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = FindProgramBox(build, "Zindrel")) != nullptr; }, 120));
    char text[1024] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_NE(std::string(text).find("make.bat bleibt unverändert."), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    const fs::path made = out / "box" / "hello_cpp" / "hello.exe";
    EXPECT_TRUE(WaitFor([&] { return MakeFinished(made.parent_path()); }, 180)) << Listing(made.parent_path());
    EXPECT_TRUE(fs::exists(made)) << ReadAll(made.parent_path() / "make.txt");
    EndWithoutSaving(build, window);
    EXPECT_EQ(build.WaitForExit(60), 0);
}

}  // namespace

}  // namespace command_line_runs_win32_test
