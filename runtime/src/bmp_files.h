// BMP files as SAVEBMP and SAVEPIC write them: 24 bits a pixel, rows from
// the bottom up, each row padded to four bytes. No <windows.h>.
#ifndef QRVTX_BMP_FILES_H
#define QRVTX_BMP_FILES_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

// The whole file of a picture of width x height pixels; pixels holds the
// rows from the top, each pixel 0x00RRGGBB. Empty for a width or height
// below 1 or a picture too large for one file.
std::vector<unsigned char> p_BmpFileBytes(int width, int height, const uint32_t* pixels);

#endif
