// The language tables of the data folder name what the translators know:
// every function, command, statement word and system variable, and nothing
// the translators do not know. Also the reading rules of the tables.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/settings.h"
#include "support/syntax_check_harness.h"
#include "translators/commands/command_translators.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace language_tables_test {

namespace {

// Compares the names in the data folder's tables with those the translators list, then checks how
// signature lists and table rows are read. Names from both sides are reduced to bare words in
// sets, so order and duplicates do not count, and each comparison runs in both directions to find
// missing as well as surplus names. The later tests write small tables into a temporary program
// folder and let CheckHarness point the engine at it. The loaded tables and the version are
// globals, so they are examined between Initialize and CleanUp.
std::set<std::string> NamesOf(const char* file) {
    std::set<std::string> names;
    std::ifstream in(RepositoryFolder() + "/data/" + file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // Without a tab, find gives npos and substr keeps the whole line: "set.x\t2" yields
        // "set.x", "set" yields "set".
        names.insert(line.substr(0, line.find('\t')));
    }
    return names;
}

// Strips blanks and brackets from the end only, so "rnd()" and "rnd(" both become "rnd", while a
// blank inside the text stays.
std::string Keyword(const char* test) {
    std::string word = test;
    while (!word.empty() && (word.back() == ' ' || word.back() == '(' || word.back() == ')')) word.pop_back();
    return word;
}

// Lists the names of a that b lacks, each after a blank: {add, mid$} against {add} gives " mid$".
// An empty result says only that a is contained in b, hence the second call with the sets swapped.
std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const std::string& name : a) {
        if (!b.count(name)) out += " " + name;
    }
    return out;
}

// Words that only the checker's own rules meet: the procedure heads it turns
// into "proc ", DEF, and the statements it reports as not supported.
const char* const CheckerStatementWords[] = {"subproc", "errorproc", "subclassproc", "def", "gosub", "execute"};

}  // namespace

TEST(LanguageTables, NameWhatTheTranslatorsKnow) {
    std::set<std::string> functions;
    for (int32_t i = 0; i < CountFunctionCallTexts(); ++i) functions.insert(Keyword(GetFunctionCallText(i)));
    const std::set<std::string> funcdb = NamesOf("funcdb.dat");
    EXPECT_EQ(Difference(functions, funcdb), "") << "missing in funcdb.dat";
    EXPECT_EQ(Difference(funcdb, functions), "") << "unknown to the translators";

    // Starts with the checker's own words; otherwise their rows in cmddb.dat would count as
    // unknown to the translators.
    std::set<std::string> commands(std::begin(CheckerStatementWords), std::end(CheckerStatementWords));
    for (const CommandKeywordList* list :
         {&DeclarationKeywordList, &WindowKeywordList, &ControlKeywordList, &FileKeywordList, &MenuKeywordList,
          &WaitKeywordList, &GraphicsKeywordList, &DatabaseKeywordList, &TextKeywordList, &MiscKeywordList}) {
        for (size_t i = 0; i < list->count; ++i) commands.insert(Keyword(list->entries[i].test));
    }
    for (auto get : {GetControlFlowKeywords, GetLoopKeywords, GetProcedureKeywords}) {
        size_t count = 0;
        const DispatchEntry* entries = get(&count);
        for (size_t i = 0; i < count; ++i) commands.insert(Keyword(entries[i].test));
    }
    // The loop heads the translator tests with their blank.
    for (const char* head : {"while", "whilenot", "whileloop"}) commands.insert(head);
    const std::set<std::string> cmddb = NamesOf("cmddb.dat");
    EXPECT_EQ(Difference(commands, cmddb), "") << "missing in cmddb.dat";
    EXPECT_EQ(Difference(cmddb, commands), "") << "unknown to the translators";

    std::set<std::string> variables;
    // The list is walked without a count: a null name ends it.
    for (size_t i = 0; GetSystemVariableName(i); ++i) variables.insert(GetSystemVariableName(i));
    EXPECT_EQ(NamesOf("sysvars.dat"), variables);

    // Every container of subconts.dat takes its sub-function name first.
    for (const std::string& container : NamesOf("subconts.dat")) EXPECT_TRUE(funcdb.count(container)) << container;
    for (const std::string& sub : NamesOf("subfuncs.dat")) {
        // The part before the first dot must be a container, as "set" is for "set.x".
        EXPECT_TRUE(NamesOf("subconts.dat").count(sub.substr(0, sub.find('.')))) << sub;
    }
}

