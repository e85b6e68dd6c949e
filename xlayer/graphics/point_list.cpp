/*
 * Collects the points that for_each_absolute_point visits into a vector, which is empty for null
 * or non-positive input.
 */
#include "graphics/point_list.h"

namespace tarn::xlayer {

std::vector<POINT> absolute_points(const XPoint* points, int count, int mode) {
    std::vector<POINT> out;
    out.reserve(points && count > 0 ? static_cast<size_t>(count) : 0);
    for_each_absolute_point(points, count, mode, [&](POINT p) { out.push_back(p); });
    return out;
}

} // namespace tarn::xlayer
