#include "engine/cp1252.h"

// Upper-case letters of code page 1252 and their lower-case partners:
// A-Z, the Latin-1 capitals C0-DE (without D7, the multiplication sign),
// and the four extra capitals 8A, 8C, 8E, 9F.
unsigned char ToUpperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

char* LowerCaseCp1252(char* text) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) *p = ToLowerCp1252(*p);
    return text;
}

unsigned short Cp1252ToUnicode(unsigned char c) {
    // clang-format off
    static const unsigned short kHighControls[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // clang-format on
    if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80];
    return c;
}

namespace {

// The byte that stands for a Unicode character, or -1 when the code page
// has none.
int UnicodeToCp1252(unsigned long code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int c = 0x80; c <= 0x9F; ++c) {
        if (Cp1252ToUnicode(static_cast<unsigned char>(c)) == code) return c;
    }
    return -1;
}

// The UTF-8 sequence at text[i]: its length, with its character in code,
// or 0 when it is none (a byte that only continues a sequence, a sequence
// cut off, an overlong form, a surrogate, beyond U+10FFFF).
size_t DecodeUtf8(const std::string& text, size_t i, unsigned long& code) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0x80) {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // An overlong form would smuggle a byte in under another guise.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

bool Utf8ToCp1252(const std::string& utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        unsigned long code = 0;
        const size_t length = DecodeUtf8(utf8, i, code);
        if (length == 0) return false;
        const int byte = UnicodeToCp1252(code);
        if (byte < 0) return false;
        out.push_back(static_cast<char>(byte));
        i += length;
    }
    return true;
}

Utf8Shape Utf8ShapeOf(const std::string& text) {
    Utf8Shape shape = Utf8Shape::Ascii;
    for (size_t i = 0; i < text.size();) {
        unsigned long code = 0;
        const size_t length = DecodeUtf8(text, i, code);
        if (length == 0) return Utf8Shape::NotUtf8;
        if (length > 1) shape = Utf8Shape::MultiByte;
        i += length;
    }
    return shape;
}
