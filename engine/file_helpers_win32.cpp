/*
 * Wraps Win32 calls for path lookup, backup copies, code-page conversion, rich-edit streaming and
 * starting Explorer. Path queries go through FindFirstFileA, and the backup search reuses
 * PathExists to find a free name. Loading and saving a control share one route: open the file,
 * hand the handle to StreamRichEdit, which passes it to a read or write callback as the cookie and
 * closes it, then clear the modified flag on success. The functions keep no state between calls.
 */
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/file_helpers.h"

namespace {

bool HasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// The size must be strictly below outSize because the NUL is copied too: 291 characters fit in 292
// bytes, 292 do not. On false, out is untouched.
bool CopyIfFits(const std::string& text, char* out, size_t outSize) {
    if (text.size() >= outSize) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The control calls this repeatedly until it reports zero bytes, which ends the stream; a nonzero
// result aborts it and shows up in dwError.
DWORD CALLBACK ReadFromFile(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    DWORD read = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &read, nullptr)) {
        *done = 0;
        return 1;
    }
    // A line break split between two reads would come in as two: the
    // carriage return waits for the next read.
    if (read > 1 && buffer[read - 1] == '\r' &&
        SetFilePointer(reinterpret_cast<HANDLE>(cookie), -1, nullptr, FILE_CURRENT) != INVALID_SET_FILE_POINTER) {
        // If 4096 bytes end in a carriage return, 4095 are reported and the next read starts at
        // that return. A read of one byte is exempt, since reporting zero would end the stream
        // early.
        --read;
    }
    *done = static_cast<LONG>(read);
    return 0;
}

DWORD CALLBACK WriteToFile(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &written, nullptr)) {
        *done = 0;
        return 1;
    }
    *done = static_cast<LONG>(written);
    return 0;
}

// Streams between the control and an open file; true when the control
// reported no error. The file is closed in every case.
bool StreamRichEdit(HWND window, HANDLE file, UINT message, WPARAM format) {
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(file);
    stream.pfnCallback = message == EM_STREAMIN ? ReadFromFile : WriteToFile;
    // SendMessageA returns only after the callbacks have run, so the handle can be closed right
    // behind it.
    SendMessageA(window, message, format, reinterpret_cast<LPARAM>(&stream));
    CloseHandle(file);
    return stream.dwError == 0;
}

OSVERSIONINFOA GetSystemVersion() {
    OSVERSIONINFOA info = {};
    // GetVersionExA checks this size and fails without it; the structure would then stay zero.
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return info;
}

}  // namespace

// Walks the path component by component: prefix keeps the spelling given, for the searches, while
// result collects the stored names. For "C:\PROGRA~1\new.txt", "C:" is copied, "C:\PROGRA~1" may
// be found as "Program Files", and a missing "new.txt" stays as written.
bool GetLongPathForm(const char* path, char* out, size_t outSize) {
    if (outSize == 0) return false;
    std::string result;
    std::string prefix;
    const char* component = path;
    for (;;) {
        const char* end = std::strchr(component, '\\');
        std::string name = end ? std::string(component, end) : std::string(component);
        if (name.empty() && !end) break;  // the path ended in "\"
        prefix += name;
        // Drives, dots and wildcards are never looked up: a search for them
        // would answer with some other entry's name.
        bool lookUp = !name.empty() && name.find(':') == std::string::npos && name != "." && name != ".." &&
                      !HasWildcard(name.c_str());
        WIN32_FIND_DATAA found;
        HANDLE search = lookUp ? FindFirstFileA(prefix.c_str(), &found) : INVALID_HANDLE_VALUE;
        if (search != INVALID_HANDLE_VALUE) {
            result += found.cFileName;
            FindClose(search);
        } else {
            result += name;
        }
        result += '\\';
        prefix += '\\';
        if (!end) break;
        component = end + 1;
    }
    size_t length = result.size();
    // The loop puts a backslash behind every component. It is dropped here, except after a colon,
    // where "C:\" must stay a root.
    if (length > 0 && result[length - 1] == '\\' && !(length >= 2 && result[length - 2] == ':')) {
        result.pop_back();
    }
    if (CopyIfFits(result, out, outSize)) return true;
    if (!CopyIfFits(path, out, outSize)) out[0] = '\0';
    return false;
}

