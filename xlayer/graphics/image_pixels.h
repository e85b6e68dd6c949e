// Pixel addressing in client-side images: 1-bit images hold pixel (x, y) in
// bit x mod 8, least significant first, of byte x / 8 of row y; all others
// in the little-endian 32-bit word x of row y. Offsets are 64-bit.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>

namespace tarn::xlayer {

inline constexpr uint32_t rgb_mask = 0x00FFFFFF;

inline int64_t image_row_offset(const XImage& image, int64_t y) {
    return y * image.bytes_per_line;
}

// Pixel (x, y) of an image with data, inside it: 0 or 1 for 1-bit images,
// the low 24 bits otherwise.
inline uint32_t image_pixel(const XImage& image, int64_t x, int64_t y) {
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(image.data) + image_row_offset(image, y);
    if (image.bits_per_pixel == 1) {
        return (row[x / 8] >> (x % 8)) & 1u;
    }
    uint32_t word;
    std::memcpy(&word, row + x * 4, 4);
    return word & rgb_mask;
}

} // namespace tarn::xlayer
