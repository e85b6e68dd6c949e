// Every fixture variant decoded at full size, pixel for pixel against the
// reference ImageMagick made. ImageMagick decodes JPEG through the same
// libjpeg-turbo with the same transform (accurate integer IDCT, smooth
// upsampling), so JPEG references match exactly too. The one tolerance:
// ImageMagick composes 16-bit samples with alpha in floating point, which
// puts a composite lying just below a level on that level; ours is exact
// integer arithmetic, so those files may differ by 1.
#include "components/pictures/image_scale.h"
#include "components/pictures/jpeg_decoder.h"
#include "components/pictures/picture_decoder.h"
#include "fixture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace orrery;
using namespace pictures_test;

namespace {

// The background the fixtures' references were flattened on.
constexpr Rgb fixture_background{0x20, 0x30, 0x40};

struct Variant {
    const char* file;
    PictureFormat format;
    int tolerance = 0;
};

const Variant variants[] = {
    {"baseline.jpg", PictureFormat::jpeg},
    {"baseline-444.jpg", PictureFormat::jpeg},
    {"progressive.jpg", PictureFormat::jpeg},
    {"grey.jpg", PictureFormat::jpeg},
    {"cmyk.jpg", PictureFormat::jpeg},
    {"orient-1.jpg", PictureFormat::jpeg},
    {"orient-2.jpg", PictureFormat::jpeg},
    {"orient-3.jpg", PictureFormat::jpeg},
    {"orient-4.jpg", PictureFormat::jpeg},
    {"orient-5.jpg", PictureFormat::jpeg},
    {"orient-6.jpg", PictureFormat::jpeg},
    {"orient-7.jpg", PictureFormat::jpeg},
    {"orient-8.jpg", PictureFormat::jpeg},
    {"rgb8.png", PictureFormat::png},
    {"rgb16.png", PictureFormat::png},
    {"rgba8.png", PictureFormat::png},
    {"rgba16.png", PictureFormat::png, 1},
    {"grey1.png", PictureFormat::png},
    {"grey2.png", PictureFormat::png},
    {"grey4.png", PictureFormat::png},
    {"grey8.png", PictureFormat::png},
    {"grey16.png", PictureFormat::png},
    {"grey-alpha8.png", PictureFormat::png},
    {"grey-alpha16.png", PictureFormat::png, 1},
    {"grey-trns.png", PictureFormat::png},
    {"palette4.png", PictureFormat::png},
    {"palette8.png", PictureFormat::png},
    {"palette-trns.png", PictureFormat::png},
    {"rgb8-trns.png", PictureFormat::png},
    {"rgb16-trns.png", PictureFormat::png},
    {"interlaced-rgb8.png", PictureFormat::png},
    {"interlaced-rgba16.png", PictureFormat::png, 1},
    {"interlaced-palette.png", PictureFormat::png},
};

std::string stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// The first pixel differing by more than `tolerance`, or "".
std::string first_difference(const RgbImage& image, const Reference& ref, int tolerance) {
    for (size_t i = 0; i + 2 < ref.rgb.size() && i + 2 < image.pixels.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(image.pixels[i + c]) - int(ref.rgb[i + c])) > tolerance) {
                const size_t pixel = i / 3;
                return "pixel (" + std::to_string(pixel % size_t(ref.width)) + ", " +
                       std::to_string(pixel / size_t(ref.width)) + ") channel " +
                       std::to_string(c) + ": " + std::to_string(image.pixels[i + c]) +
                       " instead of " + std::to_string(ref.rgb[i + c]);
            }
        }
    }
    return "";
}

} // namespace

TEST(PictureDecoderTest, EveryVariantMatchesItsReferencePixelForPixel) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.file);
        const Reference ref = reference(stem(variant.file));
        ASSERT_GT(ref.width, 0);
        OpenFile file(fixture(variant.file));
        ASSERT_GE(file.fd(), 0);
        EXPECT_EQ(sniff_file(file.fd()), variant.format);

        const PictureSize size = picture_size(file.fd());
        EXPECT_EQ(size.width, ref.width);
        EXPECT_EQ(size.height, ref.height);

        const DecodedPicture picture =
            decode_picture(file.fd(), target_of(ref.width, fixture_background));
        EXPECT_EQ(picture.error, "");
        ASSERT_EQ(picture.image.width, ref.width);
        ASSERT_EQ(picture.image.height, ref.height);
        ASSERT_EQ(picture.image.pixels.size(), ref.rgb.size());
        EXPECT_EQ(first_difference(picture.image, ref, variant.tolerance), "");
    }
}

