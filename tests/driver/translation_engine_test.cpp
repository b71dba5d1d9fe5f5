// Whole passes of the translation engine over small prepared sources.
#include "driver/translation_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "project/project.h"
#include "support/translator_test.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace translation_engine_test {

namespace fs = std::filesystem;

namespace {

// A carriage return goes only when a line feed follows it. A lone one stays in the text and makes
// a comparison fail. A file that cannot be opened reads as an empty string, so an empty result
// alone does not prove that the file exists.
std::string ReadFileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    return lines;
}

// Works on a position of its own and leaves the section unchanged, so a test can look at the same
// section several times.
std::vector<std::string> SectionLines(const SectionStream* section) {
    std::vector<std::string> lines;
    size_t position = 0;
    std::string line;
    while (section->ReadLine(position, line)) lines.push_back(line);
    return lines;
}

// compare cuts its range at the end of the text, so a text shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The lines of a section between the head of the thread procedure and its
// tail (or all of a section without them).
std::vector<std::string> BodyLines(const SectionStream* section) {
    // The head of the thread procedure takes four lines. They are removed so that index 0 is the
    // first translated statement; the tail stays, which is why several tests cut the result with
    // resize.
    std::vector<std::string> lines = SectionLines(section);
    if (!lines.empty() && StartsWith(lines[0], "DWORD WINAPI ProfanThreadProc")) {
        lines.erase(lines.begin(), lines.begin() + 4);
    }
    return lines;
}

// The size comes from the array type, so it cannot disagree with the field. strncpy writes no
// terminator when the path fills the field, hence the explicit one; a longer path is cut to N - 1
// characters.
template <size_t N>
void CopyPath(char (&field)[N], const std::string& path) {
    std::strncpy(field, path.c_str(), N - 1);
    field[N - 1] = '\0';
}

// A last line without a line break counts too: "a\nb" and "a\nb\n" both give 2, and an empty
// source gives 0.
int32_t CountPhysicalLines(const std::string& source) {
    int32_t lines = 0;
    for (char c : source) lines += c == '\n';
    if (!source.empty() && source.back() != '\n') ++lines;
    return lines;
}

// The hooks below are free functions, so what a test wants from them and what they have seen
// passes through these two globals. They keep their values from test to test; a test sets or
// clears them before use.
std::string ThrowingStatement;
std::vector<std::string> SeenStatements;

void RecordStatement(const char* statement) { SeenStatements.push_back(statement); }

// Fails the handling of one chosen statement the way a pattern error does.
void FailChosenStatement(const char* statement) {
    // With the raising handler installed this call does not return normally, and the statement is
    // abandoned before its translation.
    if (ThrowingStatement == statement) RegExpErrorHook("Testfehler");
}

// Each test gets a folder with the prepared source as input and demo.cpp as target. Prepare runs
// Initialize and pass 1, Translate runs pass 2, and CleanUp must follow before the engine is used
// for another source.
class TranslationEngineTest : public EngineTest {
protected:
    void SetUp() override {
        SetDefaultSettings();
        CompileStringRegexps();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = UniqueTempPath(std::string("qvx_engine_") + info->name());
        // Clears what an aborted earlier run may have left under the same name, so that an old
        // target cannot pass for a new one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // No test creates this file. The engine reads the prepared source under tempPath; tests
        // that need a missing source delete that one.
        CopyPath(project.sourcePath, "C:\\Quellen\\demo.prf");
        CopyPath(project.tempPath, (folder / "prepared.prf").string());
        CopyPath(project.targetPath, (folder / "demo.cpp").string());
    }

