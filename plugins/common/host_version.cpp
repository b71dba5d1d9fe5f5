#include "plugins/common/host_version.h"

#include <cctype>
#include <cstring>

namespace {

struct Version {
    long major = 0;
    long minor = 0;
    unsigned char letter = 0;  // 0: none
};

// A run of digits as a number (none reads as 0); long runs stop growing
// instead of overflowing.
long ReadNumber(const char*& text) {
    long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        if (value < 100000000) value = value * 10 + (*text - '0');
    }
    return value;
}

// The numbers are read whole, so "1.10" is a later version than "1.9".
Version ReadVersion(const char* text) {
    Version version;
    version.major = ReadNumber(text);
    if (*text == '.') ++text;
    version.minor = ReadNumber(text);
    if (*text && *text != '-') version.letter = static_cast<unsigned char>(*text);
    return version;
}

}  // namespace

bool IsHostVersionAtLeast(const char* required, const char* host) {
    if (!required || !host) return false;
    const Version want = ReadVersion(required);
    const Version have = ReadVersion(host);
    if (have.major != want.major) return have.major > want.major;
    if (have.minor != want.minor) return have.minor > want.minor;
    if (!have.letter) return !want.letter;
    return !want.letter || have.letter >= want.letter;
}
