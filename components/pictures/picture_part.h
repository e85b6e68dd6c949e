// Cutting a request's part out of a picture already made at the request's
// width, with the same row maps as every other picture source
// (image_scale.h), so a decoded file serves the preview's bands as a PPM does.
#pragma once

#include "components/pictures/image_scale.h"
#include "components/pictures/picture_rows.h"

namespace orrery {

// `whole` is the picture at request.width columns and its natural height;
// the result is request's part of it, its rows resampled to request.height
// when that is positive. Empty when nothing lies inside the part, `whole`
// is not request.width wide, or memory cannot be had.
PicturePart cut_part(const RgbImage& whole, const PictureRequest& request);

// The same part given to `rows` straight from `whole`'s rows, nothing
// copied. False, and no rows, when cut_part would give the empty image or
// `rows` refuses the part.
bool cut_rows(const RgbImage& whole, const PictureRequest& request, PictureRows& rows);

// `picture` resampled to width x height by nearest neighbour (image_scale.h's
// maps); the empty image when the size is not acceptable or memory cannot
// be had.
RgbImage resample_picture(const RgbImage& picture, int64_t width, int64_t height);

} // namespace orrery
