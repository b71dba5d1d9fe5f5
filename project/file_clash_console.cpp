// Native stand-ins of the file system's view of a path: POSIX calls on the
// path with every backslash read as "/".
#include <sys/stat.h>

#include <string>

#include "project/file_clash.h"
#include "project/project_platform.h"

std::string ComparablePath(const std::string& path) {
    char full[4096];
    if (!GetFullPath(path.c_str(), full, sizeof full, nullptr)) return PathComparisonKey(path);
    return PathComparisonKey(full);
}

std::string FileIdentity(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    struct stat info;
    if (stat(native.c_str(), &info) != 0) return std::string();
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtime);
}
