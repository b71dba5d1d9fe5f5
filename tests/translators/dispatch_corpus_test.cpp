// Whole translations with the indexed keyword dispatch against the same
// translations searched by a strstr per row: every fixture source, the fuzz
// corpus and random sources built from the keywords of the real tables must
// give the same target file byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/temp_folder.h"
#include "cli/translation_driver.h"
#include "translators/commands/command_translators.h"
#include "translators/statements/statement_translators.h"
#include "translators/translator_helpers.h"
#include "test_paths.h"

namespace dispatch_corpus_test {

namespace {

namespace fs = std::filesystem;

// Two levels above the fixtures folder: /r/tests/fixtures gives /r. The fuzz paths and the program
// directory are derived from it.
const fs::path Repository = fs::path(QVX_FIXTURES_DIR).parent_path().parent_path();

// Binary mode keeps line ends as they are, which a byte-for-byte comparison needs. A file that
// cannot be opened reads as empty text.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The target file less its head comment, which names the file and the time.
std::string Translate(const std::string& source, const std::string& target, bool withoutIndex) {
    // Both runs of a source start from the default settings, which leaves the dispatch switch as
    // the intended difference between them.
    SetDefaultSettings();
    SetProgramDirectory(Repository.string().c_str());
    // The switch is global and is put back right after the translation, so that whatever runs
    // later gets the indexed dispatch.
    DispatchWithoutIndex = withoutIndex;
    const int result = TranslatePreparedSource(source.c_str(), target.c_str());
    DispatchWithoutIndex = false;
    const std::string text = ReadBytes(target);
    const size_t head = text.find("*/");
    return std::to_string(result) + "\n" + (head == std::string::npos ? text : text.substr(head));
}

// The words of the fuzz dictionary ("..." lines, \xNN and \" escapes).
std::vector<std::string> DictionaryWords() {
    std::vector<std::string> words;
    std::ifstream in(Repository / "tests" / "fuzz" / "translation.dict", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // Lines that do not begin and end with a quote hold no word. The size check keeps a lone
        // quote from counting as both ends.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string word;
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            // For \xA0 the two digits behind the x are read as hexadecimal and give byte 160.
            // Adding 3 to i stops at the last digit, and the loop's own step moves past it.
            if (line[i] == '\\' && line[i + 1] == 'x' && i + 3 < line.size()) {
                word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (line[i] == '\\') {
                word += line[++i];
            } else {
                word += line[i];
            }
        }
        words.push_back(word);
    }
    return words;
}

// Statements of random words from the dictionary and the keyword tables,
// with names, literals and operators between them.
std::string RandomSource(std::mt19937& random) {
    std::vector<std::string> words = DictionaryWords();
    const CommandKeywordList* const lists[] = {
        &DeclarationKeywordList, &WindowKeywordList,   &ControlKeywordList,  &FileKeywordList, &MenuKeywordList,
        &WaitKeywordList,        &GraphicsKeywordList, &DatabaseKeywordList, &TextKeywordList, &MiscKeywordList,
    };
    // The words come from the live tables, so a keyword added there turns up in the random sources
    // without a change here.
    for (const CommandKeywordList* list : lists) {
        for (size_t i = 0; i < list->count; ++i) words.push_back(list->entries[i].test);
    }
    for (auto get : {GetControlFlowKeywords, GetLoopKeywords, GetProcedureKeywords}) {
        size_t count = 0;
        const DispatchEntry* entries = get(&count);
        for (size_t i = 0; i < count; ++i) words.push_back(entries[i].test);
    }
    for (const char* word : {"a%", "b$", "c&", "d!", "e#", "f%[2]", "\"Text\"", "1", "2.5", "#1", "x("}) {
        words.push_back(word);
    }
    // The quote and the apostrophe can leave strings open or start comments in odd places, so both
    // searches also meet malformed statements.
    const char* const between[] = {" ", "", ",", "(", ")", " = ", "+", " : ", "\"", "'"};
    std::string source;
    for (int statement = 0; statement < 300; ++statement) {
        // One to six words, as random() % 6 runs from 0 to 5. The standard fixes the output of
        // mt19937 but not that of its distributions, so the plain remainder gives the same choice
        // with each library.
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            source += words[random() % words.size()];
            source += between[random() % std::size(between)];
        }
        source += "\r\n";
    }
    return source;
}

TEST(DispatchCorpusTest, IndexedDispatchTranslatesEverySourceAsStrstrDid) {
    TempFolder folder;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(Repository / "tests" / "fixtures")) {
        if (entry.is_regular_file() && entry.path().extension() == ".prf") sources.push_back(entry.path());
    }
    for (const char* corpus : {"translation", "include_expansion"}) {
        const fs::path dir = Repository / "tests" / "fuzz" / corpus;
        // A corpus folder that does not exist is passed over; the check on the number of sources
        // still applies afterwards.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) sources.push_back(entry.path());
    }
    ASSERT_GT(sources.size(), 50u);
    // The fixed seed repeats the same sources from run to run while the word list is unchanged;
    // sharing one generator makes the ten differ from each other.
    std::mt19937 random(28);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "random" + std::to_string(i) + ".prf";
        folder.Write(name, RandomSource(random));
        sources.push_back(folder.File(name));
    }
    const std::string target = folder.File("target.cpp");
    // The German notes on the odd statements are the same both ways.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::string> differing;
    for (const fs::path& source : sources) {
        // The strstr search sets the reference. Both runs write to the same target file, so the
        // first result has to be held as a string before the second run replaces it.
        const std::string reference = Translate(source.string(), target, true);
        if (Translate(source.string(), target, false) != reference) differing.push_back(source.string());
    }
    const std::string notes = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_TRUE(differing.empty()) << "different targets: " << testing::PrintToString(differing);
    EXPECT_FALSE(notes.empty());
}

}  // namespace

}  // namespace dispatch_corpus_test
