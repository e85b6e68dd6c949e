// What the file decoders give back, and what they are asked for.
#pragma once

#include "components/pictures/media_item.h"
#include "render/rgb.h"

#include <cstdint>
#include <string>

namespace orrery {

// The colour a picture's transparent parts are flattened on when nothing
// else is asked for.
inline constexpr Rgb white_background{255, 255, 255};

enum class EmbeddedThumbnail { use_when_large_enough, ignore };

// A picture at `width` columns with its natural height (its oriented aspect
// ratio, scaled_height of image_scale.h).
struct DecodeTarget {
    int32_t width = 0;                 // at least 1
    Rgb background = white_background; // under transparent parts
    EmbeddedThumbnail embedded = EmbeddedThumbnail::use_when_large_enough;
};

// A decoded picture, or the empty image and why: `error` is a short phrase
// fit for a caption ("truncated file", "not a picture").
struct DecodedPicture {
    RgbImage image;
    std::string error;
};

// A file's picture size as shown (after its EXIF orientation), read from its
// header only; 0 x 0 and a reason when the header is refused.
struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    std::string error;
};

} // namespace orrery
