// The BMP writer: a file header, an information header and the rows. The
// sizes are checked before anything is multiplied, so a huge picture gives
// an empty result instead of a short buffer.
#include "bmp_files.h"

namespace {
void Put16(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    out[at] = (unsigned char)value;
    out[at + 1] = (unsigned char)(value >> 8);
}

void Put32(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

const size_t kHeaderBytes = 14 + 40;
}  // namespace

std::vector<unsigned char> p_BmpFileBytes(int width, int height, const uint32_t* pixels) {
    std::vector<unsigned char> out;
    if (width < 1 || height < 1 || width > 32768 || height > 32768 || !pixels) return out;
    const size_t rowBytes = ((size_t)width * 3 + 3) & ~(size_t)3;
    const size_t imageBytes = rowBytes * (size_t)height;
    out.assign(kHeaderBytes + imageBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, (uint32_t)out.size());
    Put32(out, 10, (uint32_t)kHeaderBytes);
    Put32(out, 14, 40);
    Put32(out, 18, (uint32_t)width);
    Put32(out, 22, (uint32_t)height);
    Put16(out, 26, 1);   // planes
    Put16(out, 28, 24);  // bits a pixel
    Put32(out, 34, (uint32_t)imageBytes);
    Put32(out, 38, 2835);  // 72 dots an inch
    Put32(out, 42, 2835);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + (size_t)(height - 1 - y) * (size_t)width;
        unsigned char* at = &out[kHeaderBytes + rowBytes * (size_t)y];
        for (int x = 0; x < width; ++x) {
            *at++ = (unsigned char)row[x];          // blue
            *at++ = (unsigned char)(row[x] >> 8);   // green
            *at++ = (unsigned char)(row[x] >> 16);  // red
        }
    }
    return out;
}
