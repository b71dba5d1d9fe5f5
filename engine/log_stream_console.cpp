// Console stand-in of the log window: each flushed piece goes to standard
// output, without colour.
#include <cstdio>
#include <string>

#include "engine/log_stream.h"

LogStreamBuffer::~LogStreamBuffer() = default;

void LogStreamBuffer::ShowPending() {}

int LogStreamBuffer::sync() {
    std::string text(pbase(), pptr());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    str(std::string());
    return 0;
}

bool LogStream::SaveToFile(const char*, int) { return false; }
