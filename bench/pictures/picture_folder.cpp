/*
 * Fills a folder with synthetic JPEGs and gives back their paths, so that the benchmarks have
 * pictures to read. The wanted paths are listed first, then threads share out the missing ones
 * through one atomic counter; the index that names a picture also seeds its colours and noise.
 * Pictures already on the disk are left as they are, so the encoding is paid for only once.
 */
#include "picture_folder.h"

#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace bench_pictures {

namespace {

namespace fs = std::filesystem;

constexpr int width = 4000;
constexpr int height = 3000;

bool write_picture(const std::string& path, unsigned seed) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, which must be set by now; the quality comes
    // after, since it replaces the default tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::minstd_rand random(seed);
    std::vector<JSAMPLE> row(width * 3);
    // Shifts the three ramps by different amounts, so that neighbouring pictures differ: seed 100
    // gives phase 3, which moves red by 3, green by 6 and blue by 9.
    const int phase = int(seed % 97);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            // From -8 to 8. The clamps below keep 250 + 8 at 255, where a JSAMPLE would wrap to 2.
            const int noise = int(random() % 17) - 8;
            const int r = (x * 255 / width + phase) % 256;
            const int g = (y * 255 / height + 2 * phase) % 256;
            const int b = ((x + y) * 255 / (width + height) + 3 * phase) % 256;
            row[size_t(x) * 3] = JSAMPLE(std::clamp(r + noise, 0, 255));
            row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(g + noise, 0, 255));
            row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(b - noise, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

std::string name_of(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "photo-%04d.jpg", i);
    return name;
}

} // namespace

int picture_count() {
    const char* count = std::getenv("ORRERY_BENCH_PICTURES");
    const int n = count != nullptr ? std::atoi(count) : 1000;
    return n > 0 ? n : 1000;
}

std::vector<std::string> picture_folder(std::string& folder) {
    const char* dir = std::getenv("ORRERY_BENCH_DIR");
    folder = dir != nullptr ? dir : (fs::temp_directory_path() / "orrery-bench-pictures").string();
    std::error_code error;
    fs::create_directories(folder, error);
    const int count = picture_count();
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + "/" + name_of(i));
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    // hardware_concurrency() may answer 0 when it cannot tell; one thread is started even then.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                if (!fs::exists(paths[size_t(i)]) &&
                    !write_picture(paths[size_t(i)], unsigned(i))) {
                    failed = true;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failed) {
        paths.clear();
    }
    return paths;
}

std::string fresh_folder(const char* name) {
    // mkdtemp writes the chosen name over the six X's, so pattern itself becomes the result.
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

} // namespace bench_pictures
