// Letter case in the ANSI code page 1252, the same on every platform (the
// "English" locale's table on Windows); <ctype.h> is never fed a negative char.
#pragma once

// StartsWithNoCase and the other text tests live in text_predicates.h.
#include "engine/text_predicates.h"

#include <string>

namespace cp1252 {

constexpr unsigned char LowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

struct ByteTable {
    unsigned char bytes[256];
};

constexpr ByteTable LowerTable() {
    ByteTable table{};
    for (int c = 0; c < 256; ++c) table.bytes[c] = LowerOf(static_cast<unsigned char>(c));
    return table;
}

// Made by the compiler: the passes lower-case byte by byte.
inline constexpr ByteTable Lower = LowerTable();

}  // namespace cp1252

inline unsigned char ToLowerCp1252(unsigned char c) { return cp1252::Lower.bytes[c]; }
unsigned char ToUpperCp1252(unsigned char c);
// Lower-cases text in place and returns it.
char* LowerCaseCp1252(char* text);
// The Unicode character of a code-page-1252 byte (the five unassigned bytes
// 81, 8D, 8F, 90 and 9D map to the control characters of the same value, as
// Windows converts them).
unsigned short Cp1252ToUnicode(unsigned char c);
// A UTF-8 text in code page 1252 into out; false (out unfinished) when it is
// no valid UTF-8 or holds a character the code page lacks.
bool Utf8ToCp1252(const std::string& utf8, std::string& out);
// How the bytes of a text read as UTF-8: plain ASCII, valid UTF-8 with a
// character of several bytes, or no UTF-8 at all (a code-page umlaut is a
// byte that UTF-8 has only inside a sequence).
enum class Utf8Shape { Ascii, MultiByte, NotUtf8 };
Utf8Shape Utf8ShapeOf(const std::string& text);
