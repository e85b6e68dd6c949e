// Nearest-neighbour resizing of decoded pictures.
#pragma once

#include "components/media_item.h"

#include <cstdint>

namespace orrery {

// The height a source of source_width x source_height has at `width` columns:
// source_height x width / source_width, truncated, at least 1. Computed in 64
// bits; the result may exceed every acceptable image size.
int64_t scaled_height(int32_t source_width, int32_t source_height, int32_t width);

// `source` resized without filtering to `width` columns and scaled_height
// rows: output pixel (i, j) is source pixel (i x source width / width,
// j x source height / height), integer division. The empty image when the
// source is empty, `width` is below 1, or the output would exceed the bounds
// of image_buffer.h. A source already at the requested size is returned as it
// is, without copying.
RgbImage scale_to_width(RgbImage source, int32_t width);

} // namespace orrery