bool PathExists(const char* path, bool directoryOnly) {
    if (!path || !path[0] || HasWildcard(path)) return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return !directoryOnly || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeBackupCopy(const char* path, char* outBackupPath) {
    outBackupPath[0] = '\0';
    char full[BackupPathSize];
    char* fileName = nullptr;
    DWORD length = GetFullPathNameA(path, sizeof full, full, &fileName);
    // When the buffer is too small, the call returns the size it needs, so a length at or above
    // the buffer size means full was not filled.
    if (length == 0 || length >= sizeof full) return false;
    std::string base(full);
    if (fileName) {
        size_t dot = base.find('.', static_cast<size_t>(fileName - full));
        if (dot != std::string::npos) base.resize(dot);
    }
    base += ".bak";
    std::string backup = base;
    // Folders of that name count as taken too. The last name tried is ".bak99999".
    for (unsigned number = 1; PathExists(backup.c_str(), false); ++number) {
        if (number > 99999) return false;
        backup = base + std::to_string(number);
    }
    if (!CopyIfFits(backup, outBackupPath, BackupPathSize)) return false;
    // The backup path is already in outBackupPath if this fails. TRUE refuses to overwrite a file
    // created since the PathExists check.
    return CopyFileA(path, outBackupPath, TRUE) != 0;
}

bool ToBatchFileText(const std::string& text, std::string& out) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII reads the same in both code pages. This also settles empty text, for which the
    // conversion calls below would return 0, their failure value.
    if (ascii) {
        out = text;
        return true;
    }
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    if (wideLength == 0 || MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], wideLength) != wideLength) {
        return false;
    }
    // No best fit: a character the OEM code page lacks must not turn into a
    // look-alike that names another file.
    BOOL lost = FALSE;
    const int length =
        WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lost);
    if (length == 0 || lost) return false;
    std::string converted(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &converted[0], length, nullptr,
                            &lost) != length ||
        lost) {
        return false;
    }
    // out is assigned only after both conversions succeeded.
    out = std::move(converted);
    return true;
}

void FlushFileToDisk(const char* path) {
    // FlushFileBuffers needs write access, and OPEN_EXISTING keeps a missing file from being
    // created.
    HANDLE file =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(file);
    CloseHandle(file);
}

FILE* OpenFile(const char* path, const char* mode) { return path ? std::fopen(path, mode) : nullptr; }

bool IsWin9x() { return GetSystemVersion().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }

bool IsVistaOrLater() { return GetSystemVersion().dwMajorVersion > 5; }

bool LoadRichEditFromFile(void* window, const char* path) {
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    HWND control = static_cast<HWND>(window);
    // StreamRichEdit has closed the file by now, even on failure, so no path here closes it again.
    if (!StreamRichEdit(control, file, EM_STREAMIN, SF_TEXT)) return false;
    SendMessageA(control, EM_SETMODIFY, 0, 0);
    return true;
}

bool SaveRichEditToFile(void* window, const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    HWND control = static_cast<HWND>(window);
    if (!StreamRichEdit(control, file, EM_STREAMOUT, SF_TEXT)) return false;
    SendMessageA(control, EM_SETMODIFY, 0, 0);
    return true;
}

void OpenExplorerAt(const char* folder) {
    // The quotes keep a folder with spaces or commas together as one argument.
    std::string commandLine = std::string("explorer.exe /n,/e,\"") + folder + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return;
    }
    // Closing these handles doesn't end Explorer; it only releases this process's references.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
