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

// A source saved as UTF-8 with a byte-order mark is read in the code page.
TEST(Cp1252, ConvertsUtf8WhereTheCodePageHasTheCharacter) {
    struct Case {
        const char* in;
        const char* out;  // null: refused
    };
    const Case cases[] = {
        {"print 1", "print 1"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xC2\xA0", "\xE4\xF6\xFC\xDF \xA0"},
        {"\xE2\x82\xAC \xE2\x80\x9E\xE2\x80\x9C \xC5\xB8", "\x80 \x84\x93 \x9F"},  // Euro sign, quotes, Y diaeresis
        {"\xE2\x86\x92", nullptr},                                                 // an arrow: not in the code page
        {"\xF0\x9F\x98\x80", nullptr},                                             // an emoji
        {"\xE4", nullptr},                                                         // a CP1252 byte is no UTF-8
        {"\xC3", nullptr},                                                         // cut off
        {"\xE0\x81\x81", nullptr},                                                 // overlong "A"
    };
    for (const Case& c : cases) {
        std::string out;
        const bool converted = Utf8ToCp1252(c.in, out);
        EXPECT_EQ(converted, c.out != nullptr) << c.in;
        if (c.out && converted) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}
