// The version resource that Morvell writes into the produced program: a
// VS_VERSIONINFO block with the fixed file info, one German Unicode string
// table (language 0407, code page 1200) and its translation entry. Pure
// logic: the bytes are built here and written by morvell_win32.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VersionStringPair {
    std::string key;   // CP1252
    std::string text;  // CP1252
};

// The four version numbers as the resource holds them: MS = n1 << 16 | n2,
// LS = n3 << 16 | n4.
struct VersionNumber {
    uint32_t ms = 0;
    uint32_t ls = 0;
};

// Size of the VarFileInfo block and of the root's header with the fixed file
// info (the resource is their sum plus the StringFileInfo block).
constexpr size_t kVarFileInfoSize = 68;
constexpr size_t kVersionRootSize = 92;

// Each builder returns a new zero-padded block; its size is its wLength.
std::vector<unsigned char> BuildVersionString(const std::string& key, const std::string& text);
std::vector<unsigned char> BuildVersionStringTable(const std::vector<VersionStringPair>& pairs);
std::vector<unsigned char> BuildStringFileInfo(const std::vector<VersionStringPair>& pairs);
// Fills the 68 bytes at destination.
void BuildVarFileInfo(unsigned char* destination);
// The whole resource. Empty when it would not fit the 16-bit length field.
std::vector<unsigned char> BuildVersionResource(VersionNumber fileVersion, VersionNumber productVersion,
                                                const std::vector<VersionStringPair>& pairs);

// A version text such as "1,0,0,1" or "2.5": split at "," and ".", empty
// pieces skipped, the first four pieces as decimal numbers cut to 16 bits
// (leading blanks and a sign allowed, 0 without digits), missing ones 0.
VersionNumber ParseVersionNumber(const char* text);
