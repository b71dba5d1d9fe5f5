/*
 * Converts Morvell's two 512-byte blocks to strings and numbers and back, and derives the version
 * pairs and the source kind. Each conversion copies the whole block through a local struct whose
 * field sizes and offsets are the stored format. Moving or resizing a field would therefore
 * misread blocks that projects and the registry already hold. The write functions replace the
 * entire block, so a caller that patches raw bytes has to do it afterwards.
 */
#include "plugins/morvell/morvell_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/heap_strings.h"
#include "engine/text_predicates.h"

namespace {

// The stored layouts, little-endian as on every Windows the plug-in runs on.
struct MorvellSettingsBlock {
    int32_t ChooseManual;
    char FileName[kMorvellFileNameSize];
    int32_t StoreVersionInfo;
    int32_t DontChangeRes;
    char FileVersion[25];
    char ProductVersion[25];
    char Comments[186];
};
// The sums behind these checks: 4 + 264 = 268, two numbers more make 276, two texts of 25 make
// 326, and 186 bytes of comments end at 512.
static_assert(sizeof(MorvellSettingsBlock) == kMorvellBlockSize, "stored settings rely on this layout");
static_assert(offsetof(MorvellSettingsBlock, FileName) == kMorvellFileNameOffset, "stored settings layout");
static_assert(offsetof(MorvellSettingsBlock, StoreVersionInfo) == 268, "stored settings layout");
static_assert(offsetof(MorvellSettingsBlock, FileVersion) == kMorvellVersionDataOffset, "stored settings layout");
static_assert(offsetof(MorvellSettingsBlock, Comments) == 326, "stored settings layout");

struct MorvellVersionStringsBlock {
    char ProductName[64];
    char FileDescription[128];
    char LegalCopyright[96];
    char CompanyName[64];
    unsigned char Unused[160];
};
static_assert(sizeof(MorvellVersionStringsBlock) == kMorvellBlockSize, "stored settings rely on this layout");

// N is deduced from the array, so the length passed on can't differ from the field's declared
// size.
template <size_t N>
std::string Text(const char (&field)[N]) {
    return FieldText(field, N);
}
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
    SetFieldText(field, N, text);
}

}  // namespace

MorvellSettings ReadMorvellSettings(const unsigned char block[kMorvellBlockSize]) {
    MorvellSettingsBlock b;
    // Copied instead of cast, because a byte array need not be aligned for int32_t.
    std::memcpy(&b, block, sizeof b);
    MorvellSettings s;
    s.chooseManual = b.ChooseManual;
    s.fileName = Text(b.FileName);
    s.storeVersionInfo = b.StoreVersionInfo;
    s.dontChangeRes = b.DontChangeRes;
    s.fileVersion = Text(b.FileVersion);
    s.productVersion = Text(b.ProductVersion);
    s.comments = Text(b.Comments);
    return s;
}

void WriteMorvellSettings(const MorvellSettings& s, unsigned char block[kMorvellBlockSize]) {
    MorvellSettingsBlock b = {};
    b.ChooseManual = s.chooseManual;
    SetText(b.FileName, s.fileName);
    b.StoreVersionInfo = s.storeVersionInfo;
    b.DontChangeRes = s.dontChangeRes;
    SetText(b.FileVersion, s.fileVersion);
    SetText(b.ProductVersion, s.productVersion);
    SetText(b.Comments, s.comments);
    std::memcpy(block, &b, sizeof b);
}

MorvellVersionStrings ReadMorvellVersionStrings(const unsigned char block[kMorvellBlockSize]) {
    MorvellVersionStringsBlock b;
    std::memcpy(&b, block, sizeof b);
    MorvellVersionStrings s;
    s.productName = Text(b.ProductName);
    s.fileDescription = Text(b.FileDescription);
    s.legalCopyright = Text(b.LegalCopyright);
    s.companyName = Text(b.CompanyName);
    return s;
}

void WriteMorvellVersionStrings(const MorvellVersionStrings& s, unsigned char block[kMorvellBlockSize]) {
    // No text is stored in Unused, so this initialisation is what makes its 160 bytes zero instead
    // of leftover stack contents.
    MorvellVersionStringsBlock b = {};
    SetText(b.ProductName, s.productName);
    SetText(b.FileDescription, s.fileDescription);
    SetText(b.LegalCopyright, s.legalCopyright);
    SetText(b.CompanyName, s.companyName);
    std::memcpy(block, &b, sizeof b);
}

std::vector<VersionStringPair> CollectVersionPairs(const MorvellSettings& settings,
                                                   const MorvellVersionStrings& strings) {
    // clang-format off
    const VersionStringPair all[] = {
        {"FileVersion", settings.fileVersion},       {"ProductVersion", settings.productVersion},
        {"Comments", settings.comments},             {"ProductName", strings.productName},
        {"FileDescription", strings.fileDescription}, {"LegalCopyright", strings.legalCopyright},
        {"CompanyName", strings.companyName},
    };
    // clang-format on
    std::vector<VersionStringPair> pairs;
    // The array order is the order of the result; leaving out an empty text doesn't change the
    // order of the others.
    for (const VersionStringPair& pair : all) {
        if (!pair.text.empty()) pairs.push_back(pair);
    }
    return pairs;
}

MorvellSourceKind SourceKindOf(const char* path) {
    // A null path counts as length 0 and so ends as Other.
    const size_t length = path ? std::strlen(path) : 0;
    if (length < 3) return MorvellSourceKind::Other;
    // Exactly three characters remain, so the prefix test compares the whole ending.
    // "C:\out\tool.DLL" leaves "DLL" and is a Program. The dot is not looked at.
    const char* ending = path + length - 3;
    if (StartsWithNoCase(ending, "exe") || StartsWithNoCase(ending, "dll")) return MorvellSourceKind::Program;
    if (StartsWithNoCase(ending, "ico")) return MorvellSourceKind::Icon;
    return MorvellSourceKind::Other;
}
