// Picture files written at test time: small PNGs of one colour each, so a
// tile's colour tells which file it shows, and JPEGs of any size.
#pragma once

#include "support/temp_dir.h"

#include <jpeglib.h>
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pictures_test {

struct Colour {
    uint8_t red, green, blue;
    uint32_t pixel() const { return uint32_t{red} << 16 | uint32_t{green} << 8 | blue; }
};

// The colour of picture `i`: all distinct for i below 40.
inline Colour colour_of(int i) {
    return Colour{static_cast<uint8_t>(i * 6), static_cast<uint8_t>(255 - i * 6),
                  static_cast<uint8_t>((i * 37) % 256)};
}

inline std::string solid_png(uint32_t width, uint32_t height, Colour colour) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    std::vector<uint8_t> raster(size_t(width) * height * 3);
    for (size_t i = 0; i < raster.size(); i += 3) {
        raster[i] = colour.red;
        raster[i + 1] = colour.green;
        raster[i + 2] = colour.blue;
    }
    spng_encode_image(ctx, raster.data(), raster.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx, &size, &error);
    std::string bytes(static_cast<char*>(png), size);
    std::free(png);
    spng_ctx_free(ctx);
    return bytes;
}

// pic-1.png ... pic-N.png in `dir`, picture i of colour_of(i - 1).
inline std::vector<std::string> solid_pictures(const TempDir& dir, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        paths.push_back(
            dir.write("pic-" + std::to_string(i) + ".png", solid_png(32, 32, colour_of(i - 1))));
    }
    return paths;
}

// A JPEG of width x height with `components` samples a pixel (1 grey, 3
// RGB) at `quality`; fill_row(y, row) writes row y's samples.
template <typename FillRow>
std::string encoded_jpeg(int width, int height, int components, int quality, FillRow fill_row) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    while (info.next_scanline < info.image_height) {
        fill_row(int(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

} // namespace pictures_test
