// The shared thumbnail cache, in a private folder: names, texts, validity,
// modes, and the atomic write.
#include "components/pictures/disk_thumbnails.h"
#include "components/pictures/md5.h"
#include "components/pictures/picture_decoder.h"
#include "components/pictures/thumbnail_job.h"
#include "fixture_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

std::string fixture_text(const char* name) {
    const std::vector<uint8_t> bytes = file_bytes(fixture(name));
    return std::string(bytes.begin(), bytes.end());
}

struct stat stat_of(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

RgbImage solid(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = red;
        image.pixels[i + 1] = green;
        image.pixels[i + 2] = blue;
    }
    return image;
}

} // namespace

TEST(DiskThumbnailsTest, UrisArePercentEncodedAbsolutePaths) {
    EXPECT_EQ(file_uri("/home/a b/ä%.png"), "file:///home/a%20b/%C3%A4%25.png");
    EXPECT_EQ(file_uri("/x/./y/../z.jpg"), "file:///x/z.jpg");
    const std::string relative = file_uri("some.jpg");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u);
    EXPECT_EQ(relative.substr(relative.size() - 9), "/some.jpg");
    EXPECT_STREQ(DiskThumbnails::size_class(64), "normal");
    EXPECT_STREQ(DiskThumbnails::size_class(128), "normal");
    EXPECT_STREQ(DiskThumbnails::size_class(129), "large");
    EXPECT_STREQ(DiskThumbnails::size_class(320), "x-large");
    EXPECT_STREQ(DiskThumbnails::size_class(1024), "xx-large");
    EXPECT_EQ(DiskThumbnails::size_class(1025), nullptr);
}

TEST(DiskThumbnailsTest, AStoredThumbnailIsFoundWhileTheFileIsUnchanged) {
    TempDir dir;
    const std::string picture = dir.write("photos/shot.jpg", fixture_text("baseline.jpg"));
    const DiskThumbnails disk((dir.path() / "cache/thumbnails").string());
    const struct stat info = stat_of(picture);

    // A 400 x 300 picture, 128 columns wide: the "normal" thumbnail is the
    // picture fitted in 128 x 128, which this covers exactly.
    disk.store(picture, info, 400, 300, solid(128, 96, 10, 200, 30));
    const std::string file = disk.thumbnail_path(picture, "normal");
    EXPECT_EQ(file, (dir.path() / "cache/thumbnails/normal").string() + "/" +
                        md5_hex(file_uri(picture)) + ".png");
    const struct stat written = stat_of(file);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_mode & 0777, 0600u);
    EXPECT_EQ(stat_of((dir.path() / "cache/thumbnails/normal").string()).st_mode & 0777, 0700u);
    // Nothing but the thumbnail is left in the folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(dir.path() / "cache/thumbnails/normal")) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // The thumbnail is an ordinary PNG of the fitted size.
    OpenFile png(file);
    const PictureSize size = picture_size(png.fd());
    EXPECT_EQ(size.width, 128);
    EXPECT_EQ(size.height, 96);

    const RgbImage found = disk.find(picture, info, 400, 300, 128);
    ASSERT_EQ(found.width, 128);
    ASSERT_EQ(found.height, 96);
    EXPECT_EQ(found.pixels[0], 10);
    EXPECT_EQ(found.pixels[1], 200);
    const RgbImage smaller = disk.find(picture, info, 400, 300, 64);
    EXPECT_EQ(smaller.width, 64);
    EXPECT_EQ(smaller.height, 48);
    EXPECT_EQ(disk.find(picture, info, 400, 300, 200).width, 0); // a "large" one is not there
    // A portrait picture at 128 columns needs the "large" class.
    EXPECT_STREQ(DiskThumbnails::size_class_for(300, 400, 128), "large");
    EXPECT_EQ(DiskThumbnails::store_width(300, 400, 128), 192);
    EXPECT_STREQ(DiskThumbnails::size_class_for(400, 300, 128), "normal");
    // A picture smaller than the tile is never stored enlarged.
    EXPECT_EQ(DiskThumbnails::size_class_for(100, 80, 128), nullptr);

    // A changed modification time makes it stale; another file has none.
    struct stat touched = info;
    touched.st_mtime += 1;
    EXPECT_EQ(disk.find(picture, touched, 400, 300, 128).width, 0);
    EXPECT_EQ(disk.find(picture + "x", info, 400, 300, 128).width, 0);
}

