/*
 * Checks nearest-pixel scaling at two levels: the integer arithmetic of scaled_height and
 * nearest_source against tables of worked values, and loaded pictures against expected pixels. The
 * picture tests write a numbered image to a PPM file through file_item and load it with load_image
 * or load_image_part. Whole pictures are compared with reference_nearest, parts with the same
 * pixels cut from the whole. A media item holds only the path of its file, so the TempDir that
 * wrote the file has to stay alive until the loads are done.
 */
#include <gtest/gtest.h>

#include "components/pictures/image_scale.h"
#include "components/pictures/image_source.h"
#include "components/pictures/placeholder.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// A file item showing `source`, in a file named after its size.
MediaItem file_item(const TempDir& dir, const RgbImage& source) {
    // Two sources of one size in the same folder share this name, as the two 4 x 2 cases of one
    // test do. Sources of one size but different pixels would replace each other's file.
    const std::string name =
        std::to_string(source.width) + "x" + std::to_string(source.height) + ".ppm";
    return MediaItem{.name = name,
                     .path = dir.write(name, ppm_bytes(source)),
                     .width = source.width,
                     .height = source.height,
                     .index = 1};
}

// The height is source_height x width / source_width, rounded down: 640 x 400 at width 416 gives
// 400 x 416 / 640 = 260, and 400 x 640 at width 3 gives 4.8, so 4. A result below one becomes 1,
// as for 1000 x 1 at width 999, and so does a source without width.
TEST(ImageScale, HeightFollowsTheAspectRatioTruncatedAndAtLeastOne) {
    struct Case {
        int64_t source_width, source_height, width;
        int64_t height;
    };
    const Case cases[] = {
        {4, 2, 2, 1},
        {640, 400, 416, 260},
        {640, 400, 3328, 2080},
        {400, 640, 3, 4},
        {1000, 1, 999, 1},
        {3, 1, 1, 1},
        {1, 100000, 320, 32000000},
        {65536, 65536, 65536, 65536},
        {0, 5, 7, 1},
        // Beyond 64 bits the height saturates.
        {1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(),
         std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaled_height(c.source_width, c.source_height, c.width), c.height)
            << c.source_width << "x" << c.source_height << " at " << c.width;
    }
}

// The source index is index x source_count / count, rounded down: output 2 of 3 over 7 sources
// gives 14 / 3 = 4.
TEST(ImageScale, NearestSourceIsExactForAnyProduct) {
    struct Case {
        int64_t index, source_count, count, source;
    };
    // With 2^62 the products no longer fit 64 signed bits. The case with count big / 2 + 1 divides
    // 3 x 2^62 by 2^61 + 1, which falls just short of 6, so the answer is 5; arithmetic that
    // rounds, such as floating point, would give 6.
    const int64_t big = int64_t{1} << 62;
    const Case cases[] = {
        {0, 7, 3, 0},
        {2, 7, 3, 4},
        {5, 2, 9, 1},
        {65534, 65536, 65535, 65534},
        {big, 3, big / 2 + 1, 5},
        {big - 1, big, big, big - 1},
        {3, 5, 0, 0}, // no outputs: nothing to pick
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_source(c.index, c.source_count, c.count), c.source)
            << c.index << " of " << c.count << " over " << c.source_count;
    }
}

TEST(ImageScale, DecodedPicturesMatchThePixelRuleWhenShrinkingEnlargingAndForWideSources) {
    struct Case {
        int32_t source_width, source_height, width;
    };
    // The flat and narrow sources reach the smallest height: 9 x 1 at width 4 and 640 x 400 at
    // width 1 both come out one row tall. 2 x 3 at width 2000 repeats each source row over 1000
    // output rows.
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
    TempDir dir;
    for (const Case& c : cases) {
        const RgbImage source = numbered_image(c.source_width, c.source_height);
        const RgbImage expected = reference_nearest(
            source, c.width,
            static_cast<int32_t>(scaled_height(c.source_width, c.source_height, c.width)));
        const RgbImage scaled = load_image(file_item(dir, source), c.width);
        ASSERT_EQ(scaled.width, expected.width) << c.source_width << "x" << c.source_height;
        ASSERT_EQ(scaled.height, expected.height) << c.source_width << "x" << c.source_height;
        EXPECT_TRUE(scaled.pixels == expected.pixels)
            << c.source_width << "x" << c.source_height << " at " << c.width;
    }
}

