#include "plugins/common/host_version.h"

#include <cstring>
#include <initializer_list>

bool IsHostVersionAtLeast(const char* required, const char* host) {
    if (!required || !host) return false;
    char copy[32] = {};
    std::strncpy(copy, host, sizeof copy - 1);
    if (char* dash = std::strchr(copy, '-')) *dash = '\0';
    const size_t hostLength = std::strlen(copy);
    const size_t requiredLength = std::strlen(required);
    // Characters 0 and 2 are the digits; a missing one reads as NUL.
    for (size_t at : {size_t(0), size_t(2)}) {
        const unsigned char have = at < hostLength ? copy[at] : 0;
        const unsigned char want = at < requiredLength ? required[at] : 0;
        if (have > want) return true;
        if (have < want) return false;
    }
    if (hostLength <= 3) return requiredLength <= 3;
    if (requiredLength <= 3) return true;
    return static_cast<unsigned char>(copy[3]) >= static_cast<unsigned char>(required[3]);
}
