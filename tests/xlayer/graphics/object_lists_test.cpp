// Lists of points, segments and rectangles drawn in one call: the pixels of
// the same objects drawn one call each, under every kind of GC the lists
// treat differently (functions that show overlaps or not, thin and wide and
// dashed lines, caps, clip rectangles), with objects on the edges and off the
// drawable, whether GDI batches the drawing or lands it at once.
#include "graphics_fixture.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

constexpr int side = 40;
constexpr uint32_t background = 0x808080;

struct GcState {
    std::string name;
    int function = GXcopy;
    int line_width = 0;
    int line_style = LineSolid;
    int cap_style = CapButt;
    bool clipped = false;
};

std::vector<GcState> gc_states() {
    return {
        {"copy", GXcopy},
        {"copy, clipped", GXcopy, 0, LineSolid, CapButt, true},
        {"copy, width 1, not last", GXcopy, 1, LineSolid, CapNotLast},
        {"copy, round caps", GXcopy, 0, LineSolid, CapRound},
        {"copy, width 3", GXcopy, 3},
        {"copy, dashed, clipped", GXcopy, 0, LineOnOffDash, CapButt, true},
        {"xor", GXxor},
        {"xor, clipped, width 3", GXxor, 3, LineSolid, CapButt, true},
        {"set", GXset},
        {"invert, clipped", GXinvert, 0, LineSolid, CapButt, true},
        {"no-op", GXnoop},
    };
}

// Coordinates on the pixmap, on its edges and clip edges and one beyond them,
// and far off it.
int coordinate(std::mt19937& rng) {
    static const int edges[] = {-1, 0, 1, 4, 5, 17, 18, 19, 20, 29, 30, 38, 39, 40, 41};
    switch (rng() % 4) {
    case 0:
        return edges[rng() % std::size(edges)];
    case 1:
        return static_cast<int>(rng() % 3 == 0 ? -30000 + rng() % 100 : 30000 + rng() % 100);
    default:
        return -8 + static_cast<int>(rng() % (side + 16));
    }
}

short s(int v) {
    return static_cast<short>(v);
}

// Whether a stray pixel could still show: the objects leave at least a third
// of the pixmap untouched.
bool leaves_room(const std::vector<uint32_t>& pixels) {
    return std::count(pixels.begin(), pixels.end(), background) * 3 >=
           static_cast<long>(pixels.size());
}

class ObjectListTest : public GraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // With a batch limit of 1 GDI lands each call at once, as it does
        // outside strict batching.
        if (GetParam()) {
            GdiSetBatchLimit(1);
        }
    }
    void TearDown() override {
        GdiSetBatchLimit(0);
        GraphicsTest::TearDown();
    }

    GC gc_for(const GcState& state) {
        GC g = gc(0x3C5AA5, state.line_width, state.line_style);
        XSetFunction(display, g, state.function);
        XSetLineAttributes(display, g, static_cast<unsigned>(state.line_width), state.line_style,
                           state.cap_style, JoinMiter);
        if (state.clipped) {
            XRectangle clips[] = {{5, 4, 13, 15}, {20, 4, 10, 26}, {0, 30, 40, 9}};
            XSetClipRectangles(display, g, 0, 0, clips, 3, Unsorted);
        }
        return g;
    }

    // The pixels of a fresh pixmap after `draw`.
    std::vector<uint32_t> after(const std::function<void(Pixmap)>& draw) {
        Pixmap p = pixmap(side, side, background);
        draw(p);
        std::vector<uint32_t> pixels = read(p, 0, 0, side, side);
        XFreePixmap(display, p);
        return pixels;
    }
};

TEST_P(ObjectListTest, PointsInOneCallAreThePointsOneByOne) {
    std::mt19937 rng(5);
    std::vector<XPoint> points;
    for (int i = 0; i < 400; ++i) {
        points.push_back(XPoint{s(coordinate(rng)), s(coordinate(rng))});
    }
    points.push_back(points[3]); // the same point twice: xor takes it back
    for (const GcState& state : gc_states()) {
        SCOPED_TRACE(state.name);
        GC g = gc_for(state);
        const auto one_call = after([&](Pixmap p) {
            EXPECT_EQ(XDrawPoints(display, p, g, points.data(), static_cast<int>(points.size()),
                                  CoordModeOrigin),
                      1);
        });
        const auto one_by_one = after([&](Pixmap p) {
            for (const XPoint& q : points) {
                XDrawPoint(display, p, g, q.x, q.y);
            }
        });
        EXPECT_EQ(one_call, one_by_one);
        EXPECT_TRUE(leaves_room(one_call));
    }
}

