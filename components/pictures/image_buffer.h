// The size limit on pictures the components make, and allocation within it.
//
// Pictures come from files a user names and from sizes a caller computes.
// What limits memory is what is made, never what a file claims: decoding
// keeps only the source rows the output needs, so a huge photograph still
// gives its thumbnail. Every image this module hands out is checked against
// the limit first, and an allocation failure becomes the empty image instead
// of an exception.
#pragma once

#include "components/pictures/image_scale.h"
#include "components/pictures/media_item.h"

#include <cstdint>
#include <optional>

namespace orrery {

// Largest picture made: 64 Mi pixels, 192 MiB of RGB bytes (an 8192 x 8192
// picture, or 1 x 67108864). A request above it is refused rather than
// allowed to claim gigabytes.
inline constexpr int64_t max_image_pixels = int64_t{1} << 26;

// True when width x height is a non-empty size within max_image_pixels.
bool image_size_acceptable(int64_t width, int64_t height);

// A width x height image, or the empty image when the size is not acceptable
// or the memory cannot be had. The pixels are not set: the caller writes
// every one.
RgbImage allocate_image(int64_t width, int64_t height);

// The opening every picture producer shares: which natural rows the request
// shows, the part of the requested picture to make, and the result with the
// part's place set and its image allocated (pixels not set).
struct PartStart {
    RowMap rows;
    Box part;
    PicturePart result;
};

// The start of `request` for a picture of `natural_height` rows at the
// requested width; none when the request has no width, nothing of the picture
// lies inside its part, the part is not an acceptable size or the memory
// cannot be had.
std::optional<PartStart> start_part(const PictureRequest& request, int64_t natural_height);

} // namespace orrery
