// make.bat and produced programs run under Wine as the program runs them,
// for whole-build tests. Each wait is bounded; a run that does not end is a
// test failure, not a hang.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "support/win32_windows.h"

struct PipeReader {
    HANDLE pipe;
    std::string* text;
};

inline DWORD WINAPI ReadPipe(void* context) {
    PipeReader* reader = static_cast<PipeReader*>(context);
    char buffer[1024];
    DWORD got = 0;
    while (ReadFile(reader->pipe, buffer, sizeof buffer, &got, nullptr) && got) reader->text->append(buffer, got);
    return 0;
}

// Runs make.bat the way the program does: through the command interpreter,
// hidden, its output piped back, standard input from NUL, the compiler's bin
// folder on PATH. Returns what it wrote; an empty string and a failure when
// it does not end in time.
inline std::string RunMakeBat(const std::string& folder, const std::string& compilerBin) {
    std::string path(4096, '\0');
    path.resize(GetEnvironmentVariableA("PATH", &path[0], static_cast<DWORD>(path.size())));
    if (path.find(compilerBin) == std::string::npos) {
        SetEnvironmentVariableA("PATH", (path + ";" + compilerBin).c_str());
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nul;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::string commandLine = "\"" + folder + "make.bat\"";
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessRetrying(nullptr, &commandLine[0], TRUE, 0, folder.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    CloseHandle(nul);
    std::string output;
    if (!started) {
        ADD_FAILURE() << "make.bat does not start: " << GetLastError();
        CloseHandle(readEnd);
        return output;
    }
    // The reader ends when every holder of the write end is gone.
    PipeReader reader = {readEnd, &output};
    HANDLE thread = CreateThread(nullptr, 0, ReadPipe, &reader, 0, nullptr);
    if (WaitForSingleObject(process.hProcess, 240000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "make.bat has not ended after four minutes";
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(readEnd);
    return output;
}

// Runs a produced program with QVX_TEXT_LOG set and returns its text log.
inline std::string RunProgram(const std::filesystem::path& program) {
    TempFolder logFolder;
    const std::string log = logFolder.File("text.log");
    SetEnvironmentVariableA("QVX_TEXT_LOG", log.c_str());
    std::string commandLine = "\"" + program.string() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessRetrying(nullptr, &commandLine[0], FALSE, 0,
                                               program.parent_path().string().c_str(), &startup, &process);
    SetEnvironmentVariableA("QVX_TEXT_LOG", nullptr);
    if (!started) {
        ADD_FAILURE() << program << " does not start: " << GetLastError();
        return "";
    }
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << program << " has not ended after a minute";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return logFolder.Read("text.log");
}
