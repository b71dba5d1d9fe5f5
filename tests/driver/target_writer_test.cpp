// The writers of the target file, each on a small section or table.
#include "driver/target_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "engine/translation_state.h"
#include "translators/statements/statement_translators.h"
#include "support/temp_folder.h"

namespace target_writer_test {

namespace fs = std::filesystem;

namespace {

// Copies of the markers as std::string, so that the rows below can put text behind them with "+".
const std::string Deleted = DeletedLineMarker;
const std::string Raw = RawLineMarker;

// The writers take their input from global settings and tables, so both are put back to a known
// state before and after each test.
class TargetWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        ClearTables();
        path = UniqueTempPath("qvx_target_writer.cpp");
    }
    void TearDown() override {
        ClearTables();
        SetDefaultSettings();
        // The overload with an error code does not throw. Some tests fill a section only and
        // create no target file at all.
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    // The two counters and the block stack belong to this state as well: a count left over would
    // add prototypes to the next test, and an open block would shift its indentation.
    static void ClearTables() {
        ClearNeededHeaders();
        ClearNeededLibs();
        ClearProcedureNames();
        ClearSubProcedures();
        ClearDllProcedures();
        ClearClassRecords();
        ClearClassMethods();
        DllFunctionIndexMap.clear();
        ErrorProcCount = 0;
        SubClassProcCount = 0;
        GeneratedBlockStack.Reset();
    }

    // What write puts into a fresh target file.
    std::string Written(const std::function<void(TextFileWriter&)>& write) {
        {
            // The inner braces destroy the writer before the file is read below; text still held
            // by an open writer would be missing from the result.
            TextFileWriter target;
            EXPECT_TRUE(target.Open(path.string().c_str()));
            write(target);
        }
        std::ifstream file(path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string text;
        // Carriage returns are dropped, so the expected texts can use "\n" whatever line ends the
        // writer puts out.
        for (char c : bytes.str())
            if (c != '\r') text += c;
        return text;
    }

    // Gives one section line per entry. A marker must stand at the very front of its entry, since
    // it is part of the line the writers examine.
    static SectionStream Section(const std::vector<std::string>& lines) {
        SectionStream section(4096);
        for (const std::string& line : lines) section.WriteLine(line.c_str());
        return section;
    }

    fs::path path;
};

// A section with content is framed by an empty line before and after it, an empty one writes
// nothing at all. Statements get a semicolon, block heads, braces and inline C++ do not. A brace
// stands at the depth outside its block, so "x = 1" within one block is indented by four blanks
// and its braces by none.
TEST_F(TargetWriterTest, RawSectionGetsIndentationAndTerminators) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string written;
    };
    // clang-format off
    const Case cases[] = {
        {"an empty section writes nothing", {}, ""},
        {"a block is indented", {"if (a)", "{", "x = 1", "}"}, "\nif (a)\n{\n    x = 1;\n}\n\n"},
        {"separator runs collapse", {" ", " ", " ", "x = 1", " "}, "\n\nx = 1;\n\n\n"},
        {"a brace at depth 0 leaves the depth negative",
         {"}", "a = 1", "{", "b = 2"}, "\n}\na = 1;\n{\nb = 2;\n\n"},
        {"deleted lines yield only their comment",
         {Deleted, "{", Deleted + "x = 1  // note"}, "\n{\n// note\n\n"},
        {"inline C++ is indented and kept as it is",
         {"{", Raw + "int x = 1", "}"}, "\n{\n    int x = 1\n}\n\n"},
        {"inline C++ leaves a separator run open", {" ", Raw + "int x;", " "}, "\n\nint x;\n\n"},
        {"preprocessor lines are not indented", {"{", "#define X 1", "}"}, "\n{\n#define X 1\n}\n\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Some rows open a block without closing it or close one too many. The stack is cleared so
        // that the next row starts at depth 0.
        GeneratedBlockStack.Reset();
        SectionStream section = Section(c.lines);
        EXPECT_EQ(c.written, Written([&](TextFileWriter& t) { WriteRawStreamToFile(section, t); })) << c.what;
    }
}

// 4,000 nested blocks once gave lines of 16,000 blanks (96 MB for 44 KB of
// source): the indentation stops at its deepest level and comes back as the
// blocks close.
TEST_F(TargetWriterTest, IndentationStopsAtItsDeepestLevel) {
    // Twenty levels past the limit, enough to show a depth that is no longer counted once the
    // limit is reached.
    const int depth = MaxIndentDepth + 20;
    std::vector<std::string> lines;
    for (int i = 0; i < depth; ++i) lines.push_back("{");
    lines.push_back("x = 1");
    for (int i = 0; i < depth; ++i) lines.push_back("}");
    lines.push_back("y = 2");
    GeneratedBlockStack.Reset();
    SectionStream section = Section(lines);
    std::string expected = "\n";
    // The brace of level i stands at four blanks per level, capped at the limit; the last 20
    // opening braces therefore share one column.
    for (int i = 0; i < depth; ++i) expected += std::string(4 * std::min(i, MaxIndentDepth), ' ') + "{\n";
    expected += std::string(4 * MaxIndentDepth, ' ') + "x = 1;\n";
    // Runs from depth - 1 down to 0, so each closing brace is expected in the column of its
    // opening one. The first 20 must stay at the deepest column: a depth that stopped counting at
    // the limit would move them left too early.
    for (int i = depth; i-- > 0;) expected += std::string(4 * std::min(i, MaxIndentDepth), ' ') + "}\n";
    expected += "y = 2;\n\n";
    EXPECT_EQ(Written([&](TextFileWriter& t) { WriteRawStreamToFile(section, t); }), expected);
}

// GCC's -O2 took minutes on a main program of 12,500 lines (it is one
// function); past the limits the main procedure is declared for Og or O0,
// for GCC only, since other compilers do not know the attribute.
TEST_F(TargetWriterTest, OnlyALargeMainProcedureIsDeclaredForALowerLevel) {
    struct Case {
        const char* what;
        size_t lines;
        std::string written;
    };
    // Builds the expected declaration for one level. The test for Clang is needed because Clang
    // defines __GNUC__ too.
    const auto declared = [](const char* level) {
        return std::string("\n#if defined(__GNUC__) && !defined(__clang__)\n__attribute__((optimize(\"") + level +
               "\"))) DWORD WINAPI ProfanThreadProc(LPVOID lpParams);\n#endif\n";
    };
    // Both limits are inclusive: a program of exactly LargeMainProcedureLines lines gets no
    // declaration and one of exactly HugeMainProcedureLines lines stays at "Og". One line more
    // takes the next step.
    const Case cases[] = {
        {"an empty main program", 0, ""},
        {"a main program at the limit", LargeMainProcedureLines, ""},
        {"a main program past the limit", LargeMainProcedureLines + 1, declared("Og")},
        {"a main program at the second limit", HugeMainProcedureLines, declared("Og")},
        {"a main program past the second limit", HugeMainProcedureLines + 1, declared("O0")},
    };
    for (const Case& c : cases) {
        // The round brackets matter: they make c.lines copies of the same line. The number of
        // lines is what the rows vary, the statement itself plays no part.
        SectionStream section = Section(std::vector<std::string>(c.lines, "x = 1"));
        EXPECT_EQ(c.written, Written([&](TextFileWriter& t) { WriteMainProcedureOptions(section, t); })) << c.what;
    }
}

// A line gets its semicolon when it begins with "P_CLASS" in capitals; the last row shows that
// lower case and leading blanks both prevent it. The semicolon goes in front of a trailing
// comment, so "P_CLASS(b)   // the b" becomes "P_CLASS(b); // the b". Unlike in the raw section, a
// separator line keeps its single blank.
TEST_F(TargetWriterTest, ClassSectionTerminatesOnlyClassMacros) {
    struct Case {
        std::vector<std::string> lines;
        std::string written;
    };
    const Case cases[] = {
        {{}, ""},
        {{"P_CLASS(a)", "P_CLASS(b)   // the b", " ", "struct x", Deleted + "//gone", Deleted},
         "\nP_CLASS(a);\nP_CLASS(b); // the b\n \nstruct x\n//gone\n\n"},
        {{"p_class(a)", "  P_CLASS(a)"}, "\np_class(a)\n  P_CLASS(a)\n\n"},
    };
    for (const Case& c : cases) {
        SectionStream section = Section(c.lines);
        EXPECT_EQ(c.written, Written([&](TextFileWriter& t) { WriteClassStreamToFile(section, t); }));
    }
}

// Both names are written without their folders. The time changes with each run, so its line is
// checked by shape: 24 characters in the form "Wed Jun 30 21:49:08 1993", where the first colon
// stands at index 13.
TEST_F(TargetWriterTest, InfoBlockNamesBothFiles) {
    const std::string text =
        Written([](TextFileWriter& t) { WriteInfoBlockToFile(t, "C:\\Ausgabe\\demo.cpp", "C:\\Quellen\\demo.prf"); });
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline yields no further line after the final line break, so the seventh entry is the empty
    // line behind the end of the comment.
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    ASSERT_EQ(7u, lines.size()) << text;
    EXPECT_EQ("/*", lines[0]);
    EXPECT_EQ("demo.cpp", lines[1]);
    EXPECT_EQ("", lines[2]);
    EXPECT_EQ("Generiert von Quorvantix aus demo.prf", lines[3]);
    EXPECT_EQ(24u, lines[4].size()) << lines[4];
    EXPECT_EQ(':', lines[4][13]);
    EXPECT_EQ("*/", lines[5]);
    EXPECT_EQ("", lines[6]);
}

TEST_F(TargetWriterTest, SwitchesFollowTheOptions) {
    struct Case {
        // Points at the global option itself, so one loop can switch each of them on and off
        // again.
        int* option;
        const char* line;
    };
    const Case cases[] = {
        {&UseOldAddresses, "#define OLD_STRING_ADDRESSES\n"},
        {&UseOldMessageMode, "#define OLD_MESSAGE_MODE\n"},
        {&UseTrueColorOn, "#define TRUE_COLOR_DEFAULT\n"},
        {&UseFloatDiskFreeSize, "#define FLOAT_DISK_FREE_SIZE\n"},
    };
    // Written whatever the options are, and behind their defines. The first comparison, with the
    // default settings, must give this text alone.
    const std::string version = "#define g_sProfVer _S(\"11.0-QRVTX\")\n\n";
    EXPECT_EQ(version, Written(WriteSwitchesToFile));
    for (const Case& c : cases) {
        *c.option = 1;
        // One option is on at a time. It goes back to 0 after the comparison, or its define would
        // show up in the following rows.
        EXPECT_EQ(c.line + version, Written(WriteSwitchesToFile));
        *c.option = 0;
    }
}

// The ":" that ends a class in the catalogue is written as ";". With one class the text stands on
// the line of the define. With two, each has a literal of its own and a backslash joins the lines;
// the compiler then puts the adjacent literals together as "a;n1;/b;n2;".
TEST_F(TargetWriterTest, ClassDataStandsOnOneLineOrOneLinePerClass) {
    struct Case {
        const char* catalogue;
        std::vector<const char*> classes;
        std::string written;
    };
    // clang-format off
    const Case cases[] = {
        {"point;n1,n2:", {"point"},
         "\n#define CLASS_DATA  \"point;n1,n2;\"\n#define NUM_CLASSES 1\n"},
        {"a;n1:/b;n2:", {"a", "b"},
         "\n#define CLASS_DATA \\\n\"a;n1;\" \\\n\"/b;n2;\"\n\n#define NUM_CLASSES 2\n"},
    };
    // clang-format on
    char* saved = StructCatalogue;
    for (const Case& c : cases) {
        ClearClassRecords();
        int32_t number = 0;
        // NUM_CLASSES follows these records while the text comes from the catalogue, so a row must
        // give both and they have to agree. Numbering starts at 0 for each row.
        for (const char* name : c.classes) AddClassRecord(name, number++);
        // The global borrows a string literal here, which must be neither freed nor written to.
        StructCatalogue = const_cast<char*>(c.catalogue);
        EXPECT_EQ("#define g_sProfVer _S(\"11.0-QRVTX\")\n" + c.written + "\n", Written(WriteSwitchesToFile));
    }
    // Puts the former pointer back before other code can take the literal for an owned string. A
    // failed EXPECT_EQ does not leave the test, so this line is reached in that case too.
    StructCatalogue = saved;
}

// Names in angle brackets come first, then an empty line and the quoted ones; within each group
// the order of adding is kept. "pbare.h" has neither brackets nor quotes and is not written.
TEST_F(TargetWriterTest, HeadersAreWrittenSystemHeadersFirst) {
    for (const char* header : {"\"pfile.h\"", "<math.h>", "pbare.h", "<windows.h>", "\"pbase.h\""})
        AddNeededHeader(header);
    EXPECT_EQ("#include <math.h>\n#include <windows.h>\n\n#include \"pfile.h\"\n#include \"pbase.h\"\n\n",
              Written(WriteHeadersToFile));
}

TEST_F(TargetWriterTest, PrototypesNameEveryProcedure) {
    // With nothing registered both handler pointers are still defined, as NULL, so code that
    // refers to them compiles in a program without such procedures.
    EXPECT_EQ("LPVOID g_lpErrorProc = NULL;\n\nLPVOID g_lpSubClassProc = NULL;\n\n", Written(WritePrototypesToFile));
    AddProcedureName("main", true);
    // A type suffix or a dot cannot stand in a C++ name: "count%" becomes Proc_count_Int_ and
    // "create.ok" becomes SubProc_create_ok.
    AddProcedureName("count%", true);
    AddSubProcedure("create.ok", "create");
    ErrorProcCount = 1;
    // A count of 2 means the first procedure and one copy. The pointer is set to the first, which
    // has no suffix.
    SubClassProcCount = 2;
    EXPECT_EQ(
        "p_variant Proc_main(int n, ...);\n"
        "p_variant Proc_count_Int_(int n, ...);\n"
        "\n"
        "p_variant SubProc_create_ok(void);\n"
        "\n"
        "p_variant Proc_ErrorProc(void);\n"
        "\n"
        "LPVOID g_lpErrorProc = (LPVOID)Proc_ErrorProc;\n"
        "\n"
        "LRESULT Proc_SubClassProc(void);\n"
        "LRESULT Proc_SubClassProc_Copy1(void);\n"
        "\n"
        "LPVOID g_lpSubClassProc = (LPVOID)Proc_SubClassProc;\n"
        "\n",
        Written(WritePrototypesToFile));
}

TEST_F(TargetWriterTest, PrototypesDeclareTheCopiesOfRepeatedDefinitions) {
    // Three definitions of "twice" become Proc_twice, _Copy1 and _Copy2;
    // a name defined once, or only registered as nested, has no copy.
    for (int i = 0; i < 3; ++i) AddProcedureName("twice", true);
    AddProcedureName("once", true);
    // With false the name is registered but no definition is counted. It still needs its one
    // prototype, because calls to it may stand before its body.
    AddProcedureName("nested", false);
    AddSubProcedure("create.ok", "create");
    // This counter includes the first definition: 2 gives the plain prototype and _Copy1, not two
    // copies. ErrorProcCount below is read the same way.
    FindSubProcedure("create.ok")->copyCounter = 2;
    ErrorProcCount = 2;
    EXPECT_EQ(
        "p_variant Proc_twice(int n, ...);\n"
        "p_variant Proc_twice_Copy1(int n, ...);\n"
        "p_variant Proc_twice_Copy2(int n, ...);\n"
        "p_variant Proc_once(int n, ...);\n"
        "p_variant Proc_nested(int n, ...);\n"
        "\n"
        "p_variant SubProc_create_ok(void);\n"
        "p_variant SubProc_create_ok_Copy1(void);\n"
        "\n"
        "p_variant Proc_ErrorProc(void);\n"
        "p_variant Proc_ErrorProc_Copy1(void);\n"
        "\n"
        "LPVOID g_lpErrorProc = (LPVOID)Proc_ErrorProc;\n"
        "\n"
        "LPVOID g_lpSubClassProc = NULL;\n"
        "\n",
        Written(WritePrototypesToFile));
}

// A table without entries keeps one dummy row, since a C++ array cannot have zero elements; the
// separate count of 0 tells the two apart. An entry is listed under the part behind its dot with
// its type suffix kept, so "create.count%" appears as "count%", and a name without a dot as "---".
TEST_F(TargetWriterTest, SubProcedureTableListsItsKindOnly) {
    const std::string empty =
        "p_subproc_data g_SetProcs[] =\n{\n    p_subproc_data(\"\", NULL)\n};\n\nint g_nSetProcs = 0;\n\n";
    EXPECT_EQ(empty, Written([](TextFileWriter& t) { WriteSubProcTableToFile(t, "set", "Set"); }));
    AddSubProcedure("create.ok", "create");
    // The kind "settings" begins with "set" but is another kind. The "set" table is compared with
    // the empty one again further down, to show that the whole word counts.
    AddSubProcedure("settings.x", "settings");
    AddSubProcedure("create.count%", "create");
    AddSubProcedure("plain", "create");
    EXPECT_EQ(
        "p_subproc_data g_CreateProcs[] =\n"
        "{\n"
        "    p_subproc_data(\"ok\", SubProc_create_ok),\n"
        "    p_subproc_data(\"count%\", SubProc_create_count_Int_),\n"
        "    p_subproc_data(\"---\", SubProc_plain)\n"
        "};\n"
        "\n"
        "int g_nCreateProcs = 3;\n"
        "\n",
        Written([](TextFileWriter& t) { WriteSubProcTableToFile(t, "create", "Create"); }));
    EXPECT_EQ(empty, Written([](TextFileWriter& t) { WriteSubProcTableToFile(t, "set", "Set"); }));
    // Kinds without a procedure get their table as well, so each array name looked for below must
    // exist although entries were added for two kinds only.
    const std::string all = Written(WriteSubProcTablesToFile);
    for (const char* kind : {"Create", "Toolbar", "Rtf", "Set", "Get", "Ftp", "Smtp", "Ogl", "Db", "Treeview",
                             "Imagelist", "Htmlwin", "Trayicon"})
        EXPECT_NE(std::string::npos, all.find(std::string("p_subproc_data g_") + kind + "Procs[] =\n")) << kind;
}

// Without exported procedures nothing is written. A wrapper passes the number of parameters first,
// because the procedure behind it takes a variable argument list, then each long wrapped in PV,
// and returns element 0 of g_MainParamStack. With no parameters the list is "void" and the count
// 0.
TEST_F(TargetWriterTest, ExportWrappersPassTheirParameters) {
    EXPECT_EQ("", Written(WriteExportsToFile));
    AddDllProcedure("add%", 2, nullptr);
    // The third argument does not change the output: the wrapper is called "init" in lower case,
    // not "Init".
    AddDllProcedure("init", 0, "Init");
    EXPECT_EQ(
        "\n"
        "extern \"C\" QRVTX_EXPORT long __stdcall add_Int_(long l1, long l2)\n"
        "{\n"
        "    Proc_add_Int_(2, PV(l1), PV(l2));\n"
        "    return g_MainParamStack[0L];\n"
        "}\n"
        "\n"
        "extern \"C\" QRVTX_EXPORT long __stdcall init(void)\n"
        "{\n"
        "    Proc_init(0);\n"
        "    return g_MainParamStack[0L];\n"
        "}\n"
        "\n",
        Written(WriteExportsToFile));
}

// The list is wrapped in a comment, so it informs the reader of the target file without affecting
// its compilation. The libraries keep the order in which they were added.
TEST_F(TargetWriterTest, LibraryCommentListsTheNeededLibraries) {
    AddNeededLib("plibbase.lib");
    AddNeededLib("plibfile.lib");
    EXPECT_EQ(
        "/*\n *  Benötigte Bibliotheken:\n *  ------------------------\n"
        " *  plibbase.lib\n *  plibfile.lib\n *\n */\n",
        Written(WriteNeededLibsToFile));
}

// The two numbers of a method record are the method and then the class, and the first table is
// sorted by them: "show" is method 0 and has a row for class 0 and one for class 1. The row with
// -1 marks the end, so a reader of the table needs no count.
TEST_F(TargetWriterTest, ClassTablesGiveEveryMethodAndConstructor) {
    SectionStream classes(4096);
    AppendClassTables(classes);
    // Without classes neither table is written, not even an end row.
    EXPECT_TRUE(classes.IsEmpty());

    AddClassRecord("a", 0);
    AddClassRecord("b", 1);
    AddClassMethod("show", "Proc_a_show", 0, 0);
    AddClassMethod("show", "Proc_b_show", 0, 1);
    // A method with the name of its class is the constructor, so this one appears in both tables.
    // Class "b" has none, and its slot in g_Constructors holds 0L to keep the class number usable
    // as the index.
    AddClassMethod("a", "Proc_a_a", 1, 0);
    // A second record of a method and class is not the one called.
    AddClassMethod("show", "Proc_a_again", 0, 0);
    AppendClassTables(classes);
    // Only the methods that exist, by method and class, then the end row.
    EXPECT_EQ(
        " \n"
        "p_method g_Methods[] =\n"
        "{\n"
        "    { 0,0,(p_ptr)Proc_a_show },\n"
        "    { 0,1,(p_ptr)Proc_b_show },\n"
        "    { 1,0,(p_ptr)Proc_a_a },\n"
        "    { -1,-1,0L }\n"
        "};\n"
        " \n"
        "p_ptr g_Constructors[2] =\n"
        "{\n"
        "    (p_ptr)Proc_a_a,\n"
        "    0L\n"
        "};\n",
        classes.Text());
}

// Functions are numbered from 0, so the numbers 0 and 1 need an array of two. Without external
// functions there is no array, since one of size 0 would not be valid C++.
TEST_F(TargetWriterTest, ExternalsTableHasOneSlotPerNumberedFunction) {
    SectionStream globals(4096);
    AppendExternalsTable(globals);
    EXPECT_TRUE(globals.IsEmpty());
    DllFunctionIndexMap["messageboxa"] = 0;
    DllFunctionIndexMap["glbegin"] = 1;
    AppendExternalsTable(globals);
    EXPECT_EQ("\nlong g_Externals[2];\n", globals.Text());
}

}  // namespace

}  // namespace target_writer_test
