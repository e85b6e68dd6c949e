// The X layer's drawing calls next to memset/memcpy of the same bytes. Each
// call also times its anchor in the same run and reports the ratio as
// "vs_anchor" (1.0 = as fast as the anchor) and its pixel or call rate.
#include "support/same_run_anchor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int frame_width = 1200;
constexpr int frame_height = 760;

// The same-run anchor timing, with `pixels` per call reported as a rate.
template <class C, class A>
void against_anchor(benchmark::State& state, int64_t pixels, C&& call, A&& anchor) {
    orrery::bench::against_anchor(state, call, anchor);
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(state.iterations());
}

// A display with one 1200 x 760 window, a pixel buffer of the same size for
// the anchors, and a GC.
struct Scene {
    Scene() {
        display = XOpenDisplay(nullptr);
        window = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, frame_width,
                                     frame_height, 0, 0, 0);
        gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, 0x123456);
        anchor.resize(size_t{frame_width} * frame_height);
    }
    ~Scene() { XCloseDisplay(display); }
    uint32_t* row(int y) { return anchor.data() + size_t(y) * frame_width; }

    Display* display;
    Window window;
    GC gc;
    std::vector<uint32_t> anchor;
};

void XFillRectangle_500x500(benchmark::State& state) {
    Scene s;
    against_anchor(
        state, 500 * 500, [&] { XFillRectangle(s.display, s.window, s.gc, 10, 10, 500, 500); },
        [&] {
            for (int y = 10; y < 510; ++y) {
                std::memset(s.row(y) + 10, 0x12, 500 * 4);
            }
            benchmark::ClobberMemory();
        });
}

void XFillRectangle_10x10(benchmark::State& state) {
    Scene s;
    // The step counts round a cycle that covers every position, so that
    // i * 53 stays far from overflowing however many iterations run.
    constexpr int cycle = (frame_width - 10) * (frame_height - 10);
    int i = 0;
    auto next = [&](int& x, int& y) {
        x = (i * 37) % (frame_width - 10);
        y = (i * 53) % (frame_height - 10);
        i = (i + 1) % cycle;
    };
    against_anchor(
        state, 100,
        [&] {
            int x, y;
            next(x, y);
            XFillRectangle(s.display, s.window, s.gc, x, y, 10, 10);
        },
        [&] {
            int x, y;
            next(x, y);
            for (int r = y; r < y + 10; ++r) {
                std::memset(s.row(r) + x, 0x12, 40);
            }
            benchmark::ClobberMemory();
        });
}

void XPutImage_500x500(benchmark::State& state) {
    Scene s;
    auto* data = static_cast<uint32_t*>(std::malloc(500 * 500 * 4));
    for (int i = 0; i < 500 * 500; ++i) {
        data[i] = 0xFF000000u | static_cast<uint32_t>(i);
    }
    XImage* image = XCreateImage(s.display, DefaultVisual(s.display, 0), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(data), 500, 500, 32, 0);
    against_anchor(
        state, 500 * 500,
        [&] { XPutImage(s.display, s.window, s.gc, image, 0, 0, 10, 10, 500, 500); },
        [&] {
            for (int y = 0; y < 500; ++y) {
                std::memcpy(s.row(y + 10) + 10, data + y * 500, 500 * 4);
            }
            benchmark::ClobberMemory();
        });
    XDestroyImage(image);
}