TEST(LanguageTables, SignatureLists) {
    struct Case {
        const char* list;
        bool open;
        std::vector<int32_t> counts;
    };
    // The rows show the limits: 999 opens the list and is not itself a count, a seventh count is
    // dropped, and of "17" just the first digit is read.
    const Case cases[] = {
        {"1", false, {1}},
        {"2,3", false, {2, 3}},
        {"1,999", true, {1}},
        {"999", true, {}},
        {"1,2,3,4,5,6,7", false, {1, 2, 3, 4, 5, 6}},
        {"17", false, {1}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const uint32_t signature = ParseSignatureList(c.list);
        EXPECT_EQ((signature & SignatureOpen) != 0, c.open) << c.list;
        // Holds for the empty list too, so a signature made from a table row is not 0 even without
        // counts.
        EXPECT_NE(signature & SignatureBuiltIn, 0u) << c.list;
        std::vector<int32_t> counts;
        for (int32_t k = 0; k < AllowedCountCount(signature); ++k) counts.push_back(AllowedCount(signature, k));
        EXPECT_EQ(counts, c.counts) << c.list;
    }
}

TEST(LanguageTables, ReadingRulesAndVersion) {
    TempFolder program;
    // Holds a repeated name, a name that depends on the version and a row without a tab, one for
    // each rule checked below.
    program.Write("data/funcdb.dat", "mid$\t2,3\nmid$\t1\nadd\t2\nnotab\n");
    program.Write("data/cmddb.dat", "print\t999\n");
    program.Write("data/sysvars.dat", "%hwnd\n\n");
    program.Write("data/subconts.dat", "set\n");
    program.Write("data/subfuncs.dat", "\nset.x\t2\n");
    struct Case {
        const char* version;
        bool addKept;
    };
    for (const Case c : {Case{"11.0", false}, Case{"10.0", true}}) {
        char saved[sizeof ProfanVersion];
        std::memcpy(saved, ProfanVersion, sizeof saved);
        std::strncpy(ProfanVersion, c.version, sizeof ProfanVersion - 1);
        CheckHarness harness(program.Slash());
        // Does by hand the part of Run that prepares the job, because Run calls CleanUp before it
        // returns and the tables must be looked at before that.
        harness.folder.Write("s.tmp", "");
        std::strncpy(harness.job.tempPath, harness.folder.File("s.tmp").c_str(), sizeof harness.job.tempPath - 1);
        harness.input.job = &harness.job;
        ASSERT_TRUE(harness.engine.Initialize(harness.input));
        // The first row of a repeated name wins: "2,3" gives two counts, the later "1" would give
        // one.
        EXPECT_EQ(AllowedCountCount(FunctionTable.at("mid$")), 2);
        EXPECT_EQ(FunctionTable.count("add") == 1, c.addKept) << c.version;
        EXPECT_EQ(FunctionTable.count("notab"), 0u);
        // The empty second line of sysvars.dat becomes an entry of its own, whereas the empty line
        // in subfuncs.dat adds nothing, which leaves set.x as the single sub-function.
        EXPECT_EQ(SystemVariableTable.count(""), 1u);
        EXPECT_EQ(SubFunctionTable.size(), 1u);
        harness.engine.CleanUp();
        std::memcpy(ProfanVersion, saved, sizeof saved);
    }
}

TEST(LanguageTables, AMissingTableIsToldOnceAndItsChecksStandDown) {
    TempFolder program;
    // Only the command table exists here. In the source below, foo(1) would be E0020 if functions
    // were checked, and bar is in neither the table nor the source's procedures.
    program.Write("data/cmddb.dat", "print\t999\ndeclare\t888\n");
    CheckHarness harness(program.Slash());
    ASSERT_TRUE(harness.Run("declare a%\na% = foo(1)\nprint a%\nbar 1\n"));
    int notes = 0;
    for (const SyntaxListRow& row : harness.engine.Rows()) {
        // Counts only hints that name funcdb.dat, so notes about other absent tables do not
        // disturb the result.
        if (row.image == RowHint && row.text.find("funcdb.dat") != std::string::npos) ++notes;
    }
    EXPECT_EQ(notes, 1);
    // No E20 for every call; the command table still works.
    EXPECT_EQ(harness.Codes(), "E0018");
}

}  // namespace language_tables_test
