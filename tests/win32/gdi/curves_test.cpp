// Ellipses, arcs, pies and chords: inside their boxes, counter-clockwise
// from the start radial to the end radial.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

using tarn::test::Canvas;
using tarn::test::eight_connected;
using tarn::test::Pixels;

namespace {

// Draws ellipses, arcs, pies and chords through GDI and judges them by the colour of single
// pixels. Scene gives a test a fresh white canvas with a blue brush selected, so black marks the
// outline, blue the filling and white what was left alone. Tests then probe chosen points, or
// collect a colour with with_pixel to check extents and connectedness. Most of the probes come
// from the box (0, 0)-(101, 101), whose ellipse has its centre at (50, 50) and a radius of 50,
// with y growing downwards.
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t pen_pixel = 0x000000;
constexpr uint32_t brush_pixel = 0x0000FF;

// Compares the whole pixel value, so a pixel of some blended colour counts neither as outline nor
// as filling. A colour that is not on the canvas gives an empty set.
Pixels with_pixel(Canvas& canvas, uint32_t pixel) {
    Pixels pixels;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) == pixel) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// A 120 x 120 white canvas with the black pen and a blue brush.
struct Scene {
    Scene() : canvas(120, 120, tarn::test::RowOrder::top_down, white) {
        // A COLORREF keeps red in its low byte, so this blue is 0x00FF0000 as a COLORREF, while
        // the canvas reads it back as 0x0000FF, the value of brush_pixel.
        brush = CreateSolidBrush(RGB(0, 0, 0xFF));
        old_brush = SelectObject(canvas.dc(), brush);
    }
    ~Scene() {
        // GDI will not delete a brush that is still selected, so the old one goes back first. The
        // canvas member is destroyed only after this body, so its DC is still there to select
        // into.
        SelectObject(canvas.dc(), old_brush);
        DeleteObject(brush);
    }
    Canvas canvas;
    HBRUSH brush;
    HGDIOBJ old_brush;
};

} // namespace

