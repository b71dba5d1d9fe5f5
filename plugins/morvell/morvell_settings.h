// Morvell's settings in their 512-byte layout (the project's data block and
// the registry values), the version texts of its data-only block, what the
// run makes of them, and the kind of source file. Pure logic.
#pragma once

#include <string>
#include <vector>

#include "plugins/morvell/version_resource.h"

constexpr size_t kMorvellBlockSize = 512;

// Offsets within the settings block; VersionData1 in the registry holds the
// bytes from kMorvellVersionDataOffset to the end.
constexpr size_t kMorvellFileNameOffset = 4;
constexpr size_t kMorvellFileNameSize = 264;
constexpr size_t kMorvellVersionDataOffset = 276;
constexpr size_t kMorvellVersionDataSize = kMorvellBlockSize - kMorvellVersionDataOffset;  // 236

struct MorvellSettings {
    int chooseManual = 0;
    std::string fileName;  // at most 263 characters
    int storeVersionInfo = 0;
    int dontChangeRes = 0;
    std::string fileVersion;     // 24
    std::string productVersion;  // 24
    std::string comments;        // 185
};

struct MorvellVersionStrings {
    std::string productName;      // 63
    std::string fileDescription;  // 127
    std::string legalCopyright;   // 95
    std::string companyName;      // 63
};

// Reading cuts every text at its field's end, so an unterminated field never
// runs into the next one.
MorvellSettings ReadMorvellSettings(const unsigned char block[kMorvellBlockSize]);
void WriteMorvellSettings(const MorvellSettings& settings, unsigned char block[kMorvellBlockSize]);
MorvellVersionStrings ReadMorvellVersionStrings(const unsigned char block[kMorvellBlockSize]);
void WriteMorvellVersionStrings(const MorvellVersionStrings& strings, unsigned char block[kMorvellBlockSize]);

// The version resource's (key, text) pairs in their fixed order, each only
// when its text is not empty.
std::vector<VersionStringPair> CollectVersionPairs(const MorvellSettings& settings,
                                                   const MorvellVersionStrings& strings);

enum class MorvellSourceKind { Program, Icon, Other };
// By the last three characters of the path, without regard to case ("exe"
// and "dll" are programs, "ico" icons); a path shorter than that is Other.
MorvellSourceKind SourceKindOf(const char* path);
