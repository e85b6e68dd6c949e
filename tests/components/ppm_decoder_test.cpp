/*
 * Checks how image files turn into RGB images of a requested width. Most tests write a header and
 * raster into a temporary folder, wrap the path in a MediaItem and pass it to load_image, then
 * compare size and bytes with values worked out by hand. Two kinds of failure are told apart: a
 * path that does not open yields the placeholder, while one that opens but cannot be used yields
 * an image of width 0. The size limits are also tested directly through image_size_acceptable.
 */
#include <gtest/gtest.h>

#include "components/image_buffer.h"
#include "components/image_source.h"
#include "components/placeholder.h"
#include "temp_dir.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

// Raster bytes numbered 0, 1, 2, ... so every pixel says where it came from.
std::string counting_raster(size_t size) {
    // The cast keeps the low byte, so numbering starts again at 0 after 255. The rasters made here
    // have at most 30 bytes, so no value occurs twice.
    std::string raster(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        raster[i] = static_cast<char>(i);
    }
    return raster;
}

// The item claims 640 x 400 whatever the file holds. The tests expect sizes taken from the file's
// header, so a decoder that trusted the item would fail them.
MediaItem item_at(const std::string& path) {
    MediaItem item;
    item.name = "sample";
    item.path = path;
    item.width = 640;
    item.height = 400;
    item.index = 3;
    return item;
}

TEST(PpmDecoder, EveryMalformedFixtureGivesTheEmptyImage) {
    const std::filesystem::path folder =
        std::filesystem::path(ORRERY_SOURCE_DIR) / "tests/fixtures/ppm/malformed";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // With an empty folder the loops below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty()) << "no fixtures in " << folder;
    for (const auto& file : files) {
        for (const int32_t width : {1, 2, 320}) {
            const RgbImage image = load_image(item_at(file.string()), width);
            EXPECT_EQ(image.width, 0) << file.filename() << " at width " << width;
            EXPECT_EQ(image.height, 0) << file.filename() << " at width " << width;
            EXPECT_TRUE(image.pixels.empty()) << file.filename() << " at width " << width;
        }
    }
}

// Header spellings the decoder accepts: the 2 x 1 raster 0..5 behind each.
TEST(PpmDecoder, AcceptsEveryHeaderSpellingOfTheFormattedRead) {
    struct Case {
        const char* what;
        std::string header;
    };
    const std::vector<Case> cases = {
        {"spaces", "P6 2 1 255 "},
        {"line breaks", "P6\n2\n1\n255\n"},
        {"tabs, carriage returns and runs of whitespace", "P6\t\r\n 2 \t 1\r\n\n255\n"},
        {"leading whitespace before the magic", "\n  P6 2 1 255\n"},
        {"magic glued to the width", "P62 1 255\n"},
        {"plus signs", "P6 +2 +1 +255\n"},
        {"leading zeros", "P6 0002 01 0255\n"},
        {"separator byte that is not whitespace", "P6 2 1 255X"},
        {"maximum value above one byte, still one byte per sample", "P6 2 1 65535\n"},
        {"negative maximum value", "P6 2 1 -1\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("case.ppm", c.header + counting_raster(6));
        const RgbImage image = load_image(item_at(path), 2);
        ASSERT_EQ(image.width, 2) << c.what;
        ASSERT_EQ(image.height, 1) << c.what;
        EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5})) << c.what;
    }
}

TEST(PpmDecoder, FourByTwoAtWidthTwoKeepsSourcePixelsZeroAndTwoOfRowZero) {
    TempDir dir;
    // The raster is 4 * 2 * 3 = 24 bytes. Halving the width also halves the height, so one row of
    // two pixels is expected.
    const std::string path = dir.write("4x2.ppm", "P6 4 2 255\n" + counting_raster(24));
    const RgbImage image = load_image(item_at(path), 2);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    // Source pixel (0, 0) is bytes 0-2, (2, 0) is bytes 6-8.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 1, 2, 6, 7, 8}));
}

TEST(PpmDecoder, RasterShorterThanPromisedIsEmptyAndLongerIsCut) {
    TempDir dir;
    const std::string header = "P6 4 2 255\n";
    // The header promises 24 bytes, so 23 is the closest a raster can come to being complete.
    EXPECT_EQ(load_image(item_at(dir.write("short.ppm", header + counting_raster(23))), 4).width,
              0);
    // Six bytes follow the promised 24; they must neither spoil the image nor appear in it.
    const RgbImage longer =
        load_image(item_at(dir.write("long.ppm", header + counting_raster(30))), 4);
    ASSERT_EQ(longer.width, 4);
    ASSERT_EQ(longer.height, 2);
    const std::string first = counting_raster(24);
    EXPECT_EQ(longer.pixels, std::vector<uint8_t>(first.begin(), first.end()));
}

TEST(PpmDecoder, ScaledOutputBeyondTheBoundsIsEmptyEvenForAGoodFile) {
    // 1 x 50000 is a fine source; at width 320 it would be 16 million rows.
    TempDir dir;
    // One column of 50000 rows at three bytes each gives exactly 150000 bytes, so the raster is
    // complete.
    const std::string path =
        dir.write("tall.ppm", "P6 1 50000 255\n" + std::string(150000, '\x7f'));
    const RgbImage native = load_image(item_at(path), 1);
    EXPECT_EQ(native.width, 1);
    EXPECT_EQ(native.height, 50000);
    EXPECT_EQ(load_image(item_at(path), 320).width, 0);
}

