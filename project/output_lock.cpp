/*
 * Builds one lock name per output folder by folding its spellings together, and shortens names
 * that exceed the limit with a hash of the folder.
 */
#include "project/output_lock.h"

#include <cstdio>
#include <cstring>

#include "project/project_text.h"

namespace {

const char* const LockPrefix = "QuorvantixOutputFolder:";

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string OutputLockName(const std::string& fullFolder) {
    std::string folder;
    for (const char c : UpperCase(fullFolder)) {
        const bool separator = c == '\\' || c == '/';
        if (separator && !folder.empty() && folder.back() == '/') continue;
        folder += separator ? '/' : c;
    }
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string name = LockPrefix + folder;
    if (name.size() <= OutputLockNameLimit) return name;
    char hash[20];
    std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(Fnv1a(folder)));
    // With a 23-character prefix and "#" plus 16 hex digits, 259 - 23 - 17 leaves 219. A folder
    // reaching this line has at least 237 characters, so substr never starts below zero.
    const size_t kept = OutputLockNameLimit - std::strlen(LockPrefix) - std::strlen(hash);
    return LockPrefix + folder.substr(folder.size() - kept) + hash;
}
