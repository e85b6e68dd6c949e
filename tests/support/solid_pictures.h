// Small PNG files of one colour each, written at test time, so a tile's
// colour tells which file it shows.
#pragma once

#include "support/temp_dir.h"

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

} // namespace pictures_test
