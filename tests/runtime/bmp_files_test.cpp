// The BMP files SAVEBMP and SAVEPIC write: header fields, rows bottom up,
// rows padded to four bytes, and no file for sizes that cannot be one.
#include <gtest/gtest.h>

#include "bmp_files.h"

namespace bmp_files_test {

namespace {

uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

TEST(BmpFiles, ThreeByTwoPixelsPadTheirRowsAndStartAtTheBottom) {
    // Top row red, green, blue; bottom row white, black, grey
    const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    const std::vector<unsigned char> file = p_BmpFileBytes(3, 2, pixels);
    ASSERT_EQ(file.size(), 54u + 2 * 12);  // 9 bytes a row padded to 12
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Read32(file, 2), file.size());
    EXPECT_EQ(Read32(file, 10), 54u);
    EXPECT_EQ(Read32(file, 18), 3u);
    EXPECT_EQ(Read32(file, 22), 2u);
    EXPECT_EQ(file[28], 24);
    const std::vector<unsigned char> rows(file.begin() + 54, file.end());
    // clang-format off
    const std::vector<unsigned char> expected = {
        0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0,  // bottom row first, blue green red
        0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0,
    };
    // clang-format on
    EXPECT_EQ(rows, expected);
}

TEST(BmpFiles, NoFileForSizesThatCannotBeOne) {
    const uint32_t pixel = 0;
    const struct { int width, height; } cases[] = {{0, 1}, {1, 0}, {-1, 5}, {40000, 1}, {1, 40000}};
    for (const auto& c : cases)
        EXPECT_TRUE(p_BmpFileBytes(c.width, c.height, &pixel).empty()) << c.width << " x " << c.height;
    EXPECT_TRUE(p_BmpFileBytes(1, 1, nullptr).empty());
}

}  // namespace

}  // namespace bmp_files_test
