// PrfMain.cpp, the run-time copies, the DLL files, Makefile and make.bat,
// written into a temporary output folder from a temporary program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/main_file.h"
#include "project/project.h"
#include "support/temp_folder.h"
#include "support/translator_test.h"

namespace output_files_test {

namespace {

// Three placeholder lines and an end marker, in mixed letter case because they are recognised in
// any. What follows a placeholder on its line, here "dropped", goes with it, and nothing from the
// {eof} line on reaches PrfMain.cpp.
const char MainTemplate[] =
    "// start\r\n"
    "/* {include_qrvtx_headers_here} */\r\n"
    "int main() {\r\n"
    "\t/* {INIT_QRVTX_LIBS_HERE} */ dropped\r\n"
    "    /* {CLEAN_UP_QRVTX_LIBS_HERE} */\r\n"
    "}\r\n"
    "/* {eof} */\r\n"
    "not copied\r\n";

// One section per compiler kind: definitions first, then from [[_START_]] to [[_STOP_]] the lines
// that become the Makefile. Of two !CMDTPL lines the last counts, and a definition line of unknown
// form is passed over. ?|? stands for the chosen separator and ?||? for its form in Makefile text,
// a doubled backslash or a single slash. The line behind the last [[_STOP_]] must never be copied.
const char MakefileTemplate[] =
    "[[_MSVC_]]\r\n"
    "!CMDTPL<nmake ?PATH?>\r\n"
    "[[_START_]]\r\n"
    "CC=?CCEXE? LINK=?LINKEXE?\r\n"
    "[[_STOP_]]\r\n"
    "[[_BCC_]]\r\n"
    "!CMDTPL<make>\r\n"
    "[[_START_]]\r\n"
    "CC=?CCEXE? LINK=?LINKEXE?\r\n"
    "[[_STOP_]]\r\n"
    "[[_DEVCPP5_]]\r\n"
    "!INCTPL<-I\"?INC?\" >\r\n"
    "!LIBTPL<-L\"?LIB?\"?|? >\r\n"
    "!CMDTPL<first>\r\n"
    "!CMDTPL<\"?PATH??|?mingw32-make.exe\" -f Makefile>\r\n"
    "ignored definition line\r\n"
    "[[_START_]]\r\n"
    "TARGET=?NAME?.?EXT? SEP=?|? DSEP=?||?\r\n"
    "CC=?CCEXE? LINK=?LINKEXE? PATH=?CCPATH?\r\n"
    "INCS=?INCS?\r\n"
    "LIBS=?LIBS?\r\n"
    "PLIBS=?PLIBS?\r\n"
    "PROG=?PROGDIR?\r\n"
    "[[_STOP_]]\r\n"
    "after the section\r\n";

// Gives each test a program folder with templates, headers and libraries, and an empty project
// that writes into a second folder. The contents are made up so that a copy tells where it came
// from. Settings, needed files and DLL procedures are global and therefore reset on both sides of
// a test.
class OutputFiles : public EngineTest {
protected:
    void SetUp() override {
        // Has to come before ProgramDirectory is overwritten below; TearDown copies it back, so
        // later tests do not look into this test's folder.
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        SetDefaultSettings();
        std::strcpy(ProgramDirectory, program.path.string().c_str());
        program.Write("data/prfmain.dat", MainTemplate);
        // The extra first line shows in PrfMain.cpp which of the two templates was used.
        program.Write("data/dllmain.dat", std::string("// dll\r\n") + MainTemplate);
        program.Write("data/mftpl.dat", MakefileTemplate);
        program.Write("data/mftpldll.dat", MakefileTemplate);
        program.Write("data/resmd.dat", "coff");
        program.Write("data/xresmd.dat", "xcoff");
        program.Write("data/resb.dat", "res");
        program.Write("data/xresb.dat", "xres");
        // Each header contains its own name, so a copy under the wrong name is noticed.
        for (const char* header : {"pbase.h", "pstring.h", "parray.h", "pwin.h", "pgdi.h", "pfile.h"}) {
            program.Write(std::string("include/") + header, header);
        }
        // There is deliberately no folder trbcc: the test of a library that cannot be copied
        // relies on that.
        for (const char* kind : {"devcpp5", "bcc", "msvc"}) {
            for (const char* library : {"plibbase.lib", "plibstr.lib", "plibwin.lib", "plibgdi.lib"}) {
                // The kind is part of the content, as the libraries have the same names in each
                // folder.
                program.Write(std::string("lib/") + kind + "/" + library, std::string(kind) + library);
            }
        }
        // Writing a file into them creates the folders lib and res, which the library and resource
        // copies go into.
        output.Write("lib/.keep", "");
        output.Write("res/.keep", "");
        // The project appends file names directly to this folder, so it is given with its closing
        // separator.
        std::strcpy(project.outputFolder, output.Slash().c_str());
        std::strcpy(project.name, "demo");
        // The lists are filled by the tests through global functions; entries of an earlier test
        // would show up as further includes and library calls.
        ClearNeededHeaders();
        ClearNeededLibs();
        ClearDllProcedures();
        ConsoleMessageBoxes.clear();
    }
    void TearDown() override {
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        SetDefaultSettings();
        ClearNeededHeaders();
        ClearNeededLibs();
        ClearDllProcedures();
    }

