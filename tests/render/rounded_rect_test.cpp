#include <gtest/gtest.h>

#include "render/rounded_rect.h"
#include "render/smooth_shape_config.h"
#include "support/true_color_pixmap_test.h"
#include "support/xlib_rules.h"
#include "x_shape_calls.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orrery;

namespace {

constexpr uint32_t fill = 0x3366CC;
constexpr uint32_t stroke = 0xCC3300;

ShapeStyle shape_style(int radius, int line_width = 1) {
    ShapeStyle style;
    style.fill_pixel = fill;
    style.stroke_pixel = stroke;
    style.fill_rgb = {51, 102, 204};
    style.stroke_rgb = {204, 51, 0};
    style.smooth = true; // asks for smooth shapes; the master switch is off
    style.radius = radius;
    style.line_width = line_width;
    return style;
}

class RoundedRectTest : public TrueColorPixmapTest<440, 340> {
protected:
    void SetUp() override {
        TrueColorPixmapTest::SetUp();
        // With the master switch off the variable has no effect.
        setenv("TARN_ROUNDED", "1", 1);
    }
    void TearDown() override {
        unsetenv("TARN_ROUNDED");
        TrueColorPixmapTest::TearDown();
    }
};

struct FillCase {
    const char* name;
    int left, top, w, h, radius;
    bool rounded; // two bands and four pies, else one plain rectangle
};

class PlainFill : public RoundedRectTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PlainFill, CoversTheBoxWithRoundedOrSquareCorners) {
    const FillCase c = GetParam();
    const int right = c.left + c.w;
    const int bottom = c.top + c.h;
    fill_rounded_rect(display, pixmap, gc, shape_style(c.radius),
                      orrery::Box{c.left, c.top, right, bottom});
    const Pixels pixels = read();

    // Nothing outside the box: right and bottom are exclusive. Beside the
    // corners' pies that holds only under X's fill rule.
    const int pie = c.rounded && !x_fill_rule ? c.radius : 0;
    for (int x = c.left - 1; x <= right; ++x) {
        EXPECT_EQ(pixels(x, c.top - 1), background) << x;
        if (pie == 0 || (x > c.left + pie && x < right - pie)) {
            EXPECT_EQ(pixels(x, bottom), background) << x;
        }
    }
    for (int y = c.top - 1; y <= bottom; ++y) {
        EXPECT_EQ(pixels(c.left - 1, y), background) << y;
        if (pie == 0 || (y > c.top + pie && y < bottom - pie)) {
            EXPECT_EQ(pixels(right, y), background) << y;
        }
    }

    // The cross of the two bands (the whole box when not rounded) is filled.
    const int r = c.rounded ? c.radius : 0;
    int unfilled = 0;
    for (int y = c.top; y < bottom; ++y) {
        for (int x = c.left; x < right; ++x) {
            const bool in_band =
                (x >= c.left + r && x < right - r) || (y >= c.top + r && y < bottom - r);
            if (in_band && pixels(x, y) != fill) {
                ++unfilled;
            }
        }
    }
    EXPECT_EQ(unfilled, 0);

