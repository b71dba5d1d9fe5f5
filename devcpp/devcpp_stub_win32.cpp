// The Windows side of a compiler folder for Wine: bin/g++.exe,
// bin/mingw32-make.exe and bin/windres.exe are copies of this program.
// Wine starts a native Linux program from CreateProcess without giving the
// caller a process handle, so cmd would go on with make.bat (and end it)
// while the native tool still runs, and the tool's output would not reach
// the pipes of the caller. This program starts the native tool of its name
// (bin/native/<name>) and hands it three things: a file for its output, a
// status file and the current directory. It copies the output to its own
// standard output as it grows (from UTF-8 into the OEM code page), waits for
// the status file and ends with the tool's exit code. The tool's standard
// input is one end of a loopback connection whose other end only this
// program holds: Wine passes a socket to a native program as a Unix socket,
// so the native side reads end of file as soon as this program has ended,
// however it ended, and ends the tool with it. The two files in the Wine
// temporary folder ("qdo*.tmp", "qds*.tmp") are made as Quorvantix makes
// its own (project/project_platform.h): each with a companion held open by
// this program, so that the next stub or the next start of Quorvantix
// removes those a killed run left behind, never those of a stub that runs.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "project/project_platform.h"

namespace {

std::string OwnPath() {
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return "";
    return std::string(path, length);
}

// The command line after the program's own name, as Windows passed it.
const char* Arguments(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

std::string TemporaryFile(const char* prefix) {
    char name[MAX_PATH + 1];
    return CreateTemporaryFile(prefix, name, sizeof name) ? name : "";
}

void WriteOut(HANDLE out, const char* bytes, DWORD count) {
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(out, bytes, count, &written, nullptr) || written == 0) return;
        bytes += written;
        count -= written;
    }
}

// The native tools write UTF-8 (the file names make echoes), the make runner
// reads OEM text: whole UTF-8 sequences go out in the OEM code page, and one
// cut by the end of a read waits in pending for the rest.
void WriteAsOem(HANDLE out, std::string& pending, bool all) {
    size_t cut = pending.size();
    if (!all) {
        // back to the lead byte of the last sequence; keep it when incomplete
        size_t lead = cut;
        while (lead > 0 && cut - lead < 4 && (static_cast<unsigned char>(pending[lead - 1]) & 0xC0) == 0x80) --lead;
        if (lead > 0) {
            const unsigned char first = static_cast<unsigned char>(pending[lead - 1]);
            const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (cut - (lead - 1) < length) cut = lead - 1;
        }
    }
    if (cut == 0) return;
    const int wide = MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(cut), nullptr, 0);
    std::wstring text(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(cut), &text[0], wide);
    const int narrow = WideCharToMultiByte(CP_OEMCP, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string oem(narrow, '\0');
    WideCharToMultiByte(CP_OEMCP, 0, text.data(), wide, &oem[0], narrow, nullptr, nullptr);
    WriteOut(out, oem.data(), static_cast<DWORD>(oem.size()));
    pending.erase(0, cut);
}

// Copies what the tool wrote since the last call.
void Relay(HANDLE log, HANDLE out, std::string& pending) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(log, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        WriteAsOem(out, pending, false);
    }
}

// "exit N" once the tool has ended; "pid N" while it runs; empty before.
std::string ReadStatus(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    char buffer[64] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

// The native tool's process, seen through Wine's view of the Linux /proc
// (a zombie counts as ended: nobody may reap it here).
bool NativeProcessAlive(const std::string& status) {
    unsigned long pid = 0;
    if (std::sscanf(status.c_str(), "pid %lu", &pid) != 1 || pid == 0) return true;
    char path[64];
    std::snprintf(path, sizeof path, "Z:\\proc\\%lu\\stat", pid);
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[256] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &got, nullptr);
    CloseHandle(file);
    // "PID (name) STATE ..."; the name may hold blanks and parentheses
    const char* end = std::strrchr(buffer, ')');
    return !(end && end[1] == ' ' && (end[2] == 'Z' || end[2] == 'X'));
}

