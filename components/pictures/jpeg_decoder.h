// JPEG pictures through libjpeg-turbo.
//
// The picture is decoded at the smallest DCT scale (1/8 to 8/8) whose output
// still covers the target, then sampled to the target row by row, so memory
// follows the target and not the file. EXIF orientation is applied; the
// embedded EXIF thumbnail is used instead when it covers the target.
// Baseline, progressive, greyscale and CMYK (Adobe's inverted samples) files
// decode. libjpeg's errors become the reason of an empty result, its
// warnings are kept quiet, and its working memory is capped, so a huge
// progressive file is refused rather than allowed to claim gigabytes.
#pragma once

#include "components/pictures/decoded_picture.h"

#include <cstddef>
#include <cstdint>

namespace orrery {

// The JPEG in the regular file `fd`, read from its start.
DecodedPicture decode_jpeg(int fd, const DecodeTarget& target);

// The same from bytes in memory (an embedded thumbnail).
DecodedPicture decode_jpeg_bytes(const uint8_t* bytes, size_t size, const DecodeTarget& target);

// The shown size of the JPEG in `fd`, from its header and EXIF orientation.
PictureSize jpeg_size(int fd);

// The working memory libjpeg may use for one picture.
inline constexpr long jpeg_memory_limit = 256L << 20;

} // namespace orrery
