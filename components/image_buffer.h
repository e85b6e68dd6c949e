// Sizes the image source accepts, and allocation of images within them.
//
// Pictures come from files a user names and from sizes a caller computes, so
// every image this module hands out is checked against fixed bounds first and
// an allocation failure becomes the empty image instead of an exception.
#pragma once

#include "components/media_item.h"

#include <cstdint>

namespace orrery {

// Largest accepted width or height, for decoded files and for every produced
// picture alike. Wider than any photograph the components show and small
// enough that a row index times a side length fits easily in 64 bits.
inline constexpr int64_t max_image_side = 65536;

// Largest accepted pixel count: 64 Mi pixels, 192 MiB of RGB bytes (an
// 8192 x 8192 photograph). A header or a scaling request above it is refused
// rather than allowed to claim gigabytes.
inline constexpr int64_t max_image_pixels = int64_t{1} << 26;

// True when width x height is a non-empty size within both bounds.
bool image_size_acceptable(int64_t width, int64_t height);

// A width x height image with zeroed pixels, or the empty image when the size
// is not acceptable or the memory cannot be had.
RgbImage allocate_image(int64_t width, int64_t height);

} // namespace orrery
