// X arcs as GDI radials: the rounded end points, the full-ellipse rule, and
// arcs whose end points round to one pixel.
#include "graphics/arc_geometry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

using namespace tarn::xlayer;

namespace {

struct EndpointCase {
    const char* label;
    int32_t x, y;
    uint32_t width, height;
    int32_t angle1, angle2;
    POINT start, end;
};

std::ostream& operator<<(std::ostream& out, const EndpointCase& c) {
    return out << c.label;
}

class ArcEndpointsTest : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(ArcEndpointsTest, RoundsThePointsOnTheEllipse) {
    const EndpointCase& c = GetParam();
    ArcRadials r = arc_endpoints(c.x, c.y, c.width, c.height, c.angle1, c.angle2);
    EXPECT_EQ(r.start.x, c.start.x);
    EXPECT_EQ(r.start.y, c.start.y);
    EXPECT_EQ(r.end.x, c.end.x);
    EXPECT_EQ(r.end.y, c.end.y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcEndpointsTest,
    ::testing::Values(
        //           label             x   y   w    h    angle1    angle2    start      end
        EndpointCase{"quarter",        0,  0,  100, 100, 0,        90 * 64,  {100, 50}, {50, 0}},
        EndpointCase{"half from 90",   10, 20, 40,  20,  90 * 64,  180 * 64, {30, 20},  {30, 40}},
        EndpointCase{"clockwise",      0,  0,  100, 100, 0,        -90 * 64, {100, 50}, {50, 100}},
        EndpointCase{"no extent",      0,  0,  100, 100, 45 * 64,  0,        {85, 15},  {85, 15}},
        EndpointCase{"halves away",    0,  -3, 3,   3,   0,        90 * 64,  {3, -2},   {2, -3}},
        // angle1 + angle2 beyond 32 bits: the sum is taken in 64 bits (in 32
        // bits it would wrap to -33554431 degrees, near the top).
        EndpointCase{"sum overflows",  0,  0,  100, 100, INT32_MAX, 64,      {52, 100}, {53, 100}},
        // Far from the origin the points are clamped to int.
        EndpointCase{"huge box",       INT32_MAX, 0, 0xFFFFFFFFu, 10, 0, 90 * 64,
                                                                             {INT32_MAX, 5},
                                                                             {INT32_MAX, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST(ArcEndpoints, CoincidingPointsMoveOutAlongTheirTrueDirections) {
    // 1/64 degree on a 100 x 100 circle: both ends round to (100, 50).
    ArcRadials tiny = arc_endpoints(0, 0, 100, 100, 0, 1);
    EXPECT_FALSE(tiny.start.x == tiny.end.x && tiny.start.y == tiny.end.y);
    EXPECT_GT(tiny.start.x, 100); // further out to the right
    EXPECT_NEAR(tiny.start.y, 50, 1);
    EXPECT_LT(tiny.end.y, tiny.start.y); // the end lies counter-clockwise, above
    // 359 degrees from 330 on 70 x 50: ends round to one pixel too.
    ArcRadials most = arc_endpoints(0, 0, 70, 50, 330 * 64, 359 * 64);
    EXPECT_FALSE(most.start.x == most.end.x && most.start.y == most.end.y);
}

TEST(ArcEndpoints, FlatEllipsesKeepTheirSweepsApart) {
    // Near the tips of a very flat ellipse, directions 1/64 degree apart
    // round to one point, to two points on one radial, or to two points
    // turning the other way, even when moved out. GDI must still see two
    // radials, the end on the side of the start that the arc turns to.
    for (uint32_t height : {1u, 2u, 3u}) {
        for (int32_t tip : {0, 180 * 64}) {
            for (int32_t angle1 = tip - 200; angle1 <= tip + 200; ++angle1) {
                for (int32_t angle2 : {1, -1, 2, full_turn - 1, -(full_turn - 1)}) {
                    ArcRadials r = gdi_radials(0, 0, 65535, height, angle1, angle2);
                    // Seen from the centre, y down: a negative cross product
                    // puts the end counter-clockwise of the start.
                    double sx = r.start.x - 32767.5, sy = r.start.y - height * 0.5;
                    double ex = r.end.x - 32767.5, ey = r.end.y - height * 0.5;
                    double cross = sx * ey - sy * ex;
                    bool short_sweep = std::abs(angle2) < full_turn / 2;
                    ASSERT_NE(cross, 0) << height << " " << angle1 << " " << angle2;
                    ASSERT_EQ(cross < 0, short_sweep) << height << " " << angle1 << " " << angle2;
                }
            }
        }
    }
}

// Pixels a GDI arc, pie or chord draws for an X arc, with a one-pixel pen.
enum class Shape { arc, pie, chord };

int pixels_drawn(Shape shape, int32_t x, int32_t y, uint32_t w, uint32_t h, int32_t a1,
                 int32_t a2) {
    constexpr int side = 128;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    ArcBox box = arc_box(x, y, w, h);
    ArcRadials r = gdi_radials(x, y, w, h, a1, a2);
    switch (shape) {
    case Shape::arc:
        Arc(dc, box.left, box.top, box.right, box.bottom, r.start.x, r.start.y, r.end.x, r.end.y);
        break;
    case Shape::pie:
        Pie(dc, box.left, box.top, box.right, box.bottom, r.start.x, r.start.y, r.end.x, r.end.y);
        break;
    case Shape::chord:
        Chord(dc, box.left, box.top, box.right, box.bottom, r.start.x, r.start.y, r.end.x, r.end.y);
        break;
    }
    GdiFlush();
    int count = 0;
    for (int i = 0; i < side * side; ++i) {
        count += static_cast<uint32_t*>(bits)[i] != 0;
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_bitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return count;
}

TEST(ArcEndpoints, ATinyExtentDrawsATinyArc) {
    // The whole circle's outline has about 284 pixels; X draws one.
    for (int32_t start : {0, 45 * 64, 90 * 64, 180 * 64, 270 * 64, 300 * 64}) {
        EXPECT_LE(pixels_drawn(Shape::arc, 10, 10, 100, 100, start, 1), 3) << start;
        EXPECT_LE(pixels_drawn(Shape::arc, 10, 10, 100, 100, start, -1), 3) << start;
        EXPECT_LE(pixels_drawn(Shape::pie, 10, 10, 100, 100, start, 1), 60) << start;
        EXPECT_LE(pixels_drawn(Shape::chord, 10, 10, 100, 100, start, 1), 12) << start;
    }
}

TEST(ArcEndpoints, AnAlmostFullExtentDrawsAlmostTheWholeEllipse) {
    int whole = pixels_drawn(Shape::arc, 10, 10, 70, 50, 0, full_turn);
    ASSERT_GT(whole, 150);
    for (int32_t start : {0, 90 * 64, 200 * 64, 330 * 64}) {
        EXPECT_GE(pixels_drawn(Shape::arc, 10, 10, 70, 50, start, 359 * 64), whole - 4) << start;
        EXPECT_GE(pixels_drawn(Shape::arc, 10, 10, 70, 50, start, -359 * 64), whole - 4) << start;
        EXPECT_GE(pixels_drawn(Shape::chord, 10, 10, 70, 50, start, 359 * 64), 2000) << start;
    }
}

TEST(ArcEndpoints, FullTurnsAreTheWholeEllipse) {
    EXPECT_TRUE(is_full_ellipse(full_turn));
    EXPECT_TRUE(is_full_ellipse(-full_turn));
    EXPECT_TRUE(is_full_ellipse(INT32_MIN));
    EXPECT_FALSE(is_full_ellipse(full_turn - 1));
    EXPECT_FALSE(is_full_ellipse(0));
}

TEST(ArcEndpoints, BoxesIncludeTheirFarEdges) {
    ArcBox b = arc_box(10, 20, 4, 3);
    EXPECT_EQ(b.right, 15);
    EXPECT_EQ(b.bottom, 24);
    ArcBox far = arc_box(INT32_MAX - 2, -5, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(far.right, INT32_MAX);
    EXPECT_EQ(far.bottom, INT32_MAX);
}

} // namespace
