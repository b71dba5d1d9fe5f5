// The log: one global output stream on the rich-edit log window. Text
// written to it collects in its buffer; each flush appends the collected text
// at the end of the window in "Courier New", in the colour and effects that
// are set on the buffer at that moment (log_stream_win32.cpp; the console
// stand-in writes to standard output).
//
// Writers set Buffer()->colour (a COLORREF: 0x00BBGGRR) and effects (bit 0
// bold) before they write and flush, and set them back to 0 afterwards.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>

class LogStreamBuffer : public std::stringbuf {
public:
    explicit LogStreamBuffer(void* control) : window(control) {}

    void* window;         // the rich-edit control (HWND)
    uint32_t colour = 0;  // for the next flush
    uint32_t effects = 0;

protected:
    // Moves the pending text into the window and empties the buffer.
    int sync() override;
};

class LogStream : public std::ostream {
public:
    explicit LogStream(void* window) : std::ostream(nullptr), buffer(new LogStreamBuffer(window)) { rdbuf(buffer); }
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
    // Text not yet flushed is dropped: at shutdown the window is gone.
    ~LogStream() override { delete buffer; }

    LogStreamBuffer* Buffer() { return buffer; }

    // Writes the window's whole content to path, format 1 plain text or 2
    // rich text, replacing the file; clears the window's modified flag. False
    // (nothing written) when the file cannot be created or the format is
    // neither.
    bool SaveToFile(const char* path, int format);

private:
    LogStreamBuffer* buffer;
};

// Created by start-up on the log window, deleted at shutdown; every log
// writer uses it.
inline LogStream* TheLogStream = nullptr;
