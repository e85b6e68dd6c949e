// The one entry point from a picture file to pixels: the format is told by
// the file's content (picture_format.h), then its decoder runs. The thumbnail
// workers, the image source and the fuzz targets all decode through here.
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/picture_format.h"

namespace orrery {

// The picture in the regular file `fd` at the target's width. PPM goes
// through ppm_decoder.h, JPEG through jpeg_decoder.h, PNG through
// png_decoder.h; anything else is refused as "not a supported picture".
DecodedPicture decode_picture(int fd, const DecodeTarget& target);

// The shown size of the picture in `fd`, from its header.
PictureSize picture_size(int fd);

// The same, by format, for a caller that sniffed already.
DecodedPicture decode_picture_as(PictureFormat format, int fd, const DecodeTarget& target);
PictureSize picture_size_as(PictureFormat format, int fd);

} // namespace orrery
