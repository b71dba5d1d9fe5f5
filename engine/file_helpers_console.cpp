// Console stand-ins of the platform's path helpers: no file system to ask for
// long names, so a path is its own long form; existence is asked with stat.
#include <cstring>

#include "engine/file_helpers.h"

bool GetLongPathForm(const char* path, char* out, size_t outSize) {
    if (outSize == 0) return false;
    size_t length = std::strlen(path);
    if (length >= outSize) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, path, length + 1);
    return true;
}

#include <sys/stat.h>

#include <string>

namespace {

// A backslash in a path stands for "/", as in the other native stand-ins.
std::string NativeForm(const char* path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

}  // namespace

bool PathExists(const char* path, bool directoryOnly) {
    if (!path || !path[0] || std::strpbrk(path, "*?")) return false;
    struct stat info;
    if (stat(NativeForm(path).c_str(), &info) != 0) return false;
    return !directoryOnly || S_ISDIR(info.st_mode);
}

FILE* OpenFile(const char* path, const char* mode) {
    return path ? std::fopen(NativeForm(path).c_str(), mode) : nullptr;
}

// The C runtime has handed the file to the system when it was closed.
void FlushFileToDisk(const char*) {}

bool ToBatchFileText(const std::string& text, std::string& out) {
    out = text;
    return true;
}
