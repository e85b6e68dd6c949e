// The drawing calls' pixels: rectangles, lines, point lists, arcs, text,
// area copies, and what caller errors leave untouched.
#include "graphics_fixture.h"

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

namespace tarn::test {
namespace {

// Nonzero, so a pixel drawn with it stands apart from the 0 of a blank pixmap. Painting with gc(0)
// is how the tests wipe the target between two shapes.
constexpr uint32_t ink = 0x123456;
// Valid coordinates run from 0 to 39. The clipped cases below spell out 39 as the last column or
// row, so a new size means new expected sets.
constexpr int side = 40;

// Gives each test its own blank target and a GC drawing in ink. GoogleTest builds a new fixture
// object per test, so a test may change or wipe either without affecting the next one.
class DrawingTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        target = pixmap(side, side);
        pen = gc(ink);
    }

    // Reads back the whole target. The base call must be qualified, because this overload without
    // arguments hides the base's version of the same name.
    PixelSet drawn() { return GraphicsTest::drawn(target, side, side); }

    Pixmap target = 0;
    GC pen = nullptr;
};

// One drawing call and the exact pixels it must set on an empty pixmap.
struct ShapeCase {
    const char* label;
    // Receives the fixture's display, target and pen in that order. The test expects it to return
    // 1 even when the shape turns out empty.
    std::function<int(Display*, Drawable, GC)> draw;
    // Compared as a whole set, so a stray pixel fails the case just as a missing one does.
    PixelSet expected;
};

// GoogleTest finds this through the argument's namespace and prints the label when a case fails.
// The test names themselves carry only the case's index.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
    return out << c.label;
}

PixelSet points(std::initializer_list<std::pair<int, int>> list) {
    return PixelSet(list);
}

// The four bounds are inclusive. Corners are inserted by both loops and the set keeps them once:
// outline(10, 10, 14, 13) is 5 by 4 pixels, so 2 * 5 + 2 * 4 - 4 = 14 entries.
PixelSet outline(int left, int top, int right, int bottom) {
    PixelSet set;
    for (int x = left; x <= right; ++x) {
        set.insert({x, top});
        set.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        set.insert({left, y});
        set.insert({right, y});
    }
    return set;
}

class ShapeTest : public DrawingTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, SetsExactlyThesePixels) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(c.draw(display, target, pen), 1);
    EXPECT_EQ(drawn(), c.expected);
    // The set comparison covers positions only, so the colour needs a check of its own. The
    // assertion stops at the first wrong pixel instead of reporting a whole shape.
    for (const auto& [x, y] : c.expected) {
        ASSERT_EQ(pixel(target, x, y), ink) << x << "," << y;
    }
}