TEST(PictureDecoderTest, SmallerTargetsSampleTheReferenceNearest) {
    // PNG decodes exactly, so a smaller target is the full picture sampled
    // by image_scale.h's maps.
    for (const char* file :
         {"rgb8.png", "rgba8.png", "interlaced-palette.png", "grey2.png", "grey1.png"}) {
        SCOPED_TRACE(file);
        const Reference ref = reference(stem(file));
        OpenFile png(fixture(file));
        for (const int32_t width : {1, 5, 13, 28, 128}) {
            const DecodedPicture picture =
                decode_picture(png.fd(), target_of(width, fixture_background));
            const int64_t height = scaled_height(ref.width, ref.height, width);
            ASSERT_EQ(picture.image.width, width);
            ASSERT_EQ(picture.image.height, height);
            for (int64_t y = 0; y < height; ++y) {
                for (int64_t x = 0; x < width; ++x) {
                    const int64_t sx = nearest_source(x, ref.width, width);
                    const int64_t sy = nearest_source(y, ref.height, height);
                    for (int c = 0; c < 3; ++c) {
                        ASSERT_EQ(picture.image.pixels[size_t((y * width + x) * 3 + c)],
                                  ref.rgb[size_t((sy * ref.width + sx) * 3 + c)])
                            << "at " << x << "," << y << " width " << width;
                    }
                }
            }
        }
    }
}

TEST(PictureDecoderTest, ScaledJpegDecodesStayCloseToTheFullDecode) {
    // Below full size libjpeg scales inside its IDCT (an average of each
    // block instead of a sample of it) with the fast transform, so the
    // pixels legitimately differ from sampling the full decode of this
    // textured picture; on average they stay near it.
    const Reference ref = reference("with-thumbnail");
    OpenFile jpeg(fixture("with-thumbnail.jpg"));
    for (const int32_t width : {60, 45, 16}) {
        SCOPED_TRACE(width);
        const DecodedPicture picture =
            decode_picture(jpeg.fd(), target_of(width, {}, EmbeddedThumbnail::ignore));
        ASSERT_EQ(picture.image.width, width);
        const int64_t height = scaled_height(ref.width, ref.height, width);
        ASSERT_EQ(picture.image.height, height);
        int64_t total = 0;
        for (int64_t y = 0; y < height; ++y) {
            for (int64_t x = 0; x < width; ++x) {
                const int64_t sx = nearest_source(x, ref.width, width);
                const int64_t sy = nearest_source(y, ref.height, height);
                for (int c = 0; c < 3; ++c) {
                    total += std::abs(int(picture.image.pixels[size_t((y * width + x) * 3 + c)]) -
                                      int(ref.rgb[size_t((sy * ref.width + sx) * 3 + c)]));
                }
            }
        }
        EXPECT_LT(double(total) / double(width * height * 3), 20.0);
    }
}

TEST(PictureDecoderTest, EmbeddedThumbnailIsUsedOnlyWhenItCoversTheTarget) {
    // with-thumbnail.jpg: 160 x 120 stored, orientation 6 (shown 120 x 160),
    // with a plain green 40 x 30 thumbnail (shown 30 x 40).
    OpenFile jpeg(fixture("with-thumbnail.jpg"));
    const std::vector<uint8_t> thumb = file_bytes(fixture("with-thumbnail.thumb.rgb"));

    const DecodedPicture small = decode_picture(jpeg.fd(), target_of(30));
    ASSERT_EQ(small.image.width, 30);
    ASSERT_EQ(small.image.height, 40);
    ASSERT_EQ(small.image.pixels.size(), thumb.size());
    EXPECT_TRUE(std::equal(thumb.begin(), thumb.end(), small.image.pixels.begin()));

    auto mostly_green = [](const RgbImage& image) {
        size_t green = 0;
        for (size_t i = 0; i < image.pixels.size(); i += 3) {
            green += image.pixels[i] < 40 && image.pixels[i + 1] > 200 && image.pixels[i + 2] < 40;
        }
        return green * 2 > image.pixels.size() / 3;
    };
    EXPECT_TRUE(mostly_green(small.image));
    const DecodedPicture larger = decode_picture(jpeg.fd(), target_of(31));
    ASSERT_EQ(larger.image.width, 31);
    EXPECT_FALSE(mostly_green(larger.image));
    const DecodedPicture ignored =
        decode_picture(jpeg.fd(), target_of(30, {}, EmbeddedThumbnail::ignore));
    ASSERT_EQ(ignored.image.width, 30);
    EXPECT_FALSE(mostly_green(ignored.image));
}