    // The set a plain program needs. parray.h has no library of its own, and <windows.h> comes
    // from the compiler, so the two lists differ in length.
    void RegisterBase() {
        for (const char* header : {"<windows.h>", "\"pbase.h\"", "\"pstring.h\"", "\"parray.h\"", "\"pwin.h\""}) {
            AddNeededHeader(header);
        }
        for (const char* library : {"plibbase.lib", "plibstr.lib", "plibwin.lib"}) AddNeededLib(library);
    }

    TempFolder program;
    TempFolder output;
    Project project;
    // As large as the global array itself, so strcpy fits whatever that holds.
    char savedProgramDirectory[sizeof ProgramDirectory];
};

// Quoted headers become #include lines, while <windows.h> does not appear. Start calls follow the
// libraries from base upwards and clean-up calls run the other way round, so a library is still
// alive while those built on it shut down. parray.h brings an include but no calls.
TEST_F(OutputFiles, MainFileOfABaseProgram) {
    RegisterBase();
    project.CreateMainFile();
    EXPECT_EQ(output.Read("PrfMain.cpp"),
              "// start\r\n"
              "#include \"pbase.h\"\r\n#include \"pstring.h\"\r\n#include \"parray.h\"\r\n#include \"pwin.h\"\r\n"
              "int main() {\r\n"
              " pbase_InitLib();\r\n pstring_InitLib();\r\n pwin_InitLib();\r\n"
              "    pwin_CleanUp();\r\n    pstring_CleanUp();\r\n    pbase_CleanUp();\r\n"
              "}\r\n");
    // The step that Makefile generation starts from; the Makefiles fixture sets the same 6 by
    // hand.
    EXPECT_EQ(project.buildStep, 6);
    EXPECT_FALSE(project.writeFailed);
}

// pfile is registered before pgdi and the includes keep that order, but the calls do not: pgdi
// starts before pfile and is cleaned up after it. The order of the calls therefore belongs to the
// libraries and not to their registration.
TEST_F(OutputFiles, MainFileCallsTheLibrariesInTheirOrder) {
    RegisterBase();
    AddNeededHeader("\"pfile.h\"");
    AddNeededLib("plibfile.lib");
    AddNeededHeader("<math.h>");
    AddNeededHeader("\"pgdi.h\"");
    AddNeededLib("plibgdi.lib");
    // Selects dllmain.dat and adds the argument true to the start and clean-up calls of pbase and
    // pwin; the other libraries' calls stay as they are.
    engine.dllMode = 1;
    project.CreateMainFile();
    EXPECT_EQ(output.Read("PrfMain.cpp"),
              "// dll\r\n// start\r\n"
              "#include \"pbase.h\"\r\n#include \"pstring.h\"\r\n#include \"parray.h\"\r\n#include \"pwin.h\"\r\n"
              "#include \"pfile.h\"\r\n#include \"pgdi.h\"\r\n"
              "int main() {\r\n"
              " pbase_InitLib(true);\r\n pstring_InitLib();\r\n pwin_InitLib(true);\r\n"
              " pgdi_InitLib();\r\n pfile_InitLib();\r\n"
              "    pfile_CleanUp();\r\n    pgdi_CleanUp();\r\n"
              "    pwin_CleanUp(true);\r\n    pstring_CleanUp();\r\n    pbase_CleanUp(true);\r\n"
              "}\r\n");
}

TEST_F(OutputFiles, AMissingTemplateStopsTheBuild) {
    // Removed after SetUp wrote it, so that this one file is the reason for the failure.
    std::filesystem::remove(program.path / "data" / "prfmain.dat");
    project.CreateMainFile();
    EXPECT_TRUE(project.writeFailed);
    // Only the beginning and the file name are looked for, as the path between them changes with
    // each temporary folder.
    EXPECT_NE(ConsoleMessageBoxes.find("Die Vorlage für PrfMain.cpp konnte nicht gelesen werden:"), std::string::npos);
    EXPECT_NE(ConsoleMessageBoxes.find("prfmain.dat"), std::string::npos);
}

// A template that makes no PrfMain.cpp able to start a program is refused
// before PrfMain.cpp is written, for a program and a DLL alike.
TEST_F(OutputFiles, ADamagedTemplateStopsTheBuild) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // "" for a template that serves
    };
    // A std::string, so that the cases can cut it at a placeholder or put lines in front.
    const std::string main = MainTemplate;
    const Case cases[] = {
        {"empty", "", "sie ist leer"},
        {"blank lines only", "\r\n  \r\n\t\r\n", "sie ist leer"},
        {"cut after the start calls", main.substr(0, main.find("    /* {CLEAN")),
         "ihr fehlt die Zeile /* {CLEAN_UP_QRVTX_LIBS_HERE} */"},
        {"random bytes", "\x8F\x01\xFFZ\x00\x13\r\x9A",
         "ihr fehlt jede der Zeilen /* {INCLUDE_QRVTX_HEADERS_HERE} */, /* {INIT_QRVTX_LIBS_HERE} */, "
         "/* {CLEAN_UP_QRVTX_LIBS_HERE} */"},
        {"the markers after its end", "// start\r\n/* {EOF} */\r\n" + main, "ihr fehlt jede der Zeilen"},
        {"without an end marker", main.substr(0, main.find("/* {eof}")), ""},
    };
    // Both templates go through the same cases, since the check must not depend on which of them
    // is read.
    for (bool dll : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (dll ? " (dllmain.dat)" : " (prfmain.dat)"));
            program.Write(dll ? "data/dllmain.dat" : "data/prfmain.dat", c.bytes);
            engine.dllMode = dll;
            // A file left by the previous case would make the Exists check below pass or fail for
            // the wrong reason; removing one that is not there is no error.
            std::filesystem::remove(output.path / "PrfMain.cpp");
            ConsoleMessageBoxes.clear();
            // The project lives through all cases and its failure flag stays set once raised, so
            // it is lowered here.
            project.writeFailed = 0;
            project.CreateMainFile();
            // The two checks belong together: a refused template leaves no PrfMain.cpp, and an
            // accepted one, such as the template without {eof}, must produce it.
            EXPECT_EQ(project.writeFailed != 0, c.reason[0] != 0);
            EXPECT_EQ(output.Exists("PrfMain.cpp"), c.reason[0] == 0);
            if (!c.reason[0]) continue;
            // Position 0 means that no other message came first. The rest of the text stays open,
            // because one reason in the table gives just the start of its list of lines.
            EXPECT_EQ(ConsoleMessageBoxes.find("Fehler: Die Vorlage für PrfMain.cpp ist beschädigt (" +
                                               std::string(c.reason)),
                      0u)
                << ConsoleMessageBoxes;
            EXPECT_NE(ConsoleMessageBoxes.find(dll ? "dllmain.dat" : "prfmain.dat"), std::string::npos);
        }
    }
}

