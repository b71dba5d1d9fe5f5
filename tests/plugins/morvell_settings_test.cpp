/*
 * Pins down the byte layout of two settings blocks and the decisions taken from their contents.
 * Values are written into a raw block, checked at fixed offsets and read back, so a changed offset
 * or field width shows up even if reader and writer still agree with each other. The remaining
 * tests turn the settings into an ordered list of version strings and classify a source path by
 * its ending.
 */
#include "plugins/morvell/morvell_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace morvell_settings_test {

namespace {

TEST(MorvellSettings, RoundTripsThroughTheBlockLayout) {
    MorvellSettings s;
    s.chooseManual = 0;
    s.fileName = "C:\\Quellen\\icon.ico";
    s.storeVersionInfo = 1;
    s.dontChangeRes = 1;
    s.fileVersion = "1,2,3,4";
    s.productVersion = "2.0";
    // The literal is split before the "e", which would otherwise be taken as a further digit of
    // the hex escape.
    s.comments =
        "Gr\xFC\xDF"
        "e";
    // The block starts uninitialized, so the string comparisons below also depend on the writer
    // ending each text with a NUL.
    unsigned char block[kMorvellBlockSize];
    WriteMorvellSettings(s, block);
    // Fields at their offsets.
    EXPECT_STREQ(reinterpret_cast<char*>(block + 4), "C:\\Quellen\\icon.ico");
    // The name starts at 4 and takes 264 bytes, which puts this flag at 268. The flags lie four
    // bytes apart, and the check looks at the first byte of each.
    EXPECT_EQ(block[268], 1);
    EXPECT_EQ(block[272], 1);
    EXPECT_STREQ(reinterpret_cast<char*>(block + 276), "1,2,3,4");
    EXPECT_STREQ(reinterpret_cast<char*>(block + 301), "2.0");
    EXPECT_STREQ(reinterpret_cast<char*>(block + 326),
                 "Gr\xFC\xDF"
                 "e");
    MorvellSettings back = ReadMorvellSettings(block);
    EXPECT_EQ(back.fileName, s.fileName);
    EXPECT_EQ(back.storeVersionInfo, 1);
    EXPECT_EQ(back.dontChangeRes, 1);
    EXPECT_EQ(back.comments, s.comments);

    MorvellVersionStrings v{"Demo", "Ein Programm", "(c) 2026", "Firma"};
    // Reuses the block under a different layout and overwrites the settings from byte 0 on, so the
    // settings had to be read back before this call.
    WriteMorvellVersionStrings(v, block);
    EXPECT_STREQ(reinterpret_cast<char*>(block + 0), "Demo");
    EXPECT_STREQ(reinterpret_cast<char*>(block + 64), "Ein Programm");
    EXPECT_STREQ(reinterpret_cast<char*>(block + 192), "(c) 2026");
    EXPECT_STREQ(reinterpret_cast<char*>(block + 288), "Firma");
    EXPECT_EQ(ReadMorvellVersionStrings(block).companyName, "Firma");
}

// With no NUL anywhere, each text must end one byte short of its field's width. The file name
// spans 268 - 4 = 264 bytes and yields 263 characters; the file version spans 301 - 276 = 25 and
// yields 24; the description spans 192 - 64 = 128 and yields 127.
TEST(MorvellSettings, UnterminatedFieldsStopAtTheirEnd) {
    unsigned char block[kMorvellBlockSize];
    std::memset(block, 'x', sizeof block);
    MorvellSettings s = ReadMorvellSettings(block);
    EXPECT_EQ(s.fileName.size(), 263u);
    EXPECT_EQ(s.fileVersion.size(), 24u);
    EXPECT_EQ(s.productVersion.size(), 24u);
    EXPECT_EQ(s.comments.size(), 185u);
    MorvellVersionStrings v = ReadMorvellVersionStrings(block);
    EXPECT_EQ(v.productName.size(), 63u);
    EXPECT_EQ(v.fileDescription.size(), 127u);
    EXPECT_EQ(v.legalCopyright.size(), 95u);
    EXPECT_EQ(v.companyName.size(), 63u);
}

// An empty text yields no pair, and the order is fixed: the three texts from the settings come
// first, then the four version strings. The last row shows that empty strings before a filled one
// leave no gap.
TEST(MorvellSettings, VersionPairsInTheirOrderOnlyWhenSet) {
    struct Case {
        MorvellSettings s;
        MorvellVersionStrings v;
        const char* keys;
    };
    MorvellSettings onlyFile;
    onlyFile.fileVersion = "2.5";
    MorvellSettings all;
    all.fileVersion = "1";
    all.productVersion = "2";
    all.comments = "c";
    // clang-format off
    const Case cases[] = {
        {onlyFile, {}, "FileVersion"},
        {MorvellSettings{}, {}, ""},
        {all, {"n", "d", "l", "f"},
         "FileVersion ProductVersion Comments ProductName FileDescription LegalCopyright CompanyName"},
        {MorvellSettings{}, {"", "", "", "f"}, "CompanyName"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string keys;
        // Joins the keys with single blanks, so one comparison covers both which pairs exist and
        // their order.
        for (const VersionStringPair& p : CollectVersionPairs(c.s, c.v)) keys += (keys.empty() ? "" : " ") + p.key;
        EXPECT_EQ(keys, c.keys);
    }
}

// The comparison ignores case and does not ask for a dot, so "exe" alone counts as a program.
// Paths shorter than three characters, empty ones and null give Other rather than being read
// before their start.
TEST(MorvellSettings, SourceKindByTheLastThreeCharacters) {
    // clang-format off
    struct Case { const char* path; MorvellSourceKind kind; };
    const Case cases[] = {
        {"C:\\a\\prog.exe", MorvellSourceKind::Program}, {"C:\\a\\LIB.DLL", MorvellSourceKind::Program},
        {"C:\\a\\MAIN.ICO", MorvellSourceKind::Icon},    {"x.Ico", MorvellSourceKind::Icon},
        {"C:\\a\\readme.txt", MorvellSourceKind::Other}, {"co", MorvellSourceKind::Other},
        {"", MorvellSourceKind::Other},                  {nullptr, MorvellSourceKind::Other},
        {"exe", MorvellSourceKind::Program},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(SourceKindOf(c.path), c.kind) << (c.path ? c.path : "(null)");
}

}  // namespace

}  // namespace morvell_settings_test