// Read in both coordinate modes below. Absolute, it turns down at (3, 0) to (3, 3); relative, the
// last entry is a step from (3, 0) to (6, 3), which makes a diagonal.
XPoint corner_path[] = {{0, 0}, {3, 0}, {3, 3}};
// Only the first entry is a position; the others are steps. The running sums are (5, 5), (6, 5),
// (6, 7) and (3, 6).
XPoint relative_points[] = {{5, 5}, {1, 0}, {0, 2}, {-3, -1}};
XRectangle two_fills[] = {{1, 1, 2, 2}, {10, 10, 1, 3}};
// Both ends of a segment are drawn, so these give three pixels each.
XSegment two_segments[] = {{0, 0, 2, 0}, {5, 5, 5, 7}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"outline covers width + 1 by height + 1",
                  [](Display* d, Drawable t, GC g) { return XDrawRectangle(d, t, g, 10, 10, 4, 3); },
                  outline(10, 10, 14, 13)},
        ShapeCase{"fill covers width by height",
                  [](Display* d, Drawable t, GC g) { return XFillRectangle(d, t, g, 10, 10, 4, 3); },
                  block(10, 10, 13, 12)},
        ShapeCase{"fill of width 0 draws nothing",
                  [](Display* d, Drawable t, GC g) { return XFillRectangle(d, t, g, 10, 10, 0, 3); },
                  {}},
        ShapeCase{"fill clipped by the drawable's edge",
                  [](Display* d, Drawable t, GC g) { return XFillRectangle(d, t, g, -2, 37, 4, 9); },
                  block(0, 37, 1, 39)},
        ShapeCase{"fill with an extent past 32 bits",
                  [](Display* d, Drawable t, GC g) {
                      // In 32 bits 30 + UINT_MAX wraps to 29, which would put the right edge left
                      // of the start. The fill has to reach the drawable's edge instead, 10 by 2
                      // pixels.
                      return XFillRectangle(d, t, g, 30, 38, UINT_MAX, UINT_MAX); },
                  block(30, 38, 39, 39)},
        ShapeCase{"fills, one realisation each",
                  [](Display* d, Drawable t, GC g) { return XFillRectangles(d, t, g, two_fills, 2); },
                  join(block(1, 1, 2, 2), block(10, 10, 10, 12))},
        ShapeCase{"line includes its last point",
                  [](Display* d, Drawable t, GC g) { return XDrawLine(d, t, g, 0, 0, 5, 0); },
                  block(0, 0, 5, 0)},
        ShapeCase{"vertical line upwards",
                  [](Display* d, Drawable t, GC g) { return XDrawLine(d, t, g, 7, 9, 7, 4); },
                  block(7, 4, 7, 9)},
        ShapeCase{"line of one point",
                  [](Display* d, Drawable t, GC g) { return XDrawLine(d, t, g, 3, 4, 3, 4); },
                  points({{3, 4}})},
        ShapeCase{"segments",
                  [](Display* d, Drawable t, GC g) { return XDrawSegments(d, t, g, two_segments, 2); },
                  join(block(0, 0, 2, 0), block(5, 5, 5, 7))},
        ShapeCase{"polyline relative to the previous point",
                  [](Display* d, Drawable t, GC g) {
                      return XDrawLines(d, t, g, corner_path, 3, CoordModePrevious); },
                  join(block(0, 0, 3, 0), points({{4, 1}, {5, 2}, {6, 3}}))},
        ShapeCase{"polyline with absolute points",
                  [](Display* d, Drawable t, GC g) {
                      return XDrawLines(d, t, g, corner_path, 3, CoordModeOrigin); },
                  join(block(0, 0, 3, 0), block(3, 0, 3, 3))},
        ShapeCase{"points relative to the previous point",
                  [](Display* d, Drawable t, GC g) {
                      return XDrawPoints(d, t, g, relative_points, 4, CoordModePrevious); },
                  points({{5, 5}, {6, 5}, {6, 7}, {3, 6}})},
        ShapeCase{"point",
                  [](Display* d, Drawable t, GC g) { return XDrawPoint(d, t, g, 39, 0); },
                  points({{39, 0}})}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST_F(DrawingTest, RelativeSumsDoNotWrap) {
    // 70000 steps of +32767 run far past 32 bits' reach: the points are
    // clamped and none comes back into view.
    std::vector<XPoint> walk(70000, XPoint{32767, 0});
    // The one point in view. The steps after it lead to x = 32768, then 65535, and so on.
    walk[0] = XPoint{1, 1};
    // The length is chosen so that a wrapping sum would show. In 16 bits the point after 65500
    // steps would land at x = 37, inside the target; in signed 32 bits, 65538 steps reach exactly
    // 2147483647 and the next one overflows.
    EXPECT_EQ(XDrawPoints(display, target, pen, walk.data(), 70000, CoordModePrevious), 1);
    EXPECT_EQ(drawn(), points({{1, 1}}));
}

