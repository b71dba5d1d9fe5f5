/*
 * These tests pin the byte rules of three text classes. SourceStream turns each CR LF pair into
 * one line feed on reading, TextFileWriter turns each line feed into CR LF on writing, and
 * SectionStream keeps text in memory and hands it back line by line. The file tests write or read
 * raw bytes through the helpers, so a mistake in one class is not hidden by the matching mistake
 * in another. Scratch files are removed at the end of a test, so each test picks its own name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/text_streams.h"

namespace text_streams_test {

namespace {

// Scratch files live in the test's current directory (the build tree), which
// works natively and under Wine alike.
std::string ScratchPath(const char* name) { return std::string("text_streams_test_") + name + ".tmp"; }

// Binary mode puts the bytes on disk unchanged, also where text mode would add a CR. The ASSERT
// macros need a void function and leave only this helper, so the calling test goes on after a
// failure here.
void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
}

// An absent file gives a marker text rather than an empty string, so a comparison can tell it from
// a file of length 0.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "<missing>";
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// Any negative value ends the loop, so Get has to return bytes as 0 to 255. A byte 0xFF returned
// as a signed char would be -1 and cut the text short.
std::string ReadAll(SourceStream& stream) {
    std::string text;
    for (int c = stream.Get(); c >= 0; c = stream.Get()) text.push_back(static_cast<char>(c));
    return text;
}

struct TextModeCase {
    const char* name;
    std::string bytes;
    std::string text;
};

// Only a CR directly before a line feed is dropped: "a\r\r\nb" loses its second CR and keeps the
// first. The nul case passes its length, since a string built from the bare literal would stop at
// the nul.
const TextModeCase textModeCases[] = {
    {"crlf", "a\r\nb\r\n", "a\nb\n"},
    {"lf only", "a\nb", "a\nb"},
    {"lone cr stays", "a\rb", "a\rb"},
    {"cr cr lf keeps the first cr", "a\r\r\nb", "a\r\nb"},
    {"lf cr", "a\n\rb", "a\n\rb"},
    {"cr at the end", "a\r", "a\r"},
    {"empty lines", "\r\n\r\n", "\n\n"},
    {"ctrl-z ends the text", std::string("ab\x1A\r\ncd", 6), "ab"},
    {"nul byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"high bytes kept", "\xE4\xF6\xFC\xA0\xFF", "\xE4\xF6\xFC\xA0\xFF"},
    {"empty", "", ""},
};

TEST(SourceStream, ReadsTextLikeTheTextModeFromMemoryAndFromFiles) {
    for (const TextModeCase& c : textModeCases) {
        SourceStream memory;
        memory.OpenText(c.bytes);
        EXPECT_TRUE(memory.IsOpen()) << c.name;
        EXPECT_EQ(ReadAll(memory), c.text) << c.name;
        EXPECT_TRUE(memory.AtEnd()) << c.name;

        std::string path = ScratchPath("source");
        WriteBytes(path, c.bytes);
        SourceStream file;
        EXPECT_TRUE(file.Open(path.c_str())) << c.name;
        EXPECT_FALSE(file.Failed()) << c.name;
        EXPECT_EQ(ReadAll(file), c.text) << c.name;
        std::remove(path.c_str());
    }
}

// The stream holds text before the failing Open, so the test also shows that a failed Open
// discards it instead of leaving "left over" readable.
TEST(SourceStream, MissingFileIsFailedAndReadsAsEmpty) {
    SourceStream stream;
    stream.OpenText("left over");
    EXPECT_FALSE(stream.Open("no_such_folder_for_text_streams/none.prf"));
    EXPECT_TRUE(stream.Failed());
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.Get(), -1);
    EXPECT_EQ(stream.Peek(), -1);
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(SourceStream, PeekLooksAheadWithoutConsuming) {
    SourceStream stream;
    stream.OpenText("ab\r\nc");
    EXPECT_EQ(stream.Peek(0), 'a');
    // Offsets count translated characters. The text is "ab\nc", so offset 2 is the line feed, and
    // offset 4 lies just past the last character and gives -1.
    EXPECT_EQ(stream.Peek(2), '\n');
    EXPECT_EQ(stream.Peek(4), -1);
    EXPECT_EQ(stream.Get(), 'a');
    EXPECT_EQ(stream.Peek(), 'b');
    EXPECT_EQ(stream.Position(), 1u);
    EXPECT_EQ(stream.Remaining(), 3u);
    EXPECT_EQ(ReadAll(stream), "b\nc");
}

// The first pass reads to the end, so the second Open has to reset the position as well as load
// the text.
TEST(SourceStream, ReopeningStartsAgainAtTheBeginning) {
    std::string path = ScratchPath("reopen");
    WriteBytes(path, "one\r\ntwo\r\n");
    SourceStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    ReadAll(stream);
    ASSERT_TRUE(stream.Open(path.c_str()));
    EXPECT_EQ(ReadAll(stream), "one\ntwo\n");
    std::remove(path.c_str());
}

TEST(TextFileWriter, WritesLineFeedsAsCrLf) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    // The writer puts a CR before each line feed without looking at the byte in front of it, so
    // "a\r\n" becomes "a\r\r\n". Text for it should carry plain line feeds.
    const Case cases[] = {
        {"lines", "a\nb\n", "a\r\nb\r\n"},
        {"no final line feed", "a\nb", "a\r\nb"},
        {"crlf in the text gets a second cr", "a\r\n", "a\r\r\n"},
        {"lone cr unchanged", "a\rb", "a\rb"},
        {"only line feeds", "\n\n", "\r\n\r\n"},
        {"high bytes", "\xE4\xDF\n", "\xE4\xDF\r\n"},
    };
    for (const Case& c : cases) {
        std::string path = ScratchPath("writer");
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str())) << c.name;
        writer.Write(c.text.data(), c.text.size());
        // Close comes before ReadBytes, because buffered output may not be on disk until then. Its
        // result also reports whether the writing succeeded.
        EXPECT_TRUE(writer.Close()) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
        std::remove(path.c_str());
    }
}

TEST(TextFileWriter, WriteLineReplacesAnExistingFileAndReadsBackAsWritten) {
    std::string path = ScratchPath("lines");
    // The old text has 25 bytes and the new one 22, so a writer that did not truncate the file
    // would leave a visible tail.
    WriteBytes(path, "old contents that must go");
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        writer.WriteLine("first");
        writer.Write("second ");
        writer.WriteLine("half");
        writer.WriteLine("");
        writer.Flush();
        EXPECT_FALSE(writer.Failed());
    }  // the destructor closes
    EXPECT_EQ(ReadBytes(path), "first\r\nsecond half\r\n\r\n");
    SourceStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    EXPECT_EQ(ReadAll(stream), "first\nsecond half\n\n");
    std::remove(path.c_str());
}

TEST(TextFileWriter, ReportsAFileThatCannotBeOpened) {
    TextFileWriter writer;
    EXPECT_FALSE(writer.Open("no_such_folder_for_text_streams/out.cpp"));
    EXPECT_FALSE(writer.IsOpen());
    // Writing without an open file is allowed. The text is lost, and Failed and Close report it
    // afterwards.
    writer.WriteLine("lost");
    EXPECT_TRUE(writer.Failed());
    EXPECT_FALSE(writer.Close());
}

// The project's paths are in Windows form: natively a writer once made a
// file named "out\\demo.cpp" beside the folder instead of one inside it.
TEST(TextFileWriter, ABackslashPathNamesTheFolder) {
    const std::string folder = ScratchPath("folder");
    std::filesystem::create_directory(folder);
    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open((folder + "\\inner.tmp").c_str()));
        writer.WriteLine("inside");
    }
    // The forward slash names the file inside the folder on either platform. Had the backslash
    // become part of a file name, this read would give the missing marker.
    EXPECT_EQ(ReadBytes(folder + "/inner.tmp"), "inside\r\n");
    SourceStream stream;
    ASSERT_TRUE(stream.Open((folder + "\\inner.tmp").c_str()));
    EXPECT_EQ(ReadAll(stream), "inside\n");
    std::filesystem::remove_all(folder);
}

TEST(SectionStream, GivesBackEveryLineWholeInWriteOrder) {
    // Translated lines can be far longer than a source statement.
    const std::string longLine(100000, 'x');
    const std::string longer = std::string(70000, 'y') + "\xE4";
    SectionStream stream(4096);
    EXPECT_TRUE(stream.IsEmpty());
    stream.WriteLine("first");
    stream.WriteLine(longLine.c_str());
    stream.WriteLine("");
    stream.Write("in ");
    stream.Write("parts");
    stream.Write("\n");
    stream.WriteLine(longer.c_str());
    stream.Write("unterminated");

    const std::string expected[] = {"first", longLine, "", "in parts", longer, "unterminated"};
    // The caller owns the read position. It starts at 0 and ReadLine moves it on, so reading needs
    // no state in the stream.
    size_t position = 0;
    std::string line;
    for (const std::string& want : expected) {
        ASSERT_TRUE(stream.ReadLine(position, line));
        EXPECT_EQ(line.size(), want.size());
        EXPECT_EQ(line, want);
    }
    EXPECT_FALSE(stream.ReadLine(position, line));
    // The sum counts each line with its line feed: 6 for "first", 100001, 1 for the empty line, 9
    // for "in parts", 70002, and 12 for the last line, which has none.
    EXPECT_EQ(stream.Text().size(), 6 + 100001 + 1 + 9 + 70002 + 12);
}

TEST(SectionStream, EveryGrowthStepKeepsTheText) {
    // A step of 0 must still let the buffer grow. The 500 lines come to 9329 bytes with their line
    // feeds, more than the largest step of 8192.
    for (size_t step : {size_t{0}, size_t{1}, size_t{7}, size_t{8192}}) {
        SectionStream stream(step);
        std::string expected;
        for (int i = 0; i < 500; ++i) {
            std::string line(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26));
            stream.WriteLine(line.c_str());
            expected += line + "\n";
        }
        EXPECT_EQ(stream.Text(), expected) << "step " << step;
    }
}

}  // namespace

}  // namespace text_streams_test
