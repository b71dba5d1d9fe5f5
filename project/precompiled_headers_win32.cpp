// The precompile on Win32: the time stamps, the hidden compiler, the
// renames. Nothing here tells the user anything: a folder that cannot be
// written (under Program Files), a compiler that cannot precompile, a full
// disk only cost the time g++ takes to read the headers, as before.
#include <windows.h>

#include <string>

#include "project/precompiled_headers.h"
#include "project/project_platform.h"

namespace {

ULONGLONG AsNumber(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool LastWrite(const std::string& path, ULONGLONG& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    time = AsNumber(data.ftLastWriteTime);
    return true;
}

// The newest time stamp of what the headers are made from; false without
// the source (a program folder of an older version: nothing to make).
bool NewestInput(const HeaderPrecompile& job, ULONGLONG& newest) {
    if (!LastWrite(job.source, newest)) return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((job.headerFolder + "\\*.h").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (AsNumber(found.ftLastWriteTime) > newest) newest = AsNumber(found.ftLastWriteTime);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    ULONGLONG time = 0;
    for (const std::string* path : {&job.templatePath, &job.compiler}) {
        if (LastWrite(*path, time) && time > newest) newest = time;
    }
    return true;
}

std::string HeaderPath(const HeaderPrecompile& job, const char* name) { return job.folder + "\\" + name; }

bool UpToDate(const HeaderPrecompile& job, ULONGLONG newest) {
    for (const char* name : PrecompiledHeaderNames) {
        ULONGLONG time = 0;
        if (!LastWrite(HeaderPath(job, name), time) || time < newest) return false;
    }
    return true;
}

// The compiler hidden, its output on NUL; true when it ended with 0.
bool RunHidden(std::string commandLine, const std::string& folder, HANDLE processTree) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr);
    if (nul == INVALID_HANDLE_VALUE) return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    const bool started =
        CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    CloseHandle(nul);
    if (!started) return false;
    if (processTree) AssignProcessToJobObject(processTree, process.hProcess);
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    if (!GetExitCodeProcess(process.hProcess, &code)) code = 1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

// name as a second name of made: a hard link, or a copy renamed into place
// where the disk has none.
bool MakeSecondName(const HeaderPrecompile& job, const std::string& made, const char* name) {
    const std::string path = HeaderPath(job, name);
    DeleteFileA(path.c_str());
    if (CreateHardLinkA(path.c_str(), made.c_str(), nullptr)) return true;
    char copy[MAX_PATH * 2];
    if (!CreateTemporaryFileIn(job.folder.c_str(), "gch", copy, sizeof copy)) return false;
    const bool copied = CopyFileA(made.c_str(), copy, FALSE) && MoveFileReplacing(copy, path.c_str());
    RemoveFile(copy);
    return copied;
}

}  // namespace

bool PrecompileRuntimeHeaders(const HeaderPrecompile& job, void* processTree) {
    if (job.compiler.empty()) return false;
    ULONGLONG newest = 0;
    if (!NewestInput(job, newest)) return false;
    if (UpToDate(job, newest)) return true;
    CreateDirectoryA(job.folder.c_str(), nullptr);
    // Old ones would be taken where the flags match, with the old headers'
    // text: better none while the new one is made.
    for (const char* name : PrecompiledHeaderNames) DeleteFileA(HeaderPath(job, name).c_str());
    // A temporary file of the shared folder, held while it is made: a build
    // beside this one neither takes nor sweeps it, the next build sweeps it
    // when this one was killed.
    char part[MAX_PATH * 2];
    if (!CreateTemporaryFileIn(job.folder.c_str(), "gch", part, sizeof part)) return false;
    const std::string first = HeaderPath(job, PrecompiledHeaderNames[0]);
    const bool made =
        RunHidden("\"" + job.compiler + "\" -c -x c++-header \"" + job.source + "\" -o \"" + part + "\" " + job.flags,
                  job.workingFolder, static_cast<HANDLE>(processTree)) &&
        MoveFileReplacing(part, first.c_str());
    RemoveFile(part);
    if (!made) return false;
    for (size_t i = 1; i < sizeof PrecompiledHeaderNames / sizeof *PrecompiledHeaderNames; ++i) {
        if (!MakeSecondName(job, first, PrecompiledHeaderNames[i])) return false;
    }
    return UpToDate(job, newest);
}
