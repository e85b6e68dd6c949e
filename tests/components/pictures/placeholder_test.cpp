/*
 * Pins the placeholder gradient byte for byte, by hand-computed pixels and by a slow reference
 * that evaluates the formula for each pixel. Items are built without a path, so load_image has to
 * return the same picture as make_placeholder. The remaining tests cover the edges of the rule:
 * index 0, item widths that cannot serve as a divisor, heights that truncate to nothing, and sizes
 * that must come back empty.
 */
#include <gtest/gtest.h>

#include "components/pictures/image_source.h"
#include "components/pictures/placeholder.h"

#include <cstdint>
#include <vector>

using namespace orrery;

namespace {

MediaItem item_of(int32_t width, int32_t height, int32_t index) {
    return MediaItem{.name = "photo", .path = "", .width = width, .height = height, .index = index};
}

// The gradient evaluated pixel by pixel, divisions and all.
RgbImage reference_placeholder(const MediaItem& item, int32_t width) {
    const int64_t divisor = item.width > 0 ? item.width : 1;
    // Multiplied in 64 bits before dividing, so the fraction is lost just once: 416 * 400 / 640 =
    // 260. A negative item height gives a negative result, which the check below also raises to 1.
    int64_t height = int64_t{width} * item.height / divisor;
    if (height < 1) {
        height = 1;
    }
    // Index 0 would otherwise start every channel at 0; it shares the picture of index 1.
    const int64_t seed = item.index == 0 ? 1 : item.index;
    RgbImage out;
    out.width = width;
    out.height = static_cast<int32_t>(height);
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x) {
            // The cast keeps the low eight bits, so seeds wrap: index 7 starts red at 7 * 37 =
            // 259, stored as 3. The second term stays below 255 because x never reaches width.
            out.pixels.push_back(static_cast<uint8_t>(seed * 37 + x * 255 / width));
            out.pixels.push_back(static_cast<uint8_t>(seed * 91 + y * 255 / height));
            out.pixels.push_back(
                static_cast<uint8_t>(seed * 53 + (x + y) * 255 / (width + height)));
        }
    }
    return out;
}

// Height is 2 * 400 / 640 = 1. In the second pixel red is 37 + 255 / 2 = 164, green stays 91 as y
// is 0, and blue is 53 + 255 / (2 + 1) = 138.
TEST(Placeholder, TwoColumnsOfItemOneAre37_91_53And164_91_138) {
    const RgbImage image = make_placeholder(item_of(640, 400, 1), 2);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels, (PixelBytes{37, 91, 53, 164, 91, 138}));
}

TEST(Placeholder, IndexZeroIsSeededWithOne) {
    EXPECT_EQ(make_placeholder(item_of(640, 400, 0), 40).pixels,
              make_placeholder(item_of(640, 400, 1), 40).pixels);
    EXPECT_NE(make_placeholder(item_of(640, 400, 2), 40).pixels,
              make_placeholder(item_of(640, 400, 1), 40).pixels);
}

TEST(Placeholder, HeightUsesDivisorOneForItemsWithoutAPositiveWidth) {
    struct Case {
        int32_t item_width, item_height, width;
        int32_t height;
    };
    // The -5 row tells the divisors apart: dividing by -5 would give 4 * 3 / -5 = -2, raised to 1,
    // not 12.
    const Case cases[] = {
        {0, 3, 4, 12},                          // divisor 1: 4 x 3
        {-5, 3, 4, 12},                         // divisor 1 for negative widths too
        {640, 400, 416, 260}, {640, 400, 1, 1}, // 400 / 640 truncates to 0, raised to 1
        {640, -400, 8, 1},    {0, 0, 5, 1},     {0, 400, 1, 400}, // the preview's width-1 column
    };
    for (const Case& c : cases) {
        const RgbImage image = make_placeholder(item_of(c.item_width, c.item_height, 1), c.width);
        EXPECT_EQ(image.width, c.width) << c.item_width << "x" << c.item_height;
        EXPECT_EQ(image.height, c.height) << c.item_width << "x" << c.item_height;
    }
}

TEST(Placeholder, TablesGiveTheBytesOfThePixelByPixelRule) {
    struct Case {
        int32_t item_width, item_height, index, width;
    };
    // The extreme indexes make seed * 91 overflow 32 bits, so the seed needs wider or wrapping
    // arithmetic. Index -9 checks that negative seeds wrap the same way, and width 1 leaves a
    // single column.
    const Case cases[] = {
        {640, 400, 1, 2},
        {640, 400, 4, 416},
        {640, 400, 7, 3328},
        {400, 640, 0, 97},
        {0, 50, 12, 3},
        {1, 1, -9, 300},
        {640, 400, 2147483647, 64},
        {640, 400, -2147483647 - 1, 64},
        {3, 1000, 5, 1},
    };
    for (const Case& c : cases) {
        const MediaItem item = item_of(c.item_width, c.item_height, c.index);
        const RgbImage expected = reference_placeholder(item, c.width);
        const RgbImage image = make_placeholder(item, c.width);
        ASSERT_EQ(image.height, expected.height) << c.index << " at " << c.width;
        EXPECT_TRUE(image.pixels == expected.pixels) << c.index << " at " << c.width;
    }
}

TEST(Placeholder, ItemWithoutPathIsItsPlaceholder) {
    const MediaItem item = item_of(640, 400, 9);
    EXPECT_EQ(load_image(item, 33).pixels, make_placeholder(item, 33).pixels);
}

// The limit is on pixels, 2^26 of them, not on either side alone.
TEST(Placeholder, SizesBeyondTheBoundsGiveTheEmptyImage) {
    // A 1 x 100000 item at width 320 would be 32 million rows.
    EXPECT_EQ(make_placeholder(item_of(1, 100000, 1), 320).width, 0);
    EXPECT_EQ(load_image(item_of(1, 100000, 1), 320).width, 0);
    // A square item gives 65537 rows too, about 4.3 billion pixels; a width of 65537 by itself
    // would be allowed.
    EXPECT_EQ(make_placeholder(item_of(1, 1, 1), 65537).width, 0);
    // The height, about 4.6e18, still fits 64 bits, but height times width does not, so the size
    // check must not rely on that product.
    EXPECT_EQ(make_placeholder(item_of(1, 2147483647, 1), 2147483647).width, 0);
    EXPECT_EQ(make_placeholder(item_of(1, 1, 1), 0).width, 0);
}

} // namespace
