/*
 * Asks the thumbnail cache for pictures and checks what it then holds: the keys in order of use,
 * the bytes counted against its budget and the pixels handed back. Except in the last test, the
 * pictures come from items without a path, so no files are needed. The last test writes a PPM file
 * that first fails to decode and is then made whole.
 */
#include <gtest/gtest.h>

#include "components/pictures/image_source.h"
#include "components/pictures/thumbnail_cache.h"
#include "support/temp_dir.h"

#include <list>
#include <string>

using namespace orrery;

namespace {

MediaItem photo(const std::string& name, const std::string& path = "") {
    return MediaItem{.name = name, .path = path, .width = 640, .height = 400, .index = 1};
}

// Decodes a picture of the shape the tests store and counts three bytes a pixel: width 128 gives
// 128 x 80 x 3 = 30720. The cast comes first so that the whole product is taken in 64 bits.
uint64_t bytes_at(int32_t width) {
    const RgbImage image = load_image(photo("x"), width);
    return static_cast<uint64_t>(image.width) * image.height * 3;
}

TEST(ThumbnailCache, KeyIsThePathOrElseTheNameThenTheWidth) {
    struct Case {
        std::string name, path;
        int32_t width;
        std::string key;
    };
    const Case cases[] = {
        {"photo-7.ppm", "", 128, "photo-7.ppm@128"},
        {"photo-7.ppm", "/srv/pictures/7.ppm", 128, "/srv/pictures/7.ppm@128"},
        {"", "", 64, "@64"},
        {"clip", "", -5, "clip@-5"},
        {"clip", "", 0, "clip@0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbnail_key(photo(c.name, c.path), c.width), c.key);
    }
}

TEST(ThumbnailCache, WidthsMakeSeparateEntriesAndAHitBecomesMostRecent) {
    ThumbnailCache cache;
    const MediaItem item = photo("photo-7.ppm");
    const RgbImage* at128 = get_thumbnail(cache, item, 128);
    ASSERT_NE(at128, nullptr);
    EXPECT_EQ(at128->width, 128);
    EXPECT_EQ(at128->height, 80);
    ASSERT_NE(get_thumbnail(cache, item, 129), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    // The list runs from the least to the most recently used, so the hit on width 128 below must
    // move its key from the front to the back.
    EXPECT_EQ(cache.recency(), (std::list<std::string>{"photo-7.ppm@128", "photo-7.ppm@129"}));

    const RgbImage* again = get_thumbnail(cache, item, 128);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixels, load_image(item, 128).pixels);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.recency(), (std::list<std::string>{"photo-7.ppm@129", "photo-7.ppm@128"}));
    EXPECT_EQ(cache.used_bytes(), bytes_at(128) + bytes_at(129));
}

TEST(ThumbnailCache, EvictsTheLeastRecentlyUsedFirst) {
    // Room for exactly two thumbnails of width 100.
    ThumbnailCache cache(2 * bytes_at(100));
    get_thumbnail(cache, photo("a"), 100);
    get_thumbnail(cache, photo("b"), 100);
    get_thumbnail(cache, photo("a"), 100); // a is now the most recent
    // a and b fill the budget exactly, so c needs one of them gone. The hit on a left b at the
    // front, and b goes.
    get_thumbnail(cache, photo("c"), 100);
    EXPECT_EQ(cache.recency(), (std::list<std::string>{"a@100", "c@100"}));
    EXPECT_EQ(cache.used_bytes(), 2 * bytes_at(100));
}

// The newest entry stays even when it alone is over the budget, so used_bytes can exceed the limit
// by that one picture.
TEST(ThumbnailCache, BudgetBelowOneThumbnailKeepsOnlyTheNewest) {
    ThumbnailCache cache(1);
    for (const char* name : {"a", "b", "c", "d"}) {
        const RgbImage* image = get_thumbnail(cache, photo(name), 64);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width, 64) << name;
        EXPECT_EQ(cache.size(), 1u) << name;
        EXPECT_EQ(cache.recency().back(), std::string(name) + "@64");
        EXPECT_EQ(cache.used_bytes(), bytes_at(64)) << name;
    }
    // A hit on the only entry keeps it.
    EXPECT_NE(get_thumbnail(cache, photo("d"), 64), nullptr);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ThumbnailCache, EmptyPicturesAreNotStored) {
    TempDir dir;
    // A 4 x 2 picture needs 4 x 2 x 3 = 24 bytes after its header; 23 leave it one short.
    const std::string path = dir.write("short.ppm", "P6 4 2 255\n" + std::string(23, '\x10'));
    ThumbnailCache cache;
    EXPECT_EQ(get_thumbnail(cache, photo("short", path), 2), nullptr);
    EXPECT_EQ(get_thumbnail(cache, photo("short", path), 2), nullptr);
    EXPECT_EQ(get_thumbnail(cache, photo("any"), 0), nullptr);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.used_bytes(), 0u);
    EXPECT_TRUE(cache.recency().empty());

    // Once the file is whole it decodes: failures were not remembered.
    dir.write("short.ppm", "P6 4 2 255\n" + std::string(24, '\x10'));
    const RgbImage* image = get_thumbnail(cache, photo("short", path), 2);
    ASSERT_NE(image, nullptr);
    // Width 2 halves 4 x 2 to 2 x 1, which is 6 bytes, and scaling a single colour leaves it
    // unchanged.
    EXPECT_EQ(image->pixels, PixelBytes(6, 0x10));
}

} // namespace
