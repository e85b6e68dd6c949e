// The pixel kernels next to their anchors from the same run: fill_pixels
// next to memset and std::fill of the same bytes, on one 1200-pixel row and
// on a whole 1200 x 760 window block; the AVX2 span scan next to the
// scalar on the opacity block of a panel-sized shadowed rounded rectangle.
// On a busy machine, --benchmark_enable_random_interleaving=true with a few
// repetitions keeps each figure and its anchor under the same load.
#include "render/kernels/variants.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace orrery;

namespace {

constexpr int64_t row_pixels = 1200;
constexpr int64_t block_pixels = 1200 * 760;

// Pixels for the run plus one, so that a run can start 4 but not 8 bytes in.
struct Run {
    explicit Run(const benchmark::State& state)
        : count(static_cast<uint64_t>(state.range(0))), offset(state.range(1)), pixels(count + 1) {}
    uint32_t* start() { return pixels.data() + offset; }
    uint64_t count;
    int64_t offset;
    std::vector<uint32_t> pixels;
};

void finish(benchmark::State& state, const Run& run) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * run.count * 4));
}

void Memset(benchmark::State& state) {
    Run run(state);
    int value = 0;
    for (auto _ : state) {
        std::memset(run.start(), ++value, run.count * 4);
        benchmark::DoNotOptimize(run.pixels.data());
        benchmark::ClobberMemory();
    }
    finish(state, run);
}

void StdFill(benchmark::State& state) {
    Run run(state);
    uint32_t value = 0;
    for (auto _ : state) {
        std::fill(run.start(), run.start() + run.count, ++value);
        benchmark::DoNotOptimize(run.pixels.data());
        benchmark::ClobberMemory();
    }
    finish(state, run);
}

template <void (*fill)(uint32_t*, uint64_t, uint32_t), bool needs_avx2>
void Fill(benchmark::State& state) {
    if (needs_avx2 && !avx2_usable()) {
        state.SkipWithError("no usable AVX2");
        return;
    }
    Run run(state);
    uint32_t value = 0;
    for (auto _ : state) {
        fill(run.start(), run.count, ++value);
        benchmark::DoNotOptimize(run.pixels.data());
        benchmark::ClobberMemory();
    }
    finish(state, run);
}

void fill_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"pixels", "offset"});
    benchmark->Args({row_pixels, 0})->Args({row_pixels, 1});
    benchmark->Args({block_pixels, 0})->Args({block_pixels, 1});
}

BENCHMARK(Memset)->Apply(fill_sizes);
BENCHMARK(StdFill)->Apply(fill_sizes);
BENCHMARK(Fill<fill_pixels_scalar, false>)->Name("FillScalar")->Apply(fill_sizes);
BENCHMARK(Fill<fill_pixels_avx2, true>)->Name("FillAvx2")->Apply(fill_sizes);

// A 400 x 300 panel with radius 12, its drop shadow 6 pixels down with a
// 16-pixel linear blur at opacity 0.45, in a block with a 24-pixel margin:
// the shape the mask builder sees for a component panel.
struct PanelMask {
    static constexpr int32_t panel_width = 400;
    static constexpr int32_t panel_height = 300;
    static constexpr int32_t radius = 12;
    static constexpr int32_t margin = 24;
    static constexpr int32_t width = panel_width + 2 * margin;
    static constexpr int32_t height = panel_height + 2 * margin;

    PanelMask() : bytes(static_cast<size_t>(width) * height) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const double coverage = std::clamp(0.5 - outside(x, y, 0), 0.0, 1.0);
                const double shadow = 0.45 * std::clamp(1.0 - outside(x, y, 6) / 16.0, 0.0, 1.0);
                const double opacity = std::max(coverage, shadow);
                bytes[static_cast<size_t>(y) * width + x] =
                    static_cast<uint8_t>(std::lround(opacity * 255));
            }
        }
    }

    // Distance of the pixel centre from the rounded rectangle moved down by
    // `drop`; negative inside.
    static double outside(int32_t x, int32_t y, int32_t drop) {
        const double cx = x + 0.5 - margin - panel_width / 2.0;
        const double cy = y + 0.5 - margin - drop - panel_height / 2.0;
        const double qx = std::abs(cx) - (panel_width / 2.0 - radius);
        const double qy = std::abs(cy) - (panel_height / 2.0 - radius);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               radius;
    }

    std::vector<uint8_t> bytes;
};

template <void (*scan)(const uint8_t*, int32_t, int32_t, std::vector<MaskSpan>&), bool needs_avx2>
void ScanPanel(benchmark::State& state) {
    if (needs_avx2 && !avx2_usable()) {
        state.SkipWithError("no usable AVX2");
        return;
    }
    const PanelMask mask;
    std::vector<MaskSpan> spans;
    for (auto _ : state) {
        scan(mask.bytes.data(), PanelMask::width, PanelMask::height, spans);
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["spans"] = static_cast<double>(spans.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mask.bytes.size()));
}

BENCHMARK(ScanPanel<scan_mask_spans_scalar, false>)->Name("ScanPanelScalar");
BENCHMARK(ScanPanel<scan_mask_spans_avx2, true>)->Name("ScanPanelAvx2");

} // namespace

BENCHMARK_MAIN();
