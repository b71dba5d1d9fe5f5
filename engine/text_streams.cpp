#include "engine/text_streams.h"

#include <cstring>

#include "engine/file_helpers.h"

namespace {

constexpr char CtrlZ = '\x1A';

unsigned long LastTextSerial = 0;

// What the C runtime's text mode makes of a file's bytes: CR LF becomes LF,
// a CR before anything else stays, and Ctrl-Z ends the file. Done by hand so
// that the native build reads sources exactly as the Windows build does. In
// place: the result is never longer than the bytes.
void ToTextMode(std::string& text) {
    const size_t length = text.size();
    char* bytes = &text[0];
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == CtrlZ) break;
        if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
        bytes[out++] = c;
    }
    text.resize(out);
}

// The whole file, read in one piece where its size is known beforehand (a
// source read in chunks was copied again at each growth); the loop behind
// takes whatever the size did not cover.
bool ReadWholeFile(FILE* file, std::string& bytes) {
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        std::rewind(file);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
        }
    }
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    return std::ferror(file) == 0;
}

}  // namespace

bool SourceStream::Open(const char* path) {
    Close();
    FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    std::string bytes;
    const bool read = ReadWholeFile(file, bytes);
    std::fclose(file);
    if (!read) return false;  // stays failed: a half-read source would mislead every pass
    ToTextMode(bytes);
    data = std::move(bytes);
    opened = true;
    serial = ++LastTextSerial;
    return true;
}

void SourceStream::OpenText(const char* text, size_t length) {
    Close();
    data.assign(text, length);
    ToTextMode(data);
    opened = true;
    serial = ++LastTextSerial;
}

void SourceStream::Close() {
    data.clear();
    data.shrink_to_fit();
    position = 0;
    opened = false;
    serial = 0;
}

bool TextFileWriter::Open(const char* path) {
    Close();
    failed = false;
    file = OpenFile(path, "wb");
    if (!file) failed = true;
    return file != nullptr;
}

bool TextFileWriter::Adopt(FILE* opened) {
    Close();
    file = opened;
    failed = file == nullptr;
    return file != nullptr;
}

void TextFileWriter::Write(const char* text) { Write(text, text ? std::strlen(text) : 0); }

void TextFileWriter::Write(const char* text, size_t length) {
    if (!file) {
        failed = true;
        return;
    }
    // Each LF goes out as CR LF, as the text mode writes it.
    size_t start = 0;
    while (start < length) {
        const void* found = std::memchr(text + start, '\n', length - start);
        size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - text) : length;
        pending.append(text + start, end - start);
        if (!found) break;
        pending += "\r\n";
        start = end + 1;
    }
    constexpr size_t PieceSize = 64 * 1024;
    if (pending.size() >= PieceSize) WritePending();
}

void TextFileWriter::WritePending() {
    if (pending.empty()) return;
    if (std::fwrite(pending.data(), 1, pending.size(), file) != pending.size()) failed = true;
    pending.clear();
}

void TextFileWriter::WriteLine(const char* text) {
    Write(text);
    Write("\n", 1);
}

void TextFileWriter::Flush() {
    if (!file) return;
    WritePending();
    if (std::fflush(file) != 0) failed = true;
}

bool TextFileWriter::Close() {
    if (file) {
        WritePending();
        if (std::fclose(file) != 0) failed = true;
        file = nullptr;
    }
    pending.clear();
    return !failed;
}

SectionStream::SectionStream(size_t step) : growthStep(step ? step : 1) { buffer.reserve(growthStep); }

void SectionStream::Write(const char* text) {
    if (!text) return;
    size_t length = std::strlen(text);
    size_t needed = buffer.size() + length;
    if (needed > buffer.capacity()) {
        // Whole steps, but at least doubling: a large program's section
        // must not be copied once per step.
        size_t target = needed > 2 * buffer.capacity() ? needed : 2 * buffer.capacity();
        buffer.reserve((target + growthStep - 1) / growthStep * growthStep);
    }
    buffer.append(text, length);
}

void SectionStream::WriteLine(const char* text) {
    Write(text);
    Write("\n");
}

bool SectionStream::ReadLine(size_t& position, std::string& line) const {
    if (position >= buffer.size()) return false;
    size_t end = buffer.find('\n', position);
    if (end == std::string::npos) {
        line.assign(buffer, position, std::string::npos);
        position = buffer.size();
    } else {
        line.assign(buffer, position, end - position);
        position = end + 1;
    }
    return true;
}
