#include "graphics/point_list.h"

#include "graphics/gdi/draw_target.h"

#include <cstdint>

namespace tarn::xlayer {

std::vector<POINT> absolute_points(const XPoint* points, int count, int mode) {
    std::vector<POINT> out;
    if (!points || count <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(count));
    int64_t x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        if (mode == CoordModePrevious && i > 0) {
            x += points[i].x;
            y += points[i].y;
        } else {
            x = points[i].x;
            y = points[i].y;
        }
        out.push_back(POINT{clamp_to_int(x), clamp_to_int(y)});
    }
    return out;
}

} // namespace tarn::xlayer