// The program folder holds neither windows.h nor math.h, so a successful run also shows that names
// in angle brackets are not copied.
TEST_F(OutputFiles, HeadersAndLibrariesAreCopiedAsNeeded) {
    RegisterBase();
    AddNeededHeader("\"pgdi.h\"");
    AddNeededLib("plibgdi.lib");
    AddNeededHeader("<math.h>");
    Compiler = DEVCPP5;
    project.CopyHeaders();
    project.CopyLibraries();
    EXPECT_FALSE(project.writeFailed);
    for (const char* header : {"pbase.h", "pstring.h", "parray.h", "pwin.h", "pgdi.h"}) {
        EXPECT_EQ(output.Read(header), header);
    }
    // The header exists in the program folder but was not registered, so need decides and not
    // presence.
    EXPECT_FALSE(output.Exists("pfile.h"));
    // The content names devcpp5, which shows that the library was taken from the folder of the
    // chosen compiler.
    EXPECT_EQ(output.Read("lib/plibgdi.lib"), "devcpp5plibgdi.lib");
    EXPECT_EQ(output.Read("lib/plibbase.lib"), "devcpp5plibbase.lib");
    EXPECT_FALSE(output.Exists("liblib"));
}

// The base libraries are registered as well, but the folder of this compiler kind does not exist,
// so not even the first can be copied. The box must contain the folder's name, as that tells the
// user which compiler setting leads there.
TEST_F(OutputFiles, AMissingRunTimeFileStopsTheBuild) {
    RegisterBase();
    AddNeededLib("plibgdi.lib");
    Compiler = TRBCC;  // its folder trbcc holds nothing here
    project.CopyLibraries();
    EXPECT_TRUE(project.writeFailed);
    EXPECT_NE(ConsoleMessageBoxes.find("Die Bibliothek konnte nicht kopiert werden:"), std::string::npos);
    EXPECT_NE(ConsoleMessageBoxes.find("trbcc"), std::string::npos);
}

