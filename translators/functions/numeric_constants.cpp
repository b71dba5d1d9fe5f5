// Numeric constants: XProfan's hexadecimal ("$ff"), octal ("&17") and binary
// ("%101") numbers, decimals with leading zeros (C++ would read "007" as
// octal) and DEF constants written with a type prefix ("&max") become C++
// literals and names; a stand-alone zero becomes "0L".

#include "translators/functions/function_translators.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"

namespace {

// A DEF constant's name runs over these (no dot).
const char DefNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?";
// A zero next to one of these belongs to a longer number or name.
const char ZeroTestCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?.";
const char TypePrefixes[] = "%&!$";

// A separator or blank, optional blanks, and a number of two digits or more
// that starts with "0". Inside brackets the backslash is a member. "<", ">",
// "^" and "|" are among them: behind a comparison or a CaseOf item's "<" a
// zero left standing made C++ read the number as octal. "&" and "%" are not:
// behind them the digits are an octal or a binary number.
const char LeadingZeroPattern[] = "[=\\,\t \xA0\\(\\[;\\*/\\+<>^|-][ \t\xA0]*0+[0-9]+";

struct SuffixEscape {
    char character;
    const char* marker;
};

// The type characters of a function-like name, hidden while the constant
// scans run over the line.
const SuffixEscape SuffixEscapes[] = {
    {'%', SuffixEscapePercent},
    {'&', SuffixEscapeAmpersand},
    {'!', SuffixEscapeExclamation},
    {'$', SuffixEscapeDollar},
};

bool IsIn(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsBinaryDigit(char c) { return c == '0' || c == '1'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f'); }

std::string EscapeSuffixes(const std::string& name) {
    std::string out;
    for (char c : name) {
        const char* marker = nullptr;
        for (const SuffixEscape& escape : SuffixEscapes) {
            if (escape.character == c) marker = escape.marker;
        }
        if (marker) {
            out += marker;
        } else {
            out += c;
        }
    }
    return out;
}

// Replaces name from start on wherever it stands as a whole name: "&max"
// must not eat the head of "&maxval".
void ReplaceWholeName(std::string& text, size_t start, const std::string& name, const std::string& replacement) {
    size_t at = text.find(name, start);
    while (at != std::string::npos) {
        size_t end = at + name.size();
        if (end < text.size() && IsIn(DefNameCharacters, text[end])) {
            at = text.find(name, end);
            continue;
        }
        text.replace(at, name.size(), replacement);
        at = text.find(name, at + replacement.size());
    }
}

char* RestoreSuffixes(char* text) {
    for (const SuffixEscape& escape : SuffixEscapes) {
        const char character[2] = {escape.character, '\0'};
        text = ReplaceAll(text, escape.marker, character);
    }
    return text;
}

// The regular expression needs a "0" followed by a digit; most lines have none.
bool HoldsZeroBeforeDigit(const char* text) {
    for (const char* zero = std::strchr(text, '0'); zero; zero = std::strchr(zero + 1, '0')) {
        if (IsDecimalDigit(zero[1])) return true;
    }
    return false;
}

}  // namespace

char* MakeDEFConstantName(const char* name) {
    const char* prefix = nullptr;
    switch (name[0]) {
    case '&': prefix = "L_"; break;
    case '%': prefix = "N_"; break;
    case '!': prefix = "D_"; break;
    case '$': prefix = "S_"; break;
    default: return CopyString(name, 4);
    }
    std::string out = prefix;
    for (const char* p = name + 1; *p; ++p) {
        if (IsIn("%&!$#", *p)) continue;
        out += static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(*p)));
    }
    return MakeHeapString(out);
}

char* RemoveLeadingZeros(const char* line) {
    TraceFunction("RemoveLeadingZeros()");
    char* text = CopyString(line, 4);
    if (!HoldsZeroBeforeDigit(text)) return text;
    // Compiled once: compiling per search cost more than the searches. The
    // program keeps its last match, which is safe as the translation runs
    // on one thread.
    static RegExpProgram* const LeadingZeros = CompileRegExp(LeadingZeroPattern);
    for (;;) {
        const char* match = FindCompiledRegExpMatch(text, LeadingZeros);
        if (*match == '\0') break;
        // The separator and the blanks are no zeros: the first "0" of the
        // match starts the number.
        const char* zero = std::strchr(match, '0');
        const char* reached = zero;
        while (reached[0] == '0' && reached[1] != '\0') ++reached;
        if (!IsDecimalDigit(*reached)) --reached;  // "00.5" keeps one zero
        size_t position = static_cast<size_t>(zero - text);
        text = DeleteRange(text, position, static_cast<size_t>(reached - zero));
    }
    return text;
}