// A connected pair of loopback sockets: first for the tool, second kept
// here. False when the system gives none (the tool then runs unwatched).
bool ConnectedPair(SOCKET& tool, SOCKET& kept) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    tool = kept = INVALID_SOCKET;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        tool = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (tool != INVALID_SOCKET && connect(tool, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            kept = accept(listener, nullptr, nullptr);
        }
    }
    closesocket(listener);
    if (kept != INVALID_SOCKET) return true;
    if (tool != INVALID_SOCKET) closesocket(tool);
    tool = INVALID_SOCKET;
    return false;
}

int Fail(const char* text, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), text);
    return 127;
}

}  // namespace

int main() {
    const std::string self = OwnPath();
    const size_t slash = self.find_last_of('\\');
    if (slash == std::string::npos) return Fail("eigener Pfad unbekannt", "devcpp");
    const std::string tool = self.substr(0, slash + 1) + "native\\" + self.substr(slash + 1);
    if (GetFileAttributesA(tool.c_str()) == INVALID_FILE_ATTRIBUTES) return Fail("nicht gefunden", tool);

    char folder[MAX_PATH + 1];
    DWORD folderLength = GetCurrentDirectoryA(sizeof folder, folder);
    if (folderLength == 0 || folderLength >= sizeof folder) return Fail("aktueller Ordner unbekannt", tool);
    const std::string logPath = TemporaryFile("qdo");
    const std::string statusPath = TemporaryFile("qds");
    if (logPath.empty() || statusPath.empty()) {
        if (!logPath.empty()) RemoveFile(logPath.c_str());
        if (!statusPath.empty()) RemoveFile(statusPath.c_str());
        return Fail("keine temporäre Datei", tool);
    }
    // The status file stays empty until the tool has started and replaces
    // it. It is not removed meanwhile: a free name may be handed to a stub
    // started beside this one, which would read this tool's status and
    // remove it before this stub saw it.

    std::string commandLine = "\"" + tool + "\" --relay \"" + logPath + "\" \"" + statusPath + "\" \"" +
                              std::string(folder, folderLength) + "\" " + Arguments(GetCommandLineA());
    // The native side reads the Makefile in this code page.
    SetEnvironmentVariableA("QVX_ANSI_CODE_PAGE", std::to_string(GetACP()).c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    SOCKET toolEnd = INVALID_SOCKET, keptEnd = INVALID_SOCKET;
    if (ConnectedPair(toolEnd, keptEnd)) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = reinterpret_cast<HANDLE>(toolEnd);
        startup.hStdOutput = INVALID_HANDLE_VALUE;
        startup.hStdError = INVALID_HANDLE_VALUE;
    }
    PROCESS_INFORMATION process = {};
    const bool started =
        CreateProcessA(tool.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (toolEnd != INVALID_SOCKET) closesocket(toolEnd);
    if (!started) {
        RemoveFile(logPath.c_str());
        RemoveFile(statusPath.c_str());
        return Fail("kann nicht gestartet werden", tool);
    }
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);

    HANDLE log = CreateFileA(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    int code = -1;
    std::string pending;
    // No handle to wait on: the status file is the tool's only sign of life.
    // While it is empty the tool is starting (exec cannot fail silently: the
    // file was checked above); after "pid N" its /proc entry must stay.
    for (DWORD waited = 0;; waited += 10) {
        if (log != INVALID_HANDLE_VALUE) Relay(log, out, pending);
        const std::string status = ReadStatus(statusPath);
        if (std::sscanf(status.c_str(), "exit %d", &code) == 1) break;
        if (status.empty() ? waited > 60000 : !NativeProcessAlive(status)) {
            // The tool writes its exit code before it ends: it may have
            // done so since the status was read.
            if (std::sscanf(ReadStatus(statusPath).c_str(), "exit %d", &code) == 1) break;
            if (log != INVALID_HANDLE_VALUE) Relay(log, out, pending);
            Fail(status.empty() ? "startet nicht" : "unerwartet beendet", tool);
            code = 127;
            break;
        }
        Sleep(10);
    }
    if (log != INVALID_HANDLE_VALUE) {
        Relay(log, out, pending);
        WriteAsOem(out, pending, true);
        CloseHandle(log);
    }
    RemoveFile(logPath.c_str());
    RemoveFile(statusPath.c_str());
    if (keptEnd != INVALID_SOCKET) closesocket(keptEnd);
    return code;
}