// A requested height resamples the rows of the picture at its width:
// output row j shows natural row j x natural height / height.
TEST(ImageScale, RequestedHeightResamplesTheNaturalRows) {
    struct Case {
        int32_t source_width, source_height, width, height;
    };
    // Stretching 32 rows to 33 shows natural row 0 twice, since output row 1 is 32 / 33, rounded
    // down to 0. Squeezing 33 rows to 32 drops the last one: output row 31 shows 31 x 33 / 32,
    // which is 31.
    const Case cases[] = {
        {52, 32, 52, 33}, // the preview's height correction
        {52, 33, 52, 32}, {4, 2, 2, 1}, {3, 5, 7, 2}, {1, 1, 3, 4}, {5, 5, 5, 5}, {4, 4, 416, 260},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const RgbImage source = numbered_image(c.source_width, c.source_height);
        const int32_t natural =
            static_cast<int32_t>(scaled_height(c.source_width, c.source_height, c.width));
        // The two steps must stay separate, because rounding down twice can pick another row than
        // rounding once. With 2 source rows, a natural height of 3 and a requested height of 2,
        // output row 1 shows natural row 1 and so source row 0, while a direct step would give
        // source row 1.
        const RgbImage expected =
            reference_nearest(reference_nearest(source, c.width, natural), c.width, c.height);
        const PicturePart part = load_image_part(
            file_item(dir, source), PictureRequest{.width = c.width, .height = c.height});
        EXPECT_EQ(part.left, 0);
        EXPECT_EQ(part.top, 0);
        ASSERT_EQ(part.image.width, c.width);
        ASSERT_EQ(part.image.height, c.height);
        EXPECT_TRUE(part.image.pixels == expected.pixels)
            << c.source_width << "x" << c.source_height << " to " << c.width << "x" << c.height;
    }
}

// The pixels of `whole` inside `part`, the rule for what a part must be.
RgbImage cut(const RgbImage& whole, const Box& part) {
    RgbImage out;
    out.width = static_cast<int32_t>(part.width());
    out.height = static_cast<int32_t>(part.height());
    // The part must already be clipped to the picture, or the row iterators leave the pixel
    // buffer. For the part {3, 4, 50, 30} of an 80-wide picture the first row starts at byte (4 x
    // 80 + 3) x 3 = 969 and is 47 x 3 = 141 bytes long.
    for (int64_t y = part.top; y < part.bottom; ++y) {
        const auto row = whole.pixels.begin() + (y * whole.width + part.left) * 3;
        out.pixels.insert(out.pixels.end(), row, row + part.width() * 3);
    }
    return out;
}

