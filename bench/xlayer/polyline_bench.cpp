// XDrawLines with long paths, built once per Xlib so that Tarn's time is read
// next to the X server's on the same path: scripts/bench runs both (the
// system build under Xvfb). The time of a path should grow with its length,
// not with its square. Each call ends with XSync, so the server's drawing
// is inside the time too.
#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int frame_width = 1200;
constexpr int frame_height = 760;

// A zigzag walk of `count` points over the frame: short steps in every
// direction, the kind of path a plot or a freehand stroke draws.
std::vector<XPoint> walk(int64_t count) {
    std::vector<XPoint> points(static_cast<size_t>(count));
    uint32_t seed = 12345;
    int x = frame_width / 2, y = frame_height / 2;
    for (XPoint& p : points) {
        seed = seed * 1664525u + 1013904223u;
        x += static_cast<int>(seed >> 28) - 7;
        y += static_cast<int>((seed >> 24) & 15) - 7;
        x = x < 0 ? 0 : x >= frame_width ? frame_width - 1 : x;
        y = y < 0 ? 0 : y >= frame_height ? frame_height - 1 : y;
        p.x = static_cast<short>(x);
        p.y = static_cast<short>(y);
    }
    return points;
}

void XDrawLines_path(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    const int screen = DefaultScreen(display);
    Pixmap target = XCreatePixmap(display, RootWindow(display, screen), frame_width, frame_height,
                                  static_cast<unsigned>(DefaultDepth(display, screen)));
    GC gc = XCreateGC(display, target, 0, nullptr);
    XSetForeground(display, gc, 0x123456);
    std::vector<XPoint> points = walk(state.range(0));
    for (auto _ : state) {
        XDrawLines(display, target, gc, points.data(), static_cast<int>(points.size()),
                   CoordModeOrigin);
        XSync(display, False);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    XFreeGC(display, gc);
    XFreePixmap(display, target);
    XCloseDisplay(display);
}
BENCHMARK(XDrawLines_path)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
