#include "graphics/arc_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace tarn::xlayer {
namespace {

constexpr double pi = 3.141592653589793;

// Far-out radial points stay well inside GDI's 28-bit device coordinates.
constexpr double radial_reach_limit = 1 << 26;
// How far apart the far-out points are placed, in pixels: large enough that
// rounding them moves their directions by a small fraction of the extent.
constexpr double radial_separation = 64.0;
// Directions closer than this (the distance of the unit vectors, about the
// angle in radians) make a sweep that rounding can turn the wrong way.
constexpr double close_directions = 0.1;

int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Nearest integer, halves away from zero, clamped to int.
int32_t nearest(double v) {
    double r = std::round(v);
    if (!(r > INT32_MIN)) { // also NaN
        return std::isnan(r) ? 0 : INT32_MIN;
    }
    if (r >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(r);
}

double radians(int64_t angle64ths) {
    return static_cast<double>(angle64ths) * 0.015625 * pi / 180.0;
}

struct Direction {
    double dx, dy; // unit vector, y down
    bool valid;
};

Direction unit(double dx, double dy) {
    double length = std::hypot(dx, dy);
    if (!(length > 0)) {
        return Direction{0, 0, false};
    }
    return Direction{dx / length, dy / length, true};
}

// Whether `to` lies counter-clockwise (on the screen, y down) of `from` by
// less than half a turn; for directions too close to tell apart, whether
// the extent turns less than half a turn counter-clockwise.
bool counter_clockwise_of(const Direction& from, const Direction& to, int32_t extent) {
    double cross = from.dx * to.dy - from.dy * to.dx;
    if (cross != 0) {
        return cross < 0;
    }
    int32_t turned = (extent % full_turn + full_turn) % full_turn;
    return turned < full_turn / 2;
}

// Whether the radials from (cx, cy) through the two points turn, by less
// than half a turn, the way given: counter-clockwise or clockwise.
bool radials_turn(const ArcRadials& r, double cx, double cy, bool counter_clockwise) {
    double sx = r.start.x - cx, sy = r.start.y - cy;
    double ex = r.end.x - cx, ey = r.end.y - cy;
    double cross = sx * ey - sy * ex;
    return counter_clockwise ? cross < 0 : cross > 0;
}

} // namespace

ArcBox arc_box(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    return ArcBox{x, y, clamp_to_int(int64_t{x} + width + 1),
                  clamp_to_int(int64_t{y} + height + 1)};
}

bool is_full_ellipse(int32_t angle2) {
    return angle2 >= full_turn || angle2 <= -full_turn;
}

ArcRadials arc_endpoints(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                         int32_t angle2) {
    double rx = width * 0.5, ry = height * 0.5;
    double cx = x + rx, cy = y + ry;
    double t1 = radians(angle1);
    double t2 = radians(int64_t{angle1} + angle2);
    double dx1 = std::cos(t1) * rx, dy1 = -std::sin(t1) * ry;
    double dx2 = std::cos(t2) * rx, dy2 = -std::sin(t2) * ry;
    ArcRadials r{{nearest(cx + dx1), nearest(cy + dy1)}, {nearest(cx + dx2), nearest(cy + dy2)}};
    if (angle2 == 0) {
        return r;
    }
    bool coincide = r.start.x == r.end.x && r.start.y == r.end.y;
    Direction u1 = unit(dx1, dy1), u2 = unit(dx2, dy2);
    double apart = std::hypot(u1.dx - u2.dx, u1.dy - u2.dy);
    if (!u1.valid || !u2.valid || !(apart > 0)) {
        if (coincide) {
            // A degenerate ellipse has no two directions to tell apart: keep
            // the points distinct so that GDI does not take the whole ellipse.
            r.end.x = r.start.x == INT32_MAX ? r.start.x - 1 : r.start.x + 1;
        }
        return r;
    }
    // The way the end lies from the start, seen from the centre. On a very
    // flat ellipse close directions can round to distinct points that turn
    // the other way, or lie on one radial: those are moved out as well.
    bool counter_clockwise = counter_clockwise_of(u1, u2, angle2);
    if (!coincide && (apart >= close_directions || radials_turn(r, cx, cy, counter_clockwise))) {
        return r;
    }
    double reach = std::max({rx, ry, radial_separation / apart});
    reach = std::min(reach, radial_reach_limit);
    r.start = POINT{nearest(cx + u1.dx * reach), nearest(cy + u1.dy * reach)};
    r.end = POINT{nearest(cx + u2.dx * reach), nearest(cy + u2.dy * reach)};
    if (!radials_turn(r, cx, cy, counter_clockwise)) {
        // Closer than even the reach can show: the end one pixel across the
        // start's radial, on the side the arc turns to.
        double side = counter_clockwise ? 1.0 : -1.0;
        r.end = POINT{nearest(r.start.x + side * u1.dy), nearest(r.start.y - side * u1.dx)};
    }
    return r;
}

ArcRadials gdi_radials(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                       int32_t angle2) {
    ArcRadials r = arc_endpoints(x, y, width, height, angle1, angle2);
    if (angle2 < 0) {
        std::swap(r.start, r.end);
    }
    return r;
}

} // namespace tarn::xlayer
