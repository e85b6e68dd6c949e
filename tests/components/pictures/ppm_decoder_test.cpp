#include <gtest/gtest.h>

#include "components/pictures/image_buffer.h"
#include "components/pictures/image_scale.h"
#include "components/pictures/image_source.h"
#include "components/pictures/placeholder.h"
#include "components/pictures/ppm_decoder.h"
#include "support/allocation_meter.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

MediaItem item_at(const std::string& path) {
    return MediaItem{.name = "sample", .path = path, .width = 640, .height = 400, .index = 3};
}

std::vector<std::filesystem::path> fixtures(const char* kind) {
    const std::filesystem::path folder =
        std::filesystem::path(ORRERY_SOURCE_DIR) / "tests/fixtures/ppm" / kind;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    EXPECT_FALSE(files.empty()) << "no fixtures in " << folder;
    return files;
}

// A file of `header` followed by `raster_bytes` zero bytes that take no disk
// space, for photographs far larger than a test should write.
std::string sparse_ppm(const TempDir& dir, const std::string& header, int64_t raster_bytes) {
    const std::string path = dir.write("sparse.ppm", header);
    std::filesystem::resize_file(path, header.size() + static_cast<uintmax_t>(raster_bytes));
    return path;
}

std::string header_of(int64_t width, int64_t height, int max_value = 255) {
    return "P6 " + std::to_string(width) + " " + std::to_string(height) + " " +
           std::to_string(max_value) + "\n";
}

TEST(PpmDecoder, EveryValidFixtureGivesItsTwoPixels) {
    for (const auto& file : fixtures("valid")) {
        const RgbImage image = load_image(item_at(file.string()), 2);
        ASSERT_EQ(image.width, 2) << file.filename();
        ASSERT_EQ(image.height, 1) << file.filename();
        EXPECT_EQ(image.pixels, (PixelBytes{1, 2, 3, 4, 5, 6})) << file.filename();
    }
}

