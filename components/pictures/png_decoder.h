// PNG pictures through libspng.
//
// Every colour type and bit depth decodes (grey, palette, RGB, with alpha or
// a tRNS colour), 16-bit samples rounded to 8 bits, transparency flattened on
// the target's background (truncated, as ImageMagick flattens). A picture
// that is not interlaced is read row by row and sampled to the target as it
// goes, so memory follows the target and one source row (pictures wider than
// 4 Mi pixels are refused); an interlaced one is decoded whole first, and
// refused when its raster would exceed 256 MiB or the size limit of
// image_buffer.h. CRC errors, truncation and malformed chunks become the
// reason of an empty result; libspng prints nothing.
#pragma once

#include "components/pictures/decoded_picture.h"

namespace orrery {

// The PNG in the regular file `fd`, read from its start.
DecodedPicture decode_png(int fd, const DecodeTarget& target);

// The size of the PNG in `fd`, from its header.
PictureSize png_size(int fd);

} // namespace orrery
