// Filled polygons and clipped drawing against plain references on seeded
// random cases: the fast paths (edges met in row order, clip boxes found by
// band) must give exactly the pixels of the obvious way.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using tarn::test::Canvas;
using tarn::test::RowOrder;

namespace {

// Checks drawing results pixel by pixel against answers worked out in a slower, simpler way.
// Polygons are compared with plain_polygon, small rectangles with a bounds test, and clipped
// shapes with the same shape drawn unclipped and masked by PtInRegion. Random cases come from
// engines with fixed seeds that are passed by reference, so each case depends on the draws before
// it, and an added or removed draw changes the cases that follow. Failures are reported as a count
// of wrong pixels per case.
constexpr uint32_t white = 0x00FFFFFF;
constexpr int side = 100;

// The pixels of a polygon by the rule itself: on every row, every edge's
// crossing at the pixel centre, sorted; alternate or winding inside.
std::vector<bool> plain_polygon(const std::vector<POINT>& points, bool winding) {
    std::vector<bool> inside(side * side, false);
    size_t n = points.size();
    for (int y = 0; y < side; ++y) {
        std::vector<std::pair<double, int>> crossings;
        for (size_t i = 0; i < n; ++i) {
            double ax = points[i].x, ay = points[i].y;
            double bx = points[(i + 1) % n].x, by = points[(i + 1) % n].y;
            // A horizontal edge has no single crossing and would divide by zero below. The edges
            // that meet its ends already bound the span.
            if (ay == by) {
                continue;
            }
            bool down = by > ay;
            // The upper end counts and the lower one does not, so a vertex where the outline
            // carries on downwards is met once. With edges from row 0 to 10 and from 10 to 20, row
            // 10 crosses only the second.
            if (y < std::min(ay, by) || y >= std::max(ay, by)) {
                continue;
            }
            // An edge from (0, 0) to (10, 4) crosses row 2 at 0 + 2 * 10 / 4 = 5. The sign records
            // the edge's direction, which only the winding rule uses.
            crossings.push_back({ax + (y - ay) * (bx - ax) / (by - ay), down ? 1 : -1});
        }
        // The order of equal crossings does not matter: the span between them is empty, and the
        // winding count after them is the same either way.
        std::sort(crossings.begin(), crossings.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += crossings[i].second;
            // Winding fills a span while the directions passed so far do not cancel out; alternate
            // fills the spans after the first, third, fifth crossing and so on.
            if (winding ? count != 0 : i % 2 == 0) {
                // Rounding both ends up includes a pixel exactly on the left crossing and excludes
                // one on the right: crossings at 2.5 and 6 fill pixels 3, 4 and 5. The limits are
                // needed because polygons may reach past the canvas.
                int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i].first)));
                int x1 = std::min(side, static_cast<int>(std::ceil(crossings[i + 1].first)));
                for (int x = x0; x < x1; ++x) {
                    inside[y * side + x] = true;
                }
            }
        }
    }
    return inside;
}

std::vector<POINT> random_polygon(std::mt19937& random) {
    int n = 3 + static_cast<int>(random() % 60);
    std::vector<POINT> points;
    if (random() % 3 == 0) { // a many-pointed star around the middle
        n = 2 * n;
        // Doubling n keeps it even, so the radii 60 and 20 still alternate where the star closes.
        // The outer points reach from -10 to 110, beyond the canvas on each side.
        for (int i = 0; i < n; ++i) {
            double t = 6.283185307179586 * i / n, r = i % 2 ? 20 : 60;
            points.push_back(POINT{static_cast<LONG>(std::lround(50 + r * std::cos(t))),
                                   static_cast<LONG>(std::lround(50 + r * std::sin(t)))});
        }
        return points;
    }
    for (int i = 0; i < n; ++i) {
        // Gives -20 to 119. The cast comes before the subtraction because the engine's numbers are
        // unsigned and would wrap below zero.
        points.push_back(
            POINT{static_cast<LONG>(random() % 140) - 20, static_cast<LONG>(random() % 140) - 20});
    }
    return points;
}

// A clip region of random boxes, some overlapping, some touching.
HRGN random_clip(std::mt19937& random) {
    // Starts as an empty region because CombineRgn needs an existing region to write its result
    // to. The caller owns the region returned and has to delete it.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    int boxes = 1 + static_cast<int>(random() % 80);
    for (int i = 0; i < boxes; ++i) {
        int x = static_cast<int>(random() % 110) - 5, y = static_cast<int>(random() % 110) - 5;
        HRGN box = CreateRectRgn(x, y, x + 1 + static_cast<int>(random() % 25),
                                 y + 1 + static_cast<int>(random() % 12));
        CombineRgn(clip, clip, box, RGN_OR);
        DeleteObject(box);
    }
    return clip;
}

} // namespace

TEST(PolygonFill, MatchesThePlainRuleOnRandomPolygons) {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::vector<POINT> points = random_polygon(random);
        bool winding = random() % 2 == 0;
        Canvas canvas(side, side, RowOrder::top_down, white);
        // Without a pen only the filling is drawn, which is all that plain_polygon describes; an
        // outline would add pixels along the edges.
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(canvas.dc(), winding ? WINDING : ALTERNATE);
        ASSERT_TRUE(Polygon(canvas.dc(), points.data(), static_cast<int>(points.size())));
        std::vector<bool> expected = plain_polygon(points, winding);
        int wrong = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                wrong += (canvas.at(x, y) == 0u) != expected[y * side + x];
            }
        }
        EXPECT_EQ(wrong, 0) << "case " << i << ", " << points.size() << " points";
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    }
}

