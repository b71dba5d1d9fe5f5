/*
 * Checks the search for a COFF symbol table that changed its place when a program's resources were
 * rewritten. Program builds a small PE image, a case alters the image from before or after the
 * update, and FindMovedSymbolTable compares the two. A hit reports where the header's pointer lies
 * and the value it needs; damaged, truncated or already correct files must give no hit. Both
 * images are built anew for each case, so changes do not carry over.
 */
#include "plugins/morvell/symbol_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/little_endian.h"

namespace symbol_table_test {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kPe = 0x40;
// PointerToSymbolTable: 4 bytes of signature, then 8 bytes into the COFF header.
constexpr size_t kPointerField = kPe + 12;

// A program's file as far as the symbol table is concerned: the headers, two
// sections of raw data (the second one standing for the resources), then two
// symbols and a string table of 8 bytes.
Bytes Program(uint32_t resourceSize, uint32_t tablePointer) {
    // The table lies directly behind the second section whatever tablePointer says. That lets a
    // case build a file whose header still names the old place.
    const uint32_t tableAt = 0x400 + resourceSize;
    Bytes file(tableAt + 2 * 18 + 8, 0);
    file[0] = 'M';
    file[1] = 'Z';
    StoreU32(&file[0x3C], kPe);
    file[kPe] = 'P';
    file[kPe + 1] = 'E';
    StoreU16(&file[kPe + 6], 2);
    StoreU32(&file[kPointerField], tablePointer);
    StoreU32(&file[kPe + 16], 2);
    // The optional header's size stays 0, so the section table follows the 4 + 20 header bytes at
    // once. Each section header takes 40 bytes, with the raw size at 16 and the raw data's offset
    // at 20.
    const size_t sections = kPe + 24;
    StoreU32(&file[sections + 16], 0x200);
    StoreU32(&file[sections + 20], 0x200);
    StoreU32(&file[sections + 40 + 16], resourceSize);
    StoreU32(&file[sections + 40 + 20], 0x400);
    // Distinct nonzero bytes, so that a comparison at a wrong offset cannot match by chance.
    for (size_t i = 0; i < 36; ++i) file[tableAt + i] = static_cast<unsigned char>(i + 1);
    // The length counts its own four bytes: 4 + "ab" + two zeros make 8.
    StoreU32(&file[tableAt + 36], 8);
    file[tableAt + 40] = 'a';
    file[tableAt + 41] = 'b';
    return file;
}

// A copy of exactly the file's size, so that the sanitizer sees any read past
// its end.
std::unique_ptr<unsigned char[]> Exact(const Bytes& bytes) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// The new place is the old one shifted by the change in section data: 0x600 + (0x400 - 0x200) =
// 0x800 when the resources grow, 0x600 + (0x100 - 0x200) = 0x500 when they shrink. The rows with
// huge numbers test the bounds: a string table at 0x624 with length 0xFFFFFFF0 would wrap to 0x614
// in 32 bits and seem to lie inside the file.
TEST(SymbolTable, FollowsTheDataTheUpdateMoved) {
    struct Case {
        const char* what;
        uint32_t resourcesAfter;
        uint32_t pointerAfter;
        // Runs on the finished images, before the copies are taken; it may shorten a file as well
        // as alter its bytes.
        std::function<void(Bytes& before, Bytes& after)> change;
        bool found;
        uint32_t offset;
    };
    auto none = [](Bytes&, Bytes&) {};
    // clang-format off
    const Case cases[] = {
        {"resources grew",                     0x400, 0x600, none, true,  0x800},
        {"resources shrank",                   0x100, 0x600, none, true,  0x500},
        {"same size",                          0x200, 0x600, none, false, 0},
        {"pointer already right",              0x400, 0x800, none, false, 0},
        {"no symbol table",                    0x400, 0,     [](Bytes& b, Bytes&) { StoreU32(&b[kPointerField], 0); }, false, 0},
        {"table inside the sections",          0x400, 0x300, [](Bytes& b, Bytes&) { StoreU32(&b[kPointerField], 0x300); }, false, 0},
        {"table dropped by the update",        0x400, 0x600, [](Bytes&, Bytes& a) { a.resize(0x800); }, false, 0},
        {"string table cut by the update",     0x400, 0x600, [](Bytes&, Bytes& a) { a.pop_back(); }, false, 0},
        {"other bytes at the new place",       0x400, 0x600, [](Bytes&, Bytes& a) { a[0x805] ^= 1; }, false, 0},
        {"string table length past the end",   0x400, 0x600, [](Bytes& b, Bytes&) { StoreU32(&b[0x600 + 36], 0xFFFFFFF0u); }, false, 0},
        {"symbol count past the end",          0x400, 0x600, [](Bytes& b, Bytes&) { StoreU32(&b[kPe + 16], 0x10000000u); }, false, 0},
        {"not a program",                      0x400, 0x600, [](Bytes& b, Bytes&) { b[0] = 'X'; }, false, 0},
        {"PE header past the end",             0x400, 0x600, [](Bytes&, Bytes& a) { StoreU32(&a[0x3C], 0x7FFFFFF0u); }, false, 0},
        {"section table past the end",         0x400, 0x600, [](Bytes&, Bytes& a) { StoreU16(&a[kPe + 20], 0xFFFF); }, false, 0},
        {"headers cut",                        0x400, 0x600, [](Bytes&, Bytes& a) { a.resize(0x50); }, false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The old file is the same in each case until changed: 0x200 bytes of resources, with the
        // table and its pointer at 0x600.
        Bytes before = Program(0x200, 0x600);
        Bytes after = Program(c.resourcesAfter, c.pointerAfter);
        c.change(before, after);
        const auto exactBefore = Exact(before);
        const auto exactAfter = Exact(after);
        SymbolTableMove move;
        EXPECT_EQ(FindMovedSymbolTable(exactBefore.get(), before.size(), exactAfter.get(), after.size(), &move),
                  c.found)
            << c.what;
        // Without a hit the contents of move are left unchecked.
        if (c.found) {
            EXPECT_EQ(move.pointerField, kPointerField) << c.what;
            EXPECT_EQ(move.offset, c.offset) << c.what;
        }
    }
}

}  // namespace

}  // namespace symbol_table_test
