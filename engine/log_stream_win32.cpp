#include <windows.h>
#include <richedit.h>

#include <cstring>
#include <string>

#include "engine/log_stream.h"

namespace {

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

int LogStreamBuffer::sync() {
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_COLOR;
    format.dwEffects = effects;
    format.crTextColor = colour;
    format.bPitchAndFamily = FIXED_PITCH;
    std::strcpy(format.szFaceName, "Courier New");

    std::string text(pbase(), pptr());
    HWND control = static_cast<HWND>(window);
    // Even an empty piece goes through, so the format at the end is set.
    SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageA(control, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(control, EM_SCROLLCARET, 0, 0);
    str(std::string());
    return 0;
}

bool LogStream::SaveToFile(const char* path, int format) {
    WPARAM streamFormat;
    if (format == 1)
        streamFormat = SF_TEXT;
    else if (format == 2)
        streamFormat = SF_RTF;
    else
        return false;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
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