// Takes the turn from 0 degrees as the reference, then starts at 45 degrees with other extents of
// a turn or more. Neither start, sign nor surplus may change a pixel. Angles are in 1/64 degree.
TEST_F(DrawingTest, FullTurnsDrawTheWholeEllipse) {
    XDrawArc(display, target, pen, 5, 5, 20, 10, 0, 360 * 64);
    PixelSet whole = drawn();
    // Without a lower bound, an arc call that drew nothing would give an empty reference, and the
    // comparisons in the loop would pass on empty sets.
    ASSERT_GT(whole.size(), 40u);
    // A full turn backwards, two turns, and the one int whose negation does not fit in an int, so
    // code taking the extent's absolute value has to handle it apart.
    for (int extent : {-360 * 64, 720 * 64, INT_MIN}) {
        GC clear = gc(0);
        XFillRectangle(display, target, clear, 0, 0, side, side);
        XDrawArc(display, target, pen, 5, 5, 20, 10, 45 * 64, extent);
        EXPECT_EQ(drawn(), whole) << extent;
    }
    // The ellipse spans x 5..25 and y 5..15.
    EXPECT_TRUE(whole.count({5, 10}) && whole.count({25, 10}));
    // The far sides are included, as with an outlined rectangle: 5 + 20 = 25 and 5 + 10 = 15.
    EXPECT_TRUE(whole.count({15, 5}) && whole.count({15, 15}));
}

TEST_F(DrawingTest, ArcsRunCounterClockwiseFromTheStartAngle) {
    // A quarter from 0 on a 30 x 30 box at (4, 4): from (34, 19) up to (19, 4).
    XDrawArc(display, target, pen, 4, 4, 30, 30, 0, 90 * 64);
    PixelSet quarter = drawn();
    // Either of two neighbouring pixels is accepted at each end, since rounding may stop the arc
    // one pixel short of the axis.
    EXPECT_TRUE(quarter.count({34, 19}) || quarter.count({34, 18}));
    EXPECT_TRUE(quarter.count({19, 4}) || quarter.count({20, 4}));
    // The box's centre is (19, 19) and y grows downwards, so the quarter lies at x >= 19 and y <=
    // 19. The bounds leave one pixel of slack.
    for (const auto& [x, y] : quarter) {
        EXPECT_GE(x, 18);
        EXPECT_LE(y, 20);
    }
    // The same quarter given clockwise from 90 degrees.
    GC clear = gc(0);
    XFillRectangle(display, target, clear, 0, 0, side, side);
    // Starts at the top and runs back to three o'clock. The sets must be equal, so swapping the
    // ends may not move even an end pixel.
    XDrawArc(display, target, pen, 4, 4, 30, 30, 90 * 64, -90 * 64);
    EXPECT_EQ(drawn(), quarter);
}

TEST_F(DrawingTest, TinyAndAlmostFullExtentsStaySo) {
    // An extent of 1/64 degree on a radius of 15 is about 0.004 pixels long. Both ends round to
    // the same pixel, which must not be mistaken for a full turn.
    XDrawArc(display, target, pen, 2, 2, 30, 30, 45 * 64, 1);
    // Only an upper bound, so drawing nothing at all would pass as well.
    EXPECT_LE(drawn().size(), 3u);
    GC clear = gc(0);
    XFillRectangle(display, target, clear, 0, 0, side, side);
    XDrawArc(display, target, pen, 2, 2, 30, 30, 0, 360 * 64);
    size_t whole = drawn().size();
    XFillRectangle(display, target, clear, 0, 0, side, side);
    // Runs past 360 degrees and ends at 329, leaving a gap of one degree. That is about a quarter
    // of a pixel on this radius, hence the allowance of three pixels below.
    XDrawArc(display, target, pen, 2, 2, 30, 30, 330 * 64, 359 * 64);
    EXPECT_GE(drawn().size(), whole - 3);
}

