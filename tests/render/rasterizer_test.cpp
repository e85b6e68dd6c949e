/*
 * Holds the shape rasteriser to a slow direct evaluation of the same shape, pixel by pixel and
 * opacity byte by byte. Most tests start from one worked panel, change some fields, rasterise it
 * and pass the result to matches_reference; several also compare with numbers worked out by hand.
 * The rasteriser can reuse row profiles kept between calls, so the fixture clears them around each
 * test and some tests rasterise one geometry three times in a row. The remaining tests cover
 * corrected field values and sizes that are refused.
 */
#include <gtest/gtest.h>

#include "reference_shape.h"
#include "render/rasterizer.h"
#include "render/row_profile.h"
#include "render/shape_plan.h"
#include "render/shape_sample.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// Packs red into bits 16 to 23, green into 8 to 15 and blue into the low byte, leaving the top
// byte 0: rgb(13, 17, 23) is 0x000D1117.
uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// The panel of the worked values: 40 x 40, radius 10, a one-pixel ring and
// the full-strength shadow.
ShapeSpec worked_shape() {
    ShapeSpec form;
    form.width = 40;
    form.height = 40;
    form.radius = 10;
    form.outline_width = 1;
    form.shadow_offset = 6;
    form.shadow_blur = 16;
    form.shadow_alpha = 0.45;
    form.top_rgb = {227, 227, 227};
    form.bottom_rgb = {214, 214, 214};
    form.outline_rgb = {60, 60, 60};
    // Shows unchanged wherever the opacity is 0, so the tests expect this colour in the outer
    // margin.
    form.backdrop = {13, 17, 23};
    return form;
}

// Keeps a block together with its opacity bytes; both use the same index, row times block width
// plus column.
struct Raster {
    ShapeBlock block;
    std::vector<uint8_t> opacity;
};

Raster raster(const ShapeSpec& form) {
    Raster r;
    r.block = rasterize_shape(form, &r.opacity);
    return r;
}

std::string describe(const ShapeSpec& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " R" +
           std::to_string(s.radius) + " B" + std::to_string(s.outline_width) + " DY" +
           std::to_string(s.shadow_offset) + " blur" + std::to_string(s.shadow_blur) + " alpha" +
           std::to_string(s.shadow_alpha);
}

// Every pixel and byte of the rasterised block against direct evaluation;
// reports the first few differences.
::testing::AssertionResult matches_reference(const ShapeSpec& form, const Raster& got) {
    // The reference gets the form as the caller wrote it, out-of-range fields included, so it has
    // to correct them in the same way as the rasteriser.
    const reference::Block want = reference::shape(form);
    // The block size and the number of opacity bytes are checked before the loop, because it
    // indexes both results by the reference's size.
    if (got.block.width != want.width || got.block.height != want.height) {
        return ::testing::AssertionFailure()
               << describe(form) << ": block " << got.block.width << "x" << got.block.height
               << ", expected " << want.width << "x" << want.height;
    }
    if (got.opacity.size() != want.opacity.size()) {
        return ::testing::AssertionFailure()
               << describe(form) << ": " << got.opacity.size() << " opacity bytes";
    }
    int differences = 0;
    auto failure = ::testing::AssertionFailure() << describe(form) << ":";
    for (int32_t y = 0; y < want.height; ++y) {
        for (int32_t x = 0; x < want.width; ++x) {
            const size_t i = static_cast<size_t>(y) * want.width + x;
            if (got.block.pixels[i] != want.pixels[i] || got.opacity[i] != want.opacity[i]) {
                // Counts each differing pixel but prints only the first five, so a wholly wrong
                // block still gives a short message with its true total.
                if (++differences <= 5) {
                    failure << " (" << x << ", " << y << ") pixel " << std::hex
                            << got.block.pixels[i] << " byte " << std::dec << +got.opacity[i]
                            << ", expected " << std::hex << want.pixels[i] << " byte " << std::dec
                            << +want.opacity[i] << ";";
                }
            }
        }
    }
    if (differences > 0) {
        return failure << " " << differences << " differences";
    }
    return ::testing::AssertionSuccess();
}

// Row profiles outlive a single rasterize_shape call. Clearing them before a test makes its first
// pass start without one whatever ran earlier; clearing them afterwards leaves none behind for
// later tests.
class RasterizerTest : public ::testing::Test {
protected:
    void SetUp() override { clear_row_profiles(); }
    void TearDown() override { clear_row_profiles(); }
};

