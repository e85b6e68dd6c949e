// Pixel rules of lines, rectangles and polygons, cosmetic and geometric.
#include "canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using tarn::test::Canvas;
using tarn::test::eight_connected;
using tarn::test::Pixels;

namespace {

// Draws lines, rectangles and polygons through GDI on small canvases of one background colour and
// reads the pixels back. Thin lines are compared with tables of end points and pixel counts or
// sets, while wide and dashed pens are checked by probing chosen pixels and by counting along a
// row or column. In many of the tests a scoped holder keeps the pen selected while the test draws.
// The last tests change the raster operation and look at which calls obey it.
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t ink = 0x302010; // the pixel of RGB(0x30, 0x20, 0x10)

// Finds pixels by their difference from the background, so anything painted in the background
// colour goes unseen.
Pixels drawn(Canvas& canvas, uint32_t background = white) {
    Pixels pixels;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) != background) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// A DC with a pen of `ink` and the null brush selected, for the life of a test.
struct Pen {
    // Takes over the pen, which callers create in the argument itself. The null brush keeps closed
    // figures from filling their inside.
    Pen(HDC dc_, HPEN pen_) : dc(dc_), pen(pen_) {
        old_pen = SelectObject(dc, pen);
        old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
    // Needs the DC to be alive still, so a Pen has to be declared after its Canvas: locals are
    // destroyed in reverse order. The pen is deselected before it is deleted, since a selected pen
    // cannot be deleted.
    ~Pen() {
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(pen);
    }
    HDC dc;
    HPEN pen;
    HGDIOBJ old_pen, old_brush;
};

// `style` adds the dash, cap and join bits. The caller owns the result and usually hands it to a
// Pen.
HPEN geometric(int width, DWORD style) {
    LOGBRUSH lb{BS_SOLID, RGB(0x30, 0x20, 0x10), 0};
    return ExtCreatePen(PS_GEOMETRIC | style, static_cast<DWORD>(width), &lb, 0, nullptr);
}

} // namespace

TEST(CosmeticLines, EndOneShortAndStayConnected) {
    struct Case {
        POINT from, to;
        int pixels;
    };
    // The count is the longer of the two distances: 17 across and 6 down give 17 pixels. The last
    // line covers x from -10 to 9, of which 0 to 9 lie on the canvas, hence 10.
    const Case cases[] = {
        {{0, 0}, {5, 0}, 5},   {{0, 0}, {0, 5}, 5},   {{0, 0}, {5, 5}, 5}, {{5, 5}, {0, 0}, 5},
        {{2, 9}, {19, 3}, 17}, {{19, 3}, {2, 9}, 17}, {{4, 4}, {4, 4}, 0}, {{-10, 2}, {10, 2}, 10},
    };
    for (const Case& c : cases) {
        Canvas canvas(24, 12, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), CreatePen(PS_SOLID, 1, RGB(0x30, 0x20, 0x10)));
        MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
        Pixels pixels = drawn(canvas);
        SCOPED_TRACE(::testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(static_cast<int>(pixels.size()), c.pixels);
        EXPECT_EQ(pixels.count({c.to.x, c.to.y}), 0u) << "the last point is not drawn";
        // A start point left of the canvas, or a line of no length, leaves no first pixel to look
        // for.
        if (c.pixels > 0 && c.from.x >= 0) {
            EXPECT_EQ(pixels.count({c.from.x, c.from.y}), 1u);
        }
        // The line of no length comes through here too, so an empty set has to count as connected.
        EXPECT_TRUE(eight_connected(pixels));
        for (auto [x, y] : pixels) {
            EXPECT_EQ(canvas.at(x, y), ink);
        }
        // The position moves to the end point although its pixel was left out, so a following
        // LineTo would begin by drawing it.
        POINT cp{};
        GetCurrentPositionEx(canvas.dc(), &cp);
        EXPECT_EQ(cp.x, c.to.x);
        EXPECT_EQ(cp.y, c.to.y);
    }
}

