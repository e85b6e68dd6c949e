// The arc rasterisers skip rows, columns and runs of centres they can tell
// hold nothing (or everything) of the shape. Each is checked here against
// the definition tried on every pixel centre of a generous box around the
// ellipse, over a table of arcs: circles and ellipses, every quadrant,
// sweeps across the quarter turns, negative and over-full sweeps, both
// fills, butt and round ends.
#include "graphics/arc_spans.h"
#include "graphics/wide_arc_spans.h"
#include "span_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

using namespace tarn::xlayer;

namespace {

constexpr double pi = 3.141592653589793;
using Pixels = tarn::test::SpanPixels;
using tarn::test::everywhere;
using tarn::test::pixels_of;

// The angles are plain degrees here; the tests multiply by 64 before calling the rasterisers, and
// the reference functions do the same internally.
struct Arc {
    int x, y, width, height, angle1, angle2; // angles in degrees
};

// Which side of the line along v the point d lies on, a point on it taken
// a vanishing step right and a smaller one down.
int side(double vx, double vy, double dx, double dy) {
    // The arguments are y up, so a positive cross product puts d counter-clockwise of v. The
    // tolerance scales with both lengths, so rounding noise in a sine or cosine can't settle a
    // point that lies on the line. A zero d, the centre itself, also falls through to the tie
    // rules.
    double c = vx * dy - vy * dx;
    if (std::fabs(c) > 1e-9 * std::hypot(vx, vy) * std::hypot(dx, dy)) {
        return c > 0 ? 1 : -1;
    }
    // Stepping d by a small e right and a far smaller one down changes the product by about -vy *
    // e, so the sign of vy decides unless v is horizontal. For the quarter 0 to 90, a centre on
    // the vertical end ray gives -1 and is taken, while one on the horizontal start ray gives -1
    // and is left out.
    if (std::fabs(vy) > 1e-12 * std::hypot(vx, vy)) {
        return vy > 0 ? -1 : 1;
    }
    return vx > 0 ? -1 : 1;
}

bool in_fill(const Arc& arc, ArcFill mode, int px, int py) {
    const int64_t w = arc.width, h = arc.height;
    // Offsets from the centre are doubled to stay whole when a size is odd, which makes the
    // ellipse test exact integer arithmetic. A centre right on the outline counts only on the left
    // half or at the very top: on 20 x 20 at the origin, (0, 10) is in and (20, 10) is out.
    const int64_t X = 2 * int64_t{px} - (2 * arc.x + w), Y = 2 * int64_t{py} - (2 * arc.y + h);
    const int64_t v = X * X * h * h + Y * Y * w * w - w * w * h * h;
    if (v > 0 || (v == 0 && !(X < 0 || (X == 0 && Y < 0)))) {
        return false;
    }
    int64_t start = int64_t{arc.angle1} * 64, extent = int64_t{arc.angle2} * 64;
    // A negative sweep becomes the same arc run counter-clockwise from its other end: 30 degrees
    // with -75 turns into -45 with 75. The side tests below depend on that direction.
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
    if (extent >= 360 * 64) {
        return true;
    }
    const double cx = arc.x + w / 2.0, cy = arc.y + h / 2.0;
    auto end = [&](int64_t angle) {
        // The remainder of a negative number is negative in C++, hence the second step: -45
        // degrees is -2880, which becomes 20160, or 315 degrees.
        double t = static_cast<double>(((angle % 23040) + 23040) % 23040) / 64.0 * pi / 180.0;
        return std::pair{cx + w / 2.0 * std::cos(t), cy - h / 2.0 * std::sin(t)};
    };
    auto [sx, sy] = end(start);
    auto [ex, ey] = end(start + extent);
    if (mode == ArcFill::chord) {
        // Going counter-clockwise from start to end, the piece cut off by the chord is on the
        // right of the line between them, for sweeps over a half turn too.
        return side(ex - sx, sy - ey, px - sx, sy - py) < 0;
    }
    int from_start = side(sx - cx, cy - sy, px - cx, cy - py);
    int from_end = side(ex - cx, cy - ey, px - cx, cy - py);
    // Up to a half turn the slice is where two half-planes meet. Beyond that the half-planes no
    // longer describe it, so the test finds the remaining wedge, from the end round to the start,
    // and negates it.
    return extent <= 180 * 64 ? from_start > 0 && from_end < 0 : !(from_end > 0 && from_start < 0);
}

// The distance from (u, v) (y up, from the centre) to the ellipse of
// half-axes a, b, and the parameter of the nearest point, by dense search
// refined by halving.
std::pair<double, double> nearest(double a, double b, double u, double v) {
    // Symmetry lets the search run in the first quadrant alone; the signs of u and v are put back
    // at the end.
    double au = std::fabs(u), av = std::fabs(v);
    double lo = 0, hi = pi / 2;
    for (int i = 0; i < 60; ++i) {
        double t = (lo + hi) / 2;
        // f is minus half the derivative of the squared distance by t. While it is positive the
        // distance is still falling, so the nearest point has a larger t and the lower bound moves
        // up.
        double f = (a * a - b * b) * std::sin(t) * std::cos(t) - a * au * std::sin(t) +
                   b * av * std::cos(t);
        (f > 0 ? lo : hi) = t;
    }
    double t = (lo + hi) / 2;
    double d = std::hypot(a * std::cos(t) - au, b * std::sin(t) - av);
    // Undoes the folding, left half first: a t of 30 degrees for a point left of and below the
    // centre becomes 150, then 210.
    if (u < 0) {
        t = pi - t;
    }
    if (v < 0) {
        t = 2 * pi - t;
    }
    return {d, t};
}

bool in_wide(const Arc& arc, int line_width, ArcCap cap, int px, int py) {
    const double a = arc.width / 2.0, b = arc.height / 2.0, half = line_width / 2.0;
    const double cx = arc.x + a, cy = arc.y + b;
    int64_t start = int64_t{arc.angle1} * 64, extent = int64_t{arc.angle2} * 64;
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
    const bool whole = extent >= 360 * 64;
    const double t0 = std::fmod(static_cast<double>(start) / 64.0 * pi / 180.0, 2 * pi);
    const double sweep =
        static_cast<double>(std::min<int64_t>(extent, 360 * 64)) / 64.0 * pi / 180.0;
    // The nudges settle centres exactly half a line width from the ellipse, right first and then
    // down. At the very top or bottom, the step right changes the distance only by its square, so
    // the smaller step down decides there.
    auto [d, t] = nearest(a, b, px + 1e-7 - cx, cy - (py + 1e-10));
    // t0 may be negative or up to a full turn, and adding two turns keeps the dividend positive.
    // For 350 + 20, a point at 5 degrees gives 5 - 350 + 720 = 375, so 15, which is within 20.
    if (d < half && (whole || std::fmod(t - t0 + 4 * pi, 2 * pi) <= sweep)) {
        return true;
    }
    if (cap == ArcCap::round && !whole) {
        for (double te : {t0, t0 + sweep}) {
            double ex = cx + a * std::cos(te), ey = cy - b * std::sin(te);
            double dy = py - ey;
            if (std::fabs(dy) < half) {
                // Each row of the end disc is half-open, left edge in and right edge out. With
                // width 6 and an end on a whole pixel, the middle row takes dx from -3 to 2.
                double reach = std::sqrt(half * half - dy * dy), dx = px - ex;
                if (dx >= -reach && dx < reach) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The margin must reach past the shape, or expected pixels would be lost and a correct rasteriser
// would fail. Outlines pass the line width plus 2, though the pen reaches only half its width
// outside.
template <typename Inside>
Pixels every_centre(const Arc& arc, int margin, Inside inside) {
    Pixels out;
    for (int y = arc.y - margin; y <= arc.y + arc.height + margin; ++y) {
        for (int x = arc.x - margin; x <= arc.x + arc.width + margin; ++x) {
            if (inside(x, y)) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// Some entries restate an angle unusually: -450 + 90 is the quarter from 270, and 100 + 720 is a
// whole ellipse.
const Arc arcs[] = {
    {0, 0, 20, 20, 0, 360},   {3, -4, 20, 20, 0, 90},    {0, 0, 20, 20, 90, 90},
    {0, 0, 21, 21, 180, 90},  {0, 0, 16, 16, 270, 90},   {-7, 5, 24, 24, 45, 100},
    {0, 0, 20, 20, 350, 20},  {0, 0, 20, 20, 30, -75},   {0, 0, 19, 19, 10, 340},
    {0, 0, 20, 20, 100, 720}, {0, 0, 31, 13, 0, 90},     {0, 0, 13, 31, 200, 130},
    {2, 3, 27, 18, -30, 250}, {0, 0, 25, 9, 90, 180},    {0, 0, 9, 25, 0, 360},
    {0, 0, 3, 3, 0, 90},      {0, 0, 1, 1, 0, 360},      {0, 0, 40, 40, 179, 2},
    {0, 0, 20, 20, -450, 90}, {0, 0, 24, 24, 270, -180},
};

TEST(ArcSpansReference, FillsAreTheCentresTheDefinitionTakes) {
    for (const Arc& arc : arcs) {
        for (ArcFill mode : {ArcFill::pie_slice, ArcFill::chord}) {
            const Pixels expected =
                every_centre(arc, 2, [&](int x, int y) { return in_fill(arc, mode, x, y); });
            EXPECT_EQ(pixels_of(arc_spans(arc.x, arc.y, arc.width, arc.height, arc.angle1 * 64,
                                          arc.angle2 * 64, mode, everywhere)),
                      expected)
                << arc.x << "," << arc.y << " " << arc.width << "x" << arc.height << " "
                << arc.angle1 << "+" << arc.angle2 << (mode == ArcFill::chord ? " chord" : " pie");
        }
    }
}

TEST(WideArcSpansReference, OutlinesAreTheCentresTheDefinitionTakes) {
    for (const Arc& arc : arcs) {
        for (int line_width : {2, 3, 6, 11}) {
            for (ArcCap cap : {ArcCap::butt, ArcCap::round}) {
                const Pixels expected = every_centre(arc, line_width + 2, [&](int x, int y) {
                    return in_wide(arc, line_width, cap, x, y);
                });
                EXPECT_EQ(
                    pixels_of(wide_arc_spans(arc.x, arc.y, arc.width, arc.height, arc.angle1 * 64,
                                             arc.angle2 * 64, line_width, cap, everywhere)),
                    expected)
                    << arc.x << "," << arc.y << " " << arc.width << "x" << arc.height << " "
                    << arc.angle1 << "+" << arc.angle2 << " width " << line_width
                    << (cap == ArcCap::round ? " round" : " butt");
            }
        }
    }
}

// Starts round the turn, in whole degrees and off them, with sweeps of
// every size either way.
TEST(ArcSpansReference, EveryStartAndSweepAgreesWithTheDefinition) {
    for (const auto& [w, h] : {std::pair{22, 22}, std::pair{27, 14}}) {
        for (int start = -45; start < 360; start += 37) {
            // 180 and 181 sit on both sides of the switch in in_fill's pie rule.
            for (int extent : {1, 30, 89, 90, 135, 180, 181, 270, 359, -60, -200}) {
                const Arc arc{1, 2, w, h, start, extent};
                for (ArcFill mode : {ArcFill::pie_slice, ArcFill::chord}) {
                    const Pixels expected = every_centre(
                        arc, 2, [&](int x, int y) { return in_fill(arc, mode, x, y); });
                    EXPECT_EQ(pixels_of(arc_spans(arc.x, arc.y, w, h, start * 64, extent * 64, mode,
                                                  everywhere)),
                              expected)
                        << w << "x" << h << " " << start << "+" << extent
                        << (mode == ArcFill::chord ? " chord" : " pie");
                }
                if (w == h) {
                    const Pixels expected = every_centre(
                        arc, 6, [&](int x, int y) { return in_wide(arc, 4, ArcCap::round, x, y); });
                    EXPECT_EQ(pixels_of(wide_arc_spans(arc.x, arc.y, w, h, start * 64, extent * 64,
                                                       4, ArcCap::round, everywhere)),
                              expected)
                        << w << "x" << h << " " << start << "+" << extent << " wide";
                }
            }
        }
    }
}

TEST(ArcSpansReference, LimitsCutTheSameShape) {
    // A quarter ring and a quarter pie cut to a box through their middle
    // are the uncut shapes' pixels inside the box.
    const SpanLimits cut{5, -3, 14, 9};
    // The expected set comes from the rasterisers' own uncut output, so this checks only the
    // cutting. Right and bottom limits are exclusive.
    auto inside_cut = [&](const Pixels& all) {
        Pixels out;
        for (const auto& [x, y] : all) {
            if (x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom) {
                out.insert({x, y});
            }
        }
        return out;
    };
    EXPECT_EQ(pixels_of(wide_arc_spans(0, 0, 20, 20, 0, 90 * 64, 4, ArcCap::round, cut)),
              inside_cut(pixels_of(
                  wide_arc_spans(0, 0, 20, 20, 0, 90 * 64, 4, ArcCap::round, everywhere))));
    EXPECT_EQ(pixels_of(arc_spans(0, 0, 20, 20, 20 * 64, 90 * 64, ArcFill::pie_slice, cut)),
              inside_cut(pixels_of(
                  arc_spans(0, 0, 20, 20, 20 * 64, 90 * 64, ArcFill::pie_slice, everywhere))));
}

} // namespace
