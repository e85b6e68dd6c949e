#include "graphics/wide_arc_spans.h"

#include <algorithm>
#include <cmath>

namespace tarn::xlayer {
namespace {

constexpr double pi = 3.141592653589793;
constexpr int64_t full_turn = 360 * 64;
// Where X decides a centre on an edge: a vanishing step right, and a far
// smaller one down.
constexpr double step_right = 1e-7, step_down = 1e-10;

// The parameter t of the point (a cos t, b sin t) nearest to (u, v), both
// in the first quadrant: the root of (a² - b²) sin t cos t - a u sin t +
// b v cos t, found by halving.
double nearest_in_quadrant(double a, double b, double u, double v) {
    double lo = 0, hi = pi / 2;
    for (int i = 0; i < 48; ++i) {
        double t = (lo + hi) / 2;
        double f =
            (a * a - b * b) * std::sin(t) * std::cos(t) - a * u * std::sin(t) + b * v * std::cos(t);
        (f > 0 ? lo : hi) = t;
    }
    return (lo + hi) / 2;
}

struct Nearest {
    double t;        // parameter, counter-clockwise from three o'clock
    double distance; // from the point
};

Nearest nearest_point(double a, double b, double u, double v) {
    double t = nearest_in_quadrant(a, b, std::fabs(u), std::fabs(v));
    double du = a * std::cos(t) - std::fabs(u), dv = b * std::sin(t) - std::fabs(v);
    if (u < 0) {
        t = pi - t;
    }
    if (v < 0) {
        t = 2 * pi - t;
    }
    return Nearest{t, std::hypot(du, dv)};
}

} // namespace

SpanList wide_arc_spans(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                        int32_t angle2, int32_t line_width, ArcCap cap, const SpanLimits& limits) {
    SpanList spans;
    if (angle2 == 0 || width == 0 || height == 0 || line_width < 1) {
        return spans;
    }
    const double a = width / 2.0, b = height / 2.0;
    const double cx = x + a, cy = y + b, half = line_width / 2.0;
    int64_t start = angle1, extent = angle2;
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
    const bool whole = extent >= full_turn;
    const double t0 = std::fmod(static_cast<double>(start) / 64.0 * pi / 180.0, 2 * pi);
    const double sweep = static_cast<double>(std::min(extent, full_turn)) / 64.0 * pi / 180.0;
    const double t1 = t0 + sweep;
    // The ends on the screen, as plain arithmetic on the box places them
    // (at the quarter turns the rounding error off the axis vanishes).
    const double ends[2][2] = {{cx + a * std::cos(t0), cy - b * std::sin(t0)},
                               {cx + a * std::cos(t1), cy - b * std::sin(t1)}};

    // (u, v): the centre stepped right and down, from the ellipse's centre,
    // y up; (px, py): the centre on the screen.
    auto inside = [&](double u, double v, double px, double py) {
        Nearest n = nearest_point(a, b, u, v);
        if (n.distance < half) {
            if (whole) {
                return true;
            }
            double along = std::fmod(n.t - t0 + 4 * pi, 2 * pi);
            if (along <= sweep) {
                return true;
            }
        }
        if (cap == ArcCap::round && !whole) {
            // The caps' discs row by row as the X server fills them: rows
            // strictly within the radius, each from its left end to just
            // before its right end.
            for (const auto& e : ends) {
                double dy = py - e[1];
                if (std::fabs(dy) >= half) {
                    continue;
                }
                double reach_x = std::sqrt(half * half - dy * dy), dx = px - e[0];
                if (dx >= -reach_x && dx < reach_x) {
                    return true;
                }
            }
        }
        return false;
    };

    const double reach = half + 1;
    int64_t first = std::max<int64_t>(static_cast<int64_t>(std::floor(cy - b - reach)), limits.top);
    int64_t last =
        std::min<int64_t>(static_cast<int64_t>(std::ceil(cy + b + reach)) + 1, limits.bottom);
    const double outer_a = a + reach, outer_b = b + reach;
    const double inner_a = a - reach, inner_b = b - reach;
    for (int64_t py = first; py < last; ++py) {
        double v = cy - (static_cast<double>(py) + step_down);
        double outer_t = 1 - (v / outer_b) * (v / outer_b);
        if (outer_t <= 0) {
            continue;
        }
        double outer_half = outer_a * std::sqrt(outer_t);
        // The inner ellipse's row part holds no pixel of the line.
        double inner_half = -1;
        if (inner_a > 0 && inner_b > 0) {
            double inner_t = 1 - (v / inner_b) * (v / inner_b);
            if (inner_t > 0) {
                inner_half = inner_a * std::sqrt(inner_t);
            }
        }
        int64_t from =
            std::max<int64_t>(static_cast<int64_t>(std::floor(cx - outer_half)), limits.left);
        int64_t to =
            std::min<int64_t>(static_cast<int64_t>(std::ceil(cx + outer_half)) + 1, limits.right);
        add_runs(spans, py, from, to, [&](int64_t px) {
            const double u = static_cast<double>(px) + step_right - cx;
            return std::fabs(u) >= inner_half &&
                   inside(u, v, static_cast<double>(px), static_cast<double>(py));
        });
    }
    return spans;
}

} // namespace tarn::xlayer
