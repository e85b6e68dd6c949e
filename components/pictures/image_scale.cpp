/*
 * Integer arithmetic that maps output positions and sizes back to a source picture.
 */
#include "components/pictures/image_scale.h"

#include <algorithm>

namespace orrery {

int64_t nearest_source(int64_t index, int64_t source_count, int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // Output 3 of 4 over 10 inputs gives 30 / 4 = 7.
    return static_cast<int64_t>(static_cast<__int128>(index) * source_count / count);
}

int64_t scaled_height(int64_t source_width, int64_t source_height, int64_t width) {
    if (source_width < 1) {
        return 1;
    }
    // 4000 x 3000 at width 200 gives 150. Results beyond 64 bits are capped, leaving the size
    // check to refuse them.
    const auto height = static_cast<__int128>(source_height) * width / source_width;
    if (height > std::numeric_limits<int64_t>::max()) {
        return std::numeric_limits<int64_t>::max();
    }
    return height < 1 ? 1 : static_cast<int64_t>(height);
}

RowMap row_map(const PictureRequest& request, int64_t natural_height) {
    return {natural_height, request.height > 0 ? int64_t{request.height} : natural_height};
}

Box clip_part(const PictureRequest& request, const RowMap& map) {
    // The default part is huge, so intersecting cuts it down to the whole picture.
    return request.part.intersect(Box{0, 0, request.width, map.height});
}

} // namespace orrery