// A part of a picture is exactly those pixels of the whole, for files and
// placeholders, clipped to the picture, with and without a requested height.
TEST(ImageScale, PartsAreThePixelsOfTheWholeInsideThem) {
    TempDir dir;
    const MediaItem file = file_item(dir, numbered_image(37, 23));
    const MediaItem placeholder{.name = "p", .path = "", .width = 640, .height = 400, .index = 9};
    constexpr int64_t to_the_bottom = -1; // the whole picture's last row, which differs by source
    struct Case {
        const char* what;
        int32_t width, height;
        Box part;
        Box clipped; // empty: nothing of the picture inside
    };
    // Right and bottom edges are exclusive. The box starting at column 80 therefore lies outside
    // an 80-wide picture, and the one whose bottom is 0 lies above it.
    const Case cases[] = {
        {"inside", 80, 0, {3, 4, 50, 30}, {3, 4, 50, 30}},
        {"over the top-left corner", 80, 0, {-10, -5, 7, 9}, {0, 0, 7, 9}},
        {"over the bottom-right corner", 80, 0, {70, 40, 200, 900}, {70, 40, 80, to_the_bottom}},
        {"one pixel", 80, 0, {79, 0, 80, 1}, {79, 0, 80, 1}},
        {"outside", 80, 0, {80, 0, 90, 10}, {}},
        {"above", 80, 0, {0, -20, 80, 0}, {}},
        {"with a requested height", 80, 77, {5, 10, 60, 76}, {5, 10, 60, 76}},
        {"requested height clips", 80, 77, {0, 70, 80, 100}, {0, 70, 80, 77}},
        {"enlarged", 2000, 0, {1500, 900, 1900, 1300}, {1500, 900, 1900, to_the_bottom}},
        {"enlarged far beyond the rows",
         3328,
         2080,
         {1456, 873, 2656, 1633},
         {1456, 873, 2656, 1633}},
    };
    for (const MediaItem& item : {file, placeholder}) {
        for (const Case& c : cases) {
            const std::string what =
                std::string(item.path.empty() ? "placeholder: " : "file: ") + c.what;
            // A request without a part gives the whole picture, which then serves as the reference
            // for the cut.
            const RgbImage whole =
                load_image_part(item, PictureRequest{.width = c.width, .height = c.height}).image;
            ASSERT_EQ(whole.width, c.width) << what;
            const PicturePart part = load_image_part(
                item, PictureRequest{.width = c.width, .height = c.height, .part = c.part});
            // The sentinel bottom of -1 lies above the box's top, so it has to be told apart from
            // a box that really is empty.
            if (c.clipped.empty() && c.clipped.bottom != to_the_bottom) {
                EXPECT_EQ(part.image.width, 0) << what;
                EXPECT_TRUE(part.image.pixels.empty()) << what;
                continue;
            }
            Box clipped = c.clipped;
            if (clipped.bottom == to_the_bottom) {
                // At width 80 the file is 23 x 80 / 37 = 49 rows tall and the placeholder 50; at
                // width 2000 they are 1243 and 1250 rows tall.
                clipped.bottom = whole.height;
            }
            EXPECT_EQ(part.left, clipped.left) << what;
            EXPECT_EQ(part.top, clipped.top) << what;
            const RgbImage expected = cut(whole, clipped);
            ASSERT_EQ(part.image.width, expected.width) << what;
            ASSERT_EQ(part.image.height, expected.height) << what;
            EXPECT_TRUE(part.image.pixels == expected.pixels) << what;
        }
    }
}

TEST(ImageScale, WidthBelowOneAndOversizedOutputsGiveTheEmptyImage) {
    TempDir dir;
    const MediaItem square = file_item(dir, numbered_image(2, 2));
    const MediaItem column = file_item(dir, numbered_image(1, 1000));
    EXPECT_EQ(load_image(square, 0).width, 0);
    EXPECT_EQ(load_image(square, -3).width, 0);
    // 320 x 320000 is 102,400,000 pixels and 9000 x 9000 is 81,000,000, both above the limit of
    // 2^26, which is 67,108,864.
    EXPECT_EQ(load_image(column, 320).width, 0) << "320 x 320000 rows";
    EXPECT_EQ(load_image(square, 9000).width, 0) << "9000 x 9000 pixels";
    // A part within the bounds of a picture beyond them is made: at width
    // 9000 the 2 x 2 source's pixels meet at column and row 4500.
    const PicturePart part =
        load_image_part(square, PictureRequest{.width = 9000, .part = Box{4495, 4498, 4505, 4501}});
    EXPECT_EQ(part.left, 4495);
    EXPECT_EQ(part.top, 4498);
    ASSERT_EQ(part.image.width, 10);
    ASSERT_EQ(part.image.height, 3);
    PixelBytes expected;
    // Row 2 of the part is picture row 4498 + 2 = 4500 and column 5 is picture column 4495 + 5 =
    // 4500, the first ones to show the second source row and column.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Source pixel p of the numbered image is (p, 0, 0).
            const int p = (row == 2 ? 2 : 0) + (column >= 5 ? 1 : 0);
            expected.insert(expected.end(), {uint8_t(p), 0, 0});
        }
    }
    EXPECT_EQ(part.image.pixels, expected);
}

} // namespace
