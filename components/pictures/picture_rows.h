// A receiver of a picture part's rows, one at a time, so that whoever shows
// the part can convert each row straight into its own pixels instead of
// holding the whole part in RGB first.
//
// Every producer (placeholder.h, picture_part.h, image_source.h) gives the
// same pixels this way as in the PicturePart it makes for the same request.
#pragma once

#include "render/box.h"

#include <cstdint>

namespace orrery {

class PictureRows {
public:
    virtual ~PictureRows() = default;

    // The part about to be delivered, in the requested picture's pixels
    // (never empty). False refuses it (no memory, say): no rows follow.
    virtual bool begin(const Box& part) = 0;

    // Row `y` of the requested picture (part.top <= y < part.bottom), as
    // part.width() pixels of three bytes (R, G, B) from column part.left on.
    // The bytes are valid only during the call. Rows come top to bottom,
    // each once.
    virtual void row(int64_t y, const uint8_t* rgb) = 0;
};

} // namespace orrery