// A 100 x 100 shape copied through its disk-shaped 1-bit mask, as the
// smooth renderer composites a cached shape.
void XCopyArea_100x100_DiskMask(benchmark::State& state) {
    Scene s;
    Pixmap shape = XCreatePixmap(s.display, s.window, 100, 100, 24);
    Pixmap mask = XCreatePixmap(s.display, s.window, 100, 100, 1);
    GC ink = XCreateGC(s.display, shape, 0, nullptr);
    XSetForeground(s.display, ink, 0xABCDEF);
    XFillRectangle(s.display, shape, ink, 0, 0, 100, 100);
    XSetForeground(s.display, ink, 1);
    XFillArc(s.display, mask, ink, 0, 0, 99, 99, 0, 360 * 64);
    GC through = XCreateGC(s.display, s.window, 0, nullptr);
    XSetClipMask(s.display, through, mask);
    XSetClipOrigin(s.display, through, 200, 100);
    std::vector<uint32_t> source(100 * 100, 0xABCDEF);
    against_anchor(
        state, 100 * 100,
        [&] { XCopyArea(s.display, shape, s.window, through, 0, 0, 100, 100, 200, 100); },
        [&] {
            for (int y = 0; y < 100; ++y) {
                std::memcpy(s.row(y + 100) + 200, source.data() + y * 100, 100 * 4);
            }
            benchmark::ClobberMemory();
        });
}

// Small calls, per call: a 1 x 1 fill, a point, and a 10-pixel segment, at
// places that move around the window as x11perf's do. Their anchors are the
// same pixels stored directly. scripts/bench sets them beside x11perf's
// figures for the X server (-rect1, -dot, -seg10; -rect10 for the 10 x 10
// fill above).
struct Walk {
    int i = 0;
    void next(int& x, int& y) {
        x = (i * 37) % (frame_width - 10);
        y = (i * 53) % (frame_height - 10);
        ++i;
    }
};

void XFillRectangle_1x1(benchmark::State& state) {
    Scene s;
    Walk call, anchor;
    against_anchor(
        state, 1,
        [&] {
            int x, y;
            call.next(x, y);
            XFillRectangle(s.display, s.window, s.gc, x, y, 1, 1);
        },
        [&] {
            int x, y;
            anchor.next(x, y);
            s.row(y)[x] = 0x123456;
            benchmark::ClobberMemory();
        });
}

void XDrawPoint_1(benchmark::State& state) {
    Scene s;
    Walk call, anchor;
    against_anchor(
        state, 1,
        [&] {
            int x, y;
            call.next(x, y);
            XDrawPoint(s.display, s.window, s.gc, x, y);
        },
        [&] {
            int x, y;
            anchor.next(x, y);
            s.row(y)[x] = 0x123456;
            benchmark::ClobberMemory();
        });
}

void XDrawSegments_10px(benchmark::State& state) {
    Scene s;
    Walk call, anchor;
    against_anchor(
        state, 10,
        [&] {
            int x, y;
            call.next(x, y);
            XSegment segment{static_cast<short>(x), static_cast<short>(y),
                             static_cast<short>(x + 9), static_cast<short>(y)};
            XDrawSegments(s.display, s.window, s.gc, &segment, 1);
        },
        [&] {
            int x, y;
            anchor.next(x, y);
            std::fill_n(s.row(y) + x, 10, 0x123456u);
            benchmark::ClobberMemory();
        });
}

// What every drawing call pays before it draws: the layer's lock and GDI's,
// each taken and released once, uncontended. Both are one word taken with a
// compare-and-swap and released with an exchange; these are the same four
// atomic instructions on two words of their own.
void TwoLockPairs(benchmark::State& state) {
    alignas(64) static std::atomic<int> layer{0};
    alignas(64) static std::atomic<int> gdi{0};
    for (auto _ : state) {
        int expected = 0;
        layer.compare_exchange_strong(expected, 1, std::memory_order_acquire);
        expected = 0;
        gdi.compare_exchange_strong(expected, 1, std::memory_order_acquire);
        benchmark::DoNotOptimize(gdi.exchange(0, std::memory_order_release));
        benchmark::DoNotOptimize(layer.exchange(0, std::memory_order_release));
    }
}

// Small objects many to a request, as x11perf draws them: 1000 objects per
// call, the calls alternating between two GCs of different foregrounds, the
// objects laid out in columns of up to 40 within 600 x 600 (x11perf's window).
// Time is per call; items_per_second counts objects. The anchors store the
// same pixels directly.
constexpr int objects_per_request = 1000;
constexpr int objects_per_column = 40;
constexpr int x11perf_area = 600;

