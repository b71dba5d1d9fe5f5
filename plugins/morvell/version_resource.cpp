/*
 * Builds a Windows version resource from the inside out and parses the version numbers that go
 * into it. Strings are packed into a table, the table into its StringFileInfo parent, and
 * BuildVersionResource places that block between the fixed info and the translation block. Each
 * level copies finished children behind its own header. Block sizes are multiples of 4, so
 * children can follow one another without further padding.
 */
#include "plugins/morvell/version_resource.h"

#include <cstring>

#include "engine/cp1252.h"
#include "engine/little_endian.h"

namespace {

size_t RoundUpTo4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

void PutU16(unsigned char* block, size_t offset, size_t value) {
    StoreU16(block + offset, static_cast<uint32_t>(value));
}
void PutU16(std::vector<unsigned char>& block, size_t offset, size_t value) { PutU16(block.data(), offset, value); }
void PutU32(std::vector<unsigned char>& block, size_t offset, uint32_t value) {
    StoreU32(block.data() + offset, value);
}

// Writes text as UTF-16 with its NUL at offset; the room is zero already.
void PutText(unsigned char* block, size_t offset, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Each byte gives one 16-bit unit, so a text with its NUL takes 2 * (size + 1) bytes.
        PutU16(block, offset + 2 * i, Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
    }
}

void PutHeader(std::vector<unsigned char>& block, size_t length, size_t valueLength, size_t type, const char* key) {
    PutU16(block, 0, length);
    PutU16(block, 2, valueLength);
    PutU16(block, 4, type);
    PutText(block.data(), 6, key);
}

}  // namespace

std::vector<unsigned char> BuildVersionString(const std::string& key, const std::string& text) {
    // The value starts on a 4-byte boundary: the key "FileVersion" gives 6 + 24 = 30, so 32. With
    // the text "1.0" the block is 32 + 8 = 40 bytes long.
    const size_t valueOffset = RoundUpTo4(6 + 2 * (key.size() + 1));
    const size_t length = RoundUpTo4(valueOffset + 2 * (text.size() + 1));
    std::vector<unsigned char> block(length, 0);
    PutU16(block, 0, length);
    // Type 1 marks a text value, whose length counts characters with the NUL; the binary values
    // further down count bytes.
    PutU16(block, 2, text.size() + 1);
    PutU16(block, 4, 1);
    PutText(block.data(), 6, key);
    PutText(block.data(), valueOffset, text);
    return block;
}

std::vector<unsigned char> BuildVersionStringTable(const std::vector<VersionStringPair>& pairs) {
    std::vector<unsigned char> strings;
    for (const VersionStringPair& pair : pairs) {
        std::vector<unsigned char> one = BuildVersionString(pair.key, pair.text);
        strings.insert(strings.end(), one.begin(), one.end());
    }
    // The header takes 6 bytes and the eight-digit key with its NUL 18, so the strings start at
    // 24. Without pairs the table is just this header.
    std::vector<unsigned char> block(RoundUpTo4(24 + strings.size()), 0);
    PutHeader(block, block.size(), 0, 1, "040704B0");
    std::copy(strings.begin(), strings.end(), block.begin() + 24);
    return block;
}

std::vector<unsigned char> BuildStringFileInfo(const std::vector<VersionStringPair>& pairs) {
    std::vector<unsigned char> table = BuildVersionStringTable(pairs);
    // 6 bytes of header and 2 * 15 for the key give 36, already a multiple of 4.
    std::vector<unsigned char> block(RoundUpTo4(36 + table.size()), 0);
    PutHeader(block, block.size(), 0, 1, "StringFileInfo");
    std::copy(table.begin(), table.end(), block.begin() + 36);
    return block;
}

