// The X layer's drawing calls next to memset/memcpy of the same bytes. Each
// call also times its anchor in the same run and reports the ratio as
// "vs_anchor" (1.0 = as fast as the anchor) and its pixel or call rate.
#include "support/same_run_anchor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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
BENCHMARK(XFlush_AfterWholeFill);
BENCHMARK(XFlush_Unchanged)->Iterations(4000);
BENCHMARK(XPutImage_500x500);
BENCHMARK(XCopyArea_100x100_DiskMask);

BENCHMARK_MAIN();