TEST(ImageBounds, SidesAndPixelCountAreBoundedInclusive) {
    struct Case {
        int64_t width, height;
        bool acceptable;
    };
    // Each side may reach 65536 and the product may reach 8192 * 8192 = 67108864. 65536 x 1024 has
    // that same product and passes; one more row exceeds it although both sides are within their
    // limit.
    const Case cases[] = {
        {1, 1, true},
        {65536, 1, true},
        {65537, 1, false},
        {1, 65537, false},
        {8192, 8192, true},
        {8193, 8192, false},
        {65536, 1024, true},
        {65536, 1025, false},
        {0, 5, false},
        {5, -1, false},
        {int64_t{1} << 40, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image_size_acceptable(c.width, c.height), c.acceptable)
            << c.width << "x" << c.height;
    }
}

TEST(PpmDecoder, CompleteFilesBeyondTheBoundsAreRefusedToo) {
    struct Case {
        int32_t width, height, request;
        bool decodes;
    };
    // The 65537-wide file is refused even for a request of 2, so the limit applies to the source
    // and not just to the result.
    const Case cases[] = {
        {65536, 1, 65536, true}, {65537, 1, 65537, false}, {65537, 1, 2, false},
        {1, 100000, 1, false},   {1, 100000, 320, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string header =
            "P6 " + std::to_string(c.width) + " " + std::to_string(c.height) + " 255\n";
        // The raster is written in full, so a refusal cannot be put down to missing bytes.
        const std::string path = dir.write(
            "whole.ppm", header + std::string(size_t(c.width) * size_t(c.height) * 3, '\x42'));
        const RgbImage image = load_image(item_at(path), c.request);
        EXPECT_EQ(image.width, c.decodes ? c.request : 0) << c.width << "x" << c.height;
    }
}

TEST(PpmDecoder, FileThatDoesNotOpenGivesThePlaceholderButOneThatOpensNeverDoes) {
    TempDir dir;
    // Nothing creates this path, so opening it fails.
    const MediaItem missing = item_at((dir.path() / "absent.ppm").string());
    const RgbImage image = load_image(missing, 16);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.pixels, make_placeholder(missing, 16).pixels);

    // A folder opens for reading but holds no picture.
    EXPECT_EQ(load_image(item_at(dir.path().string()), 16).width, 0);
}

// Files that are not regular give the empty image at once: a FIFO without a
// writer, one whose writer stops after the header, and a device.
TEST(PpmDecoder, NonRegularFilesGiveTheEmptyImageWithoutWaiting) {
    TempDir dir;
    const std::string lonely = (dir.path() / "lonely.fifo").string();
    const std::string stalled = (dir.path() / "stalled.fifo").string();
    ASSERT_EQ(mkfifo(lonely.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(stalled.c_str(), 0600), 0);
    // Held open for reading and writing, so the FIFO has a writer that sent
    // a header and then nothing more.
    const int writer = open(stalled.c_str(), O_RDWR | O_NONBLOCK);
    // The descriptor has to stay open through the loop. While it is, a reader of the stalled FIFO
    // sees no end of file and would wait for the missing raster.
    ASSERT_GE(writer, 0);
    const std::string header = "P6 4 2 255\n";
    ASSERT_EQ(write(writer, header.data(), header.size()), ssize_t(header.size()));

    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"FIFO without a writer", lonely},
        {"FIFO whose writer stops after the header", stalled},
        {"character device", "/dev/zero"},
    };
    for (const Case& c : cases) {
        // The load runs on its own thread, so one that blocks is reported after five seconds
        // instead of hanging the whole test run.
        std::promise<RgbImage> result;
        std::future<RgbImage> done = result.get_future();
        // The promise is captured by reference and lives for one pass of the loop, so the thread
        // must be joined before the pass ends. The checks in between are EXPECTs, which do not
        // return early.
        std::thread reader(
            [&result, path = c.path] { result.set_value(load_image(item_at(path), 4)); });
        const bool prompt = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(prompt) << c.what << ": still waiting after 5 s";
        if (!prompt) {
            // Release the reader: give the lonely FIFO a writer that leaves,
            // and end the stalled one's stream.
            const int late = open(lonely.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when no reader has the FIFO open, so a
            // negative result just means there is nobody to release.
            if (late >= 0) {
                close(late);
            }
            // These 24 bytes are the 4 x 2 raster the header promised, enough for a waiting reader
            // to finish.
            const std::string rest(24, '\0');
            (void)!write(writer, rest.data(), rest.size());
        }
        // Destroying a thread that is still joinable would terminate the program.
        reader.join();
        EXPECT_EQ(done.get().width, 0) << c.what;
    }
    close(writer);
}

TEST(PpmDecoder, WidthBelowOneIsEmptyForFilesAndPlaceholders) {
    TempDir dir;
    const std::string path = dir.write("2x1.ppm", "P6 2 1 255\n" + counting_raster(6));
    // The last value is the smallest 32-bit integer, written as a subtraction because 2147483648
    // does not fit an int.
    for (const int32_t width : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(load_image(item_at(path), width).width, 0) << width;
        // The empty path leads to the placeholder, which must refuse these widths as well.
        EXPECT_EQ(load_image(item_at(""), width).width, 0) << width;
    }
}

} // namespace