// Every small box, wide or narrow, at every alignment of its first pixel,
// fills exactly its own pixels: the row kernels write in overlapping blocks.
TEST(SmallFills, FillExactlyTheirBox) {
    // Three different bytes, so swapped colour channels would show up as wrong pixels.
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    constexpr uint32_t ink = 0x00123456;
    for (RowOrder order : {RowOrder::top_down, RowOrder::bottom_up}) {
        // Large enough to leave a white margin around the largest box, which ends before column 44
        // and row 12. A write that strays past the box by a few pixels therefore lands where the
        // comparison sees it.
        Canvas canvas(48, 14, order, white);
        for (int width = 1; width <= 40; ++width) {
            for (int height = 1; height <= 10; ++height) {
                // Four neighbouring starting columns cover each remainder of the column modulo 4.
                for (int left = 1; left <= 4; ++left) {
                    // Removes the previous box, whose pixels would otherwise count as wrong for
                    // this one.
                    canvas.fill(white);
                    RECT box{left, 2, left + width, 2 + height};
                    ASSERT_TRUE(FillRect(canvas.dc(), &box, brush));
                    int wrong = 0;
                    for (int y = 0; y < canvas.height(); ++y) {
                        for (int x = 0; x < canvas.width(); ++x) {
                            bool inside =
                                x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                            wrong += canvas.at(x, y) != (inside ? ink : white);
                        }
                    }
                    EXPECT_EQ(wrong, 0) << width << " x " << height << " at " << left;
                }
            }
        }
    }
    DeleteObject(brush);
}

TEST(ClippedDrawing, IsTheUnclippedDrawingCutByTheRegion) {
    using Draw = std::function<void(HDC, std::mt19937&)>;
    LOGBRUSH lb{BS_SOLID, RGB(0x20, 0x40, 0x60), 0};
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 7, &lb, 0, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0xC0, 0x10, 0x10));
    // Gives -15 to 114, so shapes can cross the canvas edges as well as the clip region. The
    // numbers are not ordered, so a box may come with its left edge to the right of its right
    // edge.
    auto coordinate = [](std::mt19937& r) { return static_cast<int>(r() % 130) - 15; };
    const std::vector<std::pair<std::string, Draw>> shapes = {
        {"Ellipse",
         [&](HDC dc, std::mt19937& r) {
             Ellipse(dc, coordinate(r), coordinate(r), coordinate(r), coordinate(r));
         }},
        {"Polygon",
         [&](HDC dc, std::mt19937& r) {
             std::vector<POINT> p = random_polygon(r);
             Polygon(dc, p.data(), static_cast<int>(p.size()));
         }},
        {"wide Polyline",
         [&](HDC dc, std::mt19937& r) {
             // The wide pen is selected for this shape only and taken out again, so the pen is
             // free when it is deleted at the end of the test.
             HGDIOBJ old = SelectObject(dc, wide);
             POINT p[] = {{coordinate(r), coordinate(r)},
                          {coordinate(r), coordinate(r)},
                          {coordinate(r), coordinate(r)}};
             Polyline(dc, p, 3);
             SelectObject(dc, old);
         }},
        {"XOR lines",
         [&](HDC dc, std::mt19937& r) {
             SetROP2(dc, R2_XORPEN);
             for (int i = 0; i < 10; ++i) {
                 MoveToEx(dc, coordinate(r), coordinate(r), nullptr);
                 LineTo(dc, coordinate(r), coordinate(r));
             }
             SetROP2(dc, R2_COPYPEN);
         }},
        {"Pie",
         [&](HDC dc, std::mt19937& r) {
             Pie(dc, coordinate(r), coordinate(r), coordinate(r), coordinate(r), coordinate(r),
                 coordinate(r), coordinate(r), coordinate(r));
         }},
        {"FillRect",
         [&](HDC dc, std::mt19937& r) {
             RECT box{coordinate(r), coordinate(r), coordinate(r), coordinate(r)};
             FillRect(dc, &box, brush);
         }},
        {"SetPixelV",
         [&](HDC dc, std::mt19937& r) {
             for (int i = 0; i < 200; ++i) {
                 SetPixelV(dc, coordinate(r), coordinate(r), RGB(1, 2, 3));
             }
         }},
    };
    std::mt19937 random(11);
    for (int i = 0; i < 120; ++i) {
        for (const auto& [name, draw] : shapes) {
            HRGN clip = random_clip(random);
            // Each shape gets an engine of its own, seeded by a single draw. However many numbers
            // a shape uses, the main sequence moves on by the same amount.
            std::mt19937 shape_random(static_cast<unsigned>(random()));
            // Copied before anything is drawn, so the second drawing replays the same numbers and
            // gets the same coordinates.
            std::mt19937 same_shape = shape_random;
            Canvas clipped(side, side, RowOrder::top_down, white);
            Canvas whole(side, side, RowOrder::top_down, white);
            for (Canvas* c : {&clipped, &whole}) {
                SelectObject(c->dc(), brush);
            }
            // The DC takes a copy of the region, so clip can still be asked about points below and
            // still has to be deleted here.
            SelectClipRgn(clipped.dc(), clip);
            draw(clipped.dc(), shape_random);
            draw(whole.dc(), same_shape);
            int wrong = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    // Inside the region the clipped canvas must match the unclipped drawing;
                    // outside it must still be the white it started with.
                    uint32_t expected = PtInRegion(clip, x, y) ? whole.at(x, y) : white;
                    wrong += clipped.at(x, y) != expected;
                }
            }
            EXPECT_EQ(wrong, 0) << name << ", case " << i;
            for (Canvas* c : {&clipped, &whole}) {
                // Takes the shared brush out of both DCs before the canvases go, so that it can be
                // deleted after the last case.
                SelectObject(c->dc(), GetStockObject(WHITE_BRUSH));
            }
            DeleteObject(clip);
        }
    }
    DeleteObject(wide);
    DeleteObject(brush);
}