TEST(Ellipses, StayInsideTheirBoxAndTouchEverySide) {
    // Odd and even sizes, then the degenerate ones: 3 pixels wide, a single pixel, and 2 pixels
    // high. The right and bottom edges are exclusive, so (10, 10, 31, 21) must reach column 30 and
    // row 20.
    const RECT boxes[] = {{10, 10, 31, 21}, {10, 10, 30, 30}, {5, 5, 8, 40},
                          {20, 20, 21, 21}, {0, 0, 101, 61},  {3, 50, 100, 52}};
    for (const RECT& b : boxes) {
        Scene scene;
        ASSERT_TRUE(Ellipse(scene.canvas.dc(), b.left, b.top, b.right, b.bottom));
        SCOPED_TRACE(::testing::Message()
                     << b.left << "," << b.top << "," << b.right << "," << b.bottom);
        Pixels outline = with_pixel(scene.canvas, pen_pixel);
        Pixels inside = with_pixel(scene.canvas, brush_pixel);
        // These starting values lie outside the 120 x 120 canvas, so the first pixel found
        // replaces them. If nothing was drawn they survive and the four comparisons below fail.
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (const auto& pixels : {outline, inside}) {
            for (auto [x, y] : pixels) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(left, b.left);
        EXPECT_EQ(right, b.right - 1);
        EXPECT_EQ(top, b.top);
        EXPECT_EQ(bottom, b.bottom - 1);
        EXPECT_TRUE(eight_connected(outline));
        // Corners of the box are outside the ellipse once it is big enough.
        if (b.right - b.left > 6 && b.bottom - b.top > 6) {
            EXPECT_EQ(scene.canvas.at(b.left, b.top), white);
            EXPECT_EQ(scene.canvas.at(b.right - 1, b.bottom - 1), white);
            // For the box (10, 10, 31, 21) this is (20, 15), well inside the outline, so it must
            // show the brush.
            int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
            EXPECT_EQ(scene.canvas.at(cx, cy), brush_pixel);
        }
    }
}

TEST(Ellipses, WideOutlineAndNullPen) {
    Scene scene;
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(scene.canvas.dc(), pen);
    Ellipse(scene.canvas.dc(), 20, 20, 101, 101);
    // Across the middle row: 5 pen pixels, then the brush.
    int run = 0;
    // Stops at the first brush pixel, so only the left side of the outline is counted. Row 60 is
    // the middle of the box, whose pixels run from 20 to 100; there the outline is vertical and
    // its horizontal run equals the pen width.
    for (int x = 0; scene.canvas.at(x, 60) != brush_pixel; ++x) {
        run += scene.canvas.at(x, 60) == pen_pixel ? 1 : 0;
    }
    EXPECT_EQ(run, 5);
    EXPECT_EQ(scene.canvas.at(60, 60), brush_pixel);

    SelectObject(scene.canvas.dc(), GetStockObject(NULL_PEN));
    // Wipes the black outline of the first ellipse, which would otherwise spoil the count of pen
    // pixels below.
    scene.canvas.fill(white);
    // With a pen this box would reach column 20. Without one the filling must cover columns 10 to
    // 19 in the middle row and leave 20 white.
    Ellipse(scene.canvas.dc(), 10, 10, 21, 21);
    EXPECT_EQ(scene.canvas.count(pen_pixel), 0);
    EXPECT_EQ(scene.canvas.at(10, 15), brush_pixel);
    EXPECT_EQ(scene.canvas.at(19, 15), brush_pixel);
    EXPECT_EQ(scene.canvas.at(20, 15), white) << "one pixel smaller without a pen";
    SelectObject(scene.canvas.dc(), old);
    DeleteObject(pen);
}

TEST(Arcs, RunCounterClockwiseFromStartRadialToEndRadial) {
    // The box (0, 0)-(101, 101) centres the ellipse on pixel (50, 50).
    struct Case {
        POINT start, end;
        // Points that must have a pen pixel within one pixel of them, and points that must have
        // none. The diagonal ones sit at 45 degrees: 50 + 50 * 0.707 is about 85 and 50 - 35 is
        // 15, which gives (85, 15).
        std::vector<std::pair<int, int>> on, off;
    };
    // In the last case both points lie up and to the right of the centre, by (30, -30) and (60,
    // -60), so they share a radial. It demands no pen pixel at all and leaves (85, 15), where that
    // radial meets the ellipse, out of both lists.
    const Case cases[] = {
        // Three o'clock to twelve: the upper right quarter.
        {{100, 50}, {50, 0}, {{100, 50}, {50, 0}, {85, 15}}, {{0, 50}, {50, 100}, {15, 85}}},
        // Twelve to three o'clock: the other three quarters.
        {{50, 0}, {100, 50}, {{0, 50}, {50, 100}, {15, 85}}, {{85, 15}}},
        // Radials given far outside the ellipse name the same directions.
        {{500, 50}, {50, -300}, {{100, 50}, {50, 0}}, {{0, 50}}},
        // The same point twice: the whole ellipse.
        {{100, 50}, {100, 50}, {{100, 50}, {50, 0}, {0, 50}, {50, 100}}, {}},
        {{500, 50}, {500, 50}, {{100, 50}, {50, 0}, {0, 50}, {50, 100}}, {}},
        // Two points on one radial: an empty sweep, not the whole ellipse.
        {{100, 50}, {200, 50}, {{100, 50}}, {{0, 50}, {50, 0}, {50, 100}, {85, 15}, {85, 85}}},
        {{80, 20}, {110, -10}, {}, {{0, 50}, {50, 0}, {50, 100}, {100, 50}, {15, 85}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        ASSERT_TRUE(Arc(scene.canvas.dc(), 0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y));
        SCOPED_TRACE(::testing::Message()
                     << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y);
        // Points on the ellipse, give or take a pixel of rounding.
        auto pen_near = [&](int x, int y) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Clamping keeps the probe on the canvas for points on its edge, such as (50,
                    // 0). A pixel may then be counted twice, which does no harm because callers
                    // only ask whether the count is zero.
                    int px = std::clamp(x + dx, 0, 119), py = std::clamp(y + dy, 0, 119);
                    n += scene.canvas.at(px, py) == pen_pixel ? 1 : 0;
                }
            }
            return n;
        };
        for (auto [x, y] : c.on) {
            EXPECT_GT(pen_near(x, y), 0) << x << "," << y;
        }
        for (auto [x, y] : c.off) {
            EXPECT_EQ(pen_near(x, y), 0) << x << "," << y;
        }
        EXPECT_EQ(scene.canvas.count(brush_pixel), 0) << "arcs are not filled";
        EXPECT_TRUE(eight_connected(with_pixel(scene.canvas, pen_pixel)));
    }
}

TEST(Arcs, WideArcEndsAtItsRadials) {
    Scene scene;
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(scene.canvas.dc(), pen);
    Arc(scene.canvas.dc(), 0, 0, 101, 101, 100, 50, 50, 0);
    // Column 99 is one pixel inside the ellipse's edge at 100, so it is black here only because
    // the pen is 3 wide. Row 48 is just within the sweep, which starts at row 50 and goes up.
    EXPECT_EQ(scene.canvas.at(99, 48), pen_pixel);
    EXPECT_EQ(scene.canvas.at(52, 1), pen_pixel);
    // Still on the ellipse's track but three rows before the start radial, so white shows that the
    // stroke really stops there.
    EXPECT_EQ(scene.canvas.at(99, 53), white) << "flat cap at the start radial";
    EXPECT_EQ(scene.canvas.at(47, 1), white) << "flat cap at the end radial";
    SelectObject(scene.canvas.dc(), old);
    DeleteObject(pen);
}

TEST(Pies, OutlineTheSectorAndFillIt) {
    Scene scene;
    ASSERT_TRUE(Pie(scene.canvas.dc(), 0, 0, 101, 101, 100, 50, 50, 0));
    EXPECT_EQ(scene.canvas.at(50, 50), pen_pixel) << "the radials meet at the centre";
    EXPECT_EQ(scene.canvas.at(75, 50), pen_pixel) << "the start radial";
    EXPECT_EQ(scene.canvas.at(50, 25), pen_pixel) << "the end radial";
    // One probe in each quarter, all 20 pixels across and 20 down or up from the centre, so inside
    // the ellipse. Only the upper right quarter belongs to the sector.
    EXPECT_EQ(scene.canvas.at(70, 30), brush_pixel);
    EXPECT_EQ(scene.canvas.at(30, 70), white);
    EXPECT_EQ(scene.canvas.at(30, 30), white);
    EXPECT_EQ(scene.canvas.at(70, 70), white);
    EXPECT_TRUE(eight_connected(with_pixel(scene.canvas, pen_pixel)));

    // Clockwise order of the same radials takes the other three quarters.
    scene.canvas.fill(white);
    Pie(scene.canvas.dc(), 0, 0, 101, 101, 50, 0, 100, 50);
    EXPECT_EQ(scene.canvas.at(70, 30), white);
    EXPECT_EQ(scene.canvas.at(30, 70), brush_pixel);
    EXPECT_EQ(scene.canvas.at(30, 30), brush_pixel);
    EXPECT_EQ(scene.canvas.at(70, 70), brush_pixel);
}

TEST(Pies, TwoPointsOnOneRadialFillNothing) {
    // Only the same point given twice means the whole ellipse.
    struct Case {
        POINT start, end;
        int brush; // pixels in the brush colour, at least or at most
        bool whole;
    };
    // The whole ellipse covers about 3.14 * 50 * 50 = 7850 pixels, so more than 6000 blue ones
    // leaves room for the outline. The last two cases put the end point farther out than the start
    // and then nearer, since distance along the radial must not matter.
    const Case cases[] = {
        {{100, 50}, {100, 50}, 6000, true},
        {{100, 50}, {200, 50}, 0, false},
        {{80, 20}, {110, -10}, 0, false},
        {{20, 80}, {35, 65}, 0, false},
    };
    for (const Case& c : cases) {
        for (bool chord : {false, true}) {
            Scene scene;
            HDC dc = scene.canvas.dc();
            ASSERT_TRUE(chord ? Chord(dc, 0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y)
                              : Pie(dc, 0, 0, 101, 101, c.start.x, c.start.y, c.end.x, c.end.y));
            SCOPED_TRACE(::testing::Message() << (chord ? "Chord " : "Pie ") << c.start.x << ","
                                              << c.start.y << " to " << c.end.x << "," << c.end.y);
            int brush = scene.canvas.count(brush_pixel);
            if (c.whole) {
                EXPECT_GT(brush, c.brush);
                EXPECT_EQ(scene.canvas.at(0, 50), pen_pixel);
            } else {
                EXPECT_EQ(brush, c.brush);
                // The ellipse's leftmost and lowest points lie on none of the radials used here,
                // so pen there would mean that the outline ran all the way round.
                EXPECT_EQ(scene.canvas.at(0, 50), white);
                EXPECT_EQ(scene.canvas.at(50, 100), white);
            }
        }
    }
}

TEST(Chords, CutTheEllipseAlongTheChord) {
    Scene scene;
    ASSERT_TRUE(Chord(scene.canvas.dc(), 0, 0, 101, 101, 100, 50, 50, 0));
    EXPECT_EQ(scene.canvas.at(75, 25), pen_pixel) << "the chord from (100, 50) to (50, 0)";
    // The chord is the line x - y = 50. Here x - y is 65, beyond the chord, and the distance to
    // the centre is about 46, within the ellipse. At (60, 40) it is only 20, on the centre's side,
    // so that stays white.
    EXPECT_EQ(scene.canvas.at(85, 20), brush_pixel);
    EXPECT_EQ(scene.canvas.at(60, 40), white);
    EXPECT_EQ(scene.canvas.at(50, 50), white);
    EXPECT_TRUE(eight_connected(with_pixel(scene.canvas, pen_pixel)));
}
