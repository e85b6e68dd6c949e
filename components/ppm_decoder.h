// Decoding of raw PPM (P6) pictures.
#pragma once

#include "components/media_item.h"

#include <cstdio>

namespace orrery {

// Reads one P6 image from the stream's current position: the magic word, the
// decimal width, height and maximum sample value separated by whitespace, one
// byte of any value, then width x height x 3 raster bytes of one byte per
// sample (the maximum value is read but not used). Comments are not accepted.
//
// Anything else gives the empty image: another magic word, a missing or
// out-of-range number, a width or height below 1 or beyond the bounds of
// image_buffer.h, a raster shorter than the header promises, or memory that
// cannot be had. Never reads more than the header promises; the stream is
// left open.
RgbImage read_ppm(std::FILE* file);

} // namespace orrery