    // The corner pixels are cut off exactly when the corners are rounded;
    // inside the quarter circles, the pies fill.
    const uint32_t corner = c.rounded ? background : fill;
    EXPECT_EQ(pixels(c.left, c.top), corner);
    EXPECT_EQ(pixels(right - 1, c.top), corner);
    EXPECT_EQ(pixels(c.left, bottom - 1), corner);
    EXPECT_EQ(pixels(right - 1, bottom - 1), corner);
    const int in = std::max(c.radius, 0) / 2; // well inside each quarter circle
    EXPECT_EQ(pixels(c.left + in, c.top + in), fill);
    EXPECT_EQ(pixels(right - 1 - in, c.top + in), fill);
    EXPECT_EQ(pixels(c.left + in, bottom - 1 - in), fill);
    EXPECT_EQ(pixels(right - 1 - in, bottom - 1 - in), fill);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlainFill,
    ::testing::Values(FillCase{"Panel", 20, 20, 400, 300, 10, true},
                      FillCase{"CornersJustFit", 30, 40, 13, 13, 6, true}, // 12 < 13
                      FillCase{"BarAsHighAsTwoRadii", 30, 40, 60, 12, 6, false},
                      FillCase{"BarNarrowerThanTwoRadii", 30, 40, 8, 12, 5, false},
                      FillCase{"NoRadius", 30, 40, 50, 30, 0, false},
                      FillCase{"NegativeRadius", 30, 40, 50, 30, -4, false}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// What the plain path draws, given as Xlib calls with the values as the
// structures hold them: two bands and four pies when the corners fit, else
// one rectangle; the outline as four segments and four arcs (no check that
// they fit), or one rectangle without a radius. The path may draw the same
// pixels with other calls (its fill writes each pixel once), so the listed
// calls are drawn on the canvas as the reference; where the path still makes
// exactly these calls (`same_calls`), its log is compared as well. With the
// master switch off nothing smooth is made, however the style and
// TARN_ROUNDED ask.
struct CallCase {
    const char* name;
    bool paint;
    int radius, line_width;
    int left, top, right, bottom;
    bool same_calls;
    std::vector<std::string> calls;
};

class PlainCalls : public RoundedRectTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(PlainCalls, DrawWhatTheirReferenceCallsDraw) {
    const CallCase& c = GetParam();
    shape_calls::reset();
    // The reference calls are drawn twice and the second drawing is kept: in
    // the layer build, the pixels of a wide arc depend on whether GDI already
    // keeps the figure, so both drawings compared start from kept figures.
    shape_calls::draw_logged(display, pixmap, gc, c.calls);
    clear();
    shape_calls::draw_logged(display, pixmap, gc, c.calls);
    const Pixels reference = read();
    clear();
    shape_calls::logged_gc = gc;
    const ShapeStyle style = shape_style(c.radius, c.line_width);
    if (c.paint) {
        paint_rounded_rect(display, pixmap, gc, style,
                           orrery::Box{c.left, c.top, c.right, c.bottom});
    } else {
        fill_rounded_rect(display, pixmap, gc, style,
                          orrery::Box{c.left, c.top, c.right, c.bottom});
    }
    const Pixels drawn = read();
    int differing = 0;
    for (int y = 0; y < canvas_height; ++y) {
        for (int x = 0; x < canvas_width; ++x) {
            differing += drawn(x, y) != reference(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    if (c.same_calls) {
        EXPECT_EQ(shape_calls::log, c.calls);
    }
    EXPECT_EQ(shape_calls::create_pixmap, 0);
    EXPECT_EQ(shape_calls::create_image, 0);
    EXPECT_EQ(shape_calls::copy_area, 0);
    shape_calls::reset();
}

const std::string panel_arcs = "20,20,20,20,5760,5760 400,20,20,20,0,5760 "
                               "400,300,20,20,17280,5760 20,300,20,20,11520,5760";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, PlainCalls, ::testing::Values(
    CallCase{"PanelFill", false, 10, 1, 20, 20, 420, 320, false, {
        "XSetForeground 3366cc",
        "XFillRectangles 30,20,380,300 20,30,400,280",
        "XFillArcs " + panel_arcs}},
    CallCase{"PanelPaint", true, 10, 2, 20, 20, 420, 320, false, {
        "XSetForeground 3366cc",
        "XFillRectangles 30,20,380,300 20,30,400,280",
        "XFillArcs " + panel_arcs,
        "XSetForeground cc3300",
        "XChangeGC line_width 2",
        "XDrawSegments 30,20,410,20 420,30,420,310 20,30,20,310 30,320,410,320",
        "XDrawArcs " + panel_arcs}},
    CallCase{"NoRadiusFill", false, 0, 1, 30, 40, 80, 70, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 30,40,50,30"}},
    CallCase{"NoRadiusPaint", true, 0, 3, 30, 40, 80, 70, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 30,40,50,30",
        "XSetForeground cc3300",
        "XChangeGC line_width 3",
        "XDrawRectangle 30,40,50,30"}},
    CallCase{"NegativeRadiusPaint", true, -4, 1, 30, 40, 80, 70, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 30,40,50,30",
        "XSetForeground cc3300",
        "XChangeGC line_width 1",
        "XDrawRectangle 30,40,50,30"}},
    CallCase{"BarAsHighAsTwoRadii", false, 6, 1, 30, 40, 90, 52, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 30,40,60,12"}},
    CallCase{"BarNarrowerThanTwoRadii", false, 5, 1, 30, 40, 38, 52, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 30,40,8,12"}},
    CallCase{"OversizedRadiusPaint", true, 10, 1, 0, 0, 15, 15, true, {
        "XSetForeground 3366cc",
        "XFillRectangle 0,0,15,15",
        "XSetForeground cc3300",
        "XChangeGC line_width 1",
        "XDrawSegments 10,0,5,0 15,10,15,5 0,10,0,5 10,15,5,15",
        "XDrawArcs 0,0,20,20,5760,5760 -5,0,20,20,0,5760 -5,-5,20,20,17280,5760 "
        "0,-5,20,20,11520,5760"}},
    CallCase{"SmallPanelFill", false, 6, 1, 30, 40, 43, 53, false, {
        "XSetForeground 3366cc",
        "XFillRectangles 36,40,1,13 30,46,13,1",
        "XFillArcs 30,40,12,12,5760,5760 31,40,12,12,0,5760 31,41,12,12,17280,5760 "
        "30,41,12,12,11520,5760"}},
    CallCase{"PanelOverTheCanvasEdge", true, 12, 1, 400, 300, 500, 380, false, {
        "XSetForeground 3366cc",
        "XFillRectangles 412,300,76,80 400,312,100,56",
        "XFillArcs 400,300,24,24,5760,5760 476,300,24,24,0,5760 476,356,24,24,17280,5760 "
        "400,356,24,24,11520,5760",
        "XSetForeground cc3300",
        "XChangeGC line_width 1",
        "XDrawSegments 412,300,488,300 500,312,500,368 400,312,400,368 412,380,488,380",
        "XDrawArcs 400,300,24,24,5760,5760 476,300,24,24,0,5760 476,356,24,24,17280,5760 "
        "400,356,24,24,11520,5760"}},
    // Coordinates beyond 16 bits are stored as the 16-bit fields take them.
    CallCase{"SixteenBitFields", false, 10, 1, 32760, 10, 32960, 110, false, {
        "XSetForeground 3366cc",
        "XFillRectangles -32766,10,180,100 32760,20,200,80",
        "XFillArcs 32760,10,20,20,5760,5760 -32596,10,20,20,0,5760 "
        "-32596,90,20,20,17280,5760 32760,90,20,20,11520,5760"}}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });
// clang-format on

// Away from the corners every pixel of a rounded fill is written once: drawn
// with GXxor, a pixel written twice would be the background again.
TEST_F(RoundedRectTest, PlainFillWritesEachPixelBetweenTheCornersOnce) {
    constexpr int left = 20, top = 20, right = 420, bottom = 320, r = 10;
    XSetFunction(display, gc, GXxor);
    fill_rounded_rect(display, pixmap, gc, shape_style(r), orrery::Box{left, top, right, bottom});
    XSetFunction(display, gc, GXcopy);
    const Pixels pixels = read();
    int wrong = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const bool away_from_corners = (x >= left + 2 * r && x < right - 2 * r) ||
                                           (y >= top + 2 * r && y < bottom - 2 * r);
            wrong += away_from_corners && pixels(x, y) != (background ^ fill);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RoundedRectTest, InvertedOrEmptyBoxFillsNothing) {
    const ShapeStyle style = shape_style(0);
    fill_rounded_rect(display, pixmap, gc, style, orrery::Box{100, 100, 60, 140});
    fill_rounded_rect(display, pixmap, gc, style, orrery::Box{100, 100, 140, 60});
    fill_rounded_rect(display, pixmap, gc, style, orrery::Box{100, 100, 100, 140});
    const Pixels pixels = read();
    int touched = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            touched += pixels(x, y) != background;
        }
    }
    EXPECT_EQ(touched, 0);
}

TEST_F(RoundedRectTest, SquareOutlineReachesOnePixelBeyondTheFill) {
    paint_rounded_rect(display, pixmap, gc, shape_style(0), orrery::Box{10, 10, 30, 25});
    const Pixels pixels = read();
    for (int x = 10; x <= 30; ++x) {
        EXPECT_EQ(pixels(x, 10), stroke) << x;
        EXPECT_EQ(pixels(x, 25), stroke) << x;
        EXPECT_EQ(pixels(x, 9), background) << x;
        EXPECT_EQ(pixels(x, 26), background) << x;
    }
    for (int y = 10; y <= 25; ++y) {
        EXPECT_EQ(pixels(10, y), stroke) << y;
        EXPECT_EQ(pixels(30, y), stroke) << y;
        EXPECT_EQ(pixels(9, y), background) << y;
        EXPECT_EQ(pixels(31, y), background) << y;
    }
    EXPECT_EQ(pixels(11, 11), fill);
    EXPECT_EQ(pixels(29, 24), fill);
}

TEST_F(RoundedRectTest, RoundedOutlineHasStraightEdgesOnAllFourSides) {
    const int left = 40, top = 30, right = 140, bottom = 90, r = 8;
    paint_rounded_rect(display, pixmap, gc, shape_style(r), orrery::Box{left, top, right, bottom});
    const Pixels pixels = read();
    for (int x = left + r + 1; x < right - r; ++x) {
        EXPECT_EQ(pixels(x, top), stroke) << x;
        EXPECT_EQ(pixels(x, bottom), stroke) << x;
        EXPECT_EQ(pixels(x, top - 1), background) << x;
        EXPECT_EQ(pixels(x, bottom + 1), background) << x;
        EXPECT_EQ(pixels(x, top + 1), fill) << x;
    }
    for (int y = top + r + 1; y < bottom - r; ++y) {
        EXPECT_EQ(pixels(left, y), stroke) << y;
        EXPECT_EQ(pixels(right, y), stroke) << y;
        EXPECT_EQ(pixels(left - 1, y), background) << y;
        EXPECT_EQ(pixels(right + 1, y), background) << y;
        EXPECT_EQ(pixels(right - 1, y), fill) << y;
    }
    // The corners are arcs: the box's corner pixels stay untouched.
    EXPECT_EQ(pixels(left, top), background);
    EXPECT_EQ(pixels(right, bottom), background);
    EXPECT_EQ(pixels((left + right) / 2, (top + bottom) / 2), fill);
}

// r = 10 on a 15 x 15 box: the corners do not fit, so the fill is a plain
// rectangle, while the outline is still four segments (running backwards)
// and four arcs of radius 10.
TEST_F(RoundedRectTest, OversizedRadiusOutlineIsStillSegmentsAndArcs) {
    paint_rounded_rect(display, pixmap, gc, shape_style(10), orrery::Box{0, 0, 15, 15});
    const Pixels drawn = read();

    // The same drawing issued by hand, on a clean canvas.
    clear();
    GC own = XCreateGC(display, pixmap, 0, nullptr);
    XSetForeground(display, own, fill);
    XFillRectangle(display, pixmap, own, 0, 0, 15, 15);
    XSetForeground(display, own, stroke);
    XSetLineAttributes(display, own, 1, LineSolid, CapButt, JoinMiter);
    XSegment edges[] = {{10, 0, 5, 0}, {15, 10, 15, 5}, {0, 10, 0, 5}, {10, 15, 5, 15}};
    XDrawSegments(display, pixmap, own, edges, 4);
    XArc corners[] = {{0, 0, 20, 20, 90 * 64, 90 * 64},
                      {-5, 0, 20, 20, 0, 90 * 64},
                      {-5, -5, 20, 20, 270 * 64, 90 * 64},
                      {0, -5, 20, 20, 180 * 64, 90 * 64}};
    XDrawArcs(display, pixmap, own, corners, 4);
    XFreeGC(display, own);
    const Pixels expected = read();

    int differing = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            differing += drawn(x, y) != expected(x, y);
        }
    }
    EXPECT_EQ(differing, 0);

    // What any rasteriser agrees on: the corners of the square are filled,
    // not cut; the outline is not a square (no stroke at (15, 0), (0, 15),
    // (15, 15)); the right and bottom edges are drawn one pixel beyond.
    EXPECT_EQ(drawn(0, 0), fill);
    EXPECT_EQ(drawn(14, 0), fill);
    EXPECT_EQ(drawn(14, 14), fill);
    EXPECT_EQ(drawn(7, 7), fill);
    EXPECT_EQ(drawn(15, 0), background);
    EXPECT_EQ(drawn(0, 15), background);
    EXPECT_EQ(drawn(15, 15), background);
    for (int i = 6; i <= 9; ++i) {
        EXPECT_EQ(drawn(15, i), stroke) << i;
        EXPECT_EQ(drawn(i, 15), stroke) << i;
        EXPECT_EQ(drawn(i, 0), stroke) << i;
        EXPECT_EQ(drawn(0, i), stroke) << i;
    }
}

// The GC keeps what the last operation set: a line the caller draws next
// comes out in that colour and width.
TEST_F(RoundedRectTest, GcKeepsTheLastForegroundAndLineWidth) {
    struct Case {
        bool paint;
        int style_line_width;
        uint32_t colour;
        int width; // of the caller's horizontal line
    };
    const Case cases[] = {
        {false, 5, fill, 1}, // a fill leaves the line width alone
        {true, 3, stroke, 3},
        {true, 5, stroke, 5},
    };
    for (const Case& c : cases) {
        clear();
        XSetLineAttributes(display, gc, 1, LineSolid, CapButt, JoinMiter);
        const ShapeStyle style = shape_style(6, c.style_line_width);
        if (c.paint) {
            paint_rounded_rect(display, pixmap, gc, style, orrery::Box{10, 10, 60, 40});
        } else {
            fill_rounded_rect(display, pixmap, gc, style, orrery::Box{10, 10, 60, 40});
        }
        XDrawLine(display, pixmap, gc, 100, 200, 200, 200);
        const Pixels pixels = read();
        const int half = c.width / 2;
        for (int y = 200 - half; y <= 200 + half; ++y) {
            EXPECT_EQ(pixels(150, y), c.colour) << "row " << y << ", width " << c.width;
        }
        EXPECT_EQ(pixels(150, 200 - half - 1), background) << "width " << c.width;
        EXPECT_EQ(pixels(150, 200 + half + 1), background) << "width " << c.width;
    }
}

} // namespace
