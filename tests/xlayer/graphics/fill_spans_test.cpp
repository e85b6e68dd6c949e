// The spans of filled polygons and arcs: X's rule for pixel centres on an
// edge, both fill rules, and shapes cut to the drawable.
#include "graphics/arc_spans.h"
#include "graphics/polygon_spans.h"
#include "graphics/wide_arc_spans.h"
#include "span_pixels.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace tarn::xlayer;

namespace {

using Pixels = tarn::test::SpanPixels;
using tarn::test::everywhere;
using tarn::test::pixels_of;

Pixels polygon(std::vector<POINT> points, bool winding = false,
               const SpanLimits& limits = everywhere) {
    return pixels_of(polygon_spans(points, winding, limits));
}

Pixels box(int left, int top, int right, int bottom) {
    Pixels out;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            out.insert({x, y});
        }
    }
    return out;
}

TEST(PolygonSpans, CentresOnLeftAndTopEdgesAreInsideOnRightAndBottomOnesNot) {
    // A rectangle as a polygon covers what XFillRectangle covers, walked
    // either way round.
    EXPECT_EQ(polygon({{2, 3}, {7, 3}, {7, 5}, {2, 5}}), box(2, 3, 7, 5));
    EXPECT_EQ(polygon({{2, 3}, {2, 5}, {7, 5}, {7, 3}}), box(2, 3, 7, 5));
    // A right triangle: the diagonal's centres have the inside on their left
    // here, so they are out; the left edge's and the top edge's are in.
    EXPECT_EQ(polygon({{0, 0}, {3, 0}, {0, 3}}),
              (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));
    // Mirrored, the diagonal has the inside on its right: its centres are in.
    EXPECT_EQ(polygon({{0, 0}, {3, 0}, {3, 3}}),
              (Pixels{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}}));
    // Degenerate polygons cover nothing.
    EXPECT_EQ(polygon({{0, 0}, {5, 5}, {10, 10}}), Pixels{});
    EXPECT_EQ(polygon({{0, 0}, {5, 0}, {9, 0}}), Pixels{});
}

