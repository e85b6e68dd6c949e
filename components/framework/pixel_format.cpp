/*
 * Converts between 8-bit colour channels and pixel values laid out by a visual's masks.
 * pixel_format works out each channel's shift and width once, and packing and unpacking then treat
 * the three channels independently. Both directions expect the set bits of a mask to be
 * contiguous. A channel with an empty mask packs to nothing and reads back as 0.
 */
#include "components/framework/pixel_format.h"

#include <bit>

namespace orrery {

namespace {

ChannelMask channel(uint32_t mask) {
    if (mask == 0) {
        return {};
    }
    return {mask, std::countr_zero(mask), std::popcount(mask)};
}

uint32_t pack_channel(const ChannelMask& c, uint8_t value) {
    if (c.bits == 0) {
        return 0;
    }
    // Narrow channels keep the top bits: with 5 bits, 255 becomes 31. Wider ones refill the low
    // end from the top bits, so with 10 bits 255 becomes 1020 | 3 = 1023, full intensity.
    const uint32_t v = c.bits <= 8
                           ? uint32_t{value} >> (8 - c.bits)
                           : uint32_t{value} << (c.bits - 8) | uint32_t{value} >> (16 - c.bits);
    return (v << c.shift) & c.mask;
}

uint8_t unpack_channel(const ChannelMask& c, uint32_t pixel) {
    if (c.bits == 0) {
        return 0;
    }
    const uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) {
        return static_cast<uint8_t>(v >> (c.bits - 8));
    }
    // Repeat the channel's bits until eight are filled.
    uint32_t wide = 0;
    for (int filled = 0; filled < 8; filled += c.bits) {
        wide = wide << c.bits | v;
    }
    // The number of bits the loop filled, which can exceed eight. For 5 bits and v = 16, two
    // passes give 528 in 10 bits, and dropping the lowest two leaves 132.
    const int total = ((8 + c.bits - 1) / c.bits) * c.bits;
    return static_cast<uint8_t>(wide >> (total - 8));
}

} // namespace

PixelFormat pixel_format(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask) {
    return {channel(red_mask), channel(green_mask), channel(blue_mask)};
}

uint32_t pack_pixel(const PixelFormat& format, uint8_t red, uint8_t green, uint8_t blue) {
    return pack_channel(format.red, red) | pack_channel(format.green, green) |
           pack_channel(format.blue, blue);
}

void unpack_pixel(const PixelFormat& format, uint32_t pixel, uint8_t& red, uint8_t& green,
                  uint8_t& blue) {
    red = unpack_channel(format.red, pixel);
    green = unpack_channel(format.green, pixel);
    blue = unpack_channel(format.blue, pixel);
}

} // namespace orrery