TEST(CosmeticLines, HalfwayBetweenTwoPixelsTakeTheUpperOrTheLeftOne) {
    // Each line passes halfway between two pixels once; the pixels are
    // relative to (10, 4).
    struct Case {
        POINT from, to;
        Pixels pixels;
    };
    // For (0, 0) to (4, 1) the true heights at x = 1, 2 and 3 are 0.25, 0.5 and 0.75, which give
    // rows 0, 0 and 1. The tie at x = 2 falls to row 0 in the reverse direction as well, so the
    // two directions differ just in which end point is missing.
    const Case cases[] = {
        // Mostly horizontal: the upper of the two at x = 2.
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {{0, 1}, {4, 0}, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
        {{4, 0}, {0, 1}, {{4, 0}, {3, 0}, {2, 0}, {1, 1}}},
        // Mostly vertical: the left of the two at y = 2.
        {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {{1, 4}, {0, 0}, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
        {{1, 0}, {0, 4}, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        {{0, 4}, {1, 0}, {{0, 4}, {0, 3}, {0, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(24, 12, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), CreatePen(PS_SOLID, 1, RGB(0x30, 0x20, 0x10)));
        MoveToEx(canvas.dc(), 10 + c.from.x, 4 + c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), 10 + c.to.x, 4 + c.to.y));
        Pixels expected;
        // Offsets of 0 to 4 land on x from 10 to 14 and y from 4 to 8, well inside the canvas, so
        // clipping plays no part.
        for (auto [x, y] : c.pixels) {
            expected.insert({10 + x, 4 + y});
        }
        EXPECT_EQ(drawn(canvas), expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

TEST(CosmeticLines, DiagonalVisitsTheDiagonal) {
    Canvas canvas(8, 8, tarn::test::RowOrder::top_down, white);
    Pen pen(canvas.dc(), CreatePen(PS_SOLID, 1, 0));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 6, 6);
    // (6, 6) is the end point and stays white.
    EXPECT_EQ(drawn(canvas), (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

TEST(CosmeticLines, PolylineJoinsSegmentsAndLeavesOutOnlyTheLastPoint) {
    Canvas canvas(10, 10, tarn::test::RowOrder::top_down, white);
    Pen pen(canvas.dc(), CreatePen(PS_SOLID, 1, RGB(0x30, 0x20, 0x10)));
    SetROP2(canvas.dc(), R2_XORPEN); // a pixel painted twice would vanish
    POINT points[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    ASSERT_TRUE(Polyline(canvas.dc(), points, 4));
    Pixels pixels = drawn(canvas);
    // Three segments of 4 pixels each. A segment leaves its end point to the next one, so the
    // corners are painted once.
    EXPECT_EQ(pixels.size(), 12u);
    EXPECT_EQ(pixels.count({5, 1}), 1u);
    EXPECT_EQ(pixels.count({1, 5}), 0u);
    // A single point makes no segment, and the call reports failure.
    EXPECT_FALSE(Polyline(canvas.dc(), points, 1));
}

TEST(Rectangles, OneEdgeOfPixelsExcludingRightAndBottom) {
    struct Case {
        RECT box;
        int outline;  // pixels in the pen colour
        int interior; // pixels in the brush colour
    };
    // The box of 5 x 4 has 20 pixels, and taking away the 6 inside leaves 14 for the pen. A box
    // one pixel wide is outline throughout, and one of no width paints nothing, yet the call still
    // succeeds.
    const Case cases[] = {
        {{10, 10, 15, 14}, 14, 6}, // 5 x 4 pixels on the pen, 3 x 2 inside
        {{2, 2, 3, 3}, 1, 0},      {{3, 3, 4, 8}, 5, 0},
        {{15, 14, 10, 10}, 14, 6}, // corners in either order
        {{5, 5, 5, 9}, 0, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 20, tarn::test::RowOrder::top_down, white);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x30, 0x20, 0x10));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xFF));
        HGDIOBJ old_pen = SelectObject(canvas.dc(), pen);
        HGDIOBJ old_brush = SelectObject(canvas.dc(), brush);
        ASSERT_TRUE(Rectangle(canvas.dc(), c.box.left, c.box.top, c.box.right, c.box.bottom));
        SCOPED_TRACE(::testing::Message() << c.box.left << "," << c.box.top << "," << c.box.right
                                          << "," << c.box.bottom);
        EXPECT_EQ(canvas.count(ink), c.outline);
        EXPECT_EQ(canvas.count(0x0000FF), c.interior);
        // Both cases with 14 outline pixels describe the same box, so fixed probes serve for
        // either. (14, 13) is its last pixel, next to the excluded column 15 and row 14.
        if (c.outline == 14) {
            EXPECT_EQ(canvas.at(10, 10), ink);
            EXPECT_EQ(canvas.at(14, 13), ink);
            EXPECT_EQ(canvas.at(15, 13), white);
            EXPECT_EQ(canvas.at(14, 14), white);
            EXPECT_EQ(canvas.at(11, 11), 0x0000FFu);
        }
        SelectObject(canvas.dc(), old_pen);
        SelectObject(canvas.dc(), old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(Rectangles, WithoutAPenTheFillIsOnePixelSmaller) {
    Canvas canvas(10, 10, tarn::test::RowOrder::top_down, white);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc(), 2, 2, 6, 7);
    // With a pen the box would cover 4 x 5 pixels. Without one the fill also gives up the last
    // column and row, leaving x from 2 to 4 and y from 2 to 5.
    EXPECT_EQ(canvas.count(0u), 3 * 4);
    EXPECT_EQ(canvas.at(2, 2), 0u);
    EXPECT_EQ(canvas.at(4, 5), 0u);
    EXPECT_EQ(canvas.at(5, 5), white);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Polygons, SelfIntersectingStarHasAHoleUnderAlternateFill) {
    // A pentagram around (50, 50).
    POINT star[] = {{50, 10}, {74, 82}, {12, 37}, {88, 37}, {26, 82}};
    struct Case {
        int mode;
        bool centre_filled;
    };
    for (Case c : {Case{ALTERNATE, false}, Case{WINDING, true}}) {
        Canvas canvas(100, 100, tarn::test::RowOrder::top_down, white);
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(canvas.dc(), c.mode);
        ASSERT_TRUE(Polygon(canvas.dc(), star, 5));
        EXPECT_EQ(canvas.at(50, 50) == 0u, c.centre_filled) << "mode " << c.mode;
        // The tips are enclosed once, so both modes fill them.
        EXPECT_EQ(canvas.at(50, 20), 0u) << "the top point";
        EXPECT_EQ(canvas.at(20, 38), 0u) << "the left point";
        EXPECT_EQ(canvas.at(5, 5), white);
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(Polygons, OutlineCoversEveryVertexAndFillTheInside) {
    Canvas canvas(20, 20, tarn::test::RowOrder::top_down, white);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xFF));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    POINT triangle[] = {{2, 2}, {16, 2}, {2, 16}};
    Polygon(canvas.dc(), triangle, 3);
    // Polygon closes the figure, so the last vertex is painted too, unlike the end of a Polyline.
    // The outline is black because the canvas still has its default pen.
    for (const POINT& p : triangle) {
        EXPECT_EQ(canvas.at(p.x, p.y), 0u);
    }
    // The slanted edge runs where x + y = 18, so (5, 5) lies inside and (12, 12) outside.
    EXPECT_EQ(canvas.at(5, 5), 0x0000FFu);
    EXPECT_EQ(canvas.at(12, 12), white);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

TEST(GeometricPens, WidthAndCaps) {
    struct Case {
        DWORD cap;
        int left, right; // extent of the centre row
        bool corner;     // whether the cap reaches the corner pixel (8, 18)
    };
    // Half of the width is 2.5, so a cap stretches the line from 10..30 to 7.5..32.5, which holds
    // columns 8 to 32. The corner (8, 18) is about 2.83 from the end point (10, 20), too far for
    // the round cap but within the square one.
    const Case cases[] = {
        {PS_ENDCAP_FLAT, 10, 29, false},
        {PS_ENDCAP_SQUARE, 8, 32, true},
        {PS_ENDCAP_ROUND, 8, 32, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), geometric(5, c.cap));
        MoveToEx(canvas.dc(), 10, 20, nullptr);
        LineTo(canvas.dc(), 30, 20);
        SCOPED_TRACE(c.cap);
        int column = 0;
        for (int y = 0; y < 40; ++y) {
            column += canvas.at(20, y) == ink ? 1 : 0;
        }
        EXPECT_EQ(column, 5) << "width";
        // Rows 18 and 22 are the outermost of the five, so together with the count they show that
        // the stroke is centred on row 20.
        EXPECT_EQ(canvas.at(18, 18), ink);
        EXPECT_EQ(canvas.at(18, 22), ink);
        EXPECT_EQ(canvas.at(c.left, 20), ink);
        EXPECT_EQ(canvas.at(c.left - 1, 20), white);
        EXPECT_EQ(canvas.at(c.right, 20), ink);
        EXPECT_EQ(canvas.at(c.right + 1, 20), white);
        EXPECT_EQ(canvas.at(8, 18) == ink, c.corner);
    }
}

TEST(GeometricPens, EvenWidthsAreExact) {
    for (int width : {2, 3, 4, 8}) {
        Canvas canvas(40, 40, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), geometric(width, PS_ENDCAP_FLAT));
        MoveToEx(canvas.dc(), 20, 5, nullptr);
        LineTo(canvas.dc(), 20, 35);
        int row = 0;
        for (int x = 0; x < 40; ++x) {
            row += canvas.at(x, 20) == ink ? 1 : 0;
        }
        EXPECT_EQ(row, width);
        // The single row above could be right by chance; the total also shows that the stroke has
        // this width over its 30 rows, 5 to 34. For width 4 that makes 120 pixels.
        EXPECT_EQ(canvas.count(ink), width * 30);
    }
}

TEST(GeometricPens, Joins) {
    struct Case {
        DWORD join;
        bool tip;   // (32, 7): only a mitre reaches the corner
        bool inner; // (32, 8): a mitre or a round join
    };
    // Half of the width is 3, so the outer edges meet at (33, 7). From the vertex (30, 10), pixel
    // (32, 8) is about 2.83 away and within a round join, while (32, 7) is about 3.6 away and
    // outside it. A bevel cuts straight from (30, 7) to (33, 10), which leaves out both but keeps
    // (31, 9).
    const Case cases[] = {
        {PS_JOIN_MITER, true, true},
        {PS_JOIN_ROUND, false, true},
        {PS_JOIN_BEVEL, false, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), geometric(6, PS_ENDCAP_FLAT | c.join));
        POINT corner[] = {{10, 10}, {30, 10}, {30, 30}};
        Polyline(canvas.dc(), corner, 3);
        SCOPED_TRACE(c.join);
        EXPECT_EQ(canvas.at(32, 7) == ink, c.tip);
        EXPECT_EQ(canvas.at(32, 8) == ink, c.inner);
        EXPECT_EQ(canvas.at(31, 9), ink) << "every join covers the corner near the vertex";
        // The stroke takes rows 7 to 12: the upper edge is painted and the lower one is not.
        EXPECT_EQ(canvas.at(20, 7), ink);
        EXPECT_EQ(canvas.at(20, 13), white);
    }
}

TEST(DashedPens, LeaveRegularGaps) {
    // On/off run lengths along the row y = 20 of a horizontal line.
    auto runs = [](Canvas& canvas) {
        std::vector<int> lengths;
        // Starting as if on a dash makes even entries dashes and odd ones gaps. Were the first
        // pixel blank, the list would begin with a 0.
        bool on = true;
        int length = 0;
        for (int x = 0; x < 120; ++x) {
            bool set = canvas.at(x, 20) == ink;
            if (set != on) {
                lengths.push_back(length);
                on = set;
                length = 0;
            }
            ++length;
        }
        // The run still open at the end of the scan is dropped, since it may be cut short.
        return lengths;
    };
    struct Case {
        HPEN pen;
        int width;
    };
    std::vector<std::vector<int>> patterns;
    // All three pens are made before the loop starts, and each is deleted by the Pen that takes it
    // over.
    for (Case c : {Case{CreatePen(PS_DASH, 1, RGB(0x30, 0x20, 0x10)), 1},
                   Case{geometric(1, PS_DASH | PS_ENDCAP_FLAT), 1},
                   Case{geometric(3, PS_DASH | PS_ENDCAP_FLAT), 3}}) {
        Canvas canvas(130, 40, tarn::test::RowOrder::top_down, white);
        Pen pen(canvas.dc(), c.pen);
        MoveToEx(canvas.dc(), 0, 20, nullptr);
        // Ends beyond the 120 columns scanned, so the end of the line is never mistaken for a gap.
        LineTo(canvas.dc(), 125, 20);
        std::vector<int> lengths = runs(canvas);
        ASSERT_GE(lengths.size(), 4u);
        EXPECT_GT(lengths[1], 0) << "a gap";
        EXPECT_EQ(lengths[0], lengths[2]) << "dashes repeat";
        EXPECT_EQ(lengths[1], lengths[3]) << "gaps repeat";
        // lengths[0] is also the first column of the first gap. For width 3 the row probed is 19,
        // the upper edge of the stroke, and for width 1 it is 20 itself.
        EXPECT_EQ(canvas.at(lengths[0], 20 - c.width / 2), white) << "the gap spans the width";
        patterns.push_back({lengths[0], lengths[1]});
    }
    // Compares the two geometric pens, of widths 3 and 1; the cosmetic pattern at index 0 is left
    // out.
    EXPECT_EQ(patterns[2][0], 3 * patterns[1][0]) << "geometric dashes scale with the width";
    EXPECT_EQ(patterns[2][1], 3 * patterns[1][1]);
}

// The pattern runs on along a polyline from its first point, however much of
// the polyline lies outside the bitmap: what shows is the same as on a
// bitmap large enough for all of it.
TEST(DashedPens, CarryOnThroughSegmentsOutsideTheBitmap) {
    const POINT points[] = {{-100, 10}, {-10, 10}, {-10, 14}, {30, 14}, {30, 2}, {-60, 2}, {5, 9}};
    // Moves the leftmost point from -100 to 20 and the rightmost from 30 to 150, so the whole
    // polyline fits on the large canvas of 160 columns.
    constexpr int shift = 120;
    Canvas small(40, 20, tarn::test::RowOrder::top_down, white);
    Canvas large(40 + shift, 20, tarn::test::RowOrder::top_down, white);
    std::vector<POINT> shifted;
    for (const POINT& p : points) {
        shifted.push_back(POINT{p.x + shift, p.y});
    }
    for (int style : {PS_DOT, PS_DASHDOT}) {
        SCOPED_TRACE(style);
        // Both canvases serve for each style, so the previous pattern has to be wiped first.
        small.fill(white);
        large.fill(white);
        Pen on_small(small.dc(), CreatePen(style, 1, RGB(0x30, 0x20, 0x10)));
        Pen on_large(large.dc(), CreatePen(style, 1, RGB(0x30, 0x20, 0x10)));
        Polyline(small.dc(), points, 7);
        Polyline(large.dc(), shifted.data(), 7);
        int differing = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                differing += small.at(x, y) != large.at(x + shift, y);
            }
        }
        // Two blank canvases would match as well, so this makes sure that something was painted.
        EXPECT_GT(drawn(small).size(), 20u);
        EXPECT_EQ(differing, 0);
    }
}

TEST(RasterOperations, EachBinaryModeOnAKnownPixel) {
    const uint32_t d = 0x00F0CC0A; // destination pixel
    const uint32_t p = 0x00AA5533; // pen pixel
    // The complements set the unused top byte, which a pixel must keep at zero: ~p is 0xFF55AACC
    // and becomes 0x0055AACC. Modes without a complement need no mask; d ^ p, for one, is
    // 0x005A9939.
    const uint32_t m = 0x00FFFFFF;
    const std::pair<int, uint32_t> cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, ~(d | p) & m},
        {R2_MASKNOTPEN, d & ~p & m},
        {R2_NOTCOPYPEN, ~p & m},
        {R2_MASKPENNOT, p & ~d & m},
        {R2_NOT, ~d & m},
        {R2_XORPEN, d ^ p},
        {R2_NOTMASKPEN, ~(d & p) & m},
        {R2_MASKPEN, d & p},
        {R2_NOTXORPEN, ~(d ^ p) & m},
        {R2_NOP, d},
        {R2_MERGENOTPEN, (d | ~p) & m},
        {R2_COPYPEN, p},
        {R2_MERGEPENNOT, (p | ~d) & m},
        {R2_MERGEPEN, d | p},
        {R2_WHITE, m},
    };
    for (auto [rop, expected] : cases) {
        Canvas canvas(6, 6, tarn::test::RowOrder::top_down, d);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xAA, 0x55, 0x33));
        HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0x55, 0x33));
        HGDIOBJ old_pen = SelectObject(canvas.dc(), pen);
        HGDIOBJ old_brush = SelectObject(canvas.dc(), brush);
        // SetROP2 returns the mode it replaces, here the default of a new DC.
        EXPECT_EQ(SetROP2(canvas.dc(), rop), R2_COPYPEN);
        MoveToEx(canvas.dc(), 1, 1, nullptr);
        LineTo(canvas.dc(), 2, 1); // the pen: pixel (1, 1)
        // With a pen selected the 2 x 2 box would be outline alone; the null pen leaves one pixel,
        // painted by the brush.
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        Rectangle(canvas.dc(), 3, 3, 5, 5); // the brush: pixel (3, 3)
        EXPECT_EQ(canvas.at(1, 1), expected) << "pen, mode " << rop;
        EXPECT_EQ(canvas.at(3, 3), expected) << "brush, mode " << rop;
        EXPECT_EQ(canvas.at(0, 0), d);
        EXPECT_TRUE(canvas.top_bytes_clear());
        SelectObject(canvas.dc(), old_pen);
        SelectObject(canvas.dc(), old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(RasterOperations, FillRectSetPixelAndBitBltIgnoreThem) {
    // Each of these modes would show if it were obeyed: R2_NOP would leave the old pixels,
    // R2_BLACK would give 0, and the other two would mix in the destination.
    for (int rop : {R2_XORPEN, R2_NOP, R2_NOT, R2_BLACK}) {
        Canvas canvas(8, 8, tarn::test::RowOrder::top_down, 0x00F0CC0A);
        Canvas source(8, 8, tarn::test::RowOrder::top_down, 0x00123456);
        SetROP2(canvas.dc(), rop);
        HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0x55, 0x33));
        RECT r{0, 0, 2, 2};
        FillRect(canvas.dc(), &r, brush);
        SetPixelV(canvas.dc(), 4, 4, RGB(1, 2, 3));
        // BitBlt takes its raster operation as an argument, so the mode of the DC has no say.
        BitBlt(canvas.dc(), 6, 6, 2, 2, source.dc(), 0, 0, SRCCOPY);
        EXPECT_EQ(canvas.at(1, 1), 0x00AA5533u) << rop;
        EXPECT_EQ(canvas.at(4, 4), 0x00010203u) << rop;
        // A COLORREF holds red in its low byte, so the pixel 0x00010203 reads back as 0x00030201.
        EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), RGB(1, 2, 3));
        EXPECT_EQ(canvas.at(7, 7), 0x00123456u) << rop;
        DeleteObject(brush);
    }
}