TEST(DiskThumbnailsTest, OnlyPicturesCoveringTheirClassAreStored) {
    TempDir dir;
    const std::string picture = dir.write("p.jpg", fixture_text("baseline.jpg"));
    const DiskThumbnails disk((dir.path() / "thumbnails").string());
    const struct stat info = stat_of(picture);
    // A portrait 300 x 400 at 192 columns is 192 x 256: the "large" one.
    disk.store(picture, info, 300, 400, solid(192, 256, 1, 2, 3));
    OpenFile png(disk.thumbnail_path(picture, "large"));
    const PictureSize size = picture_size(png.fd());
    EXPECT_EQ(size.width, 192);
    EXPECT_EQ(size.height, 256);
    // 200 columns of a large picture would have to be enlarged to 256.
    disk.store(picture, info, 4000, 3000, solid(200, 150, 1, 2, 3));
    OpenFile kept(disk.thumbnail_path(picture, "large"));
    EXPECT_EQ(picture_size(kept.fd()).width, 192);
    EXPECT_FALSE(std::filesystem::exists(disk.thumbnail_path(picture, "x-large")));
    // No root: nothing at all.
    const DiskThumbnails off("");
    off.store(picture, info, 400, 300, solid(128, 96, 1, 2, 3));
    EXPECT_EQ(off.find(picture, info, 400, 300, 128).width, 0);
}

TEST(DiskThumbnailsTest, MakingAThumbnailTwiceReadsTheSecondFromDisk) {
    TempDir dir;
    // 160 x 120 stored, shown 120 x 160: for a 90-pixel tile its thumbnail
    // class is "normal" (96 x 128), made at that size and sampled down to
    // the tile's height.
    const std::string picture = dir.write("p.jpg", fixture_text("with-thumbnail.jpg"));
    DiskThumbnails disk((dir.path() / "thumbnails").string());
    const ThumbnailJob job{picture + "@90",
                           MediaItem{.name = "p.jpg", .path = picture, .width = 120, .height = 160},
                           90};
    const FinishedThumbnail first = make_thumbnail(job, white_background, &disk);
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(first.image.width, 67);
    EXPECT_EQ(first.image.height, 90);
    ASSERT_TRUE(std::filesystem::exists(disk.thumbnail_path(picture, "normal")));
    // Replace the stored thumbnail's pixels: the second make must show them.
    disk.store(picture, stat_of(picture), 120, 160, solid(96, 128, 250, 0, 0));
    const FinishedThumbnail second = make_thumbnail(job, white_background, &disk);
    ASSERT_EQ(second.image.width, 67);
    EXPECT_EQ(second.image.pixels[0], 250);
    EXPECT_EQ(second.key, job.key);
}

TEST(DiskThumbnailsTest, DefaultRootFollowsTheEnvironment) {
    const char* saved_cache = std::getenv("XDG_CACHE_HOME");
    const std::string saved = saved_cache ? saved_cache : "";
    const char* saved_home = std::getenv("HOME");
    const std::string home = saved_home ? saved_home : "";
    setenv("XDG_CACHE_HOME", "/private/cache", 1);
    EXPECT_EQ(DiskThumbnails::default_root(), "/private/cache/thumbnails");
    setenv("XDG_CACHE_HOME", "relative", 1); // not absolute: ignored
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DiskThumbnails::default_root(), "/home/someone/.cache/thumbnails");
    if (saved_cache) {
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
    if (saved_home) {
        setenv("HOME", home.c_str(), 1);
    }
}
