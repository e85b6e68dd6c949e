// Decoding of raw PPM (P6) pictures, scaled while they are read.
//
// The header is the magic word "P6", then the decimal width, height and
// maximum sample value, separated by whitespace and comments ("#" to the end
// of the line), then one byte of any value, then the raster: width x height
// pixels of red, green and blue samples, one byte each when the maximum is
// below 256 and two bytes (most significant first) otherwise. Samples are
// scaled from 0..maximum to 0..255, rounded to nearest; a sample above the
// maximum counts as the maximum.
#pragma once

#include "components/pictures/image_scale.h"

#include <cstdint>
#include <optional>

namespace orrery {

struct PpmHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t max_value = 0;     // 1 to 65535
    int64_t raster_offset = 0; // where the first sample starts
    int64_t raster_bytes = 0;  // what the header promises
};

// The header at the start of the regular file `fd`, or nothing when it is
// not one: another magic word, a missing or out-of-range number, a width or
// height below 1, a maximum of 0 or above 65535, or a raster whose byte count
// does not fit a file offset.
std::optional<PpmHeader> read_ppm_header(int fd);

// The requested part of the picture in the regular file `fd`, decoded and
// scaled in one pass that reads only the source rows and columns the part
// shows, so memory follows the output rather than the file. The empty image
// when the header is refused, the file is shorter than its header promises,
// the part is beyond the bounds of image_buffer.h, or memory cannot be had.
// Bytes after the promised raster are ignored.
PicturePart read_ppm(int fd, const PictureRequest& request);

// The rows of the file's picture at `width` columns (scaled_height of its
// size), or 0 when read_ppm gives the empty image whatever the request: the
// header is refused or the raster is short.
int64_t ppm_height(int fd, int32_t width);

} // namespace orrery
