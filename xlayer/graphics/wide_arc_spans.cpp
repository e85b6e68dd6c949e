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
// Rounding and the steps above move a computed distance by far less than
// this; a pixel is skipped as outside only beyond it.
constexpr double distance_slack = 1e-6;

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
    if (a == b) {
        // A circle's nearest point lies on the radial through (u, v).
        return Nearest{std::atan2(v, u), std::fabs(std::hypot(u, v) - a)};
    }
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

// The box, on the screen, of the ellipse's points with parameters from t0
// over `sweep` (the whole ellipse when the sweep is a turn).
struct Bounds {
    double left, top, right, bottom;
};

Bounds arc_bounds(double cx, double cy, double a, double b, double t0, double sweep) {
    auto at = [&](double t) { return std::pair{cx + a * std::cos(t), cy - b * std::sin(t)}; };
    auto [x0, y0] = at(t0);
    Bounds box{x0, y0, x0, y0};
    auto take = [&](double x, double y) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    };
    auto [x1, y1] = at(t0 + sweep);
    take(x1, y1);
    // The quarter-turn points the sweep passes: the extremes of the box.
    const double first = std::ceil(t0 / (pi / 2));
    for (double q = first; q * (pi / 2) <= t0 + sweep && q < first + 5; ++q) {
        switch (static_cast<int64_t>(q) & 3) {
        case 0:
            take(cx + a, cy);
            break;
        case 1:
            take(cx, cy - b);
            break;
        case 2:
            take(cx - a, cy);
            break;
        default:
            take(cx, cy + b);
            break;
        }
    }
    return box;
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

    // Whether the centre (px, py), at (u, v) from the ellipse's centre once
    // stepped right and down (y up), is on the line, given its nearest point.
    auto inside = [&](const Nearest& n, double px, double py) {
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

    // Every pixel of the line lies within half the line width of a point of
    // the arc (the caps' discs are centred on its ends), so within `reach`
    // of the arc's box.
    const double reach = half + 1;
    const bool circle = width == height;
    const Bounds box = arc_bounds(cx, cy, a, b, t0, whole ? 2 * pi : sweep);
    const int64_t first =
        std::max<int64_t>(static_cast<int64_t>(std::floor(box.top - reach)), limits.top);
    const int64_t last =
        std::min<int64_t>(static_cast<int64_t>(std::ceil(box.bottom + reach)) + 1, limits.bottom);
    const int64_t box_left = static_cast<int64_t>(std::floor(box.left - reach));
    const int64_t box_right = static_cast<int64_t>(std::ceil(box.right + reach)) + 1;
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
        const int64_t from = std::max<int64_t>(
            {static_cast<int64_t>(std::floor(cx - outer_half)), box_left, int64_t{limits.left}});
        const int64_t to = std::min<int64_t>({static_cast<int64_t>(std::ceil(cx + outer_half)) + 1,
                                              box_right, int64_t{limits.right}});
        // A centre's distance from a circle changes by at most the step
        // between centres: after a centre beyond the line by d, the next d
        // centres are beyond it too (and, on a whole ring, after one within
        // it by d the next d are within it). On an ellipse the nearest point
        // found may not be the nearest of all far inside, so every centre is
        // tried.
        int64_t px = from;
        int64_t run = 0;
        bool running = false;
        auto settle = [&](int64_t end, bool in) {
            if (in && !running) {
                run = px;
                running = true;
            } else if (!in && running) {
                add_span(spans, py, run, px);
                running = false;
            }
            px = end;
        };
        while (px < to) {
            const double u = static_cast<double>(px) + step_right - cx;
            if (std::fabs(u) < inner_half) {
                settle(px + 1, false);
                continue;
            }
            const Nearest n = nearest_point(a, b, u, v);
            const bool in = inside(n, static_cast<double>(px), static_cast<double>(py));
            int64_t same = 1;
            if (circle && !in && n.distance > half + distance_slack + 1) {
                same = static_cast<int64_t>(std::ceil(n.distance - half - distance_slack));
            } else if (circle && in && whole && n.distance < half - distance_slack - 1) {
                same = static_cast<int64_t>(std::ceil(half - distance_slack - n.distance));
            }
            settle(std::min(px + same, to), in);
        }
        if (running) {
            add_span(spans, py, run, to);
        }
    }
    return spans;
}

} // namespace tarn::xlayer