// No extent is a valid request: the calls return 1. As with a full turn, start and end coincide,
// so the extent itself has to tell the two apart, for outlines, pies and chords.
TEST_F(DrawingTest, ArcsWithoutExtentDrawNothing) {
    XArc none[] = {{2, 2, 30, 30, 45 * 64, 0}, {5, 5, 20, 10, 0, 0}};
    EXPECT_EQ(XDrawArc(display, target, pen, 2, 2, 30, 30, 45 * 64, 0), 1);
    EXPECT_EQ(XDrawArcs(display, target, pen, none, 2), 1);
    EXPECT_EQ(XFillArc(display, target, pen, 2, 2, 30, 30, 200 * 64, 0), 1);
    EXPECT_EQ(XFillArcs(display, target, pen, none, 2), 1);
    XGCValues chord_mode{};
    chord_mode.arc_mode = ArcChord;
    XChangeGC(display, pen, GCArcMode, &chord_mode);
    EXPECT_EQ(XFillArc(display, target, pen, 2, 2, 30, 30, 0, 0), 1);
    // Nothing is wiped between the calls, so this one check covers the five of them.
    EXPECT_EQ(drawn(), PixelSet{});
}

TEST_F(DrawingTest, FilledArcsArePieSlicesOrChords) {
    // Half a disc below the middle either way; a pie of 90 degrees is a
    // quarter with its corner at the centre, the chord of it a segment.
    XFillArc(display, target, pen, 0, 0, 30, 30, 0, 90 * 64);
    // The box's centre is (15, 15) and its radius 15, so the slice is the quarter to the right of
    // and above that point.
    PixelSet pie = drawn();
    // The centre and the start radial's pixels have the inside above them,
    // not right of or below them: X leaves them out.
    EXPECT_FALSE(pie.count({15, 15}));
    EXPECT_FALSE(pie.count({20, 15}));
    EXPECT_TRUE(pie.count({15, 14}));  // on the end radial, the inside to the right
    EXPECT_TRUE(pie.count({20, 10}));  // inside the quarter
    EXPECT_FALSE(pie.count({10, 10})); // the next quarter
    XGCValues chord_mode{};
    chord_mode.arc_mode = ArcChord;
    XChangeGC(display, pen, GCArcMode, &chord_mode);
    GC clear = gc(0);
    XFillRectangle(display, target, clear, 0, 0, side, side);
    XFillArc(display, target, pen, 0, 0, 30, 30, 0, 90 * 64);
    PixelSet chord = drawn();
    // The chord runs from (30, 15) to (15, 0). A pixel is beyond it when its distances right of
    // and above the centre add up to more than 15: here 1 + 1 is not, while (24, 6) gives 9 + 9 =
    // 18 and is still within the radius.
    EXPECT_FALSE(chord.count({16, 14})); // the centre side of the chord
    EXPECT_TRUE(chord.count({24, 6}));   // between the chord and the arc
    // The quarter disc has an area of about 177 and the segment about 64, the difference being the
    // triangle of 112.5.
    EXPECT_LT(chord.size(), pie.size());
}

TEST_F(DrawingTest, PolygonsAreFilledAndOutlined) {
    XPoint triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    // The point list is not closed; the edge from (0, 20) back to (0, 0) is implied. The slanted
    // edge is x + y = 20, so (5, 5) is inside and (15, 15) is not.
    EXPECT_EQ(XFillPolygon(display, target, pen, triangle, 3, Convex, CoordModeOrigin), 1);
    PixelSet inside = drawn();
    EXPECT_TRUE(inside.count({5, 5}));
    EXPECT_FALSE(inside.count({15, 15}));
    // Two points enclose no area, and the call reports this by returning 0.
    EXPECT_EQ(XFillPolygon(display, target, pen, triangle, 2, Convex, CoordModeOrigin), 0);
}

