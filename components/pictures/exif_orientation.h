// EXIF metadata a JPEG carries in its APP1 segment: how the picture is to be
// turned for showing, and the embedded thumbnail. Read through libexif.
#pragma once

#include "components/pictures/media_item.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orrery {

// The EXIF orientation values 1-8: how the stored rows map to the shown
// picture. Values outside 1-8 are read as `normal`.
enum class Orientation : uint8_t {
    normal = 1,
    mirrored = 2,             // left and right swapped
    upside_down = 3,          // turned 180 degrees
    flipped = 4,              // top and bottom swapped
    transposed = 5,           // mirrored, then turned 90 degrees anticlockwise
    turned_clockwise = 6,     // shown after turning 90 degrees clockwise
    transversed = 7,          // mirrored, then turned 90 degrees clockwise
    turned_anticlockwise = 8, // shown after turning 90 degrees anticlockwise
};

// Whether showing swaps the stored width and height (values 5-8).
bool swaps_axes(Orientation orientation);

struct ExifFacts {
    Orientation orientation = Orientation::normal;
    std::vector<uint8_t> thumbnail; // the embedded JPEG, or empty
};

// The facts of an APP1 payload ("Exif\0\0" and a TIFF structure). A payload
// that is not EXIF or does not parse gives the defaults.
ExifFacts read_exif(const uint8_t* payload, size_t size);

// The stored picture turned as `orientation` says it is to be shown.
// `image` is consumed; the result is a new image (the same one for normal),
// or the empty image when memory cannot be had.
RgbImage apply_orientation(RgbImage image, Orientation orientation);

} // namespace orrery
