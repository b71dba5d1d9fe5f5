/*
 * Works out where a program's symbol table ended up after its section data grew or shrank.
 * ReadLayout takes bounds-checked figures from the headers of each image, and FindMovedSymbolTable
 * uses them to predict the new offset. The prediction counts only when the bytes there equal the
 * old table. Neither image is changed: the caller gets the header field's position and the value
 * for it.
 */
#include "plugins/morvell/symbol_table.h"

#include <algorithm>
#include <cstring>

#include "engine/little_endian.h"

namespace {

constexpr size_t kSymbolSize = 18;
constexpr size_t kSectionHeaderSize = 40;

// The file figures are 64 bits wide, so sums of 32-bit header values cannot wrap before they are
// compared with a size.
struct Layout {
    size_t pointerField = 0;
    uint64_t table = 0;
    uint64_t symbols = 0;
    uint64_t sectionsEnd = 0;
};

bool ReadLayout(const unsigned char* data, size_t size, Layout* out) {
    if (size < 0x40 || data[0] != 'M' || data[1] != 'Z') return false;
    const uint64_t pe = LoadU32(data + 0x3C);
    if (pe + 24 > size || std::memcmp(data + pe, "PE\0\0", 4) != 0) return false;
    const uint64_t sections = LoadU16(data + pe + 6);
    const uint64_t firstSection = pe + 24 + LoadU16(data + pe + 20);
    if (firstSection + sections * kSectionHeaderSize > size) return false;
    for (uint64_t k = 0; k < sections; ++k) {
        const unsigned char* section = data + firstSection + k * kSectionHeaderSize;
        const uint64_t rawSize = LoadU32(section + 16);
        // A section without raw bytes is skipped, so its file pointer cannot push the end of the
        // data outwards.
        if (rawSize != 0) out->sectionsEnd = std::max(out->sectionsEnd, LoadU32(section + 20) + rawSize);
    }
    out->pointerField = static_cast<size_t>(pe + 12);
    out->table = LoadU32(data + pe + 12);
    out->symbols = LoadU32(data + pe + 16);
    return true;
}

}  // namespace

bool FindMovedSymbolTable(const unsigned char* before, size_t beforeSize, const unsigned char* after, size_t afterSize,
                          SymbolTableMove* move) {
    Layout old;
    Layout updated;
    if (!ReadLayout(before, beforeSize, &old) || !ReadLayout(after, afterSize, &updated)) return false;
    if (old.table == 0 || old.table < old.sectionsEnd || updated.table != old.table) return false;
    // The string table follows the symbols; its first four bytes give its
    // length, themselves included.
    const uint64_t strings = old.table + old.symbols * kSymbolSize;
    if (strings + 4 > beforeSize) return false;
    // Symbols plus strings: 10 symbols and a string length of 50 give 180 + 50 = 230 bytes. A
    // stored length below 4 counts as 4, for the field itself.
    const uint64_t tableSize = strings + std::max<uint64_t>(4, LoadU32(before + strings)) - old.table;
    if (old.table + tableSize > beforeSize) return false;
    // Signed, because the sections may also shrink. Ends at 0x5000 and 0x5200 with the table at
    // 0x5010 give 0x5210, so the gap is kept.
    const int64_t shift = static_cast<int64_t>(updated.sectionsEnd) - static_cast<int64_t>(old.sectionsEnd);
    const int64_t moved = static_cast<int64_t>(old.table) + shift;
    if (shift == 0 || moved < static_cast<int64_t>(updated.sectionsEnd) || moved > 0xFFFFFFFFLL ||
        static_cast<uint64_t>(moved) + tableSize > afterSize) {
        return false;
    }
    if (std::memcmp(after + moved, before + old.table, static_cast<size_t>(tableSize)) != 0) return false;
    move->pointerField = updated.pointerField;
    move->offset = static_cast<uint32_t>(moved);
    return true;
}
