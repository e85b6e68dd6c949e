// One whole repaint of the pilot's window: the background, the scene, and
// the flush that presents it. On the system's Xlib the figure includes the X
// server's drawing (XSync after the repaint); on Tarn drawing is done in
// process and XFlush has presented the backing store when repaint returns.
// The anchor is a copy of as many bytes as the window has pixels, in the
// same run. The floor is what a repaint cannot do without, timed in the same
// run: writing every window pixel once (memset), reading each picture put on
// the window once where it lands (memcpy of its visible part), and one copy
// of the frame, as presenting by copying would make.
#include "app/pilot.h"
#include "app/scene.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "render/smooth_rounded_rect.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Every XPutImage of the program comes here (-Wl,--wrap=XPutImage): the
// visible part of each picture put on the watched window is noted.
extern "C" int __real_XPutImage(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned,
                                unsigned);

namespace {
Drawable watched_window = 0;
std::vector<size_t> visible_pictures; // pixels of each picture put on the window
} // namespace

extern "C" int __wrap_XPutImage(Display* display, Drawable drawable, GC gc, XImage* image,
                                int src_x, int src_y, int x, int y, unsigned width,
                                unsigned height) {
    if (drawable == watched_window && watched_window != 0) {
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t top = std::max<int64_t>(y, 0);
        const int64_t right = std::min<int64_t>(int64_t{x} + width, orrery::pilot_window_width);
        const int64_t bottom = std::min<int64_t>(int64_t{y} + height, orrery::pilot_window_height);
        if (left < right && top < bottom) {
            visible_pictures.push_back(static_cast<size_t>((right - left) * (bottom - top)));
        }
    }
    return __real_XPutImage(display, drawable, gc, image, src_x, src_y, x, y, width, height);
}

using namespace orrery;

namespace {

struct Session {
    PilotWindow pilot;
    bool ok = false;

    Session() {
        pilot.display = XOpenDisplay(nullptr);
        if (pilot.display == nullptr) {
            return;
        }
        pilot.screen = DefaultScreen(pilot.display);
        pilot.window = XCreateSimpleWindow(
            pilot.display, RootWindow(pilot.display, pilot.screen), 0, 0, pilot_window_width,
            pilot_window_height, 1, BlackPixel(pilot.display, 0), WhitePixel(pilot.display, 0));
        XMapWindow(pilot.display, pilot.window);
        pilot.gc = DefaultGC(pilot.display, pilot.screen);
        build_scene(pilot.display, pilot.screen, pilot.window, pilot.gc);
        XSync(pilot.display, False);
        ok = true;
    }
    ~Session() {
        if (pilot.display != nullptr) {
            release_fonts(pilot.display);
            release_smooth_shapes(pilot.display);
            XCloseDisplay(pilot.display);
            destroy_scene();
        }
    }
};

void BM_RepaintWindow(benchmark::State& state) {
    Session session;
    if (!session.ok) {
        state.SkipWithError("no X display");
        return;
    }
    // Zoom steps from 1.0: 0 steps for zoom 1, enough "+" presses for zoom 8.
    for (int64_t i = 0; i < state.range(0); ++i) {
        scene_zoom(1.25);
    }
    for (auto _ : state) {
        repaint_window(session.pilot);
#if ORRERY_REPAINT_SYNCS
        XSync(session.pilot.display, False);
#endif
    }
}

// The anchor: copying one window's worth of 32-bit pixels.
void BM_CopyWindowPixels(benchmark::State& state) {
    const std::vector<uint32_t> from(size_t{pilot_window_width} * pilot_window_height, 0x2E3440);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * from.size() * sizeof from[0]));
}

// The floor of one repaint at the zoom of state.range(0), learnt from one
// repaint of the scene: memset of the frame, memcpy of each visible picture,
// one memcpy of the frame.
void BM_RepaintFloor(benchmark::State& state) {
    Session session;
    if (!session.ok) {
        state.SkipWithError("no X display");
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        scene_zoom(1.25);
    }
    watched_window = session.pilot.window;
    visible_pictures.clear();
    repaint_window(session.pilot);
    watched_window = 0;
    const size_t frame = size_t{pilot_window_width} * pilot_window_height;
    size_t largest = 0;
    for (size_t pixels : visible_pictures) {
        largest = std::max(largest, pixels);
    }
    std::vector<uint32_t> window(frame), shown(frame), picture(std::max(largest, frame), 0x8899AA);
    for (auto _ : state) {
        std::memset(window.data(), 0x2E, frame * sizeof(uint32_t));
        benchmark::ClobberMemory();
        size_t at = 0;
        for (size_t pixels : visible_pictures) {
            const size_t count = std::min(pixels, frame);
            at = at + count > frame ? 0 : at;
            std::memcpy(window.data() + at, picture.data(), count * sizeof(uint32_t));
            at += count;
        }
        benchmark::ClobberMemory();
        std::memcpy(shown.data(), window.data(), frame * sizeof(uint32_t));
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
    size_t picture_pixels = 0;
    for (size_t pixels : visible_pictures) {
        picture_pixels += pixels;
    }
    // A label, not counters: the CSV report takes one set of counters for
    // every benchmark of the program.
    state.SetLabel(std::to_string(visible_pictures.size()) + " pictures of " +
                   std::to_string(picture_pixels) + " visible pixels");
}

double min_of(const std::vector<double>& values) {
    double least = values.empty() ? 0.0 : values[0];
    for (double v : values) {
        least = v < least ? v : least;
    }
    return least;
}

BENCHMARK(BM_RepaintWindow)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("zoom_steps")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", min_of)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintFloor)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("zoom_steps")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", min_of)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyWindowPixels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", min_of)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
