#include "app/path_ellipsis.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the last part begins: its separator, a final one not counted;
// npos without one.
size_t LastPartStart(const std::string& path) {
    size_t end = path.size();
    if (end > 0 && IsSeparator(path[end - 1])) --end;
    while (end > 0 && !IsSeparator(path[end - 1])) --end;
    return end == 0 ? std::string::npos : end - 1;
}

}  // namespace

std::string MiddleEllipsis(const std::string& path, const std::function<bool(const std::string&)>& fits) {
    if (fits(path)) return path;
    const size_t lastPart = LastPartStart(path);
    const std::string tail = lastPart == std::string::npos ? std::string() : path.substr(lastPart);
    const size_t room = lastPart == std::string::npos ? path.size() : lastPart;
    // The widths grow with the start's length: the longest start that fits
    // is found by halving.
    size_t low = 0, high = room;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (fits(path.substr(0, middle) + "..." + tail)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return path.substr(0, low) + "..." + tail;
}
