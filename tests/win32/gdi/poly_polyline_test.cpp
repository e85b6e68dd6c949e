// PolyPolyline: many polylines in one call, each drawn as Polyline draws
// it, whichever path the call takes (plain pens copied straight onto the
// bits, everything else through pixel sets), through clips, off the bitmap
// and in strict batching.
#include "canvas.h"
#include "gdi/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using tarn::test::Canvas;
using tarn::test::RowOrder;

namespace {

constexpr int width = 60;
constexpr int height = 40;
constexpr uint32_t background = 0x00C0FFEE;

struct Polylines {
    std::vector<POINT> points;
    std::vector<DWORD> counts;
};

// Columns and rows at and beside the edges of the bitmap and of the clip
// boxes below, where a pixel too many or too few would show.
constexpr int edge_columns[] = {-1, 0,  1,  2,  3,  4,  5,  6,  24, 25, 26,
                                29, 30, 31, 49, 50, 51, 57, 58, 59, 60, 61};
constexpr int edge_rows[] = {-1, 0,  1,  2,  3,  4,  5,  9,  10, 11, 29,
                             30, 31, 32, 33, 34, 37, 38, 39, 40, 41};

// Seeded polylines of two to four points: most on or near the bitmap, many
// on its edges and the clips' edges, some of one pixel (a point drawn as the
// line to its right neighbour), some with no length, some crossing the
// bitmap from far beyond the device limits.
Polylines some_polylines(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> near_x(-15, width + 15), near_y(-15, height + 15);
    std::uniform_int_distribution<size_t> edge_x(0, std::size(edge_columns) - 1),
        edge_y(0, std::size(edge_rows) - 1);
    std::uniform_int_distribution<int> points(2, 4), kind(0, 9);
    auto on_edges = [&] { return POINT{edge_columns[edge_x(rng)], edge_rows[edge_y(rng)]}; };
    Polylines out;
    // Every edge pixel to the middle and back: lines that start, and lines
    // that end, on each edge.
    for (int x : edge_columns) {
        for (int y : edge_rows) {
            const POINT middle{width / 2 + x % 3, height / 2 + y % 3};
            out.points.insert(out.points.end(), {POINT{x, y}, middle, POINT{x, y}});
            out.counts.push_back(3);
        }
    }
    for (int i = 0; i < 600; ++i) {
        const int k = kind(rng);
        if (k == 0 || k == 3) {
            const POINT p = k == 0 ? POINT{near_x(rng), near_y(rng)} : on_edges();
            out.points.insert(out.points.end(), {p, POINT{p.x + 1, p.y}});
            out.counts.push_back(2);
        } else if (k == 1) {
            const POINT p{near_x(rng), near_y(rng)};
            out.points.insert(out.points.end(), {p, p});
            out.counts.push_back(2);
        } else if (k == 2) {
            out.points.insert(out.points.end(),
                              {POINT{-400000000, near_y(rng)}, POINT{400000000, near_y(rng)}});
            out.counts.push_back(2);
        } else {
            const int n = points(rng);
            for (int j = 0; j < n; ++j) {
                out.points.push_back(k < 7 ? on_edges() : POINT{near_x(rng), near_y(rng)});
            }
            out.counts.push_back(static_cast<DWORD>(n));
        }
    }
    return out;
}

// Lines between the edges (of the bitmap and of the clip boxes below, and
// one pixel either side) and points spread over the bitmap and beyond it,
// some in the same rows and columns, each way round.
Polylines edge_lines() {
    const int columns[] = {-1, 0, 4, 5, 25, 30, 49, 50, 58, 59, 60};
    const int rows[] = {-1, 0, 3, 4, 10, 30, 32, 33, 38, 39, 40};
    const int far_columns[] = {-8, 4, 25, 50, 59, 66};
    const int far_rows[] = {-6, 3, 20, 33, 39, 45};
    Polylines out;
    for (int x : columns) {
        for (int y : rows) {
            for (int tx : far_columns) {
                for (int ty : far_rows) {
                    out.points.insert(out.points.end(), {POINT{x, y}, POINT{tx, ty}});
                    out.points.insert(out.points.end(), {POINT{tx, ty}, POINT{x, y}});
                    out.counts.insert(out.counts.end(), {2, 2});
                }
            }
        }
    }
    return out;
}

std::vector<uint32_t> pixels_of(Canvas& canvas) {
    std::vector<uint32_t> out;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            out.push_back(canvas.at(x, y));
        }
    }
    return out;
}

struct DrawingState {
    std::string name;
    std::function<HPEN()> pen;
    int rop2;
    std::function<HRGN()> clip; // null: no clip region
};

// A canvas with the setup's pen, raster operation and clip selected.
class DrawingCanvas {
public:
    explicit DrawingCanvas(const DrawingState& setup)
        : canvas_(width, height, RowOrder::top_down, background), pen_(setup.pen()) {
        old_pen_ = SelectObject(canvas_.dc(), pen_);
        SetROP2(canvas_.dc(), setup.rop2);
        if (setup.clip) {
            HRGN clip = setup.clip();
            SelectClipRgn(canvas_.dc(), clip);
            DeleteObject(clip);
        }
    }
    ~DrawingCanvas() {
        SelectObject(canvas_.dc(), old_pen_);
        DeleteObject(pen_);
    }
    // The pixels after `draw` on a canvas of the background.
    std::vector<uint32_t> after(const std::function<void(HDC)>& draw) {
        canvas_.fill(background);
        draw(canvas_.dc());
        GdiFlush();
        return pixels_of(canvas_);
    }

private:
    Canvas canvas_;
    HPEN pen_;
    HGDIOBJ old_pen_;
};