// The worked values, first by direct evaluation (which the fast paths are
// then held to), then in the rasterised block.
TEST_F(RasterizerTest, WorkedPanelPixels) {
    const ShapeSpec form = worked_shape();
    const ShapeSample corner = reference::sample(form, 2, 3);
    // The value agrees with the distance from the pixel's centre (2.5, 3.5) to the corner's centre
    // (10, 10): the square root of 7.5² + 6.5² is 9.9247, and 10 + 0.5 - 9.9247 = 0.5753. The mix
    // of 0.9247 is the same distance less the ring's inner radius of 9.
    EXPECT_NEAR(corner.coverage, 0.5753, 1e-4);
    EXPECT_NEAR(corner.mix, 0.9247, 1e-4);
    EXPECT_NEAR(corner.shadow, 0.0530, 1e-4);
    // The shape's rows run from 0 to 39, so row 40 is the first one below it and has shadow only.
    const ShapeSample below = reference::sample(form, 20, 40);
    EXPECT_EQ(below.coverage, 0);
    EXPECT_NEAR(below.shadow, 0.4205, 1e-4);
    EXPECT_EQ(reference::sample(form, 3, 3).coverage, 1);
    EXPECT_NEAR(reference::sample(form, 3, 3).mix, 0.1924, 1e-4);
    EXPECT_EQ(reference::sample(form, 20, 39).mix, 0.5);

    const Raster r = raster(form);
    // The margin on each side is offset 6 + blur 16 + 2 = 24, and 40 + 2 * 24 = 88.
    ASSERT_EQ(r.block.width, 88);
    ASSERT_EQ(r.block.height, 88);
    const int m = 24;
    struct Case {
        int x, y; // shape pixel
        uint32_t colour;
        int opacity;
    };
    // Two of these can be followed by hand. At (20, 39) the mix of 0.5 lies halfway between the
    // bottom grey 214 and the outline's 60, which is 137. At (20, 40) a shadow of 0.4205 gives the
    // byte 107 of 255 and darkens the backdrop's red from 13 to 13 * 0.5795, rounded to 8.
    const Case cases[] = {
        {0, 0, rgb(13, 17, 23), 0},      {2, 3, rgb(47, 48, 51), 152},
        {3, 3, rgb(194, 194, 194), 255}, {20, 39, rgb(137, 137, 137), 255},
        {20, 40, rgb(8, 10, 13), 107},
    };
    for (const Case& c : cases) {
        // Shape coordinates become block coordinates by adding the margin: (2, 3) is block column
        // 26, row 27.
        const size_t i = static_cast<size_t>(c.y + m) * 88 + (c.x + m);
        EXPECT_EQ(r.block.pixels[i], c.colour) << c.x << ", " << c.y;
        EXPECT_EQ(r.opacity[i], c.opacity) << c.x << ", " << c.y;
        // Mirrored onto the right half.
        const size_t mirror = static_cast<size_t>(c.y + m) * 88 + (87 - c.x - m);
        // Shape column x is mirrored to 39 - x: column 2 gives block column 87 - 2 - 24 = 61,
        // which is shape column 37.
        EXPECT_EQ(r.block.pixels[mirror], c.colour) << c.x << ", " << c.y;
        EXPECT_EQ(r.opacity[mirror], c.opacity) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(matches_reference(form, r));
}

// In a straight row the margin columns nearest the side, going outwards.
TEST_F(RasterizerTest, WorkedStraightRowMargin) {
    struct Case {
        double alpha;
        std::vector<int> opacity;
    };
    const Case cases[] = {
        {0.45, {52, 41, 31, 22, 14, 8, 3, 0}},
        {0.225, {26, 21, 16, 11, 7, 4, 1, 0}},
    };
    // These belong to the alpha of 0.45 only. The first follows from its opacity byte: 52 of 255
    // is about 0.204, and the backdrop (13, 17, 23) times 0.796 rounds to (10, 14, 18).
    const std::vector<uint32_t> full_colours = {rgb(10, 14, 18), rgb(11, 14, 19), rgb(11, 15, 20),
                                                rgb(12, 16, 21), rgb(12, 16, 22), rgb(13, 16, 22),
                                                rgb(13, 17, 23), rgb(13, 17, 23)};
    for (const Case& c : cases) {
        ShapeSpec form = worked_shape();
        form.shadow_alpha = c.alpha;
        const Raster r = raster(form);
        const int block_y = 24 + 20; // shape row 20 is straight
        for (size_t k = 0; k < c.opacity.size(); ++k) {
            // The shape covers block columns 24 to 63, so 23 and 64 are the margin columns
            // touching it, and k steps outwards from both at once.
            const size_t left = static_cast<size_t>(block_y) * 88 + (23 - k);
            const size_t right = static_cast<size_t>(block_y) * 88 + (64 + k);
            EXPECT_EQ(r.opacity[left], c.opacity[k]) << c.alpha << " column " << k;
            EXPECT_EQ(r.opacity[right], c.opacity[k]) << c.alpha << " column " << k;
            if (c.alpha == 0.45) {
                EXPECT_EQ(r.block.pixels[left], full_colours[k]) << "column " << k;
            }
        }
        EXPECT_TRUE(matches_reference(form, r));
    }
}

TEST_F(RasterizerTest, NoShadowLeavesATransparentTwoPixelMargin) {
    ShapeSpec form = worked_shape();
    form.shadow_alpha = 0;
    const Raster r = raster(form);
    ASSERT_EQ(r.block.width, 44);
    ASSERT_EQ(r.block.height, 44);
    int margin_pixels = 0;
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            // Skips the 40 x 40 shape, which sits between columns and rows 2 and 41 of the block.
            if (x >= 2 && x < 42 && y >= 2 && y < 42) {
                continue;
            }
            ++margin_pixels;
            const size_t i = static_cast<size_t>(y) * 44 + x;
            EXPECT_EQ(r.block.pixels[i], rgb(13, 17, 23)) << x << ", " << y;
            EXPECT_EQ(r.opacity[i], 0) << x << ", " << y;
        }
    }
    // Makes sure the skip above left out the shape and nothing more: 1936 - 1600 = 336 margin
    // pixels must have been checked.
    EXPECT_EQ(margin_pixels, 44 * 44 - 40 * 40);
    EXPECT_TRUE(matches_reference(form, r));
}

