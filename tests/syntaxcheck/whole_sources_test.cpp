// The translator's whole-source fixtures are correct programs: the check
// finds no error in them, except where a fixture shows the translator
// coping with a form that the checker is there to point out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/syntax_check_harness.h"
#include "test_paths.h"

namespace whole_sources_test {

namespace {

struct KnownErrors {
    const char* fixture;
    const char* codes;  // the errors found, in order
    const char* why;
};

const KnownErrors Expected[] = {
    // Literals handed to DLL functions need the option for direct strings.
    {"call_sites.prf", "E0010 E0010 E0010 E0010 E0020 E0020 E0020",
     "literals to a DEF DLL function; beep, sendmessagea and getversion are called undeclared"},
    {"dll_calls.prf", "E0010 E0010 E0010 E0010", "literals passed through external("},
    {"system_functions.prf", "E0010", "a literal passed through call("},
    {"function_tables.prf", "E0010", "a literal passed through call("},
    {"objects.prf", "E0035", "pts#[]: a memory area cannot be an array"},
    {"expressions_arith.prf", "E0035", "total is declared without a type suffix"},
    {"structures.prf", "E0042", "area# is a later class member without a type or size"},
    {"control_flow.prf", "E0014", "case with its statement on the next line"},
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(WholeSourceCheck, CorrectProgramsGiveNoError) {
    std::map<std::string, const KnownErrors*> known;
    for (const KnownErrors& entry : Expected) known[entry.fixture] = &entry;
    const std::filesystem::path folder = std::string(QVX_FIXTURES_DIR) + "/whole";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".prf") continue;
        CheckHarness harness;
        ASSERT_TRUE(harness.Run(ReadAll(entry.path()))) << entry.path();
        std::string codes;
        std::string shown;
        const std::vector<std::string> findings = harness.Findings();
        for (size_t i = 0; i < findings.size(); ++i) {
            if (findings[i][0] != 'E') continue;
            codes += (codes.empty() ? "" : " ") + findings[i].substr(0, 5);
            shown += "\n  " + findings[i] + "   | " + harness.engine.Messages()[i]->sourceLine.str();
        }
        const auto expected = known.find(entry.path().filename().string());
        EXPECT_EQ(codes, expected == known.end() ? "" : expected->second->codes) << entry.path().filename() << shown;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

}  // namespace whole_sources_test