std::vector<uint32_t> drawn_with(const DrawingState& setup, const std::function<void(HDC)>& draw) {
    return DrawingCanvas(setup).after(draw);
}

HRGN two_boxes() {
    HRGN clip = CreateRectRgn(3, 2, 25, 30);
    HRGN other = CreateRectRgn(30, 10, 58, 38);
    CombineRgn(clip, clip, other, RGN_OR);
    DeleteObject(other);
    return clip;
}

const std::vector<DrawingState>& setups() {
    auto plain = [] { return CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56)); };
    static const std::vector<DrawingState> all = {
        {"plain pen, copy", plain, R2_COPYPEN, nullptr},
        {"plain pen, copy, one clip box", plain, R2_COPYPEN,
         [] { return CreateRectRgn(5, 4, 50, 33); }},
        {"plain pen, copy, two clip boxes", plain, R2_COPYPEN, two_boxes},
        {"plain pen, xor", plain, R2_XORPEN, nullptr},
        {"plain pen, invert, two clip boxes", plain, R2_NOT, two_boxes},
        {"dotted pen", [] { return CreatePen(PS_DOT, 1, RGB(0x12, 0x34, 0x56)); }, R2_COPYPEN,
         nullptr},
        {"pen 3 wide, xor", [] { return CreatePen(PS_SOLID, 3, RGB(0x12, 0x34, 0x56)); }, R2_XORPEN,
         nullptr},
    };
    return all;
}

class PolyPolylineTest : public ::testing::TestWithParam<tarn::gdi::BatchMode> {
protected:
    PolyPolylineTest() { tarn::gdi::set_batch_mode(GetParam()); }
    ~PolyPolylineTest() override { tarn::gdi::set_batch_mode(tarn::gdi::BatchMode::immediate); }
};

} // namespace

// A pixel that two polylines share is painted by both, as by two Polyline
// calls: under xor it shows as the background again.
TEST_P(PolyPolylineTest, DrawsWhatOnePolylinePerPolylineDraws) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const Polylines lines = some_polylines(seed);
        for (const DrawingState& setup : setups()) {
            SCOPED_TRACE(setup.name + ", seed " + std::to_string(seed));
            const std::vector<uint32_t> one_call = drawn_with(setup, [&](HDC dc) {
                ASSERT_TRUE(PolyPolyline(dc, lines.points.data(), lines.counts.data(),
                                         static_cast<DWORD>(lines.counts.size())));
            });
            const std::vector<uint32_t> each_alone = drawn_with(setup, [&](HDC dc) {
                const POINT* p = lines.points.data();
                for (DWORD count : lines.counts) {
                    ASSERT_TRUE(Polyline(dc, p, static_cast<int>(count)));
                    p += count;
                }
            });
            ASSERT_EQ(one_call, each_alone);
            EXPECT_NE(one_call, std::vector<uint32_t>(one_call.size(), background))
                << "something was drawn";
        }
    }
}

// Each polyline on its own, so that no other polyline's pixels can hide one
// drawn too many.
TEST_P(PolyPolylineTest, EachPolylineAloneDrawsWhatPolylineDraws) {
    const Polylines lines = edge_lines();
    for (const DrawingState& setup : setups()) {
        if (setup.rop2 != R2_COPYPEN) {
            continue; // the other paths paint pixel sets, which the test above covers
        }
        SCOPED_TRACE(setup.name);
        DrawingCanvas one_call(setup), alone(setup);
        const POINT* p = lines.points.data();
        for (DWORD count : lines.counts) {
            const std::vector<uint32_t> expected =
                alone.after([&](HDC dc) { Polyline(dc, p, static_cast<int>(count)); });
            ASSERT_EQ(one_call.after([&](HDC dc) { PolyPolyline(dc, p, &count, 1); }), expected)
                << "from " << p[0].x << "," << p[0].y << " to " << p[1].x << "," << p[1].y;
            p += count;
        }
    }
}

TEST_P(PolyPolylineTest, RefusesMalformedListsAndDrawsNothing) {
    Canvas canvas(8, 8, RowOrder::top_down, background);
    const POINT points[] = {{0, 0}, {7, 7}, {0, 7}, {7, 0}};
    const DWORD good[] = {2, 2}, short_one[] = {2, 1, 1}, none[] = {0};
    struct Case {
        const char* what;
        const POINT* points;
        const DWORD* counts;
        DWORD polylines;
    };
    const Case cases[] = {
        {"no points", nullptr, good, 2},
        {"no counts", points, nullptr, 2},
        {"no polylines", points, good, 0},
        {"a polyline of one point", points, short_one, 3},
        {"a polyline of no points", points, none, 1},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(PolyPolyline(canvas.dc(), c.points, c.counts, c.polylines)) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
    }
    EXPECT_FALSE(PolyPolyline(nullptr, points, good, 2));
    GdiFlush();
    EXPECT_EQ(canvas.count(background), 64) << "nothing of a refused call is drawn";
    EXPECT_TRUE(PolyPolyline(canvas.dc(), points, good, 2));
    GdiFlush();
    EXPECT_LT(canvas.count(background), 64);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PolyPolylineTest,
                         ::testing::Values(tarn::gdi::BatchMode::immediate,
                                           tarn::gdi::BatchMode::strict),
                         [](const auto& info) {
                             return info.param == tarn::gdi::BatchMode::strict ? "Strict"
                                                                               : "Immediate";
                         });
