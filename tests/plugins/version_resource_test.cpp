/*
 * Compares version resources byte by byte with blocks spelled out by hand, from a single string up
 * to the whole resource. The nested blocks carry their own lengths, so one wrong padding would
 * shift what follows and falsify the lengths around it. The helpers write little-endian fields and
 * UTF-16 texts, and Join puts them together without adding padding, which the expected blocks
 * therefore name explicitly. Further tests cover the code page, the 16-bit limit on the length and
 * the parsing of version texts.
 */
#include "plugins/morvell/version_resource.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace version_resource_test {

namespace {

using Bytes = std::vector<unsigned char>;

// Little helpers that spell a layout field by field; the lengths in each
// expected block are worked out by hand from the layout rules.
Bytes U16(unsigned v) { return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)}; }
Bytes U32(unsigned v) {
    return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
            static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>(v >> 24)};
}
// ASCII as UTF-16 with its NUL.
Bytes Wide(const char* text) {
    // Widens each byte with a zero high byte, which is right for ASCII only; the code page test
    // therefore checks numeric values instead.
    Bytes out;
    for (const char* p = text; *p; ++p) {
        out.push_back(static_cast<unsigned char>(*p));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}
Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

unsigned U16At(const Bytes& b, size_t offset) { return b[offset] | b[offset + 1] << 8; }

// Both keys have 11 letters, so header and key take 6 + 24 = 30 bytes, padded to 32. The inner
// block adds a 4-byte value for 36, the outer one has 32 + 36 = 68. The value is the language
// 0x0407 and code page 0x04B0 (1200, Unicode), matching the table key "040704B0".
const Bytes kVarFileInfo = Join({U16(68), U16(0), U16(0), Wide("VarFileInfo"), Zeros(2), U16(36), U16(4), U16(0),
                                 Wide("Translation"), Zeros(2), U16(0x0407), U16(0x04B0)});

// The header and key take 6 + 32 = 38 bytes, padded to 40; the 13 fixed fields add 52, so the
// children start at 92. The length passed in covers the whole resource, including the blocks
// joined after this one.
Bytes FixedRoot(unsigned length, unsigned fileMs, unsigned fileLs, unsigned productMs, unsigned productLs) {
    return Join({U16(length), U16(52), U16(0), Wide("VS_VERSION_INFO"), Zeros(2), U32(0xFEEF04BD), U32(0x00010000),
                 U32(fileMs), U32(fileLs), U32(productMs), U32(productLs), U32(0), U32(0), U32(4), U32(1), U32(0),
                 U32(0), U32(0)});
}

TEST(VersionResource, StringBlockPadsKeyAndValueToFourBytes) {
    // P = 6 + 2(k + 1) rounded up to 4; L = P + 2(v + 1) rounded up to 4.
    // clang-format off
    struct Case { const char* key; const char* text; size_t valueOffset; size_t length; };
    // For the key "A" with an empty text, 6 + 4 = 10 is padded to 12, and the lone NUL brings it
    // to 14, padded to 16. The block's length includes the padding at its end.
    const Case cases[] = {
        {"FileVersion", "1,0,0,1", 32, 48},  // odd key: 30 -> 32
        {"Comments", "x", 24, 28},           // even key: no padding before the value
        {"Comments", "ab", 24, 32},          // 30 -> 32 after the value
        {"A", "", 12, 16},
        {"ProductName", "Demo", 32, 44},
    };
    // clang-format on
    for (const Case& c : cases) {
        Bytes block = BuildVersionString(c.key, c.text);
        // The block length counts bytes, but the value length counts UTF-16 units including the
        // NUL: 8 for "1,0,0,1", not 16.
        Bytes expected = Join({U16(static_cast<unsigned>(c.length)),
                               U16(static_cast<unsigned>(std::string(c.text).size() + 1)), U16(1), Wide(c.key)});
        expected.resize(c.valueOffset, 0);
        Bytes value = Wide(c.text);
        expected.insert(expected.end(), value.begin(), value.end());
        expected.resize(c.length, 0);
        EXPECT_EQ(block, expected) << c.key << " = " << c.text;
    }
}

TEST(VersionResource, TextsAreConvertedFromTheAnsiCodePage) {
    // Byte 0x80 tells a real conversion from plain widening: it must become 0x20AC, not 0x0080.
    Bytes block = BuildVersionString("Comments", "\xC4\x80");  // A umlaut, euro sign
    // Stops the test here if the block is too short, since the reads below go up to byte 29.
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(U16At(block, 24), 0x00C4u);
    EXPECT_EQ(U16At(block, 26), 0x20ACu);
    EXPECT_EQ(U16At(block, 28), 0u);
}

TEST(VersionResource, ResourceWithoutStrings) {
    // StringTable 24, StringFileInfo 60, the whole resource 220 bytes.
    Bytes expected = Join({FixedRoot(220, 0x00010002, 0x00030004, 0x00050006, 0x00070008), U16(60), U16(0), U16(1),
                           Wide("StringFileInfo"), U16(24), U16(0), U16(1), Wide("040704B0"), kVarFileInfo});
    // Checks the hand-made block first, so that a slip in its arithmetic is not mistaken for a
    // fault in the builder. The sum is 92 + 60 + 68 = 220.
    ASSERT_EQ(expected.size(), 220u);
    // With no pairs, the StringFileInfo and an empty StringTable are still written.
    EXPECT_EQ(BuildVersionResource({0x00010002, 0x00030004}, {0x00050006, 0x00070008}, {}), expected);
}

TEST(VersionResource, ResourceWithOneString) {
    // One String of 48 bytes: T = 72, S = 108, the resource 268 bytes.
    Bytes string = Join({U16(48), U16(8), U16(1), Wide("FileVersion"), Zeros(2), Wide("1,0,0,1")});
    ASSERT_EQ(string.size(), 48u);
    Bytes expected = Join({FixedRoot(268, 0x00010000, 0x00000001, 0, 0), U16(108), U16(0), U16(1),
                           Wide("StringFileInfo"), U16(72), U16(0), U16(1), Wide("040704B0"), string, kVarFileInfo});
    // 92 for the root, 36 + 72 = 108 for StringFileInfo and 68 for VarFileInfo.
    ASSERT_EQ(expected.size(), 268u);
    EXPECT_EQ(BuildVersionResource({0x00010000, 1}, {0, 0}, {{"FileVersion", "1,0,0,1"}}), expected);
}

TEST(VersionResource, StringsFollowEachOtherInTheCallersOrder) {
    // "Comments" = "abc": P = 24, L = 24 + 8 = 32; T = 24 + 32 + 48 = 104.
    Bytes first = Join({U16(32), U16(4), U16(1), Wide("Comments"), Wide("abc")});
    Bytes second = Join({U16(48), U16(8), U16(1), Wide("FileVersion"), Zeros(2), Wide("2,0,0,0")});
    ASSERT_EQ(first.size(), 32u);
    Bytes expected = Join({U16(104), U16(0), U16(1), Wide("040704B0"), first, second});
    EXPECT_EQ(BuildVersionStringTable({{"Comments", "abc"}, {"FileVersion", "2,0,0,0"}}), expected);
    // StringFileInfo puts its own 6 + 30 = 36 bytes in front of the 104-byte table.
    EXPECT_EQ(BuildStringFileInfo({{"Comments", "abc"}, {"FileVersion", "2,0,0,0"}}).size(), 140u);
}

TEST(VersionResource, VarFileInfoFillsItsSixtyEightBytes) {
    // One guard byte on either side shows that exactly 68 bytes are written. Starting at offset 1
    // also shows that the padding is counted from the block's start, not from the memory address.
    Bytes block(70, 0xAA);
    BuildVarFileInfo(block.data() + 1);
    EXPECT_EQ(Bytes(block.begin() + 1, block.begin() + 69), kVarFileInfo);
    EXPECT_EQ(block[0], 0xAA);
    EXPECT_EQ(block[69], 0xAA);
}

TEST(VersionResource, RefusesAResourceLongerThanItsLengthField) {
    // Each string takes 24 + 2 * 801 = 1626 bytes, padded to 1628; fifty of them make 81,400, more
    // than the 65,535 a 16-bit length can hold. The builder answers with an empty vector instead
    // of a cut-off length.
    std::vector<VersionStringPair> pairs(50, {"Comments", std::string(800, 'x')});  // about 80,000 bytes
    EXPECT_TRUE(BuildVersionResource({}, {}, pairs).empty());
}

TEST(VersionResource, ParsesVersionTexts) {
    // clang-format off
    struct Case { const char* in; unsigned ms; unsigned ls; };
    // Commas and dots both separate, and missing parts count as 0. The first and third numbers go
    // into the high halves of ms and ls, so "2.5" gives 2 << 16 | 5 = 0x00020005. In " 7, -1" the
    // -1 becomes 0xFFFF in its own half and leaves the 7 beside it intact.
    const Case cases[] = {
        {"1,0,0,1", 0x00010000, 0x00000001},
        {"2.5", 0x00020005, 0},
        {"", 0, 0},
        {"1,2,3,4,5", 0x00010002, 0x00030004},  // the fifth is ignored
        {"1,,2", 0x00010002, 0},                // empty pieces are skipped
        {"1..2..3.4", 0x00010002, 0x00030004},
        {" 7, -1", 0x0007FFFF, 0},               // blanks and a sign; cut to 16 bits
        {"65537.3a.b", 0x00010003, 0},           // 65537 -> 1; "3a" -> 3; "b" -> 0
        {"+12,x9", 0x000C0000, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        VersionNumber v = ParseVersionNumber(c.in);
        EXPECT_EQ(v.ms, c.ms) << c.in;
        EXPECT_EQ(v.ls, c.ls) << c.in;
    }
}

}  // namespace

}  // namespace version_resource_test
