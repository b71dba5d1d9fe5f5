// Console stand-in of the platform's path helper: no file system to ask for
// long names, so a path is its own long form.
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
