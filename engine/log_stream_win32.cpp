/*
 * Collects flushed log text as pieces of one format and appends them to the rich-edit window in
 * batches. A flush queues its text, then either empties the queue at once or leaves that to a
 * thread timer, which needs the thread's message loop to run. Emptying the queue measures its own
 * cost and sets the wait before the next batch from it. Saving empties the queue first, then
 * streams the window's content to a file.
 */
#include <windows.h>
#include <richedit.h>

#include <cstring>
#include <string>

#include "engine/log_stream.h"

namespace {

// A non-zero result stops the streaming and shows up in the stream's dwError, which SaveToFile
// tests.
DWORD CALLBACK WriteLogChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &written, nullptr)) {
        *done = 0;
        return 1;
    }
    *done = static_cast<LONG>(written);
    return 0;
}

}  // namespace

namespace {

// The wait between two appends follows what the last one cost, so that the
// window's appends take at most a fifth of the time.
constexpr DWORD ShortestWait = 100;
constexpr DWORD LongestWait = 1000;

// The buffer whose timer runs (the program has one log).
LogStreamBuffer* waitingBuffer = nullptr;

// A timer callback gets no pointer to the buffer, so it finds it through waitingBuffer.
void CALLBACK ShowWaitingText(HWND, UINT, UINT_PTR, DWORD) {
    if (waitingBuffer) waitingBuffer->ShowPending();
}

}  // namespace

LogStreamBuffer::~LogStreamBuffer() {
    if (timer) KillTimer(nullptr, timer);
    if (waitingBuffer == this) waitingBuffer = nullptr;
}

int LogStreamBuffer::sync() {
    std::string text(pbase(), pptr());
    str(std::string());
    if (!text.empty()) {
        // Text in an unchanged format joins the last piece, which saves a separate append to the
        // window.
        if (!pending.empty() && pending.back().colour == colour && pending.back().effects == effects) {
            pending.back().text += text;
        } else {
            pending.push_back({text, colour, effects});
        }
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. As wait starts at 0, the first flush is shown at once.
    const DWORD since = GetTickCount() - shownAt;
    if (since >= wait) {
        ShowPending();
    } else if (!timer && !pending.empty()) {
        timer = SetTimer(nullptr, 0, wait - since, ShowWaitingText);
        waitingBuffer = this;
    }
    return 0;
}

void LogStreamBuffer::ShowPending() {
    // A timer set by SetTimer repeats until killed, so it is stopped here even when nothing is
    // pending.
    if (timer) KillTimer(nullptr, timer);
    timer = 0;
    if (waitingBuffer == this) waitingBuffer = nullptr;
    if (pending.empty()) return;
    const DWORD start = GetTickCount();
    HWND control = static_cast<HWND>(window);
    for (const Piece& piece : pending) {
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_COLOR;
        format.dwEffects = piece.effects;
        format.crTextColor = piece.colour;
        format.bPitchAndFamily = FIXED_PITCH;
        std::strcpy(format.szFaceName, "Courier New");
        // The selection is empty when the format is set, so the format applies to the text
        // inserted next and earlier text keeps its own.
        SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        SendMessageA(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        SendMessageA(control, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(piece.text.c_str()));
    }
    SendMessageA(control, EM_SCROLLCARET, 0, 0);
    pending.clear();
    shownAt = GetTickCount();
    const DWORD cost = shownAt - start;
    // An append of 10 ms gives 50, raised to 100; 50 ms gives 250; 300 ms gives 1500, cut to 1000.
    wait = cost * 5 < ShortestWait ? ShortestWait : cost * 5 > LongestWait ? LongestWait : cost * 5;
}

bool LogStream::SaveToFile(const char* path, int format) {
    WPARAM streamFormat;
    // The format is checked before the file is created, so a wrong one leaves an existing file
    // untouched.
    if (format == 1)
        streamFormat = SF_TEXT;
    else if (format == 2)
        streamFormat = SF_RTF;
    else
        return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    buffer->ShowPending();
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(file);
    stream.pfnCallback = WriteLogChunk;
    HWND control = static_cast<HWND>(buffer->window);
    SendMessageA(control, EM_STREAMOUT, streamFormat, reinterpret_cast<LPARAM>(&stream));
    CloseHandle(file);
    if (stream.dwError != 0) return false;
    SendMessageA(control, EM_SETMODIFY, 0, 0);
    return true;
}
