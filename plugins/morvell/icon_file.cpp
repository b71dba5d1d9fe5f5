/*
 * Turns the bytes of an icon file into a group directory and a list of byte ranges, one per image.
 * ReadIconFile walks the entries in file order, checks each against the file's length before it
 * touches the image, and rewrites the entry for the group. Both results are built in locals and
 * moved out after the last entry has passed, so after an error the caller's group is empty.
 * IconFileErrorText turns the returned code into the user's message.
 */
#include "plugins/morvell/icon_file.h"

#include <cstring>

#include "engine/little_endian.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
// Two bytes shorter than a file entry: the 32-bit file offset at the end gives way to a 16-bit
// resource id.
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool IsPng(const unsigned char* image, size_t size) {
    return size >= sizeof kPngSignature && std::memcmp(image, kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace

IconFileError ReadIconFile(const unsigned char* data, size_t size, uint16_t firstId, IconGroup* out) {
    out->directory.clear();
    out->images.clear();
    if (size < kHeaderSize) return IconFileError::TooShort;
    if (LoadU16(data) != 0 || LoadU16(data + 2) != 1) return IconFileError::NotAnIcon;
    const size_t count = LoadU16(data + 4);
    if (count == 0) return IconFileError::NoImages;
    // With firstId 1, up to 65434 images pass, and the last one gets id 1 + 65433 + 100 = 65534.
    if (static_cast<size_t>(firstId) + count + 100 > 0xFFFF) return IconFileError::TooManyImages;
    const size_t directoryEnd = kHeaderSize + kEntrySize * count;
    if (directoryEnd > size) return IconFileError::TooShort;

    std::vector<unsigned char> directory(kHeaderSize + kGroupEntrySize * count, 0);
    std::memcpy(directory.data(), data, kHeaderSize);
    std::vector<IconImage> images;
    for (size_t k = 0; k < count; ++k) {
        const unsigned char* entry = data + kHeaderSize + kEntrySize * k;
        const size_t imageSize = LoadU32(entry + 8);
        const size_t imageOffset = LoadU32(entry + 12);
        // The offset is compared with the size first, so the subtraction can't go below zero, and
        // no sum is formed that could wrap. In a file of 1000 bytes, offset 900 with size 200
        // fails because 200 > 100.
        if (imageSize == 0 || imageOffset < directoryEnd || imageOffset > size || imageSize > size - imageOffset) {
            return IconFileError::ImageOutsideFile;
        }
        const unsigned char* image = data + imageOffset;
        unsigned char* groupEntry = directory.data() + kHeaderSize + kGroupEntrySize * k;
        std::memcpy(groupEntry, entry, 12);
        if (IsPng(image, imageSize)) {
            if (LoadU16(groupEntry + 4) == 0) StoreU16(groupEntry + 4, 1);
            if (LoadU16(groupEntry + 6) == 0) StoreU16(groupEntry + 6, 32);
        } else {
            if (imageSize < kBitmapInfoHeaderSize) return IconFileError::BadImage;
            const uint32_t headerSize = LoadU32(image);
            if (headerSize < kBitmapInfoHeaderSize || headerSize > imageSize) return IconFileError::BadImage;
            // The header size check above guarantees 40 bytes, so offsets 12 to 15 can be read.
            std::memcpy(groupEntry + 4, image + 12, 4);  // planes and bit count
        }
        const unsigned groupId = k == 0 ? 1 : static_cast<unsigned>(101 + k);
        StoreU16(groupEntry + 12, groupId);
        IconImage one;
        one.id = static_cast<uint16_t>(k == 0 ? firstId : firstId + k + 100);
        one.offset = imageOffset;
        one.size = imageSize;
        images.push_back(one);
    }
    out->directory = std::move(directory);
    out->images = std::move(images);
    return IconFileError::None;
}

const char* IconFileErrorText(IconFileError error) {
    switch (error) {
    case IconFileError::None: return "";
    case IconFileError::TooShort: return "Die Icon-Datei ist zu kurz oder abgeschnitten.";
    case IconFileError::NotAnIcon: return "Die Datei ist keine Icon-Datei.";
    case IconFileError::NoImages: return "Die Icon-Datei enthält keine Bilder.";
    case IconFileError::TooManyImages: return "Die Icon-Datei enthält zu viele Bilder.";
    case IconFileError::ImageOutsideFile:
        return "Ein Bild der Icon-Datei liegt außerhalb der Datei (falsche Größe oder Position).";
    case IconFileError::BadImage: return "Ein Bild der Icon-Datei ist beschädigt.";
    }
    return "";
}
