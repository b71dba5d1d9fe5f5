/*
 * Works on paths, names and GUIDs as plain text, without asking the file system. The functions
 * keep no state between calls, so they can be called in any order. The text functions return a new
 * string and leave the caller's text as it was, while the GUID parser fills a buffer the caller
 * owns. The device-name check builds on the trimming and upper-casing here, and the project reader
 * calls it before it opens a file.
 */
#include "project/project_text.h"

#include <cstring>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"

std::string ReplaceEvery(std::string text, const std::string& token, const std::string& replacement) {
    ReplaceEveryIn(text, token.c_str(), replacement);
    return text;
}

// Gives the length without building the text: "%1 %1" with a ten-character replacement for "%1"
// goes from 5 to 13 to 21.
size_t ReplacedLength(const std::string& text, const std::string& token, const std::string& replacement) {
    // An empty token is found at every position without moving the search on, so the loop would
    // never end.
    if (token.empty()) return text.size();
    size_t length = text.size();
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + token.size())) {
        length = length - token.size() + replacement.size();
    }
    return length;
}

std::string UpperCase(std::string text) {
    // The cast to unsigned char keeps letters above 127, such as umlauts, from arriving as
    // negative values where char is signed.
    for (char& c : text) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    return text;
}

std::string WithoutQuotes(const char* text) {
    std::string result;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c != '"') result += *c;
    }
    return result;
}

std::string CutAtApostrophe(const std::string& text) {
    size_t quote = text.find('\'');
    return quote == std::string::npos ? text : text.substr(0, quote);
}

std::string WithoutLeadingBlanks(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Cuts trailing dots and blanks from each part of the path and keeps the separators as they are:
// "C:\dir. \a.txt." becomes "C:\dir\a.txt", while ".." stays.
std::string NamesAsWindowsMakesThem(const std::string& path) {
    std::string result;
    size_t start = 0;
    // At start == path.size() the part is empty; it adds nothing, and start then moves past the
    // end.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        const size_t last = name.find_last_not_of(" .");
        // Nothing is left of a name of dots or blanks alone: it stays.
        result += last == std::string::npos ? name : name.substr(0, last + 1);
        if (end < path.size()) result += path[end];
        start = end + 1;
    }
    return result;
}

// Counts the characters that belong to the root: 3 for "C:\a", 2 for "C:a", 12 for
// "\\srv\share\x", 1 for "\a" and 0 for "a".
size_t PathRootLength(const std::string& path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && path[1] == ':') return path.size() > 2 && separator(path[2]) ? 3 : 2;
    if (path.compare(0, 2, "\\\\") == 0) {
        size_t separators = 0;
        for (size_t i = 2; i < path.size(); ++i) {
            if (separator(path[i]) && ++separators == 2) return i + 1;
        }
        // A share without a separator after its name is root as a whole.
        return path.size();
    }
    return !path.empty() && separator(path[0]) ? 1 : 0;
}

std::string CollapseBackslashPairs(std::string path) { return ReplaceEvery(std::move(path), "\\\\", "\\"); }

// The bytes come in the order of the text, not in the memory layout of a Windows GUID. Upper and
// lower case give the same bytes, so the project reader can use them as a key for one plug-in.
// After false, out may be partly written.
bool ParseBracedGuid(const char* text, unsigned char out[16]) {
    if (!text || text[0] == '\0') return false;
    const char* close = std::strchr(text + 1, '}');
    if (!close) return false;
    std::string inner(text + 1, close);
    static const int groups[] = {8, 4, 4, 4, 12};
    // 32 digits and 4 dashes; this check is what lets the loops below index inner without testing
    // for its end.
    if (inner.size() != 36) return false;
    size_t at = 0;
    int written = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0 && inner[at++] != '-') return false;
        for (int d = 0; d < groups[g]; d += 2) {
            unsigned value = 0;
            for (int k = 0; k < 2; ++k) {
                char c = inner[at++];
                // The first digit moves up to make room for the second: "7f" goes from 7 to 0x70
                // to 0x7F.
                value <<= 4;
                if (c >= '0' && c <= '9')
                    value |= c - '0';
                else if (c >= 'a' && c <= 'f')
                    value |= c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    value |= c - 'A' + 10;
                else
                    return false;
            }
            out[written++] = static_cast<unsigned char>(value);
        }
    }
    return true;
}

bool IsReservedDeviceName(const std::string& path) {
    size_t start = path.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    // "C:con" names the device too.
    if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
    // The first dot ends the name, so "nul.tar.gz" is checked as "NUL"; a blank before the dot is
    // trimmed as well.
    const size_t end = path.find_first_of(".:", start);
    const std::string base = UpperCase(
        WithoutTrailingBlanks(path.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    for (const char* device : {"CON", "NUL", "PRN", "AUX", "CONIN$", "CONOUT$"}) {
        if (base == device) return true;
    }
    // Only one digit from 1 to 9 counts: "COM1" is reserved, "COM0" and "COM10" are not.
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

std::string ReservedDeviceNameText(const char* whose) {
    return std::string("Der Name ") + whose +
           " ist unter Windows einem Gerät vorbehalten (CON, NUL, PRN, AUX, CONIN$, CONOUT$, COM1 bis COM9, LPT1 bis "
           "LPT9, mit jeder Endung) und kann nicht gelesen werden. Bitte benennen Sie die Datei um.";
}
