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

// A backslash in path stands for "/", as in the other native stand-ins.
bool PathExists(const char* path, bool directoryOnly) {
    if (!path || !path[0] || std::strpbrk(path, "*?")) return false;
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    struct stat info;
    if (stat(native.c_str(), &info) != 0) return false;
    return !directoryOnly || S_ISDIR(info.st_mode);
}

// The C runtime has handed the file to the system when it was closed.
void FlushFileToDisk(const char*) {}