TEST(PpmDecoder, EveryMalformedFixtureGivesTheEmptyImage) {
    for (const auto& file : fixtures("malformed")) {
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
        {"comment after the magic", "P6\n# made by hand\n2 1\n255\n"},
        {"comment glued to the magic", "P6# no space\n2 1 255\n"},
        {"comment glued to a number", "P6 2# the width\n1 255\n"},
        {"comment before the maximum", "P6 2 1\n#\n255\n"},
        {"comments in a row", "P6 #a\n #b\r\n# c\n2 1 255\n"},
        {"comment ended by a carriage return", "P6 2 1 #x\r255\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("case.ppm", c.header + counting_raster(6));
        const RgbImage image = load_image(item_at(path), 2);
        ASSERT_EQ(image.width, 2) << c.what;
        ASSERT_EQ(image.height, 1) << c.what;
        EXPECT_EQ(image.pixels, (PixelBytes{0, 1, 2, 3, 4, 5})) << c.what;
    }
}

// Exactly one byte ends the header: the raster starts right after it, even
// when its first samples look like whitespace, a comment or digits. A header
// written with CR LF line ends therefore starts its raster at the LF.
TEST(PpmDecoder, RasterStartsRightAfterTheOneSeparatorByte) {
    struct Case {
        const char* what;
        std::string file;
        PixelBytes pixels;
    };
    const std::vector<Case> cases = {
        {"samples that are whitespace",
         std::string("P6 2 1 255\n") + "\n \t\r\v\f",
         {'\n', ' ', '\t', '\r', '\v', '\f'}},
        {"samples that look like a comment",
         "P6 2 1 255\n#c\n12\n",
         {'#', 'c', '\n', '1', '2', '\n'}},
        {"samples that look like more header",
         "P6 2 1 255 255 0\n",
         {'2', '5', '5', ' ', '0', '\n'}},
        {"a comment mark as the separator", "P6 2 1 255#\n\n\n\n\n\n", {10, 10, 10, 10, 10, 10}},
        {"CR LF after the maximum",
         "P6\r\n2 1\r\n255\r\n\x01\x02\x03\x04\x05\x06",
         {'\n', 1, 2, 3, 4, 5}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const RgbImage image = load_image(item_at(dir.write("case.ppm", c.file)), 2);
        ASSERT_EQ(image.width, 2) << c.what;
        ASSERT_EQ(image.height, 1) << c.what;
        EXPECT_EQ(image.pixels, c.pixels) << c.what;
    }
}

// Samples are scaled from 0..maximum to 0..255, rounded to nearest, halves
// up; from a maximum of 256 on they take two bytes, most significant first.
TEST(PpmDecoder, SamplesAreScaledFromTheMaximumValue) {
    struct Case {
        const char* what;
        int max_value;
        std::vector<uint8_t> raster; // one or two pixels
        PixelBytes pixels;
    };
    const Case cases[] = {
        {"255 as it is", 255, {0, 0x80, 0xFF, 1, 2, 3}, {0, 0x80, 0xFF, 1, 2, 3}},
        {"15", 15, {15, 8, 0, 1, 7, 14}, {255, 136, 0, 17, 119, 238}},
        {"1", 1, {1, 0, 1}, {255, 0, 255}},
        {"2: half rounds up", 2, {1, 2, 0}, {128, 255, 0}},
        {"254: half rounds up", 254, {127, 254, 1}, {128, 255, 1}},
        {"above the maximum counts as the maximum", 15, {16, 200, 255}, {255, 255, 255}},
        {"65535: pure red",
         65535,
         {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0},
         {255, 0, 0, 255, 0, 0}},
        {"65535: most significant byte first",
         65535,
         {0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00},
         {128, 1, 254}},
        {"256: two bytes", 256, {0x00, 0x80, 0x01, 0x00, 0x00, 0x01}, {128, 255, 1}},
        {"1000", 1000, {0x01, 0xF4, 0x03, 0xE8, 0x03, 0xE9}, {128, 255, 255}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const int32_t width = static_cast<int32_t>(c.pixels.size() / 3);
        const std::string path =
            dir.write("sample.ppm", header_of(width, 1, c.max_value) +
                                        std::string(c.raster.begin(), c.raster.end()));
        const RgbImage image = load_image(item_at(path), width);
        ASSERT_EQ(image.width, width) << c.what;
        EXPECT_EQ(image.pixels, c.pixels) << c.what;
    }
}

TEST(PpmDecoder, TwoByteSamplesScaleLikeOneByteSamples) {
    // A 4 x 2 picture at maximum 65535, each sample v written as v * 257,
    // decodes to the same pixels as the one-byte file, at every width.
    TempDir dir;
    const std::string narrow = counting_raster(24);
    std::string wide;
    for (const char sample : narrow) {
        wide += sample;
        wide += sample;
    }
    const std::string one = dir.write("one.ppm", header_of(4, 2) + narrow);
    const std::string two = dir.write("two.ppm", header_of(4, 2, 65535) + wide);
    for (const int32_t width : {1, 2, 3, 4, 7}) {
        const RgbImage expected = load_image(item_at(one), width);
        ASSERT_EQ(expected.width, width);
        EXPECT_EQ(load_image(item_at(two), width).pixels, expected.pixels) << width;
    }
    // Rows too wide for one read are read a window at a time.
    const RgbImage wide_source = numbered_image(60000, 2);
    std::string wide_samples;
    for (const uint8_t sample : wide_source.pixels) {
        wide_samples += {char(sample), char(sample)};
    }
    const std::string wide_one = dir.write("wide_one.ppm", ppm_bytes(wide_source));
    const std::string wide_two =
        dir.write("wide_two.ppm", header_of(60000, 2, 65535) + wide_samples);
    for (const int32_t width : {7, 59999, 60000, 60001}) {
        const RgbImage expected = load_image(item_at(wide_one), width);
        ASSERT_EQ(expected.width, width);
        EXPECT_EQ(load_image(item_at(wide_two), width).pixels, expected.pixels) << width;
    }
}

// The header's fields, and the largest rasters a file offset can hold: one
// row more and the byte count, or the end of the raster, overflows.
TEST(PpmDecoder, HeaderGivesSizeMaximumAndRasterPlace) {
    struct Case {
        std::string header;
        bool accepted;
        int32_t width, height, max_value;
        int64_t raster_offset, raster_bytes;
    };
    const Case cases[] = {
        {"P6 4 2 255\n", true, 4, 2, 255, 11, 24},
        {"P6\n# c\n4 2\n65535\n", true, 4, 2, 65535, 17, 48},
        {"P6 4 2 256 ", true, 4, 2, 256, 11, 48},
        {"P6 2147483647 1431655765 255\n", true, 2147483647, 1431655765, 255, 29,
         int64_t{2147483647} * 1431655765 * 3},
        {"P6 2147483647 1431655766 255\n", false, 0, 0, 0, 0, 0},
        {"P6 2147483647 715827882 65535\n", true, 2147483647, 715827882, 65535, 30,
         int64_t{2147483647} * 715827882 * 6},
        {"P6 2147483647 715827883 65535\n", false, 0, 0, 0, 0, 0},
        {"P6 2147483647 2147483647 255\n", false, 0, 0, 0, 0, 0},
        // Numbers one past the 32-bit range are refused, not wrapped.
        {"P6 2147483648 1 255\n", false, 0, 0, 0, 0, 0},
        {"P6 1 2147483648 255\n", false, 0, 0, 0, 0, 0},
        {"P6 1 1 4294967551\n", false, 0, 0, 0, 0, 0},
        {"P6 -2147483648 1 255\n", false, 0, 0, 0, 0, 0},
        {"P6 1 1 -2147483649\n", false, 0, 0, 0, 0, 0},
        {"P6 1 1 65535 ", true, 1, 1, 65535, 13, 6},
        {"P6 1 1 1 ", true, 1, 1, 1, 9, 3},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("header.ppm", c.header);
        const int fd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        const std::optional<PpmHeader> header = read_ppm_header(fd);
        close(fd);
        ASSERT_EQ(header.has_value(), c.accepted) << c.header;
        if (header) {
            EXPECT_EQ(header->width, c.width) << c.header;
            EXPECT_EQ(header->height, c.height) << c.header;
            EXPECT_EQ(header->max_value, c.max_value) << c.header;
            EXPECT_EQ(header->raster_offset, c.raster_offset) << c.header;
            EXPECT_EQ(header->raster_bytes, c.raster_bytes) << c.header;
        }
    }
}

TEST(PpmDecoder, FourByTwoAtWidthTwoKeepsSourcePixelsZeroAndTwoOfRowZero) {
    TempDir dir;
    const std::string path = dir.write("4x2.ppm", "P6 4 2 255\n" + counting_raster(24));
    const RgbImage image = load_image(item_at(path), 2);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    // Source pixel (0, 0) is bytes 0-2, (2, 0) is bytes 6-8.
    EXPECT_EQ(image.pixels, (PixelBytes{0, 1, 2, 6, 7, 8}));
}

TEST(PpmDecoder, RasterShorterThanPromisedIsEmptyAndLongerIsCut) {
    TempDir dir;
    const std::string header = "P6 4 2 255\n";
    EXPECT_EQ(load_image(item_at(dir.write("short.ppm", header + counting_raster(23))), 4).width,
              0);
    // Two-byte samples promise twice the bytes.
    EXPECT_EQ(
        load_image(item_at(dir.write("short16.ppm", header_of(4, 2, 256) + counting_raster(47))), 4)
            .width,
        0);
    EXPECT_EQ(
        load_image(item_at(dir.write("whole16.ppm", header_of(4, 2, 256) + counting_raster(48))), 4)
            .width,
        4);
    const RgbImage longer =
        load_image(item_at(dir.write("long.ppm", header + counting_raster(30))), 4);
    ASSERT_EQ(longer.width, 4);
    ASSERT_EQ(longer.height, 2);
    const std::string first = counting_raster(24);
    EXPECT_EQ(longer.pixels, PixelBytes(first.begin(), first.end()));
}

TEST(PpmDecoder, ScaledOutputBeyondTheBoundsIsEmptyEvenForAGoodFile) {
    // 1 x 50000 is a fine source; at width 320 it would be 16 million rows.
    TempDir dir;
    const std::string path =
        dir.write("tall.ppm", "P6 1 50000 255\n" + std::string(150000, '\x7f'));
    const RgbImage native = load_image(item_at(path), 1);
    EXPECT_EQ(native.width, 1);
    EXPECT_EQ(native.height, 50000);
    EXPECT_EQ(load_image(item_at(path), 320).width, 0);
    // 1 x 100000 at width 1 is its own picture.
    const std::string taller =
        dir.write("taller.ppm", "P6 1 100000 255\n" + std::string(300000, '\x7f'));
    const RgbImage strip = load_image(item_at(taller), 1);
    EXPECT_EQ(strip.width, 1);
    EXPECT_EQ(strip.height, 100000);
    EXPECT_EQ(strip.pixels, PixelBytes(300000, 0x7f));
}

TEST(ImageBounds, OnlyThePixelCountIsBoundedInclusive) {
    struct Case {
        int64_t width, height;
        bool acceptable;
    };
    const Case cases[] = {
        {1, 1, true},
        {65536, 1, true},
        {65537, 1, true},
        {1, 100000, true},
        {8192, 8192, true},
        {8193, 8192, false},
        {65536, 1024, true},
        {65536, 1025, false},
        {int64_t{1} << 26, 1, true},
        {1, int64_t{1} << 26, true},
        {(int64_t{1} << 26) + 1, 1, false},
        {0, 5, false},
        {5, -1, false},
        {int64_t{1} << 40, 1, false},
        {int64_t{1} << 32, int64_t{1} << 32, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image_size_acceptable(c.width, c.height), c.acceptable)
            << c.width << "x" << c.height;
    }
}

// Whatever the file's size, only the picture made is bounded.
TEST(PpmDecoder, OnlyThePictureMadeIsBounded) {
    struct Case {
        int32_t width, height, request;
        int32_t made_height; // 0: refused
    };
    const Case cases[] = {
        {65536, 1, 65536, 1},     {65537, 1, 65537, 1},  {65537, 1, 2, 1},
        {1, 100000, 1, 100000},   {1, 100000, 320, 0},   {12000, 9000, 128, 96},
        {8192, 8192, 8192, 8192}, {8192, 8193, 8192, 0}, {100000, 1000, 8000, 80},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path =
            sparse_ppm(dir, header_of(c.width, c.height), int64_t{c.width} * c.height * 3);
        const RgbImage image = load_image(item_at(path), c.request);
        EXPECT_EQ(image.width, c.made_height > 0 ? c.request : 0) << c.width << "x" << c.height;
        EXPECT_EQ(image.height, c.made_height) << c.width << "x" << c.height;
    }
}

// Memory follows the picture made, not the file: a thumbnail of a
// 12000 x 9000 photograph (324 MB of raster) never claims more than a small
// window of it, and a header promising 8192 x 8192 over a 6-byte raster
// claims nothing of its size.
TEST(PpmDecoder, MemoryFollowsThePictureMadeNotTheFile) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        int32_t request;
        int32_t made_height;
    };
    const Case cases[] = {
        {"thumbnail of a large photograph",
         sparse_ppm(dir, header_of(12000, 9000), int64_t{12000} * 9000 * 3), 128, 96},
        {"large header over a short raster",
         dir.write("short.ppm", header_of(8192, 8192) + counting_raster(6)), 8192, 0},
        {"thumbnail of a tall strip",
         dir.write("strip.ppm", header_of(3, 200000) + std::string(1800000, '\x55')), 1, 66666},
    };
    for (const Case& c : cases) {
        AllocationMeter meter;
        const RgbImage image = load_image(item_at(c.path), c.request);
        EXPECT_EQ(image.height, c.made_height) << c.what;
        const size_t made = static_cast<size_t>(c.request) * c.made_height * 3;
        EXPECT_LE(meter.largest(), std::max<size_t>(made, size_t{1} << 20)) << c.what;
    }
}

// Every pixel of a thumbnail of a large photograph is the source pixel the
// rule picks.
TEST(PpmDecoder, ThumbnailOfAWidePhotographPicksTheRuleSourcePixels) {
    TempDir dir;
    struct Case {
        int32_t source_width, source_height;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        {3000, 7, {1, 5, 128, 2999, 3001}},
        // Rows of 300000 bytes are read a window at a time.
        {100000, 3, {1, 128, 99999, 100000, 100001}},
    };
    for (const Case& c : cases) {
        const RgbImage source = numbered_image(c.source_width, c.source_height);
        const std::string path = dir.write("wide.ppm", ppm_bytes(source));
        for (const int32_t width : c.widths) {
            const auto height =
                static_cast<int32_t>(scaled_height(c.source_width, c.source_height, width));
            EXPECT_TRUE(load_image(item_at(path), width).pixels ==
                        reference_nearest(source, width, height).pixels)
                << c.source_width << " at " << width;
        }
    }
}

TEST(PpmDecoder, FileThatDoesNotOpenGivesThePlaceholderButOneThatOpensNeverDoes) {
    TempDir dir;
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
        std::promise<RgbImage> result;
        std::future<RgbImage> done = result.get_future();
        std::thread reader(
            [&result, path = c.path] { result.set_value(load_image(item_at(path), 4)); });
        const bool prompt = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(prompt) << c.what << ": still waiting after 5 s";
        if (!prompt) {
            // Release the reader: give the lonely FIFO a writer that leaves,
            // and end the stalled one's stream.
            const int late = open(lonely.c_str(), O_WRONLY | O_NONBLOCK);
            if (late >= 0) {
                close(late);
            }
            const std::string rest(24, '\0');
            (void)!write(writer, rest.data(), rest.size());
        }
        reader.join();
        EXPECT_EQ(done.get().width, 0) << c.what;
    }
    close(writer);
}

