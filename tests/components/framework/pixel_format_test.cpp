/*
 * Builds a PixelFormat from three channel masks, then packs 8-bit colours with it and unpacks the
 * results. Channels narrower than 8 bits lose their low bits on the way, so the colour that comes
 * back is listed separately from the one that went in.
 */
#include <gtest/gtest.h>

#include "components/framework/pixel_format.h"

using namespace orrery;

namespace {

struct Layout {
    const char* name;
    uint32_t red, green, blue;
};
constexpr Layout rgb24{"rgb24", 0xFF0000, 0x00FF00, 0x0000FF};
constexpr Layout rgb565{"rgb565", 0xF800, 0x07E0, 0x001F};
constexpr Layout rgb555{"rgb555", 0x7C00, 0x03E0, 0x001F};
// Ten bits per channel with red lowest, so this layout covers both widening and reversed channel
// order.
constexpr Layout bgr30{"bgr30", 0x3FF, 0xFFC00, 0x3FF00000};

TEST(PixelFormat, PacksAndUnpacksEachLayout) {
    struct Case {
        Layout layout;
        uint8_t red, green, blue;
        uint32_t pixel;
        uint8_t back_red, back_green, back_blue; // what unpacking the pixel gives
    };
    const Case cases[] = {
        {rgb24, 0x12, 0x34, 0x56, 0x123456, 0x12, 0x34, 0x56},
        {rgb565, 255, 255, 255, 0xFFFF, 255, 255, 255},
        {rgb565, 255, 0, 0, 0xF800, 255, 0, 0},
        {rgb565, 0, 0, 0, 0x0000, 0, 0, 0},
        // Low bits are dropped, then widened back by repeating the top bits.
        {rgb565, 0x2E, 0x34, 0x40, (5 << 11) | (13 << 5) | 8, 0x29, 0x34, 0x42},
        {rgb555, 255, 128, 0, 0x7C00 | (16 << 5), 255, 0x84, 0},
        {bgr30, 255, 0, 0x80, 0x3FF | (0x202u << 20), 255, 0, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        const PixelFormat format = pixel_format(c.layout.red, c.layout.green, c.layout.blue);
        EXPECT_EQ(format.is_rgb24(), c.layout.red == rgb24.red && c.layout.blue == rgb24.blue);
        EXPECT_EQ(pack_pixel(format, c.red, c.green, c.blue), c.pixel);
        // Starting from 1 shows that a channel expected to be 0 was really written.
        uint8_t r = 1, g = 1, b = 1;
        unpack_pixel(format, c.pixel, r, g, b);
        EXPECT_EQ(r, c.back_red);
        EXPECT_EQ(g, c.back_green);
        EXPECT_EQ(b, c.back_blue);
    }
}

// A zero mask has no lowest bit to find and no width, so it needs its own handling: packing gives
// 0 and unpacking ignores the pixel.
TEST(PixelFormat, EmptyMasksGiveBlack) {
    const PixelFormat format = pixel_format(0, 0, 0);
    EXPECT_EQ(pack_pixel(format, 255, 255, 255), 0u);
    uint8_t r = 1, g = 1, b = 1;
    unpack_pixel(format, 0xFFFFFFFF, r, g, b);
    EXPECT_EQ(r + g + b, 0);
}

} // namespace
