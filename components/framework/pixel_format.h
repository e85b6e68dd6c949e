// How a true-colour visual lays out red, green and blue in a pixel value, for
// moving RGB bytes to and from screens that are not 24-bit.
#pragma once

#include <cstdint>

namespace orrery {

struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0; // position of the lowest bit
    int bits = 0;  // width of the channel
};

struct PixelFormat {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;

    // 0x00RRGGBB: the layout the pictures and captures use as they are.
    bool is_rgb24() const {
        return red.mask == 0xFF0000 && green.mask == 0xFF00 && blue.mask == 0xFF;
    }
};

// The layout of the given channel masks.
PixelFormat pixel_format(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask);

// The pixel value of an 8-bit-per-channel colour.
uint32_t pack_pixel(const PixelFormat& format, uint8_t red, uint8_t green, uint8_t blue);

// The 8-bit-per-channel colour of a pixel value (channels of fewer bits are
// widened by repeating their top bits, so white stays white).
void unpack_pixel(const PixelFormat& format, uint32_t pixel, uint8_t& red, uint8_t& green,
                  uint8_t& blue);

} // namespace orrery