TEST_F(DrawingTest, FillsIgnoreTheLineAttributes) {
    // A GC left with a wide, dashed, round-capped line fills exactly what
    // the default GC fills, and nothing outside the shape's box.
    XPoint triangle[] = {{10, 10}, {30, 10}, {10, 30}};
    struct Fill {
        const char* label;
        std::function<void(GC)> fill;
        std::pair<int, int> outside;
    };
    for (const Fill& f : {
             Fill{"whole ellipse",
                  [&](GC g) { XFillArc(display, target, g, 10, 10, 20, 20, 0, 360 * 64); },
                  {9, 20}},
             Fill{"pie slice",
                  [&](GC g) { XFillArc(display, target, g, 10, 10, 20, 20, 0, 90 * 64); },
                  {20, 9}},
             Fill{"chord",
                  [&](GC g) {
                      XGCValues chord{};
                      chord.arc_mode = ArcChord;
                      // Changes the GC that was passed in. Each fill gets a newly made one, so the
                      // chord mode does not carry over to the next shape.
                      XChangeGC(display, g, GCArcMode, &chord);
                      XFillArc(display, target, g, 10, 10, 20, 20, 0, 180 * 64);
                  },
                  {20, 21}},
             Fill{"polygon",
                  [&](GC g) {
                      XFillPolygon(display, target, g, triangle, 3, Convex, CoordModeOrigin);
                  },
                  {20, 9}},
             Fill{"rectangle",
                  [&](GC g) { XFillRectangle(display, target, g, 10, 10, 5, 5); },
                  {15, 15}},
         }) {
        XFillRectangle(display, target, gc(0), 0, 0, side, side);
        f.fill(gc(ink));
        PixelSet plain = drawn();
        // Keeps the comparison with the wide GC from passing on two empty sets. The rectangle is
        // the smallest shape, with 25 pixels.
        EXPECT_GT(plain.size(), 20u) << f.label;
        EXPECT_EQ(plain.count(f.outside), 0u) << f.label;
        GC wide = gc(ink, 5, LineOnOffDash);
        // Sets the four line attributes at once, so width and style are repeated to add the round
        // caps and joins.
        XSetLineAttributes(display, wide, 5, LineOnOffDash, CapRound, JoinRound);
        XFillRectangle(display, target, gc(0), 0, 0, side, side);
        f.fill(wide);
        EXPECT_EQ(drawn(), plain) << f.label;
    }
}

TEST_F(DrawingTest, XorFillsThroughTheRasterOperation) {
    XFillRectangle(display, target, pen, 0, 0, 10, 10);
    XSetFunction(display, pen, GXxor);
    XSetForeground(display, pen, 0x00FF00);
    XFillRectangle(display, target, pen, 5, 5, 10, 10);
    EXPECT_EQ(pixel(target, 2, 2), ink);
    // Where the squares overlap the result is 0x12CB56. Over the blank part, XOR with 0 leaves the
    // plain foreground.
    EXPECT_EQ(pixel(target, 7, 7), ink ^ 0x00FF00);
    EXPECT_EQ(pixel(target, 12, 12), 0x00FF00u);
    EXPECT_EQ(pixel(target, 15, 15), 0u);
    EXPECT_EQ(drawn(), join(block(0, 0, 9, 9), block(5, 5, 14, 14)));
    // GXclear gives 0 whatever the foreground.
    XSetFunction(display, pen, GXclear);
    XFillRectangle(display, target, pen, 0, 0, 3, 3);
    EXPECT_EQ(pixel(target, 1, 1), 0u);
    // The cleared square ends at (2, 2), so this is the first pixel on the diagonal to keep its
    // colour.
    EXPECT_EQ(pixel(target, 3, 3), ink);
}

