// Nearest-neighbour resizing to an exact size.
#pragma once

#include "components/media_item.h"

#include <cstdint>

namespace orrery {

// `source` resized without filtering to width x height: output pixel (i, j)
// is source pixel (i x source width / width, j x source height / height),
// integer division. The empty image when the source is empty or short of
// pixels, or when width x height is not within the bounds of image_buffer.h.
RgbImage resize_nearest(const RgbImage& source, int32_t width, int32_t height);

} // namespace orrery