TEST_P(ObjectListTest, SegmentsInOneCallAreTheLinesOneByOne) {
    std::mt19937 rng(6);
    std::vector<XSegment> segments;
    for (int i = 0; i < 120; ++i) {
        // Mostly short, so that a pixel too many or too few still shows.
        const int x = coordinate(rng), y = coordinate(rng);
        const bool far = rng() % 8 == 0;
        const int x2 = far ? coordinate(rng) : x - 6 + static_cast<int>(rng() % 13);
        const int y2 = far ? coordinate(rng) : y - 6 + static_cast<int>(rng() % 13);
        segments.push_back(XSegment{s(x), s(y), s(x2), s(y2)});
    }
    // No length: X draws the one point.
    segments.push_back(XSegment{7, 9, 7, 9});
    segments.push_back(XSegment{39, 39, 39, 39});
    for (const GcState& state : gc_states()) {
        SCOPED_TRACE(state.name);
        GC g = gc_for(state);
        const auto one_call = after([&](Pixmap p) {
            EXPECT_EQ(
                XDrawSegments(display, p, g, segments.data(), static_cast<int>(segments.size())),
                1);
        });
        const auto single_lines = after([&](Pixmap p) {
            for (const XSegment& l : segments) {
                XDrawLine(display, p, g, l.x1, l.y1, l.x2, l.y2);
            }
        });
        EXPECT_EQ(one_call, single_lines);
        EXPECT_TRUE(leaves_room(one_call));
        if (state.line_width <= 1 && state.line_style == LineSolid && state.cap_style != CapRound) {
            // Thin solid lines, which a list and a single line both draw as
            // polylines of their own: each segment as a two-point path too.
            const auto paths = after([&](Pixmap p) {
                for (const XSegment& l : segments) {
                    XPoint ends[] = {{l.x1, l.y1}, {l.x2, l.y2}};
                    XDrawLines(display, p, g, ends, 2, CoordModeOrigin);
                }
            });
            EXPECT_EQ(single_lines, paths);
        }
    }
}

TEST_P(ObjectListTest, RectanglesInOneCallAreTheRectanglesOneByOne) {
    std::mt19937 rng(7);
    std::vector<XRectangle> rectangles;
    for (int i = 0; i < 60; ++i) {
        rectangles.push_back(XRectangle{s(coordinate(rng)), s(coordinate(rng)),
                                        static_cast<unsigned short>(rng() % 7),
                                        static_cast<unsigned short>(rng() % 7)});
    }
    for (const GcState& state : gc_states()) {
        SCOPED_TRACE(state.name);
        GC g = gc_for(state);
        const int n = static_cast<int>(rectangles.size());
        const auto filled = after(
            [&](Pixmap p) { EXPECT_EQ(XFillRectangles(display, p, g, rectangles.data(), n), 1); });
        const auto filled_one_by_one = after([&](Pixmap p) {
            for (const XRectangle& r : rectangles) {
                XFillRectangle(display, p, g, r.x, r.y, r.width, r.height);
            }
        });
        EXPECT_EQ(filled, filled_one_by_one);
        EXPECT_TRUE(leaves_room(filled));
        const auto outlined = after(
            [&](Pixmap p) { EXPECT_EQ(XDrawRectangles(display, p, g, rectangles.data(), n), 1); });
        const auto outlined_one_by_one = after([&](Pixmap p) {
            for (const XRectangle& r : rectangles) {
                XDrawRectangle(display, p, g, r.x, r.y, r.width, r.height);
            }
        });
        EXPECT_EQ(outlined, outlined_one_by_one);
    }
}

INSTANTIATE_TEST_SUITE_P(BatchedAndAtOnce, ObjectListTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AtOnce" : "Batched"; });

} // namespace
} // namespace tarn::test