void BuildVarFileInfo(unsigned char* destination) {
    // The memory is the caller's, and the NULs and padding below rely on it being zero.
    std::memset(destination, 0, kVarFileInfoSize);
    PutU16(destination, 0, kVarFileInfoSize);
    PutU16(destination, 2, 0);
    PutU16(destination, 4, 0);
    PutText(destination, 6, "VarFileInfo");
    // The nested Translation block starts at 32, after 6 + 24 bytes rounded up. Its key ends at
    // 62, so its 4-byte value sits at 64 and the block is 36 bytes long.
    PutU16(destination, 32, 36);
    PutU16(destination, 34, 4);
    PutU16(destination, 36, 0);
    PutText(destination, 38, "Translation");
    // Language 0407 in the low word, code page 1200 in the high word.
    PutU16(destination, 64, 0x0407);
    PutU16(destination, 66, 0x04B0);
}

std::vector<unsigned char> BuildVersionResource(VersionNumber fileVersion, VersionNumber productVersion,
                                                const std::vector<VersionStringPair>& pairs) {
    std::vector<unsigned char> stringFileInfo = BuildStringFileInfo(pairs);
    // The nested lengths are all smaller than this total, so one check against 16 bits covers them
    // too. Without pairs it is 92 + 60 + 68 = 220.
    const size_t total = kVersionRootSize + stringFileInfo.size() + kVarFileInfoSize;
    // Every length field is 16 bits: a longer resource would be read as garbage.
    if (total > 0xFFFF) return {};
    std::vector<unsigned char> block(total, 0);
    // The key ends at 38, so the 52 bytes of fixed info start at 40 and end at 92, where the
    // children begin. Fields of it not set below stay zero.
    PutHeader(block, total, 52, 0, "VS_VERSION_INFO");
    PutU32(block, 40, 0xFEEF04BD);
    PutU32(block, 44, 0x00010000);
    PutU32(block, 48, fileVersion.ms);
    PutU32(block, 52, fileVersion.ls);
    PutU32(block, 56, productVersion.ms);
    PutU32(block, 60, productVersion.ls);
    PutU32(block, 72, 4);  // 32-bit Windows
    PutU32(block, 76, 1);  // application
    std::copy(stringFileInfo.begin(), stringFileInfo.end(), block.begin() + kVersionRootSize);
    BuildVarFileInfo(block.data() + kVersionRootSize + stringFileInfo.size());
    return block;
}

namespace {

// atoi's reading of one piece, without its undefined overflow: blanks, an
// optional sign, digits up to the first other byte.
uint16_t PieceNumber(const char* piece, size_t length) {
    size_t i = 0;
    while (i < length && (piece[i] == ' ' || piece[i] == '\t')) ++i;
    bool negative = false;
    if (i < length && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    uint32_t value = 0;
    for (; i < length && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        // Wrapping at 32 bits leaves the low 16 bits right, however many digits follow: 65537 ends
        // as 1.
        value = (value * 10 + static_cast<uint32_t>(piece[i] - '0')) & 0xFFFFFFFFu;
    }
    // Unsigned negation is well defined; "-1" ends as 65535.
    if (negative) value = 0u - value;
    return static_cast<uint16_t>(value & 0xFFFF);
}

}  // namespace

VersionNumber ParseVersionNumber(const char* text) {
    uint16_t numbers[4] = {0, 0, 0, 0};
    int count = 0;
    const char* p = text ? text : "";
    while (*p && count < 4) {
        const size_t length = std::strcspn(p, ",.");
        // An empty piece takes no place, but one without digits does: "1,,x,3" gives 1, 0, 3, 0,
        // so ms is 0x00010000 and ls 0x00030000.
        if (length > 0) numbers[count++] = PieceNumber(p, length);
        p += length;
        // Steps over the separator, but never past the closing NUL.
        if (*p) ++p;
    }
    VersionNumber result;
    result.ms = static_cast<uint32_t>(numbers[0]) << 16 | numbers[1];
    result.ls = static_cast<uint32_t>(numbers[2]) << 16 | numbers[3];
    return result;
}