// A null list with a positive count, a negative length and a null string return 0. A count or
// length of 0 is a valid request for nothing and returns 1, even with a null list. The pixels are
// checked once, after the lot.
TEST_F(DrawingTest, CallerErrorsDrawNothing) {
    EXPECT_EQ(XDrawPoints(display, target, pen, nullptr, 3, CoordModeOrigin), 0);
    EXPECT_EQ(XDrawLines(display, target, pen, nullptr, 3, CoordModeOrigin), 0);
    EXPECT_EQ(XDrawRectangles(display, target, pen, nullptr, 2), 0);
    EXPECT_EQ(XFillRectangles(display, target, pen, nullptr, 2), 0);
    EXPECT_EQ(XFillPolygon(display, target, pen, nullptr, 5, Complex, CoordModeOrigin), 0);
    EXPECT_EQ(XDrawSegments(display, target, pen, nullptr, 1), 0);
    EXPECT_EQ(XDrawArcs(display, target, pen, nullptr, 1), 0);
    EXPECT_EQ(XFillArcs(display, target, pen, nullptr, 1), 0);
    EXPECT_EQ(XDrawString(display, target, pen, 5, 20, "text", -1), 0);
    EXPECT_EQ(XDrawImageString(display, target, pen, 5, 20, "text", INT_MIN), 0);
    EXPECT_EQ(XDrawString(display, target, pen, 5, 20, nullptr, 4), 0);
    EXPECT_EQ(XDrawString(display, target, pen, 5, 20, "text", 0), 1);
    EXPECT_EQ(XFillRectangles(display, target, pen, nullptr, 0), 1);
    EXPECT_EQ(drawn(), PixelSet{});
}

TEST_F(DrawingTest, UnknownDrawablesAndMissingGcs) {
    EXPECT_EQ(XFillRectangle(display, 0, pen, 0, 0, 1, 1), 0);
    EXPECT_EQ(XFillRectangle(display, 9999, pen, 0, 0, 1, 1), 0);
    // Black leaves no trace on a blank pixmap, so only the return value shows here and row 0 is
    // absent from the set checked below.
    EXPECT_EQ(XDrawLine(display, target, nullptr, 0, 0, 3, 0), 1); // the default GC: black
    GC default_gc = DefaultGC(display, 0);
    // Colouring the default GC proves that a null GC really draws with it: the next line appears
    // in ink.
    XSetForeground(display, default_gc, ink);
    EXPECT_EQ(XDrawLine(display, target, nullptr, 0, 1, 3, 1), 1);
    EXPECT_EQ(drawn(), block(0, 1, 3, 1));
    XFreeGC(display, default_gc);
    // With the default GC freed, a null GC has nothing to fall back on and the call fails.
    EXPECT_EQ(XDrawLine(display, target, nullptr, 0, 2, 3, 2), 0);
    Pixmap freed = pixmap(4, 4);
    XFreePixmap(display, freed);
    EXPECT_EQ(XFillRectangle(display, freed, pen, 0, 0, 1, 1), 0);
}

TEST_F(DrawingTest, CopiesGoThroughClipRectanglesAndIgnoreTheFunction) {
    Pixmap source = pixmap(side, side, 0xABCDEF);
    XRectangle part{5, 5, 10, 4};
    GC copier = gc(0);
    XSetFunction(display, copier, GXxor);
    // The clip origin (2, 1) shifts the rectangle: x from 5 + 2 = 7 to 16, y from 5 + 1 = 6 to 9.
    XSetClipRectangles(display, copier, 2, 1, &part, 1, Unsorted);
    EXPECT_EQ(XCopyArea(display, source, target, copier, 0, 0, side, side, 0, 0), 1);
    EXPECT_EQ(drawn(), block(7, 6, 16, 9));
    EXPECT_EQ(pixel(target, 7, 6), 0xABCDEFu); // copied, not XORed
    // No rectangles: nothing passes.
    XSetClipRectangles(display, copier, 0, 0, nullptr, 0, Unsorted);
    // An empty list must not be taken for no clipping, which would cover the target with the
    // source colour.
    XCopyArea(display, source, target, copier, 0, 0, side, side, 0, 0);
    EXPECT_EQ(drawn(), block(7, 6, 16, 9));
    // A clip mask of 0 clears the rectangles: everything passes.
    XSetClipMask(display, copier, None);
    XCopyArea(display, source, target, copier, 0, 0, 3, 3, 30, 30);
    EXPECT_EQ(drawn(), join(block(7, 6, 16, 9), block(30, 30, 32, 32)));
    EXPECT_EQ(XCopyArea(display, 0, target, copier, 0, 0, 3, 3, 0, 0), 0);
    EXPECT_EQ(XCopyArea(display, source, 4242, copier, 0, 0, 3, 3, 0, 0), 0);
}

