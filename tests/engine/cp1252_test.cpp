#include <gtest/gtest.h>

#include "engine/cp1252.h"

TEST(Cp1252, LowerCasesLettersAndLeavesOtherBytes) {
    // clang-format off
    struct Case { unsigned char in; unsigned char out; };
    const Case cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'0', '0'}, {'[', '['},
        {0xC4, 0xE4},  // Ä
        {0xD6, 0xF6},  // Ö
        {0xDC, 0xFC},  // Ü
        {0xD7, 0xD7},  // multiplication sign has no partner
        {0xDF, 0xDF},  // ß stays
        {0x8A, 0x9A}, {0x9F, 0xFF},
        {0xFF, 0xFF}, {0xA0, 0xA0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(ToLowerCp1252(c.in), c.out) << "byte " << int(c.in);
    }
}

TEST(Cp1252, UpperIsTheInverseOnLetters) {
    for (int c = 0; c < 256; ++c) {
        unsigned char lower = ToLowerCp1252(static_cast<unsigned char>(c));
        if (lower != c) {
            EXPECT_EQ(ToUpperCp1252(lower), c) << c;
        }
    }
}

TEST(Cp1252, LowerCasesAStringInPlace) {
    char text[] = "PRINT \xC4rger";
    EXPECT_STREQ(LowerCaseCp1252(text), "print \xE4rger");
}

TEST(Cp1252, ConvertsBytesToUnicode) {
    // clang-format off
    struct Case { unsigned char in; unsigned short out; };
    const Case cases[] = {
        {'A', 0x0041},  {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFF, 0x00FF},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Cp1252ToUnicode(c.in), c.out) << int(c.in);
}
