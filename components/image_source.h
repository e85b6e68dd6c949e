// The one source of pictures for the components.
#pragma once

#include "components/image_scale.h"
#include "components/media_item.h"

#include <cstdint>

namespace orrery {

// The requested part of the item's picture (image_scale.h).
//
// When the item names a file that opens, it is decoded as a raw PPM
// (ppm_decoder.h) if it is a regular file; a file that opens but is not a
// regular file or does not decode gives the empty image. Opening never
// waits, so a FIFO cannot hold up a paint. An item without a path, or whose
// file does not open, gets its generated placeholder (placeholder.h). A
// width below 1, or a part beyond the bounds of image_buffer.h, gives the
// empty image.
PicturePart load_image_part(const MediaItem& item, const PictureRequest& request);

// The item's whole picture, exactly `width` columns wide, or the empty image.
RgbImage load_image(const MediaItem& item, int32_t width);

} // namespace orrery
