#include <gtest/gtest.h>

#include "engine/cp1252.h"

namespace cp1252_test {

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

// A source without a byte-order mark is told when it reads as UTF-8: every
// byte valid UTF-8 and at least one character of several bytes.
TEST(Cp1252, TellsTextThatReadsAsUtf8FromCodePageText) {
    struct Case {
        const char* what;
        const char* in;
        Utf8Shape shape;
    };
    // clang-format off
    const Case cases[] = {
        {"plain ASCII",                      "print \"Hallo\" ' 1 < 2",           Utf8Shape::Ascii},
        {"empty",                            "",                                  Utf8Shape::Ascii},
        {"UTF-8 umlauts",                    "print \"Gr\xC3\xBC\xC3\x9F" "e\"", Utf8Shape::MultiByte},
        {"UTF-8 euro sign and an emoji",     "\xE2\x82\xAC \xF0\x9F\x98\x80",     Utf8Shape::MultiByte},
        {"a UTF-8 byte-order mark",          "\xEF\xBB\xBFprint 1",               Utf8Shape::MultiByte},
        {"CP1252 umlauts",                   "print \"Gr\xFC\xDF" "e\"",          Utf8Shape::NotUtf8},
        {"a CP1252 euro sign",               "\x80 5",                            Utf8Shape::NotUtf8},
        {"UTF-8 and then a CP1252 byte",     "\xC3\xA4 \xE4",                     Utf8Shape::NotUtf8},
        {"a sequence cut off at the end",    "a\xC3",                             Utf8Shape::NotUtf8},
        {"an overlong slash",                "\xC0\xAF",                          Utf8Shape::NotUtf8},
        {"an overlong form of three bytes",  "\xE0\x81\x81",                      Utf8Shape::NotUtf8},
        {"a surrogate",                      "\xED\xA0\x80",                      Utf8Shape::NotUtf8},
        {"beyond U+10FFFF",                  "\xF4\x90\x80\x80",                  Utf8Shape::NotUtf8},
        // CP1252 "Ã¤" is the UTF-8 of "ä": only a file of such pairs is taken
        // for UTF-8, which it then most likely is.
        {"CP1252 bytes that happen to pair", "\xC3\xA4",                          Utf8Shape::MultiByte},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Utf8ShapeOf(c.in), c.shape) << c.what;
}

}  // namespace cp1252_test
