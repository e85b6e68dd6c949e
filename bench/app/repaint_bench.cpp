// One whole repaint of the pilot's window on the system's Xlib, synced with
// the X server so the figure includes the server's drawing.
#include "app/pilot.h"
#include "app/scene.h"
#include "app/window_size.h"
#include "components/font_cache.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cstdio>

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
            destroy_scene();
            release_fonts(pilot.display);
            XCloseDisplay(pilot.display);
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
        XSync(session.pilot.display, False);
    }
}
BENCHMARK(BM_RepaintWindow)->Arg(0)->Arg(20)->ArgName("zoom_steps")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
