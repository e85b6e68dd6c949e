// What the file decoders give back, and what they are asked for.
#pragma once

#include "components/media_item.h"

#include <cstdint>
#include <string>

namespace orrery {

// The colour a picture's transparent parts are flattened on.
struct Background {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};

enum class EmbeddedThumbnail { use_when_large_enough, ignore };

// A picture at `width` columns with its natural height (its oriented aspect
// ratio, scaled_height of image_scale.h).
struct DecodeTarget {
    int32_t width = 0; // at least 1
    Background background;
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
