// Files that are damaged, lie about their size or are not pictures: each
// gives the empty image and a reason, prints nothing, and claims no memory
// beyond its output; pictures beyond the size limit still make thumbnails.
#include "components/pictures/image_buffer.h"
#include "components/pictures/picture_decoder.h"
#include "fixture_files.h"
#include "support/allocation_meter.h"
#include "support/solid_pictures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <spng.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

std::string as_string(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

uint32_t crc_of(const std::string& type_and_data) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(type_and_data.data()),
                                       static_cast<uInt>(type_and_data.size())));
}

std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string png_chunk(const std::string& type, const std::string& data) {
    return be32(uint32_t(data.size())) + type + data + be32(crc_of(type + data));
}

// A PNG whose header claims width x height, with a one-byte image stream.
std::string png_header_only(uint32_t width, uint32_t height) {
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) +
           png_chunk("IDAT", std::string("\x78\x9c", 2)) + png_chunk("IEND", "");
}

// A JPEG whose frame header claims width x height, cut off in its scan.
std::string jpeg_header_only(uint16_t width, uint16_t height) {
    std::string jpeg = as_string(file_bytes(fixture("baseline.jpg")));
    const size_t sof = jpeg.find("\xff\xc0");
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    const size_t sos = jpeg.find("\xff\xda");
    return jpeg.substr(0, sos + 40);
}

// Everything written to standard error while `run` runs.
template <typename Run>
std::string standard_error_of(Run run) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(capture);
    std::string text;
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) {
        text += char(c);
    }
    std::fclose(capture);
    return text;
}

struct Hostile {
    const char* name;
    std::string bytes;
    const char* reason; // a word the reason holds
};

std::vector<Hostile> hostile_files() {
    const std::string jpeg = as_string(file_bytes(fixture("baseline.jpg")));
    const std::string progressive = as_string(file_bytes(fixture("progressive.jpg")));
    const std::string png = as_string(file_bytes(fixture("rgb8.png")));

    std::string bad_crc = png;
    // The last byte of the image data chunk's checksum.
    bad_crc[bad_crc.find("IEND") - 5] ^= 0x55;
    // A frame marker in the middle of the scan: libjpeg stops with an error.
    std::string second_frame = jpeg;
    const size_t scan = second_frame.find("\xff\xda");
    second_frame.replace(scan + 30, 2, "\xff\xc0");
    std::string bad_table = jpeg;
    bad_table[bad_table.find("\xff\xc4") + 4] = char(0x7f); // no such Huffman table class

    return {
        {"empty", "", "not a supported"},
        {"text", "hello, world\n", "not a supported"},
        {"jpeg signature only", "\xff\xd8\xff", "truncated"},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), "truncated"},
        {"truncated progressive jpeg", progressive.substr(0, progressive.size() * 2 / 3),
         "truncated"},
        {"frame marker mid-scan", second_frame, "marker"},
        {"bad Huffman table", bad_table, "DHT"},
        {"huge jpeg header on a tiny file", jpeg_header_only(30000, 30000), "truncated"},
        {"png signature only", png.substr(0, 8), "truncated"},
        {"truncated png", png.substr(0, png.size() / 2), "truncated"},
        {"png with a bad checksum", bad_crc, "checksum"},
        {"huge png header on a tiny file", png_header_only(30000, 30000), "PNG"},
        {"png wider than any row buffer", png_header_only(0x10000000, 19), "too wide"},
        {"ppm header only", "P6 30000 30000 255\n", "PPM"},
    };
}

} // namespace

TEST(HostileFilesTest, EachIsRefusedWithAReasonQuietlyAndWithinItsOutput) {
    TempDir dir;
    for (const Hostile& file : hostile_files()) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.write("file", file.bytes);
        OpenFile open_file(path);
        DecodedPicture picture;
        size_t largest = 0;
        const std::string printed = standard_error_of([&] {
            AllocationMeter meter;
            picture = decode_picture(open_file.fd(), target_of(256));
            largest = meter.largest();
        });
        EXPECT_EQ(printed, "");
        EXPECT_EQ(picture.image.width, 0);
        EXPECT_TRUE(picture.image.pixels.empty());
        EXPECT_NE(picture.error.find(file.reason), std::string::npos) << picture.error;
        // Nothing beyond a 256-column thumbnail and a few rows.
        EXPECT_LT(largest, size_t{1} << 20);
    }
}

TEST(HostileFilesTest, ContentNotTheNameChoosesTheDecoder) {
    TempDir dir;
    const std::string path =
        dir.write("really-a-png.jpg", as_string(file_bytes(fixture("rgb8.png"))));
    OpenFile file(path);
    const DecodedPicture picture = decode_picture(file.fd(), target_of(29));
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.image.width, 29);
    EXPECT_EQ(picture.image.height, 19);
}

namespace {

// A greyscale JPEG of width x height, a gradient.
std::string large_jpeg(int width, int height) {
    return pictures_test::encoded_jpeg(width, height, 1, 50, [&](int, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
            row[x] = JSAMPLE(x * 255 / width);
        }
    });
}

// A one-bit greyscale PNG of width x height, left half black, written with libspng.
std::string large_png(uint32_t width, uint32_t height) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 1;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    spng_set_ihdr(ctx, &ihdr);
    const size_t stride = (width + 7) / 8;
    std::vector<uint8_t> raster(stride * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        for (size_t b = stride / 2; b < stride; ++b) {
            raster[y * stride + b] = 0xff;
        }
    }
    spng_encode_image(ctx, raster.data(), raster.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx, &size, &error);
    std::string bytes(static_cast<char*>(png), size);
    free(png);
    spng_ctx_free(ctx);
    return bytes;
}

} // namespace

TEST(HostileFilesTest, PicturesBeyondTheSizeLimitStillMakeThumbnailsInBoundedMemory) {
    // 9000 x 9000 is above the 2^26-pixel limit of a made picture: the
    // decoders must sample while they read instead of holding the raster.
    ASSERT_FALSE(image_size_acceptable(9000, 9000));
    TempDir dir;
    const std::string jpeg = dir.write("big.jpg", large_jpeg(9000, 9000));
    const std::string png = dir.write("big.png", large_png(9000, 9000));
    for (const std::string& path : {jpeg, png}) {
        SCOPED_TRACE(path);
        OpenFile file(path);
        AllocationMeter meter;
        const DecodedPicture picture = decode_picture(file.fd(), target_of(256));
        const size_t largest = meter.largest();
        ASSERT_EQ(picture.error, "");
        ASSERT_EQ(picture.image.width, 256);
        ASSERT_EQ(picture.image.height, 256);
        // A few rows of the source, never its raster.
        EXPECT_LT(largest, size_t{1} << 20);
        // Left dark, right light, as drawn.
        EXPECT_LT(picture.image.pixels[3 * (128 * 256 + 10)], 60);
        EXPECT_GT(picture.image.pixels[3 * (128 * 256 + 245)], 190);
    }
}