TEST_F(DrawingTest, OverlappingCopiesWithinOneDrawable) {
    for (int x = 0; x < side; ++x) {
        // Each column's colour is its index plus 1, so a pixel tells which column it came from and
        // none is 0.
        GC column = gc(static_cast<uint32_t>(x + 1));
        XDrawLine(display, target, column, x, 0, x, side - 1);
    }
    // Moves right and down onto itself. Copying left to right in place would read columns already
    // overwritten: column 6 would get column 0's value 1 instead of column 3's 4.
    XCopyArea(display, target, target, pen, 0, 0, 30, 30, 3, 2);
    for (int x = 3; x < 33; ++x) {
        EXPECT_EQ(pixel(target, x, 10), static_cast<uint32_t>(x - 3 + 1)) << x;
    }
    // The opposite direction, up and left, where copying from the far end would go wrong instead.
    XCopyArea(display, target, target, pen, 5, 5, 30, 30, 0, 0);
    EXPECT_EQ(pixel(target, 0, 0), 3u); // (5, 5) held column 2's value
}

TEST_F(DrawingTest, CopiesFromOutsideTheSourceCopyOnlyWhatIsThere) {
    // Three distinct colours, so each pixel shows whether it was copied, left alone or given the
    // window's background.
    constexpr uint32_t copied = 0xABCDEF, kept = 0x777777, background = 0x445566;
    Pixmap source = pixmap(10, 10, copied);
    auto expect_pixels = [&](Drawable d, auto expected) {
        std::vector<uint32_t> all = read(d, 0, 0, 20, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The pixels are read row by row, 20 to a row. A failed assertion leaves only this
                // lambda, not the test.
                ASSERT_EQ(all[y * 20 + x], expected(x, y)) << x << "," << y;
            }
        }
    };
    // A pixmap keeps its pixels where the source has none.
    Pixmap other = pixmap(20, 20, kept);
    // Asks for source columns and rows -5 to 4. Only 0 to 4 exist, and they land at 5 to 9.
    XCopyArea(display, source, other, pen, -5, -5, 10, 10, 0, 0);
    expect_pixels(
        other, [&](int x, int y) { return x >= 5 && x < 10 && y >= 5 && y < 10 ? copied : kept; });

    // A window is given its background there, through the GC's clip.
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 20, 20, 0, 0, background);
    XFillRectangle(display, w, gc(kept), 0, 0, 20, 20);
    // Only source pixels 5 to 9 exist, filling x 10 to 14 and y 0 to 4. The rest of the 10 by 10
    // destination has no source and takes the background.
    XCopyArea(display, source, w, pen, 5, 5, 10, 10, 10, 0);
    GC clipped = gc(0);
    XRectangle rows{0, 12, 20, 3};
    XSetClipRectangles(display, clipped, 0, 0, &rows, 1, Unsorted);
    XCopyArea(display, source, w, clipped, -10, 0, 10, 20, 0, 10); // nothing of it exists
    expect_pixels(w, [&](int x, int y) {
        if (x >= 10 && y < 10) {
            return x < 15 && y < 5 ? copied : background;
        }
        // The second copy covers x 0 to 9 from y 10 down, but the clip lets only rows 12 to 14
        // through, so the background appears there and nowhere else in that area.
        return x < 10 && y >= 12 && y < 15 ? background : kept;
    });
}

} // namespace
} // namespace tarn::test
