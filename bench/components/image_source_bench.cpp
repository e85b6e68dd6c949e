// The image source making a 3328 x 2080 picture (a 640 x 400 item at the
// preview's zoom limit): the placeholder and a decoded, enlarged file, each
// next to memset of the same byte count from the same run; and a thumbnail
// of a large photograph.
#include "components/pictures/image_source.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

constexpr int32_t item_width = 640;
constexpr int32_t item_height = 400;
constexpr int32_t width = 3328;
constexpr int32_t height = width * item_height / item_width;
constexpr size_t bytes = size_t{width} * height * 3;

MediaItem sample_item() {
    return MediaItem{
        .name = "photo-4.ppm", .path = "", .width = item_width, .height = item_height, .index = 4};
}

void Memset(benchmark::State& state) {
    std::vector<uint8_t> buffer(bytes);
    int value = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++value, bytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(Memset)->Unit(benchmark::kMicrosecond);

// The same bytes into a fresh allocation, as every produced image needs.
void MemsetFreshAllocation(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        std::vector<uint8_t> buffer(bytes);
        std::memset(buffer.data(), ++value, bytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(MemsetFreshAllocation)->Unit(benchmark::kMicrosecond);

void LoadImagePlaceholder(benchmark::State& state) {
    const MediaItem item = sample_item();
    for (auto _ : state) {
        RgbImage image = load_image(item, width);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(LoadImagePlaceholder)->Unit(benchmark::kMicrosecond);

// The gradient with its three divisions per pixel, for comparison only.
void PlaceholderWithDivisions(benchmark::State& state) {
    const uint32_t seed = 4;
    for (auto _ : state) {
        std::vector<uint8_t> pixels(bytes);
        uint8_t* out = pixels.data();
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                *out++ = static_cast<uint8_t>(seed * 37 + x * 255 / width);
                *out++ = static_cast<uint8_t>(seed * 91 + y * 255 / height);
                *out++ = static_cast<uint8_t>(seed * 53 + (x + y) * 255 / (width + height));
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(PlaceholderWithDivisions)->Unit(benchmark::kMicrosecond);

// A 640 x 400 raw PPM decoded and enlarged to the same size.
void LoadImageDecoded(benchmark::State& state) {
    const std::string path = "/tmp/orrery-bench-640x400.ppm";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P6 %d %d 255\n", item_width, item_height);
        for (int i = 0; i < item_width * item_height * 3; ++i) {
            std::fputc(i * 7, file);
        }
        std::fclose(file);
    }
    MediaItem item = sample_item();
    item.path = path;
    for (auto _ : state) {
        RgbImage image = load_image(item, width);
        if (image.width != width) {
            state.SkipWithError("the sample file did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(LoadImageDecoded)->Unit(benchmark::kMicrosecond);

// A thumbnail of a 12000 x 9000 photograph (324 MB of raster, a sparse file
// here): only the 96 source rows the 128 x 96 thumbnail shows are read.
void LoadImageThumbnailOfLargePhotograph(benchmark::State& state) {
    const std::string path = "/tmp/orrery-bench-12000x9000.ppm";
    const std::string header = "P6 12000 9000 255\n";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs(header.c_str(), file);
        std::fclose(file);
    }
    if (truncate(path.c_str(), static_cast<off_t>(header.size()) + off_t{12000} * 9000 * 3) != 0) {
        state.SkipWithError("could not make the sample file");
        return;
    }
    MediaItem item = sample_item();
    item.path = path;
    for (auto _ : state) {
        RgbImage image = load_image(item, 128);
        if (image.height != 96) {
            state.SkipWithError("the sample file did not decode");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(LoadImageThumbnailOfLargePhotograph)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
