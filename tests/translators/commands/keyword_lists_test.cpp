// The walk over the ten keyword lists: every entry must translate its line
// of the whole-source fixture command_keywords.prf (which the whole-source
// check compiles), so a keyword without a translator, or without a line
// there, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "engine/string_protection.h"
#include "support/structure_state.h"
#include "support/translator_test.h"
#include "translators/commands/command_arguments.h"
#include "translators/commands/command_translators.h"
#include "translators/functions/function_translators.h"
#include "test_paths.h"

namespace keyword_lists_test {

namespace {

// In the order TranslateLine runs them.
// clang-format off
const CommandKeywordList* const Lists[] = {
    &DeclarationKeywordList, &WindowKeywordList, &ControlKeywordList, &FileKeywordList,
    &MenuKeywordList,        &WaitKeywordList,   &GraphicsKeywordList, &DatabaseKeywordList,
    &TextKeywordList,        &MiscKeywordList,
};
// clang-format on

std::vector<std::string> FixtureLines() {
    std::ifstream file(std::string(QVX_FIXTURES_DIR) + "/whole/command_keywords.prf", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(TrimmedBlanks(line));
    }
    return lines;
}

// The first line that is a statement of keyword: it begins with it, and a
// keyword without its blank is not the head of a longer word.
const std::string* LineOf(const std::vector<std::string>& lines, const char* keyword) {
    const size_t length = std::strlen(keyword);
    for (const std::string& line : lines) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.compare(0, length, keyword) != 0) continue;
        if (keyword[length - 1] != ' ' && lower.size() > length &&
            std::strchr(CommandIdentifierCharacters, lower[length]))
            continue;
        return &line;
    }
    return nullptr;
}

// The statement as the line pass hands it to a list: its literals are
// placeholders, so a "," inside one separates no arguments.
std::string Normalised(const std::string& line) {
    CompileStringRegexps();
    StringSubstitutionList* literals = new StringSubstitutionList;
    char* text = NormaliseStatement(SubstituteStrings(line.c_str(), literals, false), true);
    std::string result = text;
    FreeString(text);
    DeleteStringList(literals);
    return result;
}

bool Translates(const CommandKeyword& entry, const std::string& statement) {
    LineTranslatedFlag = 0;
    const std::string out = TranslatedText(entry.translate, statement);
    return LineTranslatedFlag == 1 || out != statement;
}

// Shapes a command can take, for a translator that has no line yet: one
// still passing everything through is a family not written so far.
bool TranslatesAnyShape(const CommandKeyword& entry) {
    const std::string keyword = TrimmedBlanks(entry.test);
    // clang-format off
    const char* shapes[] = {"",          " 1",      " 1,2",          " 1,2,3",
                            " 1,2,3,4",  " 1,2,3,4,5", " 1,2,3,4,5,6,7,8,9", " 1,2 - 3,4",
                            " 1,2 - 3,4 > 5,6", " 1,2 - 3,4 > 5,6 - 7,8", " h = 1,2"};
    // clang-format on
    for (const char* shape : shapes) {
        if (Translates(entry, keyword + shape)) return true;
    }
    return false;
}

// Declarations and definitions write the engine's sections and tables.
class KeywordListWalk : public StructureStateTest {};

TEST_F(KeywordListWalk, EveryEntryTranslatesItsFixtureLine) {
    const std::vector<std::string> lines = FixtureLines();
    ASSERT_FALSE(lines.empty()) << "command_keywords.prf not found";
    ::testing::internal::CaptureStderr();
    for (const CommandKeywordList* list : Lists) {
        for (size_t i = 0; i < list->count; ++i) {
            const CommandKeyword& entry = list->entries[i];
            if (const std::string* line = LineOf(lines, entry.test)) {
                EXPECT_TRUE(Translates(entry, Normalised(*line)))
                    << list->name << " \"" << entry.test << "\": " << *line << " is not translated";
            } else {
                EXPECT_FALSE(TranslatesAnyShape(entry))
                    << list->name << " \"" << entry.test << "\" has a translator but no line in "
                    << "command_keywords.prf";
            }
        }
    }
    ::testing::internal::GetCapturedStderr();
    ClearNeededLibs();
}

// A list that lost or doubled an entry would still pass the walk.
TEST(KeywordLists, HoldTheirEntries) {
    const size_t counts[] = {32, 12, 12, 25, 14, 6, 55, 7, 9, 36};
    for (size_t i = 0; i < sizeof counts / sizeof counts[0]; ++i) {
        EXPECT_EQ(Lists[i]->count, counts[i]) << Lists[i]->name;
    }
}

}  // namespace

}  // namespace keyword_lists_test
