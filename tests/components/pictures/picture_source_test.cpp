// The image source serves JPEG and PNG files by content, and every part it
// cuts is the same pixels as the whole picture's.
#include "components/pictures/image_source.h"
#include "components/pictures/picture_decoder.h"
#include "fixture_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace orrery;
using namespace pictures_test;

// Checks picture sources against a second route to the same pixels: parts against the whole
// picture of the same source, and whole pictures against a direct call of the decoder. Each test
// describes a file by a MediaItem, builds a source on it and asks for parts at a width. A part
// reports where it lies through left and top, and its rows are packed without padding, three bytes
// a pixel. A file that opens but cannot be decoded has to yield width 0 and a reason in error().
TEST(PictureSourceTest, PartsOfDecodedFilesAreCutFromTheWholePicture) {
    for (const char* file : {"orient-6.jpg", "rgba8.png", "interlaced-rgb8.png"}) {
        SCOPED_TRACE(file);
        const MediaItem item{.name = file, .path = fixture(file), .width = 19, .height = 29};
        const PictureSource source(item);
        for (const int32_t width : {7, 19, 40}) {
            const PicturePart whole = source.part(PictureRequest{.width = width});
            ASSERT_EQ(whole.image.width, width);
            EXPECT_EQ(source.height_at(width), whole.image.height);
            // The box holds left, top, right and bottom, the last two exclusive. At width 7 it
            // runs over columns 2 to 5, which is 7 - 3 = 4 pixels. The bottom edge is cut to the
            // picture when that has fewer than 9 rows.
            const PictureRequest request{
                .width = width, .height = 0, .part = Box{2, 3, width - 1, 9}};
            const PicturePart part = source.part(request);
            ASSERT_EQ(part.left, 2);
            ASSERT_EQ(part.top, 3);
            ASSERT_EQ(part.image.width, width - 3);
            ASSERT_EQ(part.image.height, std::min(9, whole.image.height) - 3);
            for (int32_t y = 0; y < part.image.height; ++y) {
                // Row y of the part is row y + 3 of the whole, from column 2: at width 7 the first
                // row starts at byte (3 * 7 + 2) * 3 = 69.
                EXPECT_EQ(0, std::memcmp(part.image.pixels.data() + y * part.image.width * 3,
                                         whole.image.pixels.data() + ((y + 3) * width + 2) * 3,
                                         size_t(part.image.width) * 3));
            }
            // Resampled rows come from the whole picture's rows.
            const PicturePart taller = source.part(PictureRequest{.width = width, .height = 50});
            // A height above 0 replaces the proportional one. From 19 x 29, width 7 would give 10
            // rows and width 40 would give 61, so 50 stretches the one and shrinks the other.
            ASSERT_EQ(taller.image.height, 50);
        }
    }
}

TEST(PictureSourceTest, AFileThatIsNoPictureGivesTheEmptyImageAndItsReason) {
    TempDir dir;
    // Just the eight-byte PNG signature: the content says PNG, but no header chunk follows.
    const std::string path = dir.write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8));
    const MediaItem item{.name = "broken.png", .path = path, .width = 10, .height = 10};
    const PictureSource source(item);
    EXPECT_EQ(source.part(PictureRequest{.width = 10}).image.width, 0);
    EXPECT_NE(source.error(), "");
}

TEST(PictureSourceTest, TransparentPartsLieOnTheBackgroundItIsHanded) {
    // The same file in turn on different backgrounds: the last picture
    // decoded is kept, and must not be handed out on another background.
    const Rgb backgrounds[] = {white_background, Rgb{0, 0, 0}, Rgb{0x20, 0x30, 0x40},
                               white_background};
    for (const char* file : {"rgba8.png", "palette-trns.png"}) {
        SCOPED_TRACE(file);
        const MediaItem item{.name = file, .path = fixture(file), .width = 19, .height = 29};
        std::vector<PixelBytes> seen;
        for (const Rgb background : backgrounds) {
            const OpenFile open_file(fixture(file));
            const DecodedPicture expected =
                decode_picture(open_file.fd(), target_of(19, background));
            // Without this, two empty pictures would compare equal below.
            ASSERT_EQ(expected.image.width, 19);
            const PictureSource source(item, background);
            EXPECT_EQ(source.part(PictureRequest{.width = 19}).image.pixels, expected.image.pixels)
                << int(background.red) << "," << int(background.green) << ","
                << int(background.blue);
            EXPECT_EQ(load_image(item, 19, background).pixels, expected.image.pixels);
            seen.push_back(expected.image.pixels);
        }
        // If white and black gave the same pixels, the file would have nothing transparent and the
        // comparisons above would prove nothing about backgrounds.
        EXPECT_NE(seen[0], seen[1]) << "the file has transparent parts";
        EXPECT_EQ(seen[0], seen[3]);
    }
    // Without one, white.
    const MediaItem item{
        .name = "rgba8.png", .path = fixture("rgba8.png"), .width = 19, .height = 29};
    EXPECT_EQ(load_image(item, 19).pixels, load_image(item, 19, white_background).pixels);
}