// Two GCs on the scene's window whose foregrounds differ.
struct AlternatingGcs {
    explicit AlternatingGcs(Scene& s) : display(s.display) {
        gcs[0] = XCreateGC(display, s.window, 0, nullptr);
        gcs[1] = XCreateGC(display, s.window, 0, nullptr);
        XSetForeground(display, gcs[0], 0x123456);
        XSetForeground(display, gcs[1], 0xFEDCBA);
    }
    ~AlternatingGcs() {
        XFreeGC(display, gcs[0]);
        XFreeGC(display, gcs[1]);
    }
    GC next() { return gcs[turn++ & 1]; }

    Display* display;
    GC gcs[2];
    unsigned turn = 0;
};

// Objects per second, so that the rate is x11perf's (its figure is the
// inverse). No counter of its own: a CSV report needs the same counters in
// every benchmark.
void report_per_object(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * objects_per_request);
}

// Squares of `size` a step apart that is odd (every alignment is met), down
// columns and across.
std::vector<XRectangle> rectangles_of(int size) {
    const int step = size + 1 + size % 2;
    std::vector<XRectangle> out;
    int x = 0, y = 0, rows = 0;
    for (int i = 0; i < objects_per_request; ++i) {
        out.push_back(XRectangle{static_cast<short>(x), static_cast<short>(y),
                                 static_cast<unsigned short>(size),
                                 static_cast<unsigned short>(size)});
        y += step;
        if (++rows == objects_per_column || y + size > x11perf_area) {
            rows = 0;
            y = 0;
            x = x + step + size > x11perf_area ? 0 : x + step;
        }
    }
    return out;
}

void fill_rectangles(benchmark::State& state, int size) {
    Scene s;
    AlternatingGcs gcs(s);
    std::vector<XRectangle> rectangles = rectangles_of(size);
    uint32_t colours[2] = {0x123456, 0xFEDCBA};
    unsigned turn = 0;
    against_anchor(
        state, int64_t{objects_per_request} * size * size,
        [&] {
            XFillRectangles(s.display, s.window, gcs.next(), rectangles.data(),
                            objects_per_request);
        },
        [&] {
            const uint32_t colour = colours[turn++ & 1];
            for (const XRectangle& r : rectangles) {
                for (int y = r.y; y < r.y + r.height; ++y) {
                    std::fill_n(s.row(y) + r.x, r.width, colour);
                }
            }
            benchmark::ClobberMemory();
        });
    report_per_object(state);
}

void XFillRectangles_1x1_of1000(benchmark::State& state) {
    fill_rectangles(state, 1);
}

void XFillRectangles_10x10_of1000(benchmark::State& state) {
    fill_rectangles(state, 10);
}

void XDrawPoints_of1000(benchmark::State& state) {
    Scene s;
    AlternatingGcs gcs(s);
    std::vector<XPoint> points;
    for (int i = 0; i < objects_per_request; ++i) {
        points.push_back(XPoint{static_cast<short>(2 * (i / objects_per_column)),
                                static_cast<short>(2 * (i % objects_per_column))});
    }
    uint32_t colours[2] = {0x123456, 0xFEDCBA};
    unsigned turn = 0;
    against_anchor(
        state, objects_per_request,
        [&] {
            XDrawPoints(s.display, s.window, gcs.next(), points.data(), objects_per_request,
                        CoordModeOrigin);
        },
        [&] {
            const uint32_t colour = colours[turn++ & 1];
            for (const XPoint& p : points) {
                s.row(p.y)[p.x] = colour;
            }
            benchmark::ClobberMemory();
        });
    report_per_object(state);
}