TEST_F(RasterizerTest, SquareCornersHaveNoPartialCoverage) {
    ShapeSpec form = worked_shape();
    form.radius = 0;
    form.shadow_alpha = 0;
    const Raster r = raster(form);
    // With no radius the shape's edges fall on pixel borders, and with no shadow nothing else can
    // give a value between 0 and 255.
    for (uint8_t byte : r.opacity) {
        EXPECT_TRUE(byte == 0 || byte == 255) << +byte;
    }
    EXPECT_TRUE(matches_reference(form, r));
}

TEST_F(RasterizerTest, OneAndTwoRowShapesShadeFromTheEndColours) {
    for (int h : {1, 2}) {
        ShapeSpec form = worked_shape();
        form.height = h;
        form.radius = 0;
        form.outline_width = 0;
        form.shadow_alpha = 0;
        const Raster r = raster(form);
        const int ow = r.block.width;
        // Without a shadow the margin is two pixels, so block row 2 is the shape's first row and
        // row 1 + h its last. For h = 1 both are the same row, which must take the top colour; for
        // h = 2 the last row must have reached the bottom colour in full.
        EXPECT_EQ(r.block.pixels[static_cast<size_t>(2) * ow + 10], rgb(227, 227, 227)) << h;
        EXPECT_EQ(r.block.pixels[static_cast<size_t>(1 + h) * ow + 10],
                  h == 1 ? rgb(227, 227, 227) : rgb(214, 214, 214))
            << h;
        EXPECT_TRUE(matches_reference(form, r));
    }
}

// Seeded random shapes across the whole range the renderer meets, each
// rasterised three times: without a profile, building one, and from it.
TEST_F(RasterizerTest, RandomShapesMatchDirectEvaluation) {
    std::mt19937 random(20240917);
    // Both ends are included. The calls share one seeded generator, so adding, removing or
    // reordering a draw changes the shapes that follow.
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto colour = [&] {
        // Braces evaluate their parts from left to right, which fixes the order in which red,
        // green and blue are drawn.
        return Rgb{static_cast<uint8_t>(between(0, 255)), static_cast<uint8_t>(between(0, 255)),
                   static_cast<uint8_t>(between(0, 255))};
    };
    const double alphas[] = {0, 0.225, 0.45, 1.0};
    int odd = 0, even = 0, shadowed = 0;
    for (int n = 0; n < 160; ++n) {
        ShapeSpec form;
        // Mostly small shapes, some up to 400.
        const int limit = n % 8 == 0 ? 400 : 80;
        // One shape in eight may reach 400 a side; the others stay at 80 or below, which keeps the
        // slow direct evaluation affordable.
        form.width = between(3, limit);
        form.height = between(3, limit);
        // At most half the shorter side, so that two corners never overlap.
        form.radius = between(0, std::min(form.width, form.height) / 2);
        form.outline_width = between(0, 3);
        form.shadow_offset = between(-8, 8);
        form.shadow_blur = between(0, 20);
        // One shape in five gets an arbitrary strength. The others take a value from the table,
        // where 0 gives shapes without a shadow.
        form.shadow_alpha = n % 5 == 4 ? std::uniform_real_distribution<double>(0, 1)(random)
                                       : alphas[between(0, 3)];
        form.top_rgb = colour();
        form.bottom_rgb = colour();
        form.outline_rgb = colour();
        form.backdrop = colour();
        (form.width % 2 ? odd : even) += 1;
        shadowed += form.shadow_alpha > 0;
        for (int pass = 0; pass < 3; ++pass) {
            // Later passes see other colours of the same geometry.
            if (pass > 0) {
                // Only colours change between passes. A profile that had kept anything of the
                // first pass's colours would show up as differences here.
                form.top_rgb = colour();
                form.backdrop = colour();
            }
            ASSERT_TRUE(matches_reference(form, raster(form))) << "shape " << n << " pass " << pass;
        }
    }
    // Guards the test's own spread: both parities of width and the shadowed shapes must be well
    // represented, or the comparison above would prove little.
    EXPECT_GT(odd, 40);
    EXPECT_GT(even, 40);
    EXPECT_GT(shadowed, 80);
}

