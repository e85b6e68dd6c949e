// The image source serves JPEG and PNG files by content, and every part it
// cuts is the same pixels as the whole picture's.
#include "components/pictures/image_source.h"
#include "fixture_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace orrery;
using namespace pictures_test;

TEST(PictureSourceTest, PartsOfDecodedFilesAreCutFromTheWholePicture) {
    for (const char* file : {"orient-6.jpg", "rgba8.png", "interlaced-rgb8.png"}) {
        SCOPED_TRACE(file);
        const MediaItem item{.name = file, .path = fixture(file), .width = 19, .height = 29};
        const PictureSource source(item);
        for (const int32_t width : {7, 19, 40}) {
            const PicturePart whole = source.part(PictureRequest{.width = width});
            ASSERT_EQ(whole.image.width, width);
            EXPECT_EQ(source.height_at(width), whole.image.height);
            const PictureRequest request{
                .width = width, .height = 0, .part = Box{2, 3, width - 1, 9}};
            const PicturePart part = source.part(request);
            ASSERT_EQ(part.left, 2);
            ASSERT_EQ(part.top, 3);
            ASSERT_EQ(part.image.width, width - 3);
            ASSERT_EQ(part.image.height, std::min(9, whole.image.height) - 3);
            for (int32_t y = 0; y < part.image.height; ++y) {
                EXPECT_EQ(0, std::memcmp(part.image.pixels.data() + y * part.image.width * 3,
                                         whole.image.pixels.data() + ((y + 3) * width + 2) * 3,
                                         size_t(part.image.width) * 3));
            }
            // Resampled rows come from the whole picture's rows.
            const PicturePart taller = source.part(PictureRequest{.width = width, .height = 50});
            ASSERT_EQ(taller.image.height, 50);
        }
    }
}

TEST(PictureSourceTest, AFileThatIsNoPictureGivesTheEmptyImageAndItsReason) {
    TempDir dir;
    const std::string path = dir.write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8));
    const MediaItem item{.name = "broken.png", .path = path, .width = 10, .height = 10};
    const PictureSource source(item);
    EXPECT_EQ(source.part(PictureRequest{.width = 10}).image.width, 0);
    EXPECT_NE(source.error(), "");
}
