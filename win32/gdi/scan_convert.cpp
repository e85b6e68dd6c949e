/*
 * Converts polygons and discs to spans, one row at a time, and adds them to a SpanSet. A pixel
 * belongs to a shape when its integer coordinates lie inside, with left and top edges included and
 * right and bottom ones not; rounding both ends up with ceil does this, so shapes that share an
 * edge neither overlap nor leave a gap. Rows are cut to those the set keeps before any work is
 * done on them.
 */
#include "gdi/scan_convert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarn::gdi {
namespace {

constexpr double coordinate_limit = 1 << 28;

struct Crossing {
    double x;
    int direction;
};

} // namespace

// Clamps before the cast, since converting a double beyond int's range is undefined.
int clamp_coordinate(double v) {
    return static_cast<int>(std::clamp(v, -coordinate_limit, coordinate_limit));
}

void fill_polygon(const PointD* points, size_t count, FillRule rule, SpanSet& out) {
    if (count < 3) {
        return;
    }
    double top = points[0].y, bottom = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    RowRange rows = out.rows();
    // A shape from 0.5 to 3.0 covers rows 1 and 2.
    int first = std::max(rows.first, clamp_coordinate(std::ceil(top)));
    int last = std::min(rows.last, clamp_coordinate(std::ceil(bottom)));
    std::vector<Crossing> crossings;
    for (int y = first; y < last; ++y) {
        crossings.clear();
        for (size_t i = 0; i < count; ++i) {
            const PointD& a = points[i];
            const PointD& b = points[(i + 1) % count];
            if (a.y == b.y) {
                continue;
            }
            bool down = b.y > a.y;
            double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            // The lower end is left out, so where edges 0-5 and 5-9 meet, row 5 counts only the
            // second and crossings stay paired.
            if (y < y0 || y >= y1) {
                continue;
            }
            double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back(Crossing{x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            // Directions +1, +1, -1, -1 give windings 1, 2, 1: all three gaps are filled. The
            // alternate rule leaves the middle one empty.
            bool inside = rule == FillRule::alternate ? (i % 2 == 0) : winding != 0;
            if (inside) {
                out.add(y, clamp_coordinate(std::ceil(crossings[i].x)),
                        clamp_coordinate(std::ceil(crossings[i + 1].x)));
            }
        }
    }
}

void fill_disc(PointD centre, double radius, SpanSet& out) {
    RowRange rows = out.rows();
    int first = std::max(rows.first, clamp_coordinate(std::ceil(centre.y - radius)));
    int last = std::min(rows.last, clamp_coordinate(std::ceil(centre.y + radius)));
    for (int y = first; y < last; ++y) {
        double dy = y - centre.y;
        // Rounding can push the difference just below zero at the rim, where sqrt would give NaN.
        double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        out.add(y, clamp_coordinate(std::ceil(centre.x - half)),
                clamp_coordinate(std::ceil(centre.x + half)));
    }
}

} // namespace tarn::gdi
