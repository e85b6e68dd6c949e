// X point lists as GDI points, in either coordinate mode.
#pragma once

#include <X11/Xlib.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace tarn::xlayer {

// Calls visit(POINT) for each absolute point of `points`: as given
// (CoordModeOrigin) or each relative to the one before (CoordModePrevious).
// Running sums are formed in 64 bits and each result is clamped to int.
template <typename Visit>
void for_each_absolute_point(const XPoint* points, int count, int mode, Visit&& visit) {
    if (!points || count <= 0) {
        return;
    }
    if (mode != CoordModePrevious) {
        for (int i = 0; i < count; ++i) {
            visit(POINT{points[i].x, points[i].y});
        }
        return;
    }
    int64_t x = points[0].x, y = points[0].y;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            x += points[i].x;
            y += points[i].y;
        }
        visit(POINT{static_cast<LONG>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                    static_cast<LONG>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))});
    }
}

// The absolute points of `points`, as for_each_absolute_point gives them.
std::vector<POINT> absolute_points(const XPoint* points, int count, int mode);

} // namespace tarn::xlayer
