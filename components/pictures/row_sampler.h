// Nearest-neighbour sampling of a picture that arrives one row at a time,
// so a decoder keeps one source row instead of the whole source raster.
#pragma once

#include "components/pictures/media_item.h"

#include <cstdint>
#include <vector>

namespace orrery {

// Fills `target` (already sized) from a source_width x source_height picture
// whose rows are offered in order: output pixel (x, y) copies source pixel
// (nearest_source(x, source_width, target.width),
//  nearest_source(y, source_height, target.height)), as image_scale.h maps.
class RowSampler {
public:
    RowSampler(int64_t source_width, int64_t source_height, RgbImage& target);

    // Whether source row `y` is copied by any output row; a decoder may skip
    // the conversion of rows nobody wants.
    bool wants(int64_t y) const;

    // Source row `y` as RGB bytes; rows must come in increasing order.
    void take(int64_t y, const uint8_t* rgb);

    // Whether every output row has been written.
    bool done() const;

private:
    int64_t source_height_;
    RgbImage& target_;
    std::vector<int64_t> columns_; // empty when the widths agree
    int64_t next_row_ = 0;
};

} // namespace orrery
