// The log: one global output stream on the rich-edit log window. Text
// written to it collects in its buffer; each flush hands the collected text
// on for the end of the window in "Courier New", in the colour and effects
// that are set on the buffer at that moment (log_stream_win32.cpp; the
// console stand-in writes to standard output). The window takes what was
// flushed in batches: at once when it has taken nothing for a while, else
// when a short wait is over (a thread timer of the GUI thread) or when
// ShowPending is called, which whoever reads or edits the window's text
// calls first. An append to a visible rich-edit control under Wine costs
// some 12 ms however short its text: a build telling 100,000 warnings, a
// flush each, spent its time there.
//
// Writers set Buffer()->colour (a COLORREF: 0x00BBGGRR) and effects (bit 0
// bold) before they write and flush, and set them back to 0 afterwards.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

class LogStreamBuffer : public std::stringbuf {
public:
    explicit LogStreamBuffer(void* control) : window(control) {}
    ~LogStreamBuffer() override;
    LogStreamBuffer(const LogStreamBuffer&) = delete;
    LogStreamBuffer& operator=(const LogStreamBuffer&) = delete;

    // Puts everything flushed so far into the window now.
    void ShowPending();

    void* window;         // the rich-edit control (HWND)
    uint32_t colour = 0;  // for the next flush
    uint32_t effects = 0;

protected:
    // Moves the collected text, with the format set now, to the pieces that
    // wait for the window, and empties the buffer.
    int sync() override;

private:
    struct Piece {
        std::string text;
        uint32_t colour;
        uint32_t effects;
    };
    std::vector<Piece> pending;  // in the order flushed; neighbours differ in format
    uint32_t shownAt = 0;        // tick count of the last append to the window
    uint32_t wait = 0;           // how long after it the next one may come
    uintptr_t timer = 0;
};

class LogStream : public std::ostream {
public:
    explicit LogStream(void* window) : std::ostream(nullptr), buffer(new LogStreamBuffer(window)) { rdbuf(buffer); }
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
    // Text not yet in the window is dropped: at shutdown the window is gone.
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
