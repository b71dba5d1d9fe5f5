/*
 * Compares text byte by byte, or after lowering both sides through CP1252, and finds word borders
 * by testing the neighbouring bytes. The no-case suffix test hands the tail of the text to the
 * prefix test, and the whole-word test asks the identifier test about each neighbour. Nothing is
 * kept between calls but two byte sets, each built when first needed.
 */
#include "engine/text_predicates.h"

#include <cstring>

#include "engine/byte_set.h"
#include "engine/cp1252.h"

// "$" stands twice in the function-call set; it changes nothing.
const char FunctionIdentifierCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#$?";
const char CommandIdentifierCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#?.";

namespace {

bool SameLetter(char a, char b) {
    return ToLowerCp1252(static_cast<unsigned char>(a)) == ToLowerCp1252(static_cast<unsigned char>(b));
}

}  // namespace

// substr clamps to the text, so a text shorter than the prefix compares unequal; an empty prefix
// matches everything.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        if (!SameLetter(*text, *prefix)) return false;  // also stops at the end of text
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!SameLetter(text[i], prefix[i])) return false;
    }
    return true;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first, or the unsigned subtraction would wrap and substr would
    // throw.
    return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsIdentifierByte(unsigned char c, NameKind kind) {
    switch (kind) {
    case NameKind::Plain: return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    case NameKind::Function: {
        static const ByteSet Bytes(FunctionIdentifierCharacters);
        return Bytes.Has(c);
    }
    case NameKind::Command: {
        static const ByteSet Bytes(CommandIdentifierCharacters);
        return Bytes.Has(c);
    }
    }
    return false;
}

// text[at + length] is read, so the word must end at or before the terminating NUL, which counts
// as a border. In "obj.len(" with at 4 and length 3, Function gives true, but Command gives false
// because the dot before it is a name byte.
bool IsWholeWord(const char* text, size_t at, size_t length, NameKind kind) {
    if (at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), kind)) return false;
    return !IsIdentifierByte(static_cast<unsigned char>(text[at + length]), kind);
}
