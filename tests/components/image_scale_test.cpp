/*
 * Checks scaled_height and scale_to_width against literal sizes and a slow per-pixel model.
 * Sources carry their pixel index as colour, so a sample taken from the wrong place shows up as a
 * byte difference. The remaining tests cover reuse of the source's buffer and the requests that
 * yield an empty image.
 */
#include <gtest/gtest.h>

#include "components/image_scale.h"

#include <cstdint>
#include <vector>

using namespace orrery;

namespace {

// Every pixel distinct enough to tell its source position.
RgbImage numbered(int32_t width, int32_t height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int64_t p = 0; p < int64_t{width} * height; ++p) {
        // The index is split low byte first, so pixel 300 becomes 44, 1, 0; pixels stay distinct
        // up to 2^24 of them.
        image.pixels[p * 3] = static_cast<uint8_t>(p);
        image.pixels[p * 3 + 1] = static_cast<uint8_t>(p >> 8);
        image.pixels[p * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
    return image;
}

// The rule written out pixel by pixel.
RgbImage reference_scale(const RgbImage& source, int32_t width) {
    RgbImage out;
    out.width = width;
    // Takes the height from the function under test, so only the literal cases below check that
    // rule independently.
    out.height = static_cast<int32_t>(scaled_height(source.width, source.height, width));
    for (int64_t j = 0; j < out.height; ++j) {
        for (int64_t i = 0; i < width; ++i) {
            // Division truncates: shrinking 4 columns to 3 reads columns 0, 1 and 2, never 3.
            const int64_t sx = i * source.width / width;
            const int64_t sy = j * source.height / out.height;
            for (int c = 0; c < 3; ++c) {
                out.pixels.push_back(source.pixels[(sy * source.width + sx) * 3 + c]);
            }
        }
    }
    return out;
}

TEST(ImageScale, HeightFollowsTheAspectRatioTruncatedAndAtLeastOne) {
    struct Case {
        int32_t source_width, source_height, width;
        int64_t height;
    };
    // 400 x 640 at width 3 gives 640 * 3 / 400 = 4.8, cut to 4, while 1000 x 1 at 999 gives 0,
    // raised to 1. The last case multiplies to 2^32, which needs 64-bit arithmetic.
    const Case cases[] = {
        {4, 2, 2, 1},
        {640, 400, 416, 260},
        {640, 400, 3328, 2080},
        {400, 640, 3, 4},
        {1000, 1, 999, 1},
        {3, 1, 1, 1},
        {1, 100000, 320, 32000000},
        {65536, 65536, 65536, 65536},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaled_height(c.source_width, c.source_height, c.width), c.height)
            << c.source_width << "x" << c.source_height << " at " << c.width;
    }
}

TEST(ImageScale, MatchesThePixelRuleWhenShrinkingEnlargingAndForWideSources) {
    struct Case {
        int32_t source_width, source_height, width;
    };
    const Case cases[] = {
        {4, 2, 2},
        {4, 2, 3},
        {3, 3, 7},
        {7, 5, 3},
        {640, 400, 416},
        {640, 400, 1},
        {1, 9, 4},
        {9, 1, 4},
        {2, 3, 2000},
        // Column products near 2^32: i x 65536 for i up to 65534.
        {65536, 1, 65535},
        {65535, 2, 65536},
    };
    for (const Case& c : cases) {
        const RgbImage source = numbered(c.source_width, c.source_height);
        const RgbImage expected = reference_scale(source, c.width);
        const RgbImage scaled = scale_to_width(source, c.width);
        // Sizes are asserted first, so a wrong shape ends the test before the pixels are compared.
        ASSERT_EQ(scaled.width, expected.width) << c.source_width << "x" << c.source_height;
        ASSERT_EQ(scaled.height, expected.height) << c.source_width << "x" << c.source_height;
        EXPECT_TRUE(scaled.pixels == expected.pixels)
            << c.source_width << "x" << c.source_height << " at " << c.width;
    }
}

TEST(ImageScale, SourceAtTheRequestedSizeIsHandedBackWithoutACopy) {
    RgbImage source = numbered(5, 3);
    // Taken before the move, since the equal address afterwards is what proves the buffer was
    // handed over.
    const uint8_t* data = source.pixels.data();
    const RgbImage same = scale_to_width(std::move(source), 5);
    EXPECT_EQ(same.pixels.data(), data);
}

TEST(ImageScale, EmptySourceWidthBelowOneAndOversizedOutputsGiveTheEmptyImage) {
    EXPECT_EQ(scale_to_width(RgbImage{}, 4).width, 0);
    EXPECT_EQ(scale_to_width(numbered(2, 2), 0).width, 0);
    EXPECT_EQ(scale_to_width(numbered(2, 2), -3).width, 0);
    EXPECT_EQ(scale_to_width(numbered(1, 1000), 320).width, 0); // 320 x 320000 rows
    EXPECT_EQ(scale_to_width(numbered(2, 2), 65537).width, 0);  // wider than any image
    // Each side is well below 65537, so the refusal here comes from the area of 81,000,000 pixels.
    EXPECT_EQ(scale_to_width(numbered(1, 1), 9000).width, 0);   // 9000 x 9000 pixels
}

} // namespace
