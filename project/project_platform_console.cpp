// Native stand-ins of the project's file-system calls: POSIX calls on the
// path with every backslash read as "/", so the Windows-form paths the
// project builds work in native tests.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/file_helpers.h"
#include "project/project_platform.h"

namespace {

// A null path becomes an empty text, which the POSIX calls below refuse as they do a missing file.
std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

// The terminating NUL counts: a text of 259 characters needs an outSize of at least 260. When it
// does not fit, out stays untouched.
bool CopyIfFits(const std::string& text, char* out, size_t outSize) {
    if (text.size() >= outSize) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool GetFullPath(const char* path, char* out, size_t outSize, size_t* fileName) {
    std::string full = path;
    // Drive paths count as absolute, as they do on Windows.
    const bool absolute =
        !full.empty() && (full[0] == '/' || full[0] == '\\' || full.find(":\\") != std::string::npos ||
                          full.find(":/") != std::string::npos);
    if (!absolute) {
        char current[4096];
        if (!getcwd(current, sizeof current)) return false;
        full = std::string(current) + "/" + full;
    }
    // With one kind of separator, the single search below finds the last one whichever way the
    // caller wrote it.
    for (char& c : full) {
        if (c == '/') c = '\\';
    }
    size_t slash = full.find_last_of('\\');
    // After a trailing separator, slash + 1 is the length of the whole text, the value that stands
    // for a folder.
    if (fileName) *fileName = slash == std::string::npos ? 0 : slash + 1;
    return CopyIfFits(full, out, outSize);
}

bool GetCurrentFolder(char* out, size_t outSize) {
    char current[4096];
    if (!getcwd(current, sizeof current)) return false;
    return CopyIfFits(current, out, outSize);
}

bool SetCurrentFolder(const char* folder) { return chdir(NativePath(folder).c_str()) == 0; }

bool CreateTemporaryFile(const char* prefix, char* out, size_t outSize) {
    const char* folder = std::getenv("TMPDIR");
    return CreateTemporaryFileIn(folder && folder[0] ? folder : "/tmp", prefix, out, outSize);
}

bool CreateTemporaryFileIn(const char* folder, const char* prefix, char* out, size_t outSize) {
    std::string name = NativePath(folder) + "/" + prefix + "XXXXXX";
    // mkstemp overwrites the six X in place and creates the file in the same step, so no other
    // process can get the same name.
    int handle = mkstemp(name.data());
    if (handle < 0) return false;
    close(handle);
    if (CopyIfFits(name, out, outSize)) return true;
    // The caller gets no name to remove the file by, so it has to go here.
    unlink(name.c_str());
    return false;
}

bool RemoveFile(const char* path) { return unlink(NativePath(path).c_str()) == 0; }

// No run natively holds its files: a sweep could not tell whose they are.
void RemoveLeftOverTemporaryFiles(const char*) {}

bool MoveFileReplacing(const char* from, const char* to) {
    // rename replaces the target in one step only within one file system; the project's ".tmp"
    // file lies beside its target for that.
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool CopyFileReplacing(const char* from, const char* to) {
    FILE* in = OpenFile(from, "rb");
    if (!in) return false;
    FILE* out = OpenFile(to, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (std::fwrite(buffer, 1, got, out) != got) ok = false;
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

// An existing folder counts as a failure too.
bool CreateFolder(const char* path) { return mkdir(NativePath(path).c_str(), 0777) == 0; }

uint32_t CurrentUnixTime() { return static_cast<uint32_t>(std::time(nullptr)); }

bool FailedForFullDisk() { return errno == ENOSPC; }

std::string DiskOf(const char* path) { return path; }