TEST(PolygonSpans, FillRulesDifferWhereTheWindingNumberIsTwo) {
    std::vector<POINT> twice{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_EQ(polygon(twice, false), Pixels{});
    EXPECT_EQ(polygon(twice, true), box(0, 0, 4, 4));
    // A five-pointed star: its pentagon is inside only by winding.
    std::vector<POINT> star{{15, 0}, {24, 29}, {0, 11}, {30, 11}, {6, 29}};
    Pixels even_odd = polygon(star, false), winding = polygon(star, true);
    EXPECT_FALSE(even_odd.count({15, 15}));
    EXPECT_TRUE(winding.count({15, 15}));
    EXPECT_TRUE(even_odd.count({15, 5}) && winding.count({15, 5}));
    for (const auto& p : even_odd) {
        EXPECT_TRUE(winding.count(p));
    }
}

TEST(PolygonSpans, HugeShapesAreCutToTheLimits) {
    SpanList spans = polygon_spans(std::vector<POINT>{{-2000000000, -2000000000},
                                                      {2000000000, -2000000000},
                                                      {2000000000, 2000000000},
                                                      {-2000000000, 2000000000}},
                                   false, SpanLimits{0, 0, 8, 3});
    EXPECT_EQ(spans, (SpanList{{0, 0, 8}, {1, 0, 8}, {2, 0, 8}}));
}

Pixels arc(int x, int y, unsigned w, unsigned h, int a1, int a2,
           ArcFill mode = ArcFill::pie_slice) {
    return pixels_of(arc_spans(x, y, w, h, a1 * 64, a2 * 64, mode, everywhere));
}

TEST(ArcSpans, AWholeEllipseIsThePixelCentresInsideIt) {
    // The 4 x 4 circle about (2, 2): centres at distance below 2, and of
    // those on the circle the top one and the left one.
    Pixels disc = arc(0, 0, 4, 4, 0, 360);
    Pixels expected;
    for (int y = -1; y <= 5; ++y) {
        for (int x = -1; x <= 5; ++x) {
            int d = (x - 2) * (x - 2) + (y - 2) * (y - 2);
            if (d < 4 || (x == 2 && y == 0) || (x == 0 && y == 2)) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(disc, expected);
    EXPECT_EQ(arc(0, 0, 4, 4, 90, -720), disc);
    EXPECT_EQ(arc(0, 0, 0, 4, 0, 360), Pixels{});
    EXPECT_EQ(arc(0, 0, 4, 4, 30, 0), Pixels{});
}

TEST(ArcSpans, QuartersTileTheEllipseOnce) {
    // Pie slices of the four quarters, and of a quarter and three, cover the
    // whole ellipse and no pixel twice.
    for (auto [w, h] : {std::pair{20u, 20u}, std::pair{21u, 13u}, std::pair{7u, 30u}}) {
        Pixels whole = arc(3, 4, w, h, 0, 360);
        size_t total = 0;
        Pixels joined;
        for (int q = 0; q < 4; ++q) {
            Pixels part = arc(3, 4, w, h, q * 90, 90);
            total += part.size();
            joined.insert(part.begin(), part.end());
        }
        EXPECT_EQ(joined, whole) << w << "x" << h;
        EXPECT_EQ(total, whole.size()) << w << "x" << h;
        Pixels one = arc(3, 4, w, h, 45, 90), rest = arc(3, 4, w, h, 135, 270);
        EXPECT_EQ(one.size() + rest.size(), whole.size()) << w << "x" << h;
    }
}

TEST(ArcSpans, ChordsLieOnTheArcsSideOfTheirLine) {
    // The half above the middle of a 20 x 20 circle: the middle row's
    // centres have the inside above, so they are out.
    Pixels top = arc(0, 0, 20, 20, 0, 180, ArcFill::chord);
    for (const auto& [x, y] : top) {
        EXPECT_LT(y, 10);
    }
    EXPECT_TRUE(top.count({10, 9}));
    // The same chord as the pie slice of half a turn.
    EXPECT_EQ(top, arc(0, 0, 20, 20, 0, 180));
    // A quarter's chord leaves out the triangle towards the centre.
    Pixels chord = arc(0, 0, 20, 20, 0, 90, ArcFill::chord);
    EXPECT_FALSE(chord.count({12, 8}));
    EXPECT_TRUE(chord.count({17, 3}));
}

Pixels wide(int a1, int a2, int line_width, ArcCap cap = ArcCap::butt) {
    return pixels_of(wide_arc_spans(0, 0, 20, 20, a1 * 64, a2 * 64, line_width, cap, everywhere));
}

TEST(WideArcSpans, AWideCircleIsARingAndItsQuartersTileIt) {
    Pixels ring = wide(0, 360, 4);
    for (int y = -5; y <= 25; ++y) {
        for (int x = -5; x <= 25; ++x) {
            double d = std::hypot(x - 10, y - 10);
            if (d < 7.9 || d > 12.1) {
                EXPECT_FALSE(ring.count({x, y})) << x << "," << y;
            } else if (d > 8.1 && d < 11.9) {
                EXPECT_TRUE(ring.count({x, y})) << x << "," << y;
            }
        }
    }
    Pixels joined;
    size_t total = 0;
    for (int q = 0; q < 4; ++q) {
        Pixels part = wide(q * 90 + 30, 90, 4);
        total += part.size();
        joined.insert(part.begin(), part.end());
    }
    EXPECT_EQ(joined, ring);
    EXPECT_EQ(total, ring.size());
}

TEST(WideArcSpans, ButtEndsStopAtTheEndsAndRoundOnesReachPast) {
    // The quarter from three o'clock up to twelve: its butt ends are the
    // centre row (inside below, so out) and the centre column.
    Pixels butt = wide(0, 90, 4), round = wide(0, 90, 4, ArcCap::round);
    for (const auto& [x, y] : butt) {
        EXPECT_LT(y, 10) << x << "," << y;
        EXPECT_GE(x, 10) << x << "," << y;
    }
    EXPECT_TRUE(butt.count({20, 9}) && butt.count({10, 0}));
    EXPECT_TRUE(round.count({20, 11})); // the cap's disc below the start
    EXPECT_TRUE(round.count({9, 0}));   // and left of the end
    for (const auto& p : butt) {
        EXPECT_TRUE(round.count(p));
    }
    EXPECT_EQ(wide(45, 0, 4), Pixels{});
}

Pixels shifted(const Pixels& pixels, int dx, int dy) {
    Pixels out;
    for (const auto& [x, y] : pixels) {
        out.insert({x + dx, y + dy});
    }
    return out;
}

TEST(FillSpans, ShapesAtNegativeCoordinatesAreTheSameShapesMoved) {
    for (ArcFill mode : {ArcFill::pie_slice, ArcFill::chord}) {
        Pixels here = pixels_of(arc_spans(0, 0, 21, 13, 30 * 64, 200 * 64, mode, everywhere));
        Pixels there = pixels_of(arc_spans(-40, -31, 21, 13, 30 * 64, 200 * 64, mode, everywhere));
        EXPECT_EQ(shifted(here, -40, -31), there);
    }
    Pixels ring =
        pixels_of(wide_arc_spans(0, 0, 20, 14, 10 * 64, 300 * 64, 3, ArcCap::round, everywhere));
    EXPECT_EQ(shifted(ring, -33, -20), pixels_of(wide_arc_spans(-33, -20, 20, 14, 10 * 64, 300 * 64,
                                                                3, ArcCap::round, everywhere)));
    Pixels star = polygon({{15, 0}, {24, 29}, {0, 11}, {30, 11}, {6, 29}}, true);
    EXPECT_EQ(shifted(star, -50, -7),
              polygon({{-35, -7}, {-26, 22}, {-50, 4}, {-20, 4}, {-44, 22}}, true));
}

} // namespace