// A source's height at a width is the height of the picture it makes there,
// and 0 where it makes none.
TEST(PpmDecoder, SourceHeightIsThatOfThePictureItMakes) {
    TempDir dir;
    const std::string four_by_two = dir.write("4x2.ppm", "P6 4 2 255\n" + counting_raster(24));
    const std::string tall = dir.write("1x50.ppm", "P6 1 50 65535\n" + counting_raster(300));
    const std::string broken =
        std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/ppm/malformed/raster_23_bytes.ppm";
    struct Case {
        std::string path;
        int32_t width;
        int64_t height;
    };
    const Case cases[] = {
        {four_by_two, 2, 1}, {four_by_two, 7, 3},
        {four_by_two, 1, 1}, {tall, 3, 150},
        {tall, 1, 50},       {broken, 2, 0},
        {dir.path(), 2, 0},  {"", 416, 260},
        {"", 1, 1}, // the 640 x 400 placeholder
        {four_by_two, 0, 0}, {(dir.path() / "absent").string(), 3, 1},
    };
    for (const Case& c : cases) {
        const MediaItem item = item_at(c.path);
        const PictureSource source(item);
        EXPECT_EQ(source.height_at(c.width), c.height) << c.path << " at " << c.width;
        const RgbImage made = load_image(item, c.width);
        EXPECT_EQ(made.height, c.height) << c.path << " at " << c.width;
    }
}

TEST(PpmDecoder, WidthBelowOneIsEmptyForFilesAndPlaceholders) {
    TempDir dir;
    const std::string path = dir.write("2x1.ppm", "P6 2 1 255\n" + counting_raster(6));
    for (const int32_t width : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(load_image(item_at(path), width).width, 0) << width;
        EXPECT_EQ(load_image(item_at(""), width).width, 0) << width;
    }
}

} // namespace
