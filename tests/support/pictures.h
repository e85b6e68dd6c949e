// Pictures for tests: images whose every pixel says where it came from, raw
// PPM files of them, and the nearest-neighbour rule written out pixel by
// pixel as the reference the fast paths are held to.
#pragma once

#include "components/pictures/media_item.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A width x height image whose pixel p (counted row by row) is
// (p, p >> 8, p >> 16), low 8 bits each: distinct for the first 2^24 pixels.
inline orrery::RgbImage numbered_image(int32_t width, int32_t height) {
    orrery::RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t p = 0; p < static_cast<size_t>(width) * static_cast<size_t>(height); ++p) {
        image.pixels[p * 3] = static_cast<uint8_t>(p);
        image.pixels[p * 3 + 1] = static_cast<uint8_t>(p >> 8);
        image.pixels[p * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
    return image;
}

// `image` as the bytes of a raw PPM file with maximum 255.
inline std::string ppm_bytes(const orrery::RgbImage& image) {
    std::string bytes =
        "P6 " + std::to_string(image.width) + " " + std::to_string(image.height) + " 255\n";
    bytes.append(image.pixels.begin(), image.pixels.end());
    return bytes;
}

// Raster bytes numbered 0, 1, 2, ... (low 8 bits) so every sample says where
// it came from.
inline std::string counting_raster(size_t size) {
    std::string raster(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        raster[i] = static_cast<char>(i);
    }
    return raster;
}

// `source` resampled to width x height by the rule itself: output pixel
// (i, j) is source pixel (i x source width / width, j x source height /
// height), integer division.
inline orrery::RgbImage reference_nearest(const orrery::RgbImage& source, int32_t width,
                                          int32_t height) {
    orrery::RgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int64_t j = 0; j < height; ++j) {
        for (int64_t i = 0; i < width; ++i) {
            const int64_t sx = i * source.width / width;
            const int64_t sy = j * source.height / height;
            for (int c = 0; c < 3; ++c) {
                out.pixels.push_back(
                    source.pixels[static_cast<size_t>((sy * source.width + sx) * 3 + c)]);
            }
        }
    }
    return out;
}