char* TranslateDEFConstants(const char* line) {
    TraceFunction("TranslateDEFConstants()");
    // With no constant known, only a name behind "def " is replaced.
    if (ConstantNamesCount == 0) {
        const char* def = line;
        while (*def && !StartsWithNoCase(def, "def ")) ++def;
        if (!*def) return CopyString(line, 4);
    }
    std::string text = line;
    // Text before start is settled: its prefix characters are no constants.
    size_t start = 0;
    for (;;) {
        size_t found = text.find_first_of(TypePrefixes, start);
        if (found == std::string::npos) break;
        if (IsIn(DefNameCharacters, text[found + 1])) {
            size_t length = 1;
            while (IsIn(DefNameCharacters, text[found + length])) ++length;
            std::string name = text.substr(found, length);
            bool inDef = FollowsDefKeyword(text, found);
            bool functionLike = text[found + length] == '(';
            if (inDef && !functionLike) AddConstantName(name.c_str());
            if (inDef || FindConstantName(name.c_str())) {
                std::string replacement;
                if (functionLike) {
                    replacement = EscapeSuffixes(name);
                } else {
                    replacement = TakeString(MakeDEFConstantName(name.c_str()));
                }
                // The replacement holds no type character, so every round
                // leaves one fewer and the scan ends.
                ReplaceWholeName(text, start, name, replacement);
                continue;
            }
        }
        start = found + 1;
    }
    return MakeHeapString(text);
}

char* TranslateOctConstants(const char* line) {
    TraceFunction("TranslateOctConstants()");
    std::string out;
    for (const char* p = line; *p;) {
        if (*p == '&' && IsOctalDigit(p[1])) {
            const char* digits = p + 1;
            const char* end = digits;
            while (IsOctalDigit(*end)) ++end;
            out += '0';
            out.append(digits, end);
            out += 'L';
            p = end;
        } else {
            out += *p++;
        }
    }
    return MakeHeapString(out);
}

char* TranslateBinConstants(const char* line) {
    TraceFunction("TranslateBinConstants()");
    std::string out;
    for (const char* p = line; *p;) {
        if (*p == '%' && IsBinaryDigit(p[1])) {
            // The value is a 32-bit number: longer runs keep their low bits.
            uint32_t value = 0;
            const char* end = p + 1;
            for (; IsBinaryDigit(*end); ++end) value = (value << 1) | static_cast<uint32_t>(*end - '0');
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%XL", static_cast<unsigned>(value));
            out += hex;
            p = end;
        } else {
            out += *p++;
        }
    }
    return MakeHeapString(out);
}

char* TranslateHexConstants(const char* line) {
    TraceFunction("TranslateHexConstants()");
    std::string out;
    for (const char* p = line; *p;) {
        if (*p == '$' && IsHexDigit(p[1])) {
            const char* digits = p + 1;
            const char* end = digits;
            while (IsHexDigit(*end)) ++end;
            if (*end == '(') {
                // A function name such as "$1f(" stays as written.
                out.append(p, end);
            } else {
                out += "0x";
                for (const char* d = digits; d < end; ++d) {
                    out += static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(*d)));
                }
                out += 'L';
            }
            p = end;
        } else {
            out += *p++;
        }
    }
    return MakeHeapString(out);
}

char* TranslateZeroConstants(const char* line) {
    TraceFunction("TranslateZeroConstants()");
    // Class tables keep plain zeros.
    if (TheTranslationEngine && TheTranslationEngine->currentSection == 6) {
        return CopyString(line, 4);
    }
    std::string out;
    for (const char* p = line; *p; ++p) {
        out += *p;
        bool standsAlone =
            *p == '0' && (p == line || !IsIn(ZeroTestCharacters, p[-1])) && !IsIn(ZeroTestCharacters, p[1]);
        if (standsAlone) out += 'L';
    }
    return MakeHeapString(out);
}

char* TranslateConstants(const char* line) {
    // Each step below works on a copy; the tests look at the line as received.
    auto apply = [](char* text, char* (*step)(const char*)) {
        const HeapString previous(text);
        return step(previous.get());
    };
    char* text = RemoveLeadingZeros(line);
    text = apply(text, TranslateDEFConstants);
    text = RestoreSuffixes(text);
    if (std::strchr(line, '&')) text = apply(text, TranslateOctConstants);
    if (std::strchr(line, '%')) text = apply(text, TranslateBinConstants);
    if (std::strchr(line, '$')) {
        text = apply(text, TranslateHexConstants);
        text = RestoreSuffixes(text);
    }
    if (std::strchr(line, '0')) text = apply(text, TranslateZeroConstants);
    return text;
}
