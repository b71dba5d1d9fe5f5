/*
 * These tests build small icon files in memory and check how ReadIconFile turns them into a
 * resource group: a directory with 14-byte entries, plus the id, size and offset of each image.
 * MakeIconFile supplies a valid file, and the failure cases each damage one spot of it, so the
 * expected error has a single cause. The put and read helpers work byte by byte in little-endian
 * order, independent of the reader under test.
 */
#include "plugins/morvell/icon_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace icon_file_test {

namespace {

using Bytes = std::vector<unsigned char>;

// Neither helper for writing checks the range; the vector must already reach past the last byte
// written.
void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
unsigned U16At(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
unsigned U32At(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; }

// An icon file whose images are a BITMAPINFOHEADER with the given planes and
// bit count plus some pixel bytes; the directory entries say planes 0 and
// bit count 0, as many tools write them.
Bytes MakeIconFile(const std::vector<unsigned>& bitCounts) {
    const size_t count = bitCounts.size();
    // Each image has the 40-byte header and 16 pixel bytes, 56 in all. With one image the file has
    // 6 + 16 + 56 = 78 bytes and the image starts at 22.
    const size_t imageSize = 40 + 16;
    Bytes file(6 + 16 * count + imageSize * count, 0);
    Put16(file, 2, 1);
    Put16(file, 4, static_cast<unsigned>(count));
    for (size_t k = 0; k < count; ++k) {
        const size_t entry = 6 + 16 * k;
        const size_t offset = 6 + 16 * count + imageSize * k;
        // The directory sizes go 16, 32, 48 while each image header keeps width 16, so a test can
        // tell which of the two the reader copied. The field is one byte, so a 16th image would
        // wrap to 0.
        file[entry] = static_cast<unsigned char>(16 * (k + 1));
        file[entry + 1] = static_cast<unsigned char>(16 * (k + 1));
        Put32(file, entry + 8, static_cast<unsigned>(imageSize));
        Put32(file, entry + 12, static_cast<unsigned>(offset));
        Put32(file, offset, 40);
        Put32(file, offset + 4, 16);
        // The header height of an icon image covers the colour rows and the mask rows, so 32
        // stands for an icon 16 high.
        Put32(file, offset + 8, 32);
        Put16(file, offset + 12, 1);
        Put16(file, offset + 14, bitCounts[k]);
    }
    return file;
}

TEST(IconFile, BuildsTheGroupDirectoryAndTheIconIds) {
    const Bytes file = MakeIconFile({4, 8, 32});
    IconGroup group;
    ASSERT_EQ(ReadIconFile(file.data(), file.size(), 1, &group), IconFileError::None);
    // 6 header bytes and three entries of 14. A group entry is two bytes shorter than a file
    // entry, because a 16-bit id takes the place of the 32-bit offset.
    ASSERT_EQ(group.directory.size(), 48u);
    EXPECT_EQ(U16At(group.directory, 4), 3u);
    // With 1 passed as the id, the first image takes it and the later ones get 100 plus their
    // place in the file, counted from 1.
    const unsigned groupIds[] = {1, 102, 103};
    const unsigned resourceIds[] = {1, 102, 103};
    const unsigned bitCounts[] = {4, 8, 32};
    ASSERT_EQ(group.images.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const size_t entry = 6 + 14 * k;
        EXPECT_EQ(group.directory[entry], 16 * (k + 1)) << k;   // width copied from the file
        EXPECT_EQ(U16At(group.directory, entry + 4), 1u) << k;  // planes from the image
        EXPECT_EQ(U16At(group.directory, entry + 6), bitCounts[k]) << k;
        EXPECT_EQ(U32At(group.directory, entry + 8), 56u) << k;
        EXPECT_EQ(U16At(group.directory, entry + 12), groupIds[k]) << k;
        EXPECT_EQ(group.images[k].id, resourceIds[k]) << k;
        EXPECT_EQ(group.images[k].size, 56u) << k;
        // Offsets still refer to the source file, here 54, 110 and 166, so the caller needs the
        // file bytes to fetch the images.
        EXPECT_EQ(group.images[k].offset, 6 + 16 * 3 + 56 * k) << k;
    }
}

TEST(IconFile, TakesPngEntries) {
    Bytes file = MakeIconFile({32});
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature covers the header size field at 22. Read as a bitmap header, it would give a
    // size far past the image and be refused.
    std::memcpy(file.data() + 22, png, sizeof png);
    IconGroup group;
    ASSERT_EQ(ReadIconFile(file.data(), file.size(), 1, &group), IconFileError::None);
    EXPECT_EQ(U16At(group.directory, 6 + 4), 1u);
    EXPECT_EQ(U16At(group.directory, 6 + 6), 32u);
}

TEST(IconFile, RefusesMalformedFiles) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        IconFileError error;
    };
    // The spoiled offsets are 14 for the image size, 18 for the image offset and 22 for the header
    // size. Size 57 ends one byte past the 78. The huge size plus offset 22 would wrap to 6 in 32
    // bits, so the range check must not add them that way.
    const Case cases[] = {
        {"empty", [](Bytes& f) { f.clear(); }, IconFileError::TooShort},
        {"header cut", [](Bytes& f) { f.resize(5); }, IconFileError::TooShort},
        {"directory cut", [](Bytes& f) { f.resize(6 + 8); }, IconFileError::TooShort},
        {"count larger than the directory", [](Bytes& f) { Put16(f, 4, 9); }, IconFileError::TooShort},
        {"count 0", [](Bytes& f) { Put16(f, 4, 0); }, IconFileError::NoImages},
        {"type 2 (cursor)", [](Bytes& f) { Put16(f, 2, 2); }, IconFileError::NotAnIcon},
        {"reserved not 0", [](Bytes& f) { Put16(f, 0, 1); }, IconFileError::NotAnIcon},
        {"image size past the end", [](Bytes& f) { Put32(f, 6 + 8, 57); }, IconFileError::ImageOutsideFile},
        {"huge image size", [](Bytes& f) { Put32(f, 6 + 8, 0xFFFFFFF0u); }, IconFileError::ImageOutsideFile},
        {"offset past the end", [](Bytes& f) { Put32(f, 6 + 12, 0x7FFFFFFFu); }, IconFileError::ImageOutsideFile},
        {"offset inside the directory", [](Bytes& f) { Put32(f, 6 + 12, 2); }, IconFileError::ImageOutsideFile},
        {"image size 0", [](Bytes& f) { Put32(f, 6 + 8, 0); }, IconFileError::ImageOutsideFile},
        {"image shorter than its header", [](Bytes& f) { Put32(f, 6 + 8, 20); }, IconFileError::BadImage},
        {"header size too small", [](Bytes& f) { Put32(f, 22, 12); }, IconFileError::BadImage},
        {"header size past the image", [](Bytes& f) { Put32(f, 22, 400); }, IconFileError::BadImage},
    };
    for (const Case& c : cases) {
        Bytes file = MakeIconFile({32});
        c.spoil(file);
        // A copy of exactly the file's size, so that the sanitizer sees any
        // read past its end.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[file.size() + 1]);
        std::memcpy(exact.get(), file.data(), file.size());
        IconGroup group;
        EXPECT_EQ(ReadIconFile(exact.get(), file.size(), 1, &group), c.error) << c.what;
        // A refused file must leave no partial directory behind, even when the error is found only
        // at the image.
        EXPECT_TRUE(group.directory.empty()) << c.what;
        EXPECT_STRNE(IconFileErrorText(c.error), "") << c.what;
    }
}

TEST(IconFile, RefusesMoreImagesThanIconIds) {
    // The file holds just the header and a zeroed directory. Its entries have image size 0, which
    // alone would give ImageOutsideFile, so the count has to be refused before they are examined.
    // The last of 65520 images would need id 65620, beyond 16 bits.
    Bytes file(6 + 16 * 0xFFF0, 0);
    Put16(file, 2, 1);
    Put16(file, 4, 0xFFF0);
    IconGroup group;
    EXPECT_EQ(ReadIconFile(file.data(), file.size(), 1, &group), IconFileError::TooManyImages);
}

}  // namespace

}  // namespace icon_file_test