// Shapes at the edges of the work plan: margins and rings too wide for the
// stack, rings wider than the radius or half the shape, shadows moved up,
// the smallest shape. Each three times, as above.
TEST_F(RasterizerTest, EdgeShapesMatchDirectEvaluation) {
    // The fields after the name are width, height, radius, outline width, shadow offset, blur and
    // shadow strength, in that order.
    struct Case {
        const char* name;
        int w, h, r, b, dy, blur;
        double alpha;
    };
    const Case cases[] = {
        {"WideMargin", 300, 200, 50, 1, 10, 200, 0.45},
        {"WideRing", 300, 300, 100, 70, 6, 16, 0.45},
        {"RingWiderThanRadius", 50, 40, 3, 5, 6, 16, 0.45},
        {"RingAsWideAsHalfTheShape", 6, 6, 3, 3, 6, 16, 0.45},
        {"ShadowMovedUp", 60, 40, 10, 1, -30, 8, 0.45},
        {"OddWidth", 41, 40, 10, 1, 6, 16, 0.45},
        {"Smallest", 3, 3, 1, 1, 6, 16, 0.225},
        {"FullOpacity", 80, 50, 12, 2, 6, 16, 1.0},
        {"NoBlur", 80, 50, 12, 2, 6, 0, 0.45},
    };
    for (const Case& c : cases) {
        ShapeSpec form = worked_shape();
        form.width = c.w;
        form.height = c.h;
        form.radius = c.r;
        form.outline_width = c.b;
        form.shadow_offset = c.dy;
        form.shadow_blur = c.blur;
        form.shadow_alpha = c.alpha;
        // The colours stay the same in these passes, unlike in the random test. Profiles are not
        // cleared between shapes, so a later shape also runs after the profiles of earlier ones
        // were made.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(matches_reference(form, raster(form))) << c.name << " pass " << pass;
        }
    }
}

