// The image preview's repaint at the pilot's place in a 1200 x 760 window, at
// zoom 1 and at the zoom limit 8, synced with the X server so the figure
// includes the transfer and the server's drawing. At zoom 8 the fitted
// picture is 3328 x 2080; only what lands on the window is made and sent, so
// the zoom-1 repaint is the anchor for the zoom-8 one. PreviewRepaint paints
// the same state again; PreviewRemake changes the zoom by 1 % on every paint,
// so every paint makes its picture anew.
#include "components/preview/image_preview.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

using namespace orrery;

namespace {

struct Session {
    Display* display = nullptr;
    Window window = 0;
    XFontStruct* font = nullptr;
    StyleSet styles;
    XImagePreview preview;

    Session() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return;
        }
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1200, 760, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XMapWindow(display, window);
        styles.display = display;
        styles.window = window;
        styles.screen = screen;
        styles.gc = DefaultGC(display, screen);
        Style style;
        style.radius = 18;
        style.name = "default";
        style.font = font = XLoadQueryFont(display, "fixed");
        styles.styles.push_back(style);

        preview.display = display;
        preview.screen = screen;
        preview.window = window;
        preview.gc = styles.gc;
        preview.styles = &styles;
        preview.bounds = orrery::Box{740, 12, 1188, 430};
        preview.name = "XImagePreview";
        preview.item =
            MediaItem{.name = "photo-4.ppm", .path = "", .width = 640, .height = 400, .index = 4};
        XSync(display, False);
    }
    ~Session() {
        if (display != nullptr) {
            if (font != nullptr) {
                XFreeFont(display, font);
            }
            XCloseDisplay(display);
        }
    }
};

void PreviewRepaint(benchmark::State& state) {
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    session.preview.zoom = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        session.preview.paint();
        XSync(session.display, False);
    }
}
BENCHMARK(PreviewRepaint)
    ->Arg(100)
    ->Arg(800)
    ->ArgName("zoom_percent")
    ->Unit(benchmark::kMillisecond);

void PreviewRemake(benchmark::State& state) {
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const double zooms[2] = {static_cast<double>(state.range(0)) / 100.0,
                             static_cast<double>(state.range(0) - 1) / 100.0};
    int turn = 0;
    for (auto _ : state) {
        session.preview.zoom = zooms[turn];
        turn ^= 1;
        session.preview.paint();
        XSync(session.display, False);
    }
}
BENCHMARK(PreviewRemake)
    ->Arg(100)
    ->Arg(800)
    ->ArgName("zoom_percent")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