    void TearDown() override {
        // Skipped when the test has cleaned up itself or called Initialize directly. CleanUp comes
        // before the folder is removed, so that files still held by the engine are released first.
        if (initialized) engine.CleanUp();
        // The hook, the error handler, the echo switch and the program directory are globals; left
        // set, they would act in the following test.
        BeforeStatementHook = nullptr;
        SetRegExpErrorHandler(nullptr);
        TheCommandLineOptions.echo = 0;
        ProgramDirectory[0] = '\0';
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Writes the prepared source and runs Initialize and pass 1.
    void Prepare(const std::string& source, int32_t lineCount = -1) {
        // The unnamed stream is destroyed at the end of this statement, so the source is
        // completely on disk before the engine opens it.
        std::ofstream(folder / "prepared.prf", std::ios::binary) << source;
        // -1 asks for the real number of lines. 0 is a value of its own, used to test an unknown
        // count.
        project.lineCount = lineCount >= 0 ? lineCount : CountPhysicalLines(source);
        engine.Initialize(&project);
        initialized = true;
        engine.GetInfo();
    }

    void TranslateSource(const std::string& source, int32_t lineCount = -1) {
        Prepare(source, lineCount);
        engine.Translate();
    }

    std::string TargetText() { return ReadFileText(folder / "demo.cpp"); }

    Project project;
    fs::path folder;
    // True between Initialize and CleanUp. A test that calls CleanUp itself sets it back to false,
    // otherwise TearDown would do the work twice.
    bool initialized = false;
};

// The target is compared as a whole with a stored file, so a change in the fixed parts of the
// output needs a new fixture. The ASSERT protects the access to lines[4], and the 24 characters
// check the shape of the time before it is masked.
TEST_F(TranslationEngineTest, EmptySourceGivesTheFixedFrameOfTheTargetFile) {
    TranslateSource("");
    std::string target = TargetText();
    // The fifth line is the time of the translation.
    std::vector<std::string> lines;
    std::istringstream stream(target);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(24u, lines[4].size()) << lines[4];
    lines[4] = "<Zeit>";
    std::string masked;
    for (const std::string& line : lines) masked += line + "\n";
    EXPECT_EQ(ReadFileText(fs::path(QVX_FIXTURES_DIR) / "engine" / "empty_source.target"), masked);
}

// The count is taken from the source lines behind a statement, not from the statements: "declare
// a% : declare b%" gives two statements and counts one. Include markers are left out, so the row
// with three lines counts 1, whereas the two markers around inline C++ do count and give 4
// together with its lines.
TEST_F(TranslationEngineTest, CountsThePhysicalLinesOfPass2) {
    struct Case {
        const char* what;
        const char* source;
        int32_t lineCount;
    };
    // clang-format off
    const Case cases[] = {
        {"one line each", "rem a\nrem b\nrem c\n", 3},
        {"empty lines count", "\n\nrem a\n", 3},
        {"a colon splits one line", "declare a% : declare b%\nrem c\n", 2},
        {"three joined lines split in two", "declare a%, \\\nb%, \\\nc% : declare d%\n", 5},
        {"a rem line is not split", "rem a : rem b\nrem c\n", 2},
        {"include markers are dropped",
         "'CODE:0xFA65_QRVTXINC_demo.prf|1\nrem a\n'CODE:0xFA65_QRVTXINC_x.inc|1\n", 1},
        {"inline C++ lines are added with the next statement",
         "'QRVTX: <inline_cpp>\nint x;\nint y;\n'QRVTX: </inline_cpp>\n", 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TranslateSource(c.source);
        // Read before CleanUp, while the result of pass 2 is still there. Each row then starts
        // with a newly initialised engine.
        EXPECT_EQ(c.lineCount, engine.lineCount);
        engine.CleanUp();
        initialized = false;
    }
}

TEST_F(TranslationEngineTest, QueuedStatementComesBeforeTheNextSourceLine) {
    TheCommandLineOptions.echo = 1;
    CopyPath(ProgramDirectory, folder.string());
    Prepare("rem source\n");
    // Queued between the passes, so that pass 2 is the one that meets it. The engine takes the
    // heap string over and has set the pointer to null by the end, so the test must not free it.
    engine.pendingStatement = CopyString("rem queued", 4);
    engine.Translate();

    const std::vector<std::string> expected = {"// queued", " ", "// source"};
    std::vector<std::string> body = BodyLines(engine.mainStream);
    // Drops the tail of the main procedure. If the body were too short, resize would pad it with
    // empty strings and the comparison would fail instead of reading past the end.
    body.resize(3);
    EXPECT_EQ(expected, body);
    // The queued statement does not come from a source line, so the count stays at that one line.
    EXPECT_EQ(1, engine.lineCount);
    EXPECT_EQ(nullptr, engine.pendingStatement);
    // The echo file is read after CleanUp, when its text has been written out completely. It holds
    // the statements as they were before translation, in the order they were handled.
    engine.CleanUp();
    initialized = false;
    EXPECT_EQ("rem queued\nrem source\n", ReadFileText(folder / "echo.txt"));
}

TEST_F(TranslationEngineTest, UnknownLineCountShowsNoProgressAndDoesNotFail) {
    // A line count of 0 (or one far too small) must not divide by zero or
    // overflow in either pass.
    for (int32_t lineCount : {0, 1}) {
        SCOPED_TRACE(lineCount);
        std::string source;
        for (int i = 0; i < 400; ++i) source += "rem line\n";
        // The count is given explicitly here, so the engine sees 400 lines where 0 or 1 was
        // announced.
        TranslateSource(source, lineCount);
        EXPECT_EQ(400, engine.lineCount);
        EXPECT_NE(std::string::npos, TargetText().find("// line"));
        engine.CleanUp();
        initialized = false;
    }
}

TEST_F(TranslationEngineTest, AbortInPass2LeavesAnEmptyTargetAndTheLastTime) {
    Prepare("rem a\nrem b\n");
    // A recognisable value in place of the last time: an aborted pass must leave it alone. The
    // flag is set after pass 1 has run in full, so it stops pass 2.
    engine.translateTimeMs = 1234;
    project.abortFlag = 1;
    engine.Translate();
    EXPECT_EQ("", TargetText());
    EXPECT_EQ(1234, engine.translateTimeMs);
    // The pass marker must be cleared on the way out of an abort too, since code such as the hooks
    // below asks it which pass is running.
    EXPECT_EQ(0, engine.inTranslatePass);
}

// Prepare cannot be used, because the flag has to be set between Initialize and GetInfo. Once it
// is cleared, pass 2 must begin at the first line and translate both, however little pass 1 has
// read.
TEST_F(TranslationEngineTest, AbortInPass1StillPreparesPass2) {
    std::ofstream(folder / "prepared.prf", std::ios::binary) << "rem a\nrem b\n";
    project.lineCount = 2;
    engine.Initialize(&project);
    initialized = true;
    project.abortFlag = 1;
    engine.GetInfo();
    project.abortFlag = 0;
    engine.Translate();
    EXPECT_EQ(2, engine.lineCount);
    const std::string target = TargetText();
    EXPECT_NE(std::string::npos, target.find("// a"));
    EXPECT_NE(std::string::npos, target.find("// b"));
}

TEST_F(TranslationEngineTest, DllDirectiveGivesTheDllHeadAndTail) {
    TranslateSource("$dll\nrem body\n");
    EXPECT_EQ(1, engine.dllMode);
    // The directive is kept twice: in the engine for the translation and in the project for the
    // steps after it. CleanUp clears the engine's flag, as the end of this test shows.
    EXPECT_EQ(1, project.dllTarget);
    const std::vector<std::string> lines = SectionLines(engine.mainStream);
    // Guards the indices below; lines[lines.size() - 2] would wrap around on an empty section.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("if (lpParams) PARSE_CLASS_DATA();", lines[2]);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("return 0", lines[lines.size() - 2]);
    EXPECT_EQ("}", lines.back());
    EXPECT_NE(std::string::npos, TargetText().find("#define ST_CALLS_ONLY\n"));
    engine.CleanUp();
    initialized = false;
    EXPECT_EQ(0, engine.dllMode);
}

// The project's DLL flag follows each build's own source: a plain program
// built after a DLL must not be linked as one.
TEST_F(TranslationEngineTest, PlainSourceAfterADllBuildIsNoDll) {
    // Both builds use the same Project object, so a flag that was only ever set and never cleared
    // would survive into the second one.
    TranslateSource("$dll\nrem body\n");
    EXPECT_EQ(1, project.dllTarget);
    engine.CleanUp();
    initialized = false;
    TranslateSource("rem body\n");
    EXPECT_EQ(0, project.dllTarget);
    EXPECT_EQ(std::string::npos, TargetText().find("ST_CALLS_ONLY"));
}

TEST_F(TranslationEngineTest, InlineCppLinesPassAsTheyAreWithPVarsExpanded) {
    TranslateSource(
        "rem before\n"
        "'QRVTX: <inline_cpp>\n"
        "  int x = 1;\n"
        "// kept as C++\n"
        "' a comment stays XProfan\n"
        "'QRVTX: </inline_cpp>\n"
        "rem after\n");
    // The marker in front of a line tells the writer to leave it as it is. Inside the block, code
    // and "//" lines get it and lose their leading blanks, while a line beginning with an
    // apostrophe is still translated as a comment. The two directives become comment lines as well
    // and occupy body[1] and body[5].
    const std::string raw = RawLineMarker;
    std::vector<std::string> body = BodyLines(engine.mainStream);
    ASSERT_GE(body.size(), 7u);
    EXPECT_EQ("// before", body[0]);
    EXPECT_EQ(raw + "int x = 1;", body[2]);
    EXPECT_EQ(raw + "// kept as C++", body[3]);
    EXPECT_FALSE(StartsWith(body[4], raw)) << body[4];
    EXPECT_FALSE(StartsWith(body[6], raw)) << body[6];
    EXPECT_EQ("// after", body[6]);
}

TEST_F(TranslationEngineTest, InlineCppBlockLeftOpenDoesNotCarryIntoPass2) {
    // Pass 1 ends with the block still open; pass 2 must start in XProfan.
    SeenStatements.clear();
    BeforeStatementHook = RecordStatement;
    Prepare("rem first\n'QRVTX: <inline_cpp>\nint x;\n");
    // In pass 1 the inline line "int x;" does not reach the hook, so two of the three lines are
    // recorded.
    const std::vector<std::string> collected = {"rem first", "'QRVTX: <inline_cpp>"};
    EXPECT_EQ(collected, SeenStatements);
    EXPECT_EQ(0, InlineCppFlag);
    // Removed before pass 2, so that the list holds the statements of pass 1 alone.
    BeforeStatementHook = nullptr;
    // The three flags are set by hand to values a source could have left behind. Translate has to
    // clear them before its first statement, or "rem first" would be taken for C++ and come out
    // unchanged.
    InlineCppFlag = 1;
    UseCallStFlag = 1;
    UseExternalStFlag = 1;
    engine.Translate();
    std::vector<std::string> body = BodyLines(engine.mainStream);
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ("// first", body[0]);
    EXPECT_EQ(std::string(RawLineMarker) + "int x;", body[2]);
    // The directives of the source still act in pass 2.
    EXPECT_EQ(1, InlineCppFlag);
    EXPECT_EQ(0, UseCallStFlag);
    EXPECT_EQ(0, UseExternalStFlag);
}

// The raising handler turns the pattern error into an exception that ends one statement. The hook
// stays in place for both passes, so each has to survive it. The failed statement leaves no
// output, but its line counts, giving 3.
TEST_F(TranslationEngineTest, FailedStatementIsReportedAndThePassGoesOn) {
    SetRegExpErrorHandler(RaiseRegexpException);
    BeforeStatementHook = FailChosenStatement;
    ThrowingStatement = "rem boom";
    TranslateSource("rem before\nrem boom\nrem after\n");
    const std::vector<std::string> expected = {"// before", "// after"};
    std::vector<std::string> body = BodyLines(engine.mainStream);
    body.resize(2);
    EXPECT_EQ(expected, body);
    EXPECT_EQ(3, engine.lineCount);
    EXPECT_NE(std::string::npos, TargetText().find("// after"));
}

// A translator's requests, made through the hook: switch to the definitions
// section for one statement, or close a one-statement block.
void RequestForStatement(const char* statement) {
    // Pass 1 sees the same statements; without this test the sections would already be switched
    // there.
    if (!TheTranslationEngine->inTranslatePass) return;
    if (std::strcmp(statement, "rem to definitions") == 0) {
        // The hook runs before the statement is translated, so the statement itself already lands
        // in the new section. The flag asks for the return to the main section once it is done.
        TheTranslationEngine->SetSection(5);
        RestoreMainSectionFlag = 1;
    } else if (std::strcmp(statement, "rem to procedures") == 0) {
        TheTranslationEngine->SetSection(2);
        // Here the return leads to the procedures section, so the statements that follow stay
        // there as well.
        RestoreProceduresSectionFlag = 1;
    } else if (std::strcmp(statement, "rem case") == 0) {
        TheTranslationEngine->closeAfterNextStatement = 1;
    }
}

// "to definitions" goes to the definitions and "main" is back in the main section. "to procedures"
// then switches over, and "procedure" stays there, because that flag leads back to the procedures
// section. Both flags must be used up at the end, or a later statement would switch again.
TEST_F(TranslationEngineTest, RestoreFlagsSwitchBackAfterOneStatement) {
    BeforeStatementHook = RequestForStatement;
    TranslateSource("rem to definitions\nrem main\nrem to procedures\nrem procedure\n");
    const std::vector<std::string> definitions = {"// to definitions"};
    EXPECT_EQ(definitions, SectionLines(engine.definitionsStream));
    const std::vector<std::string> procedures = {"// to procedures", "// procedure"};
    EXPECT_EQ(procedures, SectionLines(engine.proceduresStream));
    std::vector<std::string> body = BodyLines(engine.mainStream);
    body.resize(1);
    EXPECT_EQ(std::vector<std::string>{"// main"}, body);
    EXPECT_EQ(0, RestoreMainSectionFlag);
    EXPECT_EQ(0, RestoreProceduresSectionFlag);
}

// The request comes with "rem case" and applies to the next handled statement. The inline line
// "int x;" does not count as one, so the brace follows the closing directive and "next" stands
// outside the block.
TEST_F(TranslationEngineTest, OneStatementBlockClosesAfterTheNextHandledStatement) {
    BeforeStatementHook = RequestForStatement;
    TranslateSource(
        "'QRVTX: <inline_cpp>\n"
        "rem case\n"
        "int x;\n"
        "'QRVTX: </inline_cpp>\n"
        "rem next\n");
    const std::string raw = RawLineMarker;
    // clang-format off
    const std::vector<std::string> expected = {
        "//QRVTX: <inline_cpp>", "// case", raw + "int x;", "//QRVTX: </inline_cpp>", "}",
        "// next"};
    // clang-format on
    std::vector<std::string> body = BodyLines(engine.mainStream);
    body.resize(expected.size());
    EXPECT_EQ(expected, body);
}

// MakeAllGlobal is a lasting setting unless the second flag marks it as meant for one run. The
// rows show it cleared when marked, kept when not, and left at 0 when it was off; the mark itself
// is gone in each case.
TEST_F(TranslationEngineTest, CleanUpReleasesTheTranslationAndItsOneBuildOption) {
    struct Case {
        int makeAllGlobal;
        uint8_t thisRunOnly;
        int makeAllGlobalAfter;
    };
    const Case cases[] = {{1, 1, 0}, {1, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        TranslateSource("rem a\n");
        // Set after the translation, so the values concern CleanUp alone.
        MakeAllGlobal = c.makeAllGlobal;
        MakeAllGlobalThisRun = c.thisRunOnly;
        engine.CleanUp();
        initialized = false;
        EXPECT_EQ(c.makeAllGlobalAfter, MakeAllGlobal);
        EXPECT_EQ(0, MakeAllGlobalThisRun);
        // The pointers must be null and the lists empty, so that the next Initialize does not find
        // parts of the former translation.
        EXPECT_EQ(nullptr, engine.project);
        EXPECT_EQ(nullptr, engine.mainStream);
        EXPECT_EQ(nullptr, engine.currentStream);
        EXPECT_EQ(0, NeededHeadersCount);
        EXPECT_EQ(0, NeededLibsCount);
        EXPECT_EQ(nullptr, StructCatalogue);
    }
    MakeAllGlobal = 0;
}

// The section switches of the procedure translators: a head opens the
// procedures section, an "endproc" returns to the main section afterwards.
void SwitchSectionsLikeProcedures(const char* statement) {
    // The head switches at once, so that it lands in the procedures section itself. The end goes
    // through the flag instead, because "endproc" must still be written there before the main
    // section returns. Both passes need these switches: a head is taken as nested by the section
    // in which it arrives.
    if (std::strncmp(statement, "proc ", 5) == 0) TheTranslationEngine->SetSection(2);
    if (std::strncmp(statement, "endproc", 7) == 0) RestoreMainSectionFlag = 1;
}

// A is translated without its nested procedures, which are replayed once it has ended, in the
// order they closed: first C, then B. A C++ function cannot contain another, so neither may appear
// inside the text of A.
TEST_F(TranslationEngineTest, NestedProceduresAreTranslatedAfterTheirTopLevelProcedure) {
    BeforeStatementHook = SwitchSectionsLikeProcedures;
    TranslateSource(
        "proc A\n"
        "rem in a\n"
        "proc B\n"
        "rem in b\n"
        "proc C\n"
        "rem in c\n"
        "endproc\n"
        "endproc\n"
        "rem a again\n"
        "endproc\n"
        "rem main\n");
    const std::string procedures = engine.proceduresStream->Text();
    const size_t inA = procedures.find("// in a");
    const size_t aAgain = procedures.find("// a again");
    const size_t inC = procedures.find("// in c");
    const size_t inB = procedures.find("// in b");
    // find returns the largest size_t value when nothing is found, and that would satisfy a
    // comparison such as aAgain < inC. The texts must therefore be known to exist before their
    // order is compared.
    ASSERT_NE(std::string::npos, inA);
    ASSERT_NE(std::string::npos, aAgain);
    ASSERT_NE(std::string::npos, inC);
    ASSERT_NE(std::string::npos, inB);
    EXPECT_LT(inA, aAgain);
    EXPECT_LT(aAgain, inC);
    EXPECT_LT(inC, inB);
    EXPECT_NE(std::string::npos, engine.mainStream->Text().find("// main"));
    EXPECT_EQ(std::string::npos, engine.mainStream->Text().find("// in"));

    const std::map<std::string, std::string> enclosing = {{"a", ""}, {"b", "a"}, {"c", "b"}};
    const std::map<std::string, std::string> outermost = {{"a", "a"}, {"b", "a"}, {"c", "a"}};
    EXPECT_EQ(enclosing, EnclosingProcedureMap);
    EXPECT_EQ(outermost, OutermostProcedureMap);
    EXPECT_NE(nullptr, FindProcedureName("b"));
    EXPECT_NE(nullptr, FindProcedureName("c"));
    // Each buffered line counts one when it is replayed.
    EXPECT_EQ(11, engine.lineCount);
}

// Buffers are replayed when their top-level procedure ends, so a missing "endproc" would silently
// drop them; the warning tells the user. The name appears in its normalised form, "a". In the last
// row A is open too, but nothing was buffered and no warning is expected.
TEST_F(TranslationEngineTest, NestedProceduresOfAnUnclosedProcedureAreReported) {
    BeforeStatementHook = SwitchSectionsLikeProcedures;
    // clang-format off
    struct Case { const char* source; bool warned; };
    const Case cases[] = {
        {"proc A\nproc B\nrem in b\nendproc\nrem a\n", true},   // B closed, A never
        {"proc A\nproc B\nrem in b\n", true},                     // both open
        {"proc A\nproc B\nendproc\nendproc\n", false},
        {"proc A\nrem a\n", false},                                // nothing nested is lost
    };
    // clang-format on
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        TranslateSource(c.source);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.warned, warnings.find("Warnung: Die Prozedur \"a\" endet nicht mit ENDPROC") != std::string::npos)
            << c.source << "\n"
            << warnings;
        engine.CleanUp();
        initialized = false;
    }
}

}  // namespace

