// One whole repaint of the pilot's window: the background, the scene, and
// the flush that presents it. On the system's Xlib the figure includes the X
// server's drawing (XSync after the repaint); on Tarn drawing is done in
// process and XFlush has presented the backing store when repaint returns.
// The anchor is a copy of as many bytes as the window has pixels, in the
// same run.
#include "app/pilot.h"
#include "app/scene.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "render/smooth_rounded_rect.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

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
BENCHMARK(BM_CopyWindowPixels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", min_of)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
