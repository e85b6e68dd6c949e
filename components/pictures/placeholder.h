// The generated picture shown for items that name no readable file.
#pragma once

#include "components/pictures/image_scale.h"
#include "components/pictures/media_item.h"
#include "components/pictures/picture_rows.h"

#include <cstdint>

namespace orrery {

// A diagonal colour gradient `width` columns wide with the item's aspect
// ratio. Height H = width x item.height / d, truncated, at least 1, where d is
// item.width when positive and 1 otherwise. With seed s = item.index, or 1
// when the index is 0, pixel (x, y) is, each channel taken modulo 256:
//   red   = s x 37 + x x 255 / width
//   green = s x 91 + y x 255 / H
//   blue  = s x 53 + (x + y) x 255 / (width + H)
// The empty image when `width` is below 1 or the size exceeds the bounds of
// image_buffer.h.
RgbImage make_placeholder(const MediaItem& item, int32_t width);

// The height H above of the gradient at `width`.
int64_t placeholder_height(const MediaItem& item, int32_t width);

// The requested part of that gradient at request.width, its rows resampled to
// request.height (image_scale.h). Only the part is made: its size, not the
// whole picture's, is held to the bounds of image_buffer.h.
PicturePart make_placeholder_part(const MediaItem& item, const PictureRequest& request);

// The same part given to `rows` a row at a time (picture_rows.h), made from
// one row of memory. False, and no rows, when make_placeholder_part would
// give the empty image or `rows` refuses the part.
bool placeholder_rows(const MediaItem& item, const PictureRequest& request, PictureRows& rows);

} // namespace orrery
