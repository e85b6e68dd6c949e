// Colour arithmetic of the true-colour visual and the named-colour table.
#include "graphics/color_model.h"

#include <gtest/gtest.h>

using namespace tarn::xlayer;

namespace {

// Checks the pure conversions between 16-bit channels and 0xRRGGBB pixels against literal values,
// composes the two, and then checks the name lookup, whose result is an optional pixel.
TEST(ColorModel, PixelsKeepTheHighByteOfEachChannel) {
    EXPECT_EQ(pixel_from_channels(0x1234, 0xFFFF, 0x00FF), 0x12FF00u);
    EXPECT_EQ(pixel_from_channels(0x80FF, 0, 0), 0x800000u); // no rounding up to 0x81
    EXPECT_EQ(pixel_from_channels(0xFFFF, 0xFFFF, 0xFFFF), 0xFFFFFFu);
}

TEST(ColorModel, ChannelsRepeatTheirByte) {
    // Repeating a byte equals multiplying it by 0x101, so 0xFF widens to the full 0xFFFF and not
    // to 0xFF00, while 0 stays 0.
    EXPECT_EQ(channels_from_pixel(0xFFA500), (Channels16{0xFFFF, 0xA5A5, 0}));
    EXPECT_EQ(channels_from_pixel(0x808080), (Channels16{0x8080, 0x8080, 0x8080}));
    // The top byte of a pixel is not a channel.
    EXPECT_EQ(channels_from_pixel(0xFF000001), (Channels16{0, 0, 0x0101}));
}

TEST(ColorModel, EveryPixelSurvivesTheRoundTrip) {
    // The step changes all three bytes at once, so 255 pixels sample the whole range; the last one
    // is 0xFFFEFA.
    for (uint32_t pixel = 0; pixel <= 0xFFFFFF; pixel += 0x010203) {
        Channels16 c = channels_from_pixel(pixel);
        EXPECT_EQ(pixel_from_channels(c.red, c.green, c.blue), pixel);
    }
}

TEST(ColorModel, KnowsTwelveNamesExactly) {
    struct Known {
        const char* name;
        uint32_t pixel;
    };
    for (const Known& k :
         {Known{"black", 0x000000}, Known{"white", 0xFFFFFF}, Known{"red", 0xFF0000},
          Known{"green", 0x00FF00}, Known{"blue", 0x0000FF}, Known{"yellow", 0xFFFF00},
          Known{"cyan", 0x00FFFF}, Known{"magenta", 0xFF00FF}, Known{"gray", 0x808080},
          Known{"grey", 0x808080}, Known{"orange", 0xFFA500}, Known{"purple", 0x800080}}) {
        EXPECT_EQ(named_color(k.name), k.pixel) << k.name;
    }
    // The match is on the exact lower-case text: no trimming, no case folding, no number syntax.
    // Null and empty names simply have no colour.
    for (const char* unknown : {"Grey", "dark gray", "#808080", "gray50", " red", "red ", "",
                                "\xc3\xa9", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(named_color(unknown).has_value()) << (unknown ? unknown : "(null)");
    }
}

} // namespace
