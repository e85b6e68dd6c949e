// The one source of pictures for the components.
#pragma once

#include "components/media_item.h"

#include <cstdint>

namespace orrery {

// The item's picture, exactly `width` columns wide, or the empty image.
//
// When the item names a file that opens, the file is decoded as a raw PPM and
// scaled to `width` (ppm_decoder.h, image_scale.h); a file that opens but does
// not decode gives the empty image. An item without a path, or whose file
// does not open, gets its generated placeholder (placeholder.h). A `width`
// below 1, or a result beyond the bounds of image_buffer.h, gives the empty
// image.
RgbImage load_image(const MediaItem& item, int32_t width);

} // namespace orrery
