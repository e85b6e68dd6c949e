// A thumbnail fits its square tile: as wide as the tile when the picture is
// wider than tall, as high as the tile (and narrower) when it is taller, so a
// portrait picture never covers its caption and the tile below.
#include "components/pictures/thumbnail_job.h"
#include "fixture_files.h"

#include <gtest/gtest.h>

#include <string>

namespace orrery {
namespace {

struct FitCase {
    const char* file;
    int32_t shown_width, shown_height; // the picture as shown, turned by its EXIF orientation
    int32_t side;                      // the tile's
};

class ThumbnailFit : public testing::TestWithParam<FitCase> {};

TEST_P(ThumbnailFit, TheThumbnailFitsItsSquareTile) {
    const FitCase& c = GetParam();
    const std::string path = pictures_test::fixture(c.file);
    const ThumbnailJob job{path + "@" + std::to_string(c.side),
                           MediaItem{.name = c.file, .path = path}, c.side};
    const FinishedThumbnail made = make_thumbnail(job, white_background, nullptr);
    ASSERT_EQ(made.error, "");
    const RgbImage& image = made.image;
    // The longer side is the tile's, the other keeps the picture's shape to
    // within the pixel that rounding costs.
    const bool portrait = c.shown_height > c.shown_width;
    EXPECT_EQ(portrait ? image.height : image.width, c.side);
    const double other = portrait ? double(c.side) * c.shown_width / c.shown_height
                                  : double(c.side) * c.shown_height / c.shown_width;
    EXPECT_NEAR(portrait ? image.width : image.height, other, 1.0);
    EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 3);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ThumbnailFit,
                         testing::Values(FitCase{"baseline.jpg", 29, 19, 90},
                                         FitCase{"orient-1.jpg", 29, 19, 64},
                                         FitCase{"orient-6.jpg", 19, 29, 90},
                                         FitCase{"orient-8.jpg", 19, 29, 128},
                                         // with an embedded thumbnail
                                         FitCase{"with-thumbnail.jpg", 120, 160, 90},
                                         // a tile the picture itself is no larger than
                                         FitCase{"orient-6.jpg", 19, 29, 29}));

} // namespace
} // namespace orrery
