#include "engine/text_streams.h"

#include <cstring>

#include "engine/file_helpers.h"

namespace {

constexpr char CtrlZ = '\x1A';

unsigned long LastTextSerial = 0;

// What the C runtime's text mode makes of a file's bytes: CR LF becomes LF,
// a CR before anything else stays, and Ctrl-Z ends the file. Done by hand so
// that the native build reads sources exactly as the Windows build does.
std::string ToTextMode(const char* bytes, size_t length) {
    // Written through a pointer into room made once: a push_back per byte
    // was a few percent of a translation.
    std::string text(length, '\0');
    char* out = &text[0];
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == CtrlZ) break;
        if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
        *out++ = c;
    }
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

}  // namespace

bool SourceStream::Open(const char* path) {
    Close();
    FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    std::string bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return false;  // stays failed: a half-read source would mislead every pass
    data = ToTextMode(bytes.data(), bytes.size());
    opened = true;
    serial = ++LastTextSerial;
    return true;
}

void SourceStream::OpenText(const char* text, size_t length) {
    Close();
    data = ToTextMode(text, length);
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
        if (end > start && std::fwrite(text + start, 1, end - start, file) != end - start) failed = true;
        if (!found) break;
        if (std::fwrite("\r\n", 1, 2, file) != 2) failed = true;
        start = end + 1;
    }
}

void TextFileWriter::WriteLine(const char* text) {
    Write(text);
    Write("\n", 1);
}

void TextFileWriter::Flush() {
    if (file && std::fflush(file) != 0) failed = true;
}

bool TextFileWriter::Close() {
    if (file) {
        if (std::fclose(file) != 0) failed = true;
        file = nullptr;
    }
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
