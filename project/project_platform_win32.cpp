// The project's file-system calls on Win32.
#include <windows.h>

#include <cstring>
#include <ctime>

#include "project/project_platform.h"

bool GetFullPath(const char* path, char* out, size_t outSize, size_t* fileName) {
    char* filePart = nullptr;
    DWORD length = GetFullPathNameA(path, static_cast<DWORD>(outSize), out, &filePart);
    if (length == 0 || length >= outSize) {
        if (outSize) out[0] = '\0';
        return false;
    }
    if (fileName) *fileName = filePart ? static_cast<size_t>(filePart - out) : length;
    return true;
}

bool GetCurrentFolder(char* out, size_t outSize) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(outSize), out);
    if (length == 0 || length >= outSize) return false;
    // A drive root keeps its backslash in the system's answer ("C:\").
    if (length > 3 && out[length - 1] == '\\') out[length - 1] = '\0';
    return true;
}

bool SetCurrentFolder(const char* folder) { return SetCurrentDirectoryA(folder) != 0; }

bool CreateTemporaryFile(const char* prefix, char* out, size_t outSize) {
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return false;
    char name[MAX_PATH + 1];
    if (GetTempFileNameA(folder, prefix, 0, name) == 0) return false;
    if (std::strlen(name) >= outSize) {
        DeleteFileA(name);
        return false;
    }
    std::strcpy(out, name);
    return true;
}

bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }

bool MoveFileReplacing(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFileReplacing(const char* from, const char* to) { return CopyFileA(from, to, FALSE) != 0; }

bool CreateFolder(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }

uint32_t CurrentUnixTime() { return static_cast<uint32_t>(std::time(nullptr)); }
