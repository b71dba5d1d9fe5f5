// The project's file-system calls on Win32.
#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "project/project_platform.h"

namespace {

// Each temporary file of ours has a companion of the same name with ".lck"
// that this process holds open, shared with nobody and deleted on close: it
// goes when the process ends, however it ends. So a temporary file whose
// companion is missing or free is left over from a run that was killed,
// while one of a build running beside this one is not touched. Files and
// companions are made and swept under one named mutex: a sweep never falls
// between a file and its companion.
struct HeldTemporaryFile {
    std::string path;
    HANDLE companion;
};
std::vector<HeldTemporaryFile> heldTemporaryFiles;
// The make runner's thread makes and removes them too.
SRWLOCK heldTemporaryFilesLock = SRWLOCK_INIT;

std::string CompanionOf(const std::string& path) { return path.substr(0, path.find_last_of('.')) + ".lck"; }

void RemoveLeftOverFilesIn(const std::string& folder, const char* prefix) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + prefix + "*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string path = folder + found.cFileName;
        if (DeleteFileA(CompanionOf(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The mutex under which temporary files are made and swept (null when there
// is none); EndSweep lets it go.
HANDLE BeginSweep() {
    HANDLE sweep = CreateMutexA(nullptr, FALSE, "QuorvantixTemporaryFiles");
    // An owner that died holding the mutex leaves it abandoned, not locked.
    if (sweep) WaitForSingleObject(sweep, 10000);
    return sweep;
}

void EndSweep(HANDLE sweep) {
    if (!sweep) return;
    ReleaseMutex(sweep);
    CloseHandle(sweep);
}

std::string TemporaryFolder() {
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return std::string();
    return folder;
}

}  // namespace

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
    const std::string folder = TemporaryFolder();
    return !folder.empty() && CreateTemporaryFileIn(folder.c_str(), prefix, out, outSize);
}

void RemoveLeftOverTemporaryFiles(const char* prefix) {
    const std::string folder = TemporaryFolder();
    if (folder.empty()) return;
    HANDLE sweep = BeginSweep();
    RemoveLeftOverFilesIn(folder, prefix);
    EndSweep(sweep);
}

bool CreateTemporaryFileIn(const char* folder, const char* prefix, char* out, size_t outSize) {
    std::string within = folder;
    if (within.empty() || (within.back() != '\\' && within.back() != '/')) within += '\\';
    HANDLE sweep = BeginSweep();
    RemoveLeftOverFilesIn(within, prefix);
    char name[MAX_PATH + 1];
    bool made = GetTempFileNameA(within.c_str(), prefix, 0, name) != 0;
    if (made && std::strlen(name) >= outSize) {
        DeleteFileA(name);
        made = false;
    }
    if (made) {
        HANDLE companion = CreateFileA(CompanionOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (companion != INVALID_HANDLE_VALUE) {
            AcquireSRWLockExclusive(&heldTemporaryFilesLock);
            heldTemporaryFiles.push_back({name, companion});
            ReleaseSRWLockExclusive(&heldTemporaryFilesLock);
        }
        std::strcpy(out, name);
    }
    EndSweep(sweep);
    return made;
}

bool RemoveFile(const char* path) {
    const bool removed = DeleteFileA(path) != 0;
    AcquireSRWLockExclusive(&heldTemporaryFilesLock);
    for (size_t i = 0; i < heldTemporaryFiles.size(); ++i) {
        if (heldTemporaryFiles[i].path == path) {
            CloseHandle(heldTemporaryFiles[i].companion);
            heldTemporaryFiles.erase(heldTemporaryFiles.begin() + static_cast<long>(i));
            break;
        }
    }
    ReleaseSRWLockExclusive(&heldTemporaryFilesLock);
    return removed;
}

bool MoveFileReplacing(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFileReplacing(const char* from, const char* to) { return CopyFileA(from, to, FALSE) != 0; }

bool FailedForFullDisk() {
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

std::string DiskOf(const char* path) {
    char volume[MAX_PATH * 2];
    return GetVolumePathNameA(path, volume, sizeof volume) ? volume : path;
}

bool CreateFolder(const char* path) { return CreateDirectoryA(path, nullptr) != 0; }

uint32_t CurrentUnixTime() { return static_cast<uint32_t>(std::time(nullptr)); }
