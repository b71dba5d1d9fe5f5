// The walk over the eleven function tables: every call text must have a line
// in the whole-source fixture function_tables.prf (which the whole-source
// check translates and compiles) that its own translator rewrites, so a table
// entry whose translator passes its calls through, or that has no line
// there, fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "support/structure_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"
#include "test_paths.h"

namespace function_table_walk_test {

namespace {

// The fixture's statements as the line pass hands them to the translators:
// normalised, lower case, no blank between a function name and its "(".
std::vector<std::string> NormalisedFixtureLines() {
    std::ifstream file(std::string(QVX_FIXTURES_DIR) + "/whole/function_tables.prf", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '\'') continue;
        char* text = NormaliseStatement(CopyString(line.c_str(), 4), true);
        lines.emplace_back(text);
        FreeString(text);
    }
    return lines;
}

// The first line with a call of callText that is not the tail of a longer name.
const std::string* LineCalling(const std::vector<std::string>& lines, const char* callText) {
    for (const std::string& line : lines) {
        for (size_t at = line.find(callText); at != std::string::npos; at = line.find(callText, at + 1)) {
            if (at == 0 || !IsIdentifierByte(static_cast<unsigned char>(line[at - 1]), NameKind::Function)) {
                return &line;
            }
        }
    }
    return nullptr;
}

// Procedure, structure and parameter translators read what pass 1 recorded.
class FunctionTableWalk : public StructureStateTest {};

TEST_F(FunctionTableWalk, EveryEntryRewritesItsFixtureLine) {
    std::ifstream file(std::string(QVX_FIXTURES_DIR) + "/whole/function_tables.prf", std::ios::binary);
    ASSERT_TRUE(file.good()) << "function_tables.prf not found";
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CollectLineInfo(line.c_str());
    }
    const std::vector<std::string> lines = NormalisedFixtureLines();
    ::testing::internal::CaptureStderr();
    const int32_t count = CountFunctionCallTexts();
    for (int32_t i = 0; i < count; ++i) {
        const char* callText = GetFunctionCallText(i);
        const std::string* line = LineCalling(lines, callText);
        if (!line) {
            ADD_FAILURE() << "\"" << callText << "\" has no call in function_tables.prf";
            continue;
        }
        const std::string out = TranslatedText(GetFunctionCallTranslator(i), *line);
        EXPECT_NE(out, *line) << "\"" << callText << "\": " << *line << " is not translated";
    }
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "") << "a fixture call was refused";
    EXPECT_EQ(GetFunctionCallTranslator(count), nullptr);
    ClearNeededHeaders();
    ClearNeededLibs();
}

}  // namespace

}  // namespace function_table_walk_test
