// Text streams of the engine. Files are read and written the way the Windows
// C runtime's text mode does (CR LF <-> LF) on every platform, so line counts
// and generated files agree between the native and the Windows builds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

// A text file read into memory with CR LF turned into LF; a lone CR stays,
// and a Ctrl-Z byte ends the text, as in the C runtime's text mode. A stream
// that could not be opened is failed and reads as empty.
class SourceStream {
public:
    SourceStream() = default;
    bool Open(const char* path);
    // Text given directly (tests, in-memory sources); CR LF is turned into LF.
    void OpenText(const char* text, size_t length);
    void OpenText(const std::string& text) { OpenText(text.data(), text.size()); }
    void Close();

    bool IsOpen() const { return opened; }
    bool Failed() const { return !opened; }
    bool AtEnd() const { return position >= data.size(); }
    // Next byte (0..255) and advance, or -1 at the end.
    int Get() { return position < data.size() ? static_cast<unsigned char>(data[position++]) : -1; }
    // Byte ahead of the read position without consuming it, or -1 past the end.
    int Peek(size_t ahead = 0) const {
        return position + ahead < data.size() ? static_cast<unsigned char>(data[position + ahead]) : -1;
    }
    size_t Remaining() const { return data.size() - position; }
    // Appends the bytes up to the next line feed or the end to text and
    // reads past them and the line feed.
    void AppendRestOfLine(std::string& text) {
        const size_t end = std::min(data.find('\n', position), data.size());
        text.append(data, position, end - position);
        position = std::min(end + 1, data.size());
    }
    // Read position and the whole text, for telling the user where a line is.
    size_t Position() const { return position; }
    const std::string& Contents() const { return data; }
    // Different for every text a stream was opened on in this process, so
    // that what a reader worked out about one text is not used for another.
    unsigned long TextSerial() const { return serial; }

private:
    std::string data;
    size_t position = 0;
    bool opened = false;
    unsigned long serial = 0;
};

// A text file written with LF turned into CR LF.
class TextFileWriter {
public:
    TextFileWriter() = default;
    ~TextFileWriter() { Close(); }
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates or replaces the file; false when it cannot be opened.
    bool Open(const char* path);
    // Writes to a file opened elsewhere in "wb" mode and closes it at the
    // end; null makes the writer failed.
    bool Adopt(FILE* opened);
    bool IsOpen() const { return file != nullptr; }
    void Write(const char* text);
    void Write(const char* text, size_t length);
    void WriteLine(const char* text);  // text and a line feed
    void Flush();
    // False when any write or the close failed.
    bool Close();
    bool Failed() const { return failed; }

private:
    // Writes out and empties pending.
    void WritePending();

    FILE* file = nullptr;
    bool failed = false;
    // What is written goes out in large pieces: a call into the C runtime
    // per piece of a line was a tenth of writing a target file.
    std::string pending;
};

// A growing in-memory text stream: one section of the target file, read
// back line by line in write order. Lines of any length come back whole.
class SectionStream {
public:
    explicit SectionStream(size_t growthStep);
    void Write(const char* text);
    void WriteLine(const char* text);  // text and a line feed
    const std::string& Text() const { return buffer; }
    bool IsEmpty() const { return buffer.empty(); }

    // Reads the next line (without its line feed) from position; false at the end.
    bool ReadLine(size_t& position, std::string& line) const;

private:
    std::string buffer;
    size_t growthStep;
};
