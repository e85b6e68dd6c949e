// What showing a 1200 x 760 frame on the desktop costs: presented through
// the desktop host (the copy into the desktop window's surface and its put
// to the X server, waited for), next to its anchor, one XPutImage of the
// same frame by the system's Xlib into a window on the same server with an
// XSync. Both alternate two frames, so that neither is a repeat. Needs a
// display (scripts/bench provides one).
#include "host/desktop/desktop_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int width = 1200;
constexpr int height = 760;

std::shared_ptr<tarn::host::ClientImage> frame(uint32_t seed) {
    auto image = std::make_shared<tarn::host::ClientImage>();
    image->width = width;
    image->height = height;
    image->pixels.resize(size_t{width} * height);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        image->pixels[i] = static_cast<uint32_t>((i * 2654435761u) ^ seed) & 0xFFFFFF;
    }
    return image;
}

// A window of the desktop host, shown, with two frames to present in turn.
struct DesktopSide {
    std::unique_ptr<tarn::host::desktop::DesktopHost> host;
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7000));
    tarn::host::ClientFrame frames[2];

    DesktopSide() {
        host = tarn::host::desktop::DesktopHost::open();
        if (!host) {
            return;
        }
        frames[0] = frame(0x123456);
        frames[1] = frame(0x654321);
        host->window_created(window);
        host->window_titled(window, u"present bench");
        const RECT client{0, 0, width, height};
        host->window_placed(window, client, client);
        host->window_shown(window, true);
        host->client_presented(window, frames[1]);
        host->settle();
    }
    void present(int i) {
        host->client_presented(window, frames[i & 1]);
        host->settle();
    }
};

// The same on the system's Xlib: a mapped window and two images.
struct XlibSide {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    std::vector<std::shared_ptr<tarn::host::ClientImage>> pixels;
    XImage* images[2] = {};

    XlibSide() {
        display = XOpenDisplay(nullptr);
        if (!display || DefaultDepth(display, DefaultScreen(display)) != 24) {
            return;
        }
        window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        XEvent e;
        do {
            XNextEvent(display, &e);
        } while (e.type != MapNotify);
        gc = DefaultGC(display, DefaultScreen(display));
        Visual* visual = DefaultVisual(display, DefaultScreen(display));
        for (int i = 0; i < 2; ++i) {
            pixels.push_back(frame(i ? 0x654321 : 0x123456));
            images[i] = XCreateImage(display, visual, 24, ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels[i]->pixels.data()), width,
                                     height, 32, width * 4);
        }
    }
    bool ready() const { return images[1] != nullptr; }
    void put(int i) {
        XPutImage(display, window, gc, images[i & 1], 0, 0, 0, 0, width, height);
        XSync(display, False);
    }
};

DesktopSide& desktop() {
    static DesktopSide side;
    return side;
}

XlibSide& xlib() {
    static XlibSide side;
    return side;
}

void BM_DesktopHostPresent(benchmark::State& state) {
    DesktopSide& d = desktop();
    if (!d.host) {
        state.SkipWithError("no desktop: set DISPLAY to a usable X server");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        d.present(i++);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
}
BENCHMARK(BM_DesktopHostPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_XPutImageAnchor(benchmark::State& state) {
    XlibSide& x = xlib();
    if (!x.ready()) {
        state.SkipWithError("no 24-bit X display: set DISPLAY to a usable X server");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        x.put(i++);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
}
BENCHMARK(BM_XPutImageAnchor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The two in turn within each iteration, so that the machine's speed falls
// on both alike: the ratio of the desktop host's present to the anchor.
void BM_PresentOverXPutImage(benchmark::State& state) {
    DesktopSide& d = desktop();
    XlibSide& x = xlib();
    if (!d.host || !x.ready()) {
        state.SkipWithError("no desktop: set DISPLAY to a usable X server");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration present{}, put{};
    int i = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        d.present(i);
        const auto t1 = clock::now();
        x.put(i);
        const auto t2 = clock::now();
        present += t1 - t0;
        put += t2 - t1;
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["present_us"] = std::chrono::duration<double, std::micro>(present).count() / n;
    state.counters["xputimage_us"] = std::chrono::duration<double, std::micro>(put).count() / n;
    state.counters["ratio"] =
        static_cast<double>(present.count()) / static_cast<double>(put.count());
}
BENCHMARK(BM_PresentOverXPutImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
