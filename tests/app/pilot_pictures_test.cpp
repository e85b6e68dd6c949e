// Both pilots pointed at a folder of pictures: the capture waits for the
// visible thumbnails and is the same on every run, cold or with the shared
// thumbnail cache warm, and its tiles hold the decoded pictures in natural
// name order.
#include <gtest/gtest.h>

#include "components/pictures/image_scale.h"
#include "components/pictures/image_source.h"
#include "components/pictures/picture_decoder.h"
#include "components/pictures/picture_list.h"
#include "components/pictures/thumbnail_job.h"
#include "components/preview/preview_fit.h"
#include "support/process.h"
#include "support/solid_pictures.h"
#include "support/temp_dir.h"
#include "support/x_server.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace orrery;

namespace {

namespace fs = std::filesystem;

const std::string pilots[] = {ORRERY_BIN_DIR "/orrery-pilot",
                              ORRERY_BIN_DIR "/orrery-pilot-xlayer"};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixture(const char* name) {
    return slurp(fs::path(ORRERY_SOURCE_DIR) / "tests/fixtures/pictures" / name);
}

// A 600 x 400 colour gradient as a JPEG: large enough for the shared
// thumbnail cache, which never enlarges.
std::string gradient_jpeg() {
    return pictures_test::encoded_jpeg(600, 400, 3, 75, [](int y, JSAMPLE* row) {
        for (int x = 0; x < 600; ++x) {
            row[x * 3] = JSAMPLE(x * 255 / 600);
            row[x * 3 + 1] = JSAMPLE(y * 255 / 400);
            row[x * 3 + 2] = 128;
        }
    });
}

// The capture's pixel (x, y) as 0xRRGGBB.
uint32_t pixel(const std::string& ppm, int x, int y) {
    const size_t at = 16 + (size_t(y) * 1200 + size_t(x)) * 3;
    return uint32_t(uint8_t(ppm[at])) << 16 | uint32_t(uint8_t(ppm[at + 1])) << 8 |
           uint8_t(ppm[at + 2]);
}

class PilotPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        folder = dir.path() / "photos";
        dir.write("photos/shot-10.jpg", fixture("orient-6.jpg"));
        dir.write("photos/shot-2.png", fixture("rgba8.png"));
        dir.write("photos/shot-1.jpg", fixture("with-thumbnail.jpg"));
        dir.write("photos/shot-3.jpg", gradient_jpeg());
        dir.write("photos/readme.txt", "no picture");
        dir.write("photos/broken.jpg", "\xff\xd8\xff\xe0");
    }

    ChildOptions options(const fs::path& cache) const {
        ChildOptions o;
        o.set_env["DISPLAY"] = server.name();
        o.set_env["XDG_CACHE_HOME"] = cache.string();
        o.unset_env.push_back("TARN_THEME");
        return o;
    }

    // One capture of the folder; its bytes.
    std::string shot(const std::string& pilot, const fs::path& cache,
                     std::vector<std::string> extra = {}) {
        const fs::path out = dir.path() / "shot.ppm";
        std::vector<std::string> args{pilot, folder.string(), "--shot", out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult result = run_program(args, options(cache));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        std::string bytes = slurp(out);
        fs::remove(out);
        return bytes;
    }

    PrivateXServer server{"1280x800x24"};
    TempDir dir;
    fs::path folder;
};

TEST_F(PilotPicturesTest, CapturesAreTheSameOnEveryRunColdOrWarm) {
    for (const std::string& pilot : pilots) {
        SCOPED_TRACE(pilot);
        const fs::path cache = dir.path() / ("cache-" + fs::path(pilot).filename().string());
        const std::string cold = shot(pilot, cache);
        ASSERT_EQ(cold.size(), 16u + 1200u * 760u * 3u);
        // shot-3.jpg's thumbnail was written as its tile was made.
        EXPECT_EQ(std::distance(fs::directory_iterator(cache / "thumbnails/normal"),
                                fs::directory_iterator()),
                  1);
        EXPECT_EQ(shot(pilot, cache), cold); // warm
        EXPECT_EQ(shot(pilot, cache, {"--no-disk-cache"}), cold);
    }
}

TEST_F(PilotPicturesTest, TheCaptureWaitsForThePreviewsPicture) {
    // The first picture is selected; the preview makes it off the loop, and
    // the capture must show it rather than the placeholder.
    const PictureList list = list_pictures({folder.string()});
    ASSERT_FALSE(list.items.empty());
    const MediaItem& item = list.items.front();
    ASSERT_EQ(fs::path(item.path).filename(), "shot-1.jpg");
    const PicturePlacement p = place_picture(416, 334, item.width, item.height, 1.0);
    ASSERT_EQ(p.fit, PictureFit::fitted);
    const RgbImage expected =
        load_image_part(item, PictureRequest{.width = p.width, .height = p.height}).image;
    ASSERT_EQ(expected.width, p.width);
    for (const std::string& pilot : pilots) {
        SCOPED_TRACE(pilot);
        const std::string frame = shot(pilot, dir.path() / "cache", {"--no-disk-cache"});
        ASSERT_EQ(frame.size(), 16u + 1200u * 760u * 3u);
        int wrong = 0;
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                const uint8_t* e = expected.pixels.data() + (size_t(y) * expected.width + x) * 3;
                wrong += pixel(frame, 756 + p.x + x, 52 + p.y + y) !=
                         (uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PilotPicturesTest, TilesHoldThePicturesInNaturalOrder) {
    const std::string frame = shot(pilots[0], dir.path() / "cache");
    ASSERT_FALSE(frame.empty());
    // The tiles of the first row, as the grid places 128-pixel tiles.
    const char* order[] = {"shot-1.jpg", "shot-2.png", "shot-3.jpg", "shot-10.jpg"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        // The tile's thumbnail as the workers make it: as wide as the tile,
        // or, for a portrait picture, as high and in the middle of it.
        const std::string path = (folder / order[i]).string();
        const FinishedThumbnail picture = make_thumbnail(
            ThumbnailJob{path + "@128", MediaItem{.name = order[i], .path = path}, 128},
            white_background, nullptr);
        ASSERT_EQ(picture.error, "");
        ASSERT_TRUE(picture.image.width == 128 || picture.image.height == 128);
        const int width = picture.image.width;
        const int left = 28 + i * 140 + (128 - width) / 2;
        const int top = 84;
        int wrong = 0;
        // The middle rows: the selection's outline runs round the first.
        for (int y = 8; y < picture.image.height - 8; ++y) {
            for (int x = 8; x < width - 8; ++x) {
                const uint8_t* p =
                    picture.image.pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
                const uint32_t expected = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                wrong += pixel(frame, left + x, top + y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PilotPicturesTest, AnUnusableCacheBudgetIsRefused) {
    for (const std::string& pilot : pilots) {
        const RunResult result =
            run_program({pilot, "--cache-mib", "0", folder.string()}, options(dir.path()));
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("--cache-mib"), std::string::npos) << result.err;
    }
}

} // namespace