// Out-of-range fields act as their nearest meaningful value: the block is
// that of the corrected shape, and direct evaluation agrees.
TEST_F(RasterizerTest, OutOfRangeFieldsActAsTheirNearestMeaningfulValue) {
    struct Case {
        const char* name;
        ShapeSpec form;
        ShapeSpec same_as;
    };
    // Takes the fields in the same order as the table of edge shapes; the colours come from the
    // worked panel.
    auto shape = [](int w, int h, int r, int b, int dy, int blur, double alpha) {
        ShapeSpec s = worked_shape();
        s.width = w;
        s.height = h;
        s.radius = r;
        s.outline_width = b;
        s.shadow_offset = dy;
        s.shadow_blur = blur;
        s.shadow_alpha = alpha;
        return s;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each entry pairs a form with the corrected one it must equal. A negative outline or blur
    // counts as 0, and opacity is held to 0 to 1: infinity becomes 1, while NaN, which compares
    // false with any limit, must become 0.
    const Case cases[] = {
        {"NegativeOutline", shape(20, 20, 5, -2, 6, 16, 0), shape(20, 20, 5, 0, 6, 16, 0)},
        {"NegativeOutlineWithShadow", shape(20, 20, 5, -2, 6, 16, 0.45),
         shape(20, 20, 5, 0, 6, 16, 0.45)},
        {"NegativeBlur", shape(40, 40, 10, 1, 6, -5, 0.45), shape(40, 40, 10, 1, 6, 0, 0.45)},
        {"NegativeBlurNoOffset", shape(20, 20, 3, 1, 0, -5, 0.45), shape(20, 20, 3, 1, 0, 0, 0.45)},
        {"OpacityAboveOne", shape(40, 30, 8, 1, 6, 16, 2.5), shape(40, 30, 8, 1, 6, 16, 1)},
        {"InfiniteOpacity", shape(40, 30, 8, 1, 6, 16, inf), shape(40, 30, 8, 1, 6, 16, 1)},
        {"NaNOpacity", shape(40, 30, 8, 1, 6, 16, nan), shape(40, 30, 8, 1, 6, 16, 0)},
        {"NegativeOpacity", shape(40, 30, 8, 1, 6, 16, -0.5), shape(40, 30, 8, 1, 6, 16, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Raster got = raster(c.form);
        const Raster want = raster(c.same_as);
        // The sizes must agree first, since one count then serves as the bound for both blocks.
        ASSERT_EQ(got.block.width, want.block.width);
        ASSERT_EQ(got.block.height, want.block.height);
        const size_t count = static_cast<size_t>(got.block.width) * got.block.height;
        int differing = 0;
        for (size_t i = 0; i < count; ++i) {
            differing += got.block.pixels[i] != want.block.pixels[i];
            differing += got.opacity[i] != want.opacity[i];
            // Pixels carry colour only, with a top byte of 0; how opaque they are is told by the
            // separate opacity bytes.
            EXPECT_EQ(got.block.pixels[i] >> 24, 0u) << i;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(matches_reference(c.form, got));
    }
}

// A blur below 1 still reserves room for the shadow: the block's outermost
// rows and columns are transparent, so no shadow is cut off at its edge.
TEST_F(RasterizerTest, ShadowOfANegativeBlurEndsInsideTheBlock) {
    ShapeSpec form = worked_shape();
    form.shadow_blur = -5;
    const Raster r = raster(form);
    // The blur of -5 counts as 0 in the margin too, giving 40 + 2 * 8 = 56. Used as it stands it
    // would leave a margin of 3, less than the shadow's offset of 6.
    ASSERT_EQ(r.block.width, 40 + 2 * (6 + 0 + 2));
    const int ow = r.block.width;
    const int oh = r.block.height;
    // Walks the top and bottom rows; the loop after it takes the first and last columns.
    for (int i = 0; i < ow; ++i) {
        EXPECT_EQ(r.opacity[static_cast<size_t>(i)], 0) << i;
        EXPECT_EQ(r.opacity[static_cast<size_t>(oh - 1) * ow + i], 0) << i;
    }
    for (int y = 0; y < oh; ++y) {
        EXPECT_EQ(r.opacity[static_cast<size_t>(y) * ow], 0) << y;
        EXPECT_EQ(r.opacity[static_cast<size_t>(y) * ow + ow - 1], 0) << y;
    }
}

TEST_F(RasterizerTest, BlocksBeyondTheLargestSideAreRefused) {
    struct Case {
        int w, h, dy;
        double alpha;
        bool fits;
    };
    // The margins add 48 to each side here, so the first width comes to exactly 32767 and the
    // second to 32768, one too many. 46293 + 48 is 46341, whose square 2147488281 is just above
    // the largest signed 32-bit value. The smallest 32-bit offset has no positive counterpart in
    // 32 bits; without a shadow the offset plays no part and the shape fits.
    const Case cases[] = {
        {32767 - 48, 3, 6, 0.45, true},
        {32767 - 47, 3, 6, 0.45, false},
        {46293, 46293, 6, 0.45, false}, // OW x OH beyond 32 bits
        {20, 20, std::numeric_limits<int32_t>::min(), 0.45, false},
        {20, 20, std::numeric_limits<int32_t>::min(), 0, true}, // no shadow, no offset
    };
    for (const Case& c : cases) {
        ShapeSpec form = worked_shape();
        form.width = c.w;
        form.height = c.h;
        // Keeps the radius within half the height of 3 used by the widest shapes.
        form.radius = 1;
        form.shadow_offset = c.dy;
        form.shadow_alpha = c.alpha;
        EXPECT_EQ(shape_block_fits(form), c.fits) << c.w << "x" << c.h << " DY " << c.dy;
        // Only refused shapes are rasterised; for those that fit, the answer of shape_block_fits
        // is enough.
        if (!c.fits) {
            // Starts with seven bytes in it, so finding it empty afterwards shows that a refusal
            // clears the caller's vector and does not merely leave it alone.
            std::vector<uint8_t> opacity(7, 1);
            const ShapeBlock block = rasterize_shape(form, &opacity);
            EXPECT_EQ(block.width, 0);
            EXPECT_EQ(block.pixels, nullptr);
            EXPECT_TRUE(opacity.empty());
        }
    }
}

} // namespace
