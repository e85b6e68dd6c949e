// How pictures are scaled: nearest-neighbour sampling without filtering, to a
// requested width, optionally to a requested height, and optionally only a
// part of the result.
//
// Every picture source (decoded files, generated placeholders) makes its
// pixels through these maps, so a part of a picture is byte for byte the same
// as the same pixels cut from the whole.
#pragma once

#include "components/pictures/media_item.h"
#include "render/box.h"

#include <cstdint>
#include <limits>

namespace orrery {

// Every pixel of any picture.
inline constexpr Box whole_picture{0, 0, std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::max()};

// What to make of a source: its picture at `width` columns with the source's
// aspect ratio (its natural height, scaled_height), then resampled to
// `height` rows when `height` is positive, then only the pixels inside
// `part`.
struct PictureRequest {
    int32_t width = 0;  // at least 1
    int32_t height = 0; // 0: the natural height
    Box part = whole_picture;
};

// A part of a picture, and where it lies in the whole: its top-left pixel is
// pixel (left, top) of the whole picture.
struct PicturePart {
    RgbImage image; // empty when nothing of the picture lies inside the part
    int64_t left = 0;
    int64_t top = 0;
};

// The source position output position `index` copies when `count` outputs
// sample `source_count` inputs: index x source_count / count, truncated.
// Exact for every 64-bit index and count (the product is taken in 128 bits).
int64_t nearest_source(int64_t index, int64_t source_count, int64_t count);

// The height of a source_width x source_height picture at `width` columns:
// source_height x width / source_width, truncated, at least 1 (1 as well for
// a source without width).
int64_t scaled_height(int64_t source_width, int64_t source_height, int64_t width);

// Which natural rows a request's output rows show.
struct RowMap {
    int64_t natural_height = 0; // rows of the picture at the requested width
    int64_t height = 0;         // rows of the requested picture

    // The natural row that output row `row` shows.
    int64_t natural_row(int64_t row) const {
        return height == natural_height ? row : nearest_source(row, natural_height, height);
    }
};

// The request's rows for a picture of `natural_height` rows at its width.
RowMap row_map(const PictureRequest& request, int64_t natural_height);

// The part of the requested picture (request.width x map.height) that lies
// inside request.part; empty when none does.
Box clip_part(const PictureRequest& request, const RowMap& map);

} // namespace orrery
