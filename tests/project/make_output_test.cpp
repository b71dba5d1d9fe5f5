#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/make_output.h"

namespace make_output_test {

namespace {

struct SplitCase {
    std::vector<std::string> chunks;  // as the pipe delivers them
    std::vector<std::string> pieces;  // what the console receives, the last one from Finish
};

std::string Show(const std::vector<std::string>& parts) {
    std::string shown;
    for (const std::string& part : parts) {
        shown += "[";
        for (char c : part)
            shown += c == '\r'   ? std::string("\\r")
                     : c == '\n' ? std::string("\\n")
                     : c == '\0' ? std::string("\\0")
                                 : std::string(1, c);
        shown += "]";
    }
    return shown;
}

TEST(MakeOutputSplitter, KeepsLineBreaksWholeAndDropsNulBytes) {
    // clang-format off
    const SplitCase cases[] = {
        {{"g++ -c main.cpp\r\n"}, {"g++ -c main.cpp\r\n", ""}},
        // CR LF split across two reads: the CR waits for its LF.
        {{"erste Zeile\r", "\nzweite\r\n"}, {"erste Zeile", "\r\nzweite\r\n", ""}},
        // A CR at the very end is given out when the output ends.
        {{"fertig\r"}, {"fertig", "\r"}},
        // A chunk of only a CR gives nothing until the next one.
        {{"a", "\r", "\n"}, {"a", "", "\r\n", ""}},
        // NUL bytes would cut the rest of the chunk off.
        {{std::string("vor\0nach\r\n", 10)}, {"vornach\r\n", ""}},
        {{std::string("\0\0", 2)}, {"", ""}},
        // Bytes above 127 (umlauts after the code page conversion) pass.
        {{"Gr\xf6\xdf" "e\n"}, {"Gr\xf6\xdf" "e\n", ""}},
    };
    // clang-format on
    for (const SplitCase& c : cases) {
        MakeOutputSplitter splitter;
        std::vector<std::string> pieces;
        for (const std::string& chunk : c.chunks) pieces.push_back(splitter.Take(chunk.data(), chunk.size()));
        pieces.push_back(splitter.Finish());
        EXPECT_EQ(Show(c.pieces), Show(pieces)) << "chunks " << Show(c.chunks);
    }
}

TEST(KeepLastLines, LeavesAtMostKeepBytesBeginningAtALine) {
    struct Case {
        const char* text;
        size_t keep;
        bool cut;
        const char* kept;
    };
    // clang-format off
    const Case cases[] = {
        {"a\nb\n", 4, false, "a\nb\n"},
        // The cut falls on a line's start: that line stays.
        {"eins\nzwei\ndrei\n", 10, true, "zwei\ndrei\n"},
        {"eins\nzwei\ndrei\n", 11, true, "zwei\ndrei\n"},
        {"eins\nzwei\ndrei\n", 9, true, "drei\n"},
        {"eins\nzwei\ndrei\n", 5, true, "drei\n"},
        {"eins\r\nzwei\r\n", 7, true, "zwei\r\n"},
        // One line longer than keep: its end.
        {"eins\nzweihundert", 6, true, "undert"},
        {"zweihundert\n", 4, true, "ert\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(KeepLastLines(text, c.keep), c.cut) << c.text << " " << c.keep;
        EXPECT_EQ(text, c.kept) << c.text << " " << c.keep;
        EXPECT_LE(text.size(), c.keep);
    }
}

TEST(AppendToSearchPath, AddsTheFolderOnceWithOneSeparator) {
    struct Case {
        const char* path;
        const char* bin;
        bool changed;
        const char* result;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\Windows;C:\\Windows\\System32", "C:\\Dev-Cpp\\bin", true, "C:\\Windows;C:\\Windows\\System32;C:\\Dev-Cpp\\bin"},
        {"C:\\Windows;", "C:\\Dev-Cpp\\bin", true, "C:\\Windows;C:\\Dev-Cpp\\bin"},
        {"", "C:\\Dev-Cpp\\bin", true, "C:\\Dev-Cpp\\bin"},
        {"C:\\Windows;C:\\Dev-Cpp\\bin", "C:\\Dev-Cpp\\bin", false, ""},
        // Written differently counts as missing.
        {"C:\\Windows;c:\\dev-cpp\\bin", "C:\\Dev-Cpp\\bin", true, "C:\\Windows;c:\\dev-cpp\\bin;C:\\Dev-Cpp\\bin"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string result;
        EXPECT_EQ(c.changed, AppendToSearchPath(c.path, c.bin, &result)) << c.path;
        EXPECT_EQ(c.result, result) << c.path;
    }
}

}  // namespace

}  // namespace make_output_test
