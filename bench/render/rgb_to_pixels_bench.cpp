// The conversion of a window-sized picture (1200 x 760, what the preview
// sends at high zoom) from RGB bytes to 32-bit pixels, each kernel next to
// memset of the 32-bit output from the same run.
#include "render/kernels/variants.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace orrery;

namespace {

constexpr size_t pixel_count = 1200 * 760;

void MemsetOutput(benchmark::State& state) {
    std::vector<uint32_t> out(pixel_count);
    int value = 0;
    for (auto _ : state) {
        std::memset(out.data(), ++value, pixel_count * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixel_count * 4));
}
BENCHMARK(MemsetOutput)->Unit(benchmark::kMicrosecond);

void Convert(benchmark::State& state, KernelVariant kernel) {
    if (!variant_usable(kernel)) {
        state.SkipWithError("not supported on this processor");
        return;
    }
    std::vector<uint8_t> rgb(pixel_count * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>(i * 31);
    }
    std::vector<uint32_t> out(pixel_count);
    for (auto _ : state) {
        rgb_to_pixels_with(kernel, rgb.data(), out.data(), pixel_count);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixel_count * 4));
}
BENCHMARK_CAPTURE(Convert, scalar, KernelVariant::scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, ssse3, KernelVariant::ssse3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, avx2, KernelVariant::avx2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