// Segments 10 pixels long in every direction: each lies in a 10 x 10 square
// from one side to a point that walks round the square's edge, the squares
// stacked down columns. One-pixel lines that leave out their last point
// (CapNotLast), as x11perf's are.
void XDrawSegments_10px_of1000(benchmark::State& state) {
    constexpr int size = 10;
    Scene s;
    AlternatingGcs gcs(s);
    for (GC gc : gcs.gcs) {
        XSetLineAttributes(s.display, gc, 0, LineSolid, CapNotLast, JoinMiter);
    }
    std::vector<XSegment> segments;
    int x = 1, y = 1, rows = 0;
    for (int i = 0; i < objects_per_request; ++i) {
        // The far end walks the edge of the square: 4 sides of `size` steps.
        const int walk = (i * 4 * size / 50) % (4 * size);
        const int side = walk / size, along = walk % size;
        const int ends[4][4] = {{0, 0, size, along},
                                {size, 0, size - along, size},
                                {size, size, 0, size - along},
                                {0, size, along, 0}};
        const int* e = ends[side];
        segments.push_back(XSegment{static_cast<short>(x + e[0]), static_cast<short>(y + e[1]),
                                    static_cast<short>(x + e[2]), static_cast<short>(y + e[3])});
        y += size;
        if (++rows == objects_per_column || y + 2 * size > x11perf_area) {
            rows = 0;
            y = 1;
            x = x + 2 * size + 1 > x11perf_area ? 1 : x + size;
        }
    }
    uint32_t colours[2] = {0x123456, 0xFEDCBA};
    unsigned turn = 0;
    against_anchor(
        state, int64_t{objects_per_request} * size,
        [&] {
            XDrawSegments(s.display, s.window, gcs.next(), segments.data(), objects_per_request);
        },
        [&] {
            const uint32_t colour = colours[turn++ & 1];
            for (const XSegment& g : segments) {
                std::fill_n(s.row(g.y1) + std::min(g.x1, g.x2), size, colour);
            }
            benchmark::ClobberMemory();
        });
    report_per_object(state);
}

// Presenting: a flush after the whole window was filled, and a flush with
// nothing drawn since the last one. The anchor of both is a copy of the
// window's pixels (after a memset of them for the first); the second runs a
// fixed count, as its anchor takes 50 to 100 times as long.
void XFlush_AfterWholeFill(benchmark::State& state) {
    Scene s;
    XMapWindow(s.display, s.window);
    std::vector<uint32_t> from(s.anchor.size(), 0x2E3440);
    against_anchor(
        state, int64_t{frame_width} * frame_height,
        [&] {
            XFillRectangle(s.display, s.window, s.gc, 0, 0, frame_width, frame_height);
            XFlush(s.display);
        },
        [&] {
            std::memset(s.anchor.data(), 0x2E, s.anchor.size() * 4);
            std::memcpy(from.data(), s.anchor.data(), s.anchor.size() * 4);
            benchmark::ClobberMemory();
        });
}

void XFlush_Unchanged(benchmark::State& state) {
    Scene s;
    XMapWindow(s.display, s.window);
    XFillRectangle(s.display, s.window, s.gc, 0, 0, frame_width, frame_height);
    XFlush(s.display);
    std::vector<uint32_t> from(s.anchor.size(), 0x2E3440);
    against_anchor(
        state, 0, [&] { XFlush(s.display); },
        [&] {
            std::memcpy(s.anchor.data(), from.data(), s.anchor.size() * 4);
            benchmark::ClobberMemory();
        });
}

} // namespace

BENCHMARK(XFillRectangle_500x500);
BENCHMARK(XFillRectangle_10x10);
BENCHMARK(XFillRectangle_1x1);
BENCHMARK(XDrawPoint_1);
BENCHMARK(XDrawSegments_10px);
BENCHMARK(TwoLockPairs);
BENCHMARK(XFillRectangles_1x1_of1000);
BENCHMARK(XFillRectangles_10x10_of1000);
BENCHMARK(XDrawPoints_of1000);
BENCHMARK(XDrawSegments_10px_of1000);
BENCHMARK(XFlush_AfterWholeFill);
BENCHMARK(XFlush_Unchanged)->Iterations(4000);
BENCHMARK(XPutImage_500x500);
BENCHMARK(XCopyArea_100x100_DiskMask);

BENCHMARK_MAIN();
