// The smooth renderer, each figure next to its anchor from the same run.
//
// Rasterising a 400 x 300 panel at full shadow strength: the first time (no
// row profile), the second (which builds the profile) and later ones (from
// the profile), next to the least any rasterisation must do, writing the
// block's pixels and opacity bytes once. Per output pixel in "per_pixel".
//
// Drawing the panel the first time (a miss) and cached (one XCopyArea
// through its clip mask), synced with the X server, next to an unclipped
// XCopyArea of the same block.
#include "render/rasterizer.h"
#include "render/row_profile.h"
#include "render/shape_cache.h"
#include "render/shape_plan.h"
#include "render/smooth_rounded_rect.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

using namespace orrery;

namespace {

SmoothShapeRequest panel_request() {
    SmoothShapeRequest r;
    r.bounds = Box{100, 100, 500, 400};
    r.radius = 10;
    r.top_rgb = {227, 227, 227};
    r.bottom_rgb = {214, 214, 214};
    r.outline_rgb = {60, 60, 60};
    r.strength = 1.0;
    return r;
}

const ShapeSpec& panel() {
    static const ShapeSpec form = smooth_shape_spec(panel_request());
    return form;
}

void per_pixel(benchmark::State& state, int32_t width, int32_t height) {
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(width) * height,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The anchor: every pixel and byte of the block written once.
void BM_WriteBlock(benchmark::State& state) {
    std::vector<uint8_t> probe;
    const ShapeBlock shape = rasterize_shape(panel(), &probe);
    const size_t count = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    std::vector<uint32_t> pixels(count);
    std::vector<uint8_t> bytes(count);
    uint32_t value = 0;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), ++value);
        std::memset(bytes.data(), static_cast<int>(value), count);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    per_pixel(state, shape.width, shape.height);
}

void BM_RasteriseFirst(benchmark::State& state) {
    std::vector<uint8_t> opacity;
    int32_t w = 0, h = 0;
    for (auto _ : state) {
        clear_row_profiles(); // every rasterisation is the geometry's first
        const ShapeBlock block = rasterize_shape(panel(), &opacity);
        benchmark::DoNotOptimize(block.pixels.get());
        w = block.width;
        h = block.height;
    }
    per_pixel(state, w, h);
}

void BM_RasteriseBuildingProfile(benchmark::State& state) {
    std::vector<uint8_t> opacity;
    int32_t w = 0, h = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_row_profiles();
        rasterize_shape(panel(), &opacity); // counted, no profile
        state.ResumeTiming();
        const ShapeBlock block = rasterize_shape(panel(), &opacity);
        benchmark::DoNotOptimize(block.pixels.get());
        w = block.width;
        h = block.height;
    }
    per_pixel(state, w, h);
}

void BM_RasteriseProfiled(benchmark::State& state) {
    std::vector<uint8_t> opacity;
    clear_row_profiles();
    rasterize_shape(panel(), &opacity);
    rasterize_shape(panel(), &opacity);
    int32_t w = 0, h = 0;
    ShapeSpec form = panel();
    for (auto _ : state) {
        form.top_rgb.red ^= 1; // another colouring of the same geometry
        const ShapeBlock block = rasterize_shape(form, &opacity);
        benchmark::DoNotOptimize(block.pixels.get());
        w = block.width;
        h = block.height;
    }
    per_pixel(state, w, h);
}

struct XSession {
    Display* display = nullptr;
    Pixmap target = 0;
    GC gc = nullptr;

    XSession() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return;
        }
        const int screen = DefaultScreen(display);
        target = XCreatePixmap(display, RootWindow(display, screen), 1200, 760,
                               static_cast<unsigned>(DefaultDepth(display, screen)));
        XGCValues values{};
        values.graphics_exposures = False;
        gc = XCreateGC(display, target, GCGraphicsExposures, &values);
        XSync(display, False);
    }
    ~XSession() {
        if (display != nullptr) {
            release_smooth_shapes(display);
            XFreeGC(display, gc);
            XFreePixmap(display, target);
            XCloseDisplay(display);
        }
    }
};

void BM_CachedDraw(benchmark::State& state) {
    XSession x;
    if (x.display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const SmoothShapeRequest request = panel_request();
    if (!smooth_rounded_rect(x.display, x.target, x.gc, request)) {
        state.SkipWithError("the smooth renderer declined this screen");
        return;
    }
    XSync(x.display, False);
    for (auto _ : state) {
        smooth_rounded_rect(x.display, x.target, x.gc, request);
        XSync(x.display, False);
    }
}

// A miss: rasterising, putting the pixels into a new pixmap, building the
// mask from spans and the clipped copy.
void BM_FirstDraw(benchmark::State& state) {
    XSession x;
    if (x.display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const SmoothShapeRequest request = panel_request();
    for (auto _ : state) {
        state.PauseTiming();
        release_smooth_shapes(x.display);
        clear_row_profiles();
        XSync(x.display, False);
        state.ResumeTiming();
        if (!smooth_rounded_rect(x.display, x.target, x.gc, request)) {
            state.SkipWithError("the smooth renderer declined this screen");
            return;
        }
        XSync(x.display, False);
    }
}

// The anchor: the same block copied without a clip.
void BM_UnclippedCopy(benchmark::State& state) {
    XSession x;
    if (x.display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    const BlockSize size = shape_block_size(panel());
    const auto w = static_cast<unsigned>(size.width);
    const auto h = static_cast<unsigned>(size.height);
    Pixmap source =
        XCreatePixmap(x.display, x.target, w, h, static_cast<unsigned>(DefaultDepth(x.display, 0)));
    XFillRectangle(x.display, source, x.gc, 0, 0, w, h);
    XSync(x.display, False);
    for (auto _ : state) {
        XCopyArea(x.display, source, x.target, x.gc, 0, 0, w, h, 76, 76);
        XSync(x.display, False);
    }
    XFreePixmap(x.display, source);
}

} // namespace

BENCHMARK(BM_WriteBlock);
BENCHMARK(BM_RasteriseFirst);
BENCHMARK(BM_RasteriseBuildingProfile);
BENCHMARK(BM_RasteriseProfiled);
BENCHMARK(BM_FirstDraw);
BENCHMARK(BM_UnclippedCopy);
BENCHMARK(BM_CachedDraw);

BENCHMARK_MAIN();
