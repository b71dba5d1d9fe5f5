// Reading an icon file (.ico) for Morvell's icon import. The file is checked
// completely before anything is written into the program: header, counts,
// every entry's size and offset against the file's length, and each image
// (a BITMAPINFOHEADER image or a PNG entry). Pure logic on bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class IconFileError {
    None,
    TooShort,          // shorter than its header or its directory
    NotAnIcon,         // reserved word not 0 or type not 1
    NoImages,          // count 0
    TooManyImages,     // the icon ids would not fit 16 bits
    ImageOutsideFile,  // an entry's size or offset points past the end of the file
    BadImage,          // an image that is neither a PNG nor starts with a BITMAPINFOHEADER
};

// One RT_ICON resource: its id and the image's bytes within the file.
struct IconImage {
    uint16_t id = 0;
    size_t offset = 0;
    size_t size = 0;
};

struct IconGroup {
    std::vector<unsigned char> directory;  // the RT_GROUP_ICON resource: 6 + 14n bytes
    std::vector<IconImage> images;
};

// Largest icon file taken in; icons are small, this only bounds the read.
constexpr size_t kMaxIconFileSize = 16 * 1024 * 1024;

// Checks the file and builds the group directory and the list of images.
// Image k gets the id firstId for k = 0 and firstId + k + 100 after; the
// group entry names it 1 for k = 0 and 101 + k after (with firstId 1 both
// agree). Planes and bit count come from the image's BITMAPINFOHEADER; a PNG
// entry keeps the directory's values (bit count 32 when it holds 0).
IconFileError ReadIconFile(const unsigned char* data, size_t size, uint16_t firstId, IconGroup* out);

// The German message for the user, naming the file.
const char* IconFileErrorText(IconFileError error);