// Prepare is not used, since it writes the source each time. A missing source makes the reading
// fail, a folder in place of the target makes the opening for writing fail, and both must end in
// the same flag after the full sequence of calls.
TEST_F(TranslationEngineTest, UnreadableSourceOrUnwritableTargetFailsTheTranslation) {
    struct Case {
        const char* what;
        bool writeSource;
        bool targetIsFolder;
    };
    const Case cases[] = {
        {"source missing", false, false},
        {"target is a folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source and target of the previous row are removed first, so that each row has the one
        // failure it names.
        fs::remove(folder / "prepared.prf");
        if (c.writeSource) std::ofstream(folder / "prepared.prf", std::ios::binary) << "print 1\n";
        fs::path target = folder / "demo.cpp";
        fs::remove_all(target);
        if (c.targetIsFolder) fs::create_directories(target);
        project.lineCount = 1;
        engine.Initialize(&project);
        engine.GetInfo();
        engine.Translate();
        EXPECT_EQ(1, engine.failed);
        // Called directly, with initialized still false, so TearDown does not repeat it. The flag
        // has to outlive CleanUp because a caller asks for the result after the engine has
        // released everything else.
        engine.CleanUp();
        EXPECT_EQ(1, engine.failed) << "CleanUp keeps the failure for the caller";
        if (!c.targetIsFolder) {
            // A failed translation may leave no file or an empty one, but not a part of a program
            // that could be taken for a result.
            EXPECT_TRUE(!fs::exists(target) || fs::file_size(target) == 0);
        }
    }
    fs::remove_all(folder / "demo.cpp");
}

namespace {

// Sources with many definitions that once cost every statement a walk over
// all of them (or the class tables every method for every class); each
// takes well under a second now, and their measure is bench/bounds_bench.sh.
std::string Repeated(int count, const std::function<std::string(int)>& line) {
    // Calls the function for 0 up to count - 1 and adds one line break to each result. A result
    // may contain line breaks of its own and so supply several source lines at a time.
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
}

}  // namespace

// Each row looks for the output of its last definition, which is missing if a table is cut short
// or a search stops early. The calls use i % 2000, so 5000 of them reach definitions 0 to 999
// three times and 1000 to 1999 twice.
TEST_F(TranslationEngineTest, ManyDefinitionsAreTranslatedWhole) {
    struct Case {
        const char* shape;
        std::string source;
        const char* expected;
    };
    const Case cases[] = {
        {"external functions",
         Repeated(2000, [](int i) { return "def Api" + std::to_string(i) + "(2) ! \"user32.dll\",\"Api\""; }) +
             "declare a%\n" + Repeated(5000, [](int i) { return "a% = api" + std::to_string(i % 2000) + "(a%, 1)"; }),
         "Ext_api1999(nA, 1)"},
        {"macros",
         Repeated(2000, [](int i) { return "def f" + std::to_string(i) + "(1) %(1) + 1"; }) + "declare a%\n" +
             Repeated(5000, [](int i) { return "a% = f" + std::to_string(i % 2000) + "(a%)"; }),
         "P_F1999(nA)"},
        {"classes with a method each",
         Repeated(2000,
                  [](int i) {
                      // One call gives four lines: the class and its method. The methods are all
                      // called "m" and share method number 0, so the last row of the table is
                      // method 0 of class 1999, directly before the end row.
                      const std::string c = "c" + std::to_string(i);
                      return "class " + c + " = x%, m@\nproc " + c + ".m\nreturn 1\nendproc";
                  }) +
             "declare o#, a%\ndim o#, c0\n" + Repeated(2000, [](int) { return "a% = o#.m()"; }),
         "{ 0,1999,(p_ptr)Proc_c1999_m },\n    { -1,-1,0L }"},
        {"structures each derived from the one before",
         "struct s0 = x0%\n" + Repeated(1000,
                                        [](int i) {
                                            // Each structure names the one before it, so s1000
                                            // stands at the end of a chain of 1000 steps. Its
                                            // number is 1000 because s0 has number 0.
                                            return "struct s" + std::to_string(i + 1) + " = s" + std::to_string(i) +
                                                   ", x" + std::to_string(i + 1) + "%";
                                        }),
         "P_CLASS(1000, _CLASS_S1000)"},
        {"independent structures", Repeated(5000, [](int i) { return "struct t" + std::to_string(i) + " = a%, c!"; }),
         "P_CLASS(4999, _CLASS_T4999)"},
        // Each embedding is sized: the size of point, 4, behind its mark.
        {"structures embedding one structure",
         "struct point = x%, y%\n" +
             Repeated(10000,
                      [](int i) { return "struct b" + std::to_string(i) + " = p!point, z" + std::to_string(i) + "%"; }),
         "\"b9999;o3+4,n4,n5,"},
    };
    for (const Case& c : cases) {
        TranslateSource(c.source);
        EXPECT_NE(TargetText().find(c.expected), std::string::npos) << c.shape;
        // Releases the many definitions of this row before the next, which would otherwise be
        // searched along with its own.
        engine.CleanUp();
        initialized = false;
    }
}

}  // namespace translation_engine_test