// MSVC and the Dev-C++ kinds get the object form, under the extension .obj or .o; both Borland
// kinds get a .res file. UseXProfanResource switches to the source with x in front of its name.
// Two targets occur twice with different content, so an existing resource file has to be replaced.
TEST_F(OutputFiles, TheResourceFileOfEachKind) {
    struct Case {
        CompilerKind kind;
        int xprofan;
        const char* target;
        const char* content;
    };
    // clang-format off
    const Case cases[] = {
        {MSVC, 0, "res/resource.obj", "coff"},     {DEVCPP4, 0, "res/resource.o", "coff"},
        {DEVCPP5, 1, "res/resource.o", "xcoff"},  {BCC, 0, "res/resource.res", "res"},
        {TRBCC, 1, "res/resource.res", "xres"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Compiler = c.kind;
        UseXProfanResource = c.xprofan;
        EXPECT_TRUE(project.CopyResourceFile()) << c.kind;
        EXPECT_EQ(output.Read(c.target), c.content) << c.kind;
    }
}

// Without an alias the exported name is the stdcall form, where the number counts parameter bytes:
// 2 parameters of 4 bytes make _MyProc@8. With an alias that name is exported unchanged. The "$"
// of Get$ cannot stand in a C++ name and becomes _Str_.
TEST_F(OutputFiles, DllDefinitionsByCompilerKind) {
    AddDllProcedure("MyProc", 2, nullptr);
    AddDllProcedure("Get$", 0, "GetText");
    struct Case {
        CompilerKind kind;
        const char* def;
    };
    // Left of "=" the names are equal for every kind. On the right stands the name each linker
    // sees: with underscore and byte count for MSVC, bare for Borland, and with the byte count
    // alone for Dev-C++.
    const Case cases[] = {
        {MSVC, "EXPORTS\n\t_MyProc@8 = _MyProc@8\n\tGetText = _Get_Str_@0\n"},
        {BCC, "EXPORTS\n\t_MyProc@8 = MyProc\n\tGetText = Get_Str_\n"},
        {TRBCC, "EXPORTS\n\t_MyProc@8 = MyProc\n\tGetText = Get_Str_\n"},
        {DEVCPP5, "EXPORTS\n\t_MyProc@8 = MyProc@8\n\tGetText = Get_Str_@0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(DllDefinitionText(c.kind), c.def) << c.kind;
    // The include carries the parameter count in brackets and refers to the exported name, so it
    // must agree with the left side of the definition file.
    EXPECT_EQ(DllIncludeText("mylib"),
              "DEF MyProc(2) !\"mylib.dll\",\"_MyProc@8\"\nDEF Get_Str_(0) !\"mylib.dll\",\"GetText\"\n");

    project.CreateDllFiles();
    // The text functions return plain line feeds, while the file has CR LF; "EXPORTS" and its line
    // break are the 9 characters compared.
    EXPECT_EQ(output.Read("demo.def").substr(0, 9), "EXPORTS\r\n");
    EXPECT_EQ(output.Read("demo.inc").substr(0, 16), "DEF MyProc(2) !\"");
}

struct MakeResult {
    std::string makefile;
    std::string makeBat;
};

// Adds the step from settings to Makefile and make.bat to the folders and templates of
// OutputFiles.
class Makefiles : public OutputFiles {
protected:
    MakeResult Generate() {
        // Stands in for CreateMainFile having run. As it is set on every call, a 10 afterwards
        // comes from this generation and not from an earlier one.
        project.buildStep = 6;
        project.GenerateMakefile();
        return {output.Read("Makefile"), output.Read("make.bat")};
    }
};

// The libraries are listed in reverse order of registration, pgdi first and pbase last: the GNU
// linker resolves from left to right, so a library has to stand before those it uses.
TEST_F(Makefiles, DevCppSectionFilled) {
    RegisterBase();
    AddNeededLib("plibgdi.lib");
    Compiler = DEVCPP5;
    // 1 chooses backslashes and 0 slashes. The compiler path is converted too: C:/Dev-Cpp goes in
    // and C:\Dev-Cpp comes out.
    DirectorySeparator = 1;
    std::strcpy(CompilerPath, "C:/Dev-Cpp");
    MakeResult result = Generate();
    EXPECT_EQ(
        result.makefile,
        "# Makefile für demo\r\n# Automatisch generiert durch Quorvantix\r\n\r\n"
        "TARGET=demo.exe SEP=\\ DSEP=\\\\\r\n"
        "CC=C:\\Dev-Cpp\\bin\\g++.exe LINK= PATH=C:\\Dev-Cpp\r\n"
        "INCS=\r\n"
        "LIBS=\r\n"
        "PLIBS=\".\\lib\\plibgdi.lib\" \".\\lib\\plibwin.lib\" \".\\lib\\plibstr.lib\" \".\\lib\\plibbase.lib\" \r\n"
        "PROG=\r\n");
    // The last command template wins; make.bat has its two lines.
    EXPECT_EQ(result.makeBat, "@ \"C:\\Dev-Cpp\\bin\\mingw32-make.exe\" -f Makefile\r\n@ echo Finished.\r\n");
    // 10 is reached only when the files were written; the test of damaged templates relies on its
    // absence.
    EXPECT_EQ(project.buildStep, 10);
    EXPECT_FALSE(project.writeFailed);
}

TEST_F(Makefiles, PlaceholdersBySettings) {
    struct Case {
        const char* what;
        CompilerKind kind;
        int separator;
        const char* compilerPath;
        bool advanced;
        const char* includes;
        const char* copyTo;
        bool dll;
        // A piece of the Makefile that depends on the setting under test; the first line of
        // make.bat is compared in full.
        const char* inMakefile;
        const char* makeBatFirstLine;
    };
    // clang-format off
    const Case cases[] = {
        {"Borland paths", BCC, 1, "C:/Borland/BCC55", false, "", nullptr, false,
         "CC=C:\\Borland\\BCC55\\bin\\bcc32.exe LINK=C:\\Borland\\BCC55\\bin\\ilink32.exe", "@ make"},
        {"TRBCC reads the Borland section", TRBCC, 0, "C:\\Borland", false, "", nullptr, false,
         "CC=C:/Borland/bin/bcc32.exe LINK=C:/Borland/bin/ilink32.exe", "@ make"},
        {"forward slashes", DEVCPP5, 0, "C:\\Dev-Cpp\\", false, "", nullptr, false,
         "TARGET=demo.scr SEP=/ DSEP=/", "@ \"C:/Dev-Cpp//bin/mingw32-make.exe\" -f Makefile"},
        {"advanced folders", DEVCPP5, 1, "C:\\Dev-Cpp", true, "C:\\a;;\"C:/b\"", nullptr, false,
         "INCS=-I\"C:\\a\" -I\"C:\\b\" ", "@ \"D:\\cc\\mingw32-make.exe\" -f Makefile"},
        {"advanced compiler", DEVCPP5, 1, "C:\\Dev-Cpp", true, "", nullptr, false,
         "CC=D:\\cc\\g++.exe LINK=", "@ \"D:\\cc\\mingw32-make.exe\" -f Makefile"},
        {"copy-to folder", DEVCPP5, 1, "C:\\Dev-Cpp", false, "", "D:/out", false, "PROG=D:\\out\\",
         "@ \"C:\\Dev-Cpp\\bin\\mingw32-make.exe\" -f Makefile"},
        {"a DLL is a DLL, screen saver or not", DEVCPP5, 1, "C:\\Dev-Cpp", false, "", nullptr, true,
         "TARGET=demo.dll", "@ \"C:\\Dev-Cpp\\bin\\mingw32-make.exe\" -f Makefile"},
        // Values reach make and the command interpreter as text.
        {"dollar and percent", DEVCPP5, 1, "C:\\100%cc", false, "", "D:\\a$b", false,
         "PROG=D:\\a$$b\\", "@ \"C:\\100%%cc\\bin\\mingw32-make.exe\" -f Makefile"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Every setting is assigned in each case, also those a case does not care about, because
        // project and globals carry over from the one before.
        Compiler = c.kind;
        DirectorySeparator = c.separator;
        std::strcpy(CompilerPath, c.compilerPath);
        UseAdvancedSettings = c.advanced;
        // Given with quotes and a closing slash on purpose: the result is D:\cc\g++.exe, without
        // quotes and without a doubled separator. The advanced path is the folder of the programs
        // itself, whereas CompilerPath gets bin appended.
        std::strcpy(AdvancedCompilerPaths.CompilerPath, c.advanced ? "\"D:/cc/\"" : "");
        // The list "C:\a;;"C:/b"" has an empty entry and a quoted one. The include template is
        // applied twice, to C:\a and C:\b, and the empty entry yields no -I.
        ReplacePathList(&AdvancedCompilerPaths.IncludePaths, c.includes);
        project.copyToEnabled = c.copyTo != nullptr;
        // The folder gets its closing separator when it is filled in, so D:/out becomes D:\out\.
        // Without a folder the placeholder becomes empty.
        std::strcpy(project.copyToFolder, c.copyTo ? c.copyTo : "");
        // Set in each case, so the program's extension is scr; the DLL case shows that dll takes
        // precedence.
        project.screenSaver = 1;
        engine.dllMode = c.dll;
        MakeResult result = Generate();
        EXPECT_NE(result.makefile.find(c.inMakefile), std::string::npos) << c.what << "\n" << result.makefile;
        // A percent sign is doubled for the command interpreter, so 100%cc is written as 100%%cc,
        // while in the Makefile it is the dollar sign that is doubled for make.
        EXPECT_EQ(result.makeBat, std::string(c.makeBatFirstLine) + "\r\n@ echo Finished.\r\n") << c.what;
        EXPECT_EQ(result.makefile.find("after the section"), std::string::npos) << c.what;
    }
}

TEST_F(Makefiles, FoldersReachMakeAsText) {
    // One variable line and one recipe line per compiler kind.
    program.Write(
        "data/mftpl.dat",
        "[[_DEVCPP5_]]\r\n!CMDTPL<make>\r\n[[_START_]]\r\nPROG=?PROGDIR? CC=?CCEXE?\r\n\tcopy x ?PROGDIR?\r\n"
        "[[_STOP_]]\r\n[[_MSVC_]]\r\n!CMDTPL<nmake>\r\n[[_START_]]\r\nPROG=?PROGDIR?\r\n\tcopy x ?PROGDIR?\r\n"
        "[[_STOP_]]\r\n[[_BCC_]]\r\n!CMDTPL<make>\r\n[[_START_]]\r\nPROG=?PROGDIR?\r\n\tcopy x ?PROGDIR?\r\n"
        "[[_STOP_]]\r\n");
    // "#" starts a comment in a variable line of GNU make, but not in a recipe line, which is
    // handed to the shell; hence two expected forms. For D:\dist\#1 the one backslash before "#"
    // is doubled and another escapes the "#", giving D:\dist\\\#1. With two backslashes it becomes
    // five. MSVC escapes with "^" in both kinds of line, and Borland leaves "#" alone. "$" is
    // doubled everywhere.
    struct Case {
        CompilerKind kind;
        int separator;
        const char* in;  // the copy-to folder
        const char* variable;
        const char* recipe;
    };
    // clang-format off
    const Case cases[] = {
        {DEVCPP5, 1, "D:\\dist#1", "PROG=D:\\dist\\#1\\", "\tcopy x D:\\dist#1\\"},
        // make pairs the backslashes right before "#"
        {DEVCPP5, 1, "D:\\dist\\#1", "PROG=D:\\dist\\\\\\#1\\", "\tcopy x D:\\dist\\#1\\"},
        {DEVCPP5, 1, "D:\\x\\\\#y", "PROG=D:\\x\\\\\\\\\\#y\\", "\tcopy x D:\\x\\\\#y\\"},
        {DEVCPP5, 0, "D:/a$b#c&d", "PROG=D:/a$$b\\#c&d/", "\tcopy x D:/a$$b#c&d/"},
        {DEVCPP5, 1, "D:\\##", "PROG=D:\\\\\\#\\#\\", "\tcopy x D:\\##\\"},
        {MSVC, 1, "D:\\a^#1$", "PROG=D:\\a^^^#1$$\\", "\tcopy x D:\\a^^^#1$$\\"},
        {MSVC, 1, "D:\\a^b", "PROG=D:\\a^^b\\", "\tcopy x D:\\a^^b\\"},
        {BCC, 1, "D:\\a#1$", "PROG=D:\\a#1$$\\", "\tcopy x D:\\a#1$$\\"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Compiler = c.kind;
        DirectorySeparator = c.separator;
        std::strcpy(CompilerPath, "C:\\cc#2");
        project.copyToEnabled = 1;
        std::strcpy(project.copyToFolder, c.in);
        const std::string makefile = Generate().makefile;
        // What follows the value is part of the search, so text added behind the folder would not
        // go unnoticed. The Dev-C++ line goes on with CC=, the others end there.
        EXPECT_NE(makefile.find(std::string(c.variable) + (c.kind == DEVCPP5 ? " CC=" : "\r\n")), std::string::npos)
            << c.in << "\n"
            << makefile;
        EXPECT_NE(makefile.find(std::string(c.recipe) + "\r\n"), std::string::npos) << c.in << "\n" << makefile;
    }
    // The compiler folder in a variable, too.
    Compiler = DEVCPP5;
    DirectorySeparator = 1;
    // The path C:\cc#2 set in the loop is still in force, as is the copy-to folder of the last
    // case.
    EXPECT_NE(Generate().makefile.find("CC=C:\\cc\\#2\\bin\\g++.exe\r\n"), std::string::npos);
}

// The run-time headers are precompiled with the flags the compiles get:
// CXXFLAGS as make expands it, the folders as make passes them on (not as
// the Makefile escapes them), for Dev-C++ 5 sections that put the compiler
// folder's qvx on the include path only.
TEST_F(Makefiles, ThePrecompileTakesTheFlagsOfTheCompiles) {
    // CXXFLAGS is set twice and the later value counts; the line that begins with a tab is a
    // recipe and sets nothing. MORE is defined below its use, so expansion has to wait until the
    // whole section is read. In the result $$ has become $, \# has become #, and the comment after
    // -w is gone.
    const std::string section =
        "!CMDTPL<make>\r\n[[_START_]]\r\n"
        "INCS     = ?INCS? -I\".\" -I\"?CCPATH??|?qvx\"\r\n"
        "CXXFLAGS = -O0\r\n"
        "CXXFLAGS = $(INCS) -O2 ${MORE} -w # made with these\r\n"
        "\tCXXFLAGS = recipe line\r\n"
        "MORE     = -DA=$$B -DC=\\#1\r\n"
        "[[_STOP_]]\r\n";
    struct Case {
        const char* what;
        CompilerKind kind;
        const char* body;   // of the Dev-C++ 5 section; section otherwise
        const char* flags;  // null: no precompile
    };
    // clang-format off
    const Case cases[] = {
        {"Dev-C++ 5", DEVCPP5, nullptr, " -I\".\" -I\"C:\\cc#2 $x\\qvx\" -O2 -DA=$B -DC=#1 -w "},
        {"Dev-C++ 4 has no precompiled headers", DEVCPP4, nullptr, nullptr},
        {"a section without qvx", DEVCPP5, "!CMDTPL<make>\r\n[[_START_]]\r\nCXXFLAGS = -O2\r\n[[_STOP_]]\r\n", nullptr},
    };
    // clang-format on
    DirectorySeparator = 1;
    // Contains "#", "$" and a blank: the Makefile needs escapes for the first two, but the job
    // must get the path as it is.
    std::strcpy(CompilerPath, "C:/cc#2 $x");
    for (const Case& c : cases) {
        // The Dev-C++ 4 section is always the full one with qvx, so that the compiler kind is the
        // one reason for it to have no precompile.
        program.Write("data/mftpl.dat", std::string("[[_DEVCPP5_]]\r\n") + (c.body ? c.body : section.c_str()) +
                                            "[[_DEVCPP4_]]\r\n" + section);
        Compiler = c.kind;
        Generate();
        const HeaderPrecompile& job = project.headerPrecompile;
        EXPECT_EQ(project.buildStep, 10) << c.what;
        if (!c.flags) {
            // An empty compiler means there is nothing to precompile. The first case has filled
            // the job of this same project, so the later ones also show that it is emptied again.
            EXPECT_EQ(job.compiler, "") << c.what;
            continue;
        }
        EXPECT_EQ(job.flags, c.flags) << c.what;
        EXPECT_EQ(job.compiler, "C:\\cc#2 $x\\bin\\g++.exe") << c.what;
        EXPECT_EQ(job.folder, "C:\\cc#2 $x\\qvx") << c.what;
        // SetUp writes no such header, so generating the Makefile records the path without needing
        // the file.
        EXPECT_EQ(job.source, program.path.string() + "\\include\\runtime_headers.h") << c.what;
        EXPECT_EQ(job.headerFolder, program.path.string() + "\\include") << c.what;
        EXPECT_EQ(job.templatePath, program.path.string() + "\\data\\mftpl.dat") << c.what;
        EXPECT_EQ(job.workingFolder, output.Slash()) << c.what;
    }
}

TEST_F(Makefiles, ADamagedTemplateStopsTheBuild) {
    struct Case {
        const char* what;
        const char* bytes;
        CompilerKind kind;
        const char* damage;
    };
    const Case cases[] = {
        {"empty", "", DEVCPP5, "enthält keinen vollständigen Abschnitt [[_DEVCPP5_]]"},
        {"no section of the kind", "[[_DEVCPP5_]]\r\n[[_START_]]\r\nbody\r\n", MSVC,
         "enthält keinen vollständigen Abschnitt [[_MSVC_]]"},
        {"no command", "[[_DEVCPP5_]]\r\n[[_START_]]\r\nbody\r\n", DEVCPP5,
         "enthält keinen vollständigen Abschnitt [[_DEVCPP5_]]"},
        {"no start", "[[_DEVCPP5_]]\r\n!CMDTPL<make>\r\nbody\r\n", DEVCPP5,
         "enthält keinen vollständigen Abschnitt [[_DEVCPP5_]]"},
        {"no Makefile lines", "[[_DEVCPP5_]]\r\n!CMDTPL<make>\r\n[[_START_]]\r\n[[_STOP_]]\r\n", DEVCPP5,
         "enthält im Abschnitt [[_DEVCPP5_]] keine Zeilen für das Makefile"},
        {"no include template for the advanced folders", "[[_DEVCPP5_]]\r\n!CMDTPL<make>\r\n[[_START_]]\r\nx\r\n",
         DEVCPP5, "keine Vorlage !INCTPL<...> für die Include-Ordner"},
        {"no library template for the advanced folders",
         "[[_DEVCPP5_]]\r\n!INCTPL<-I?INC?>\r\n!CMDTPL<make>\r\n[[_START_]]\r\nx\r\n", DEVCPP5,
         "keine Vorlage !LIBTPL<...> für die Bibliotheks-Ordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.Write("data/mftpl.dat", c.bytes);
        Compiler = c.kind;
        // The wording of the case decides here: "advanced" in its description turns the advanced
        // settings on, so a renamed case can change what is tested.
        UseAdvancedSettings = std::strstr(c.what, "advanced") != nullptr;
        // Both lists hold a folder, so both templates are needed. One case has no !INCTPL and is
        // refused for the include folders; the last has it and is refused for the library folders.
        ReplacePathList(&AdvancedCompilerPaths.IncludePaths, "C:\\inc");
        ReplacePathList(&AdvancedCompilerPaths.LibraryPaths, "C:\\lib");
        ConsoleMessageBoxes.clear();
        project.writeFailed = 0;
        Generate();
        EXPECT_TRUE(project.writeFailed);
        EXPECT_NE(project.buildStep, 10);
        // No case here gets as far as writing, so a Makefile in the folder would come from the
        // damaged template.
        EXPECT_FALSE(output.Exists("Makefile"));
        EXPECT_EQ(ConsoleMessageBoxes.find("Fehler: Die Makefile-Vorlage "), 0u) << ConsoleMessageBoxes;
        EXPECT_NE(ConsoleMessageBoxes.find(c.damage), std::string::npos) << ConsoleMessageBoxes;
        EXPECT_NE(ConsoleMessageBoxes.find("mftpl.dat"), std::string::npos);
    }
}

}  // namespace

}  // namespace output_files_test
