// Linked into a program built on an installed Tarn, for its test: a thread
// that reads the program's window back through the host, as the user would
// see it, while the program runs unchanged.
//
// With TARN_OBSERVE_DIR set, the thread waits for the foreground window
// titled $TARN_OBSERVE_TITLE, keeps the first frame it shows with a pixel
// of $TARN_OBSERVE_INK (hex 0xRRGGBB) as frame1.ppm, then, a moment later,
// the first different frame with such a pixel as frame2.ppm, and ends by
// writing "done" (or what it could not see) into the file `observed`.
#include "win32/host/client_pixels.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine running the sanitizer build.
constexpr auto patience = 60s;
// Between the two frames: the program draws many frames meanwhile.
constexpr auto between_frames = 200ms;

std::u16string title_of(HWND hwnd) {
    char16_t buffer[256] = {};
    const int n = GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(buffer), 256);
    return std::u16string(buffer, static_cast<size_t>(std::max(n, 0)));
}

std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

bool has_ink(const tarn::host::ClientImage& image, uint32_t ink) {
    return std::find(image.pixels.begin(), image.pixels.end(), ink) != image.pixels.end();
}

bool write_ppm(const std::string& path, const tarn::host::ClientImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint32_t pixel : image.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

void report(const std::string& dir, const std::string& outcome) {
    if (FILE* file = std::fopen((dir + "/observed").c_str(), "w")) {
        std::fprintf(file, "%s\n", outcome.c_str());
        std::fclose(file);
    }
}

// The outcome of watching the window: "done" or what was not seen.
std::string observe(const std::string& dir, const std::u16string& title, uint32_t ink) {
    const auto deadline = Clock::now() + patience;
    HWND window = nullptr;
    while (window == nullptr) {
        if (Clock::now() > deadline) {
            return "no foreground window with the expected title appeared";
        }
        HWND foreground = GetForegroundWindow();
        if (foreground != nullptr && title_of(foreground) == title) {
            window = foreground;
        } else {
            std::this_thread::sleep_for(5ms);
        }
    }
    tarn::host::ClientImage first;
    for (;;) {
        if (Clock::now() > deadline) {
            return "the window never showed the ink colour";
        }
        if (tarn::host::read_client_pixels(window, first) && has_ink(first, ink)) {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (!write_ppm(dir + "/frame1.ppm", first)) {
        return "cannot write frame1.ppm";
    }
    std::this_thread::sleep_for(between_frames);
    tarn::host::ClientImage second;
    for (;;) {
        if (Clock::now() > deadline) {
            return "the window showed nothing new after its first frame";
        }
        if (tarn::host::read_client_pixels(window, second) && has_ink(second, ink) &&
            second.pixels != first.pixels) {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (!write_ppm(dir + "/frame2.ppm", second)) {
        return "cannot write frame2.ppm";
    }
    return "done";
}

// Starts the observer before main, when the test asks for one.
[[maybe_unused]] const bool started = [] {
    const char* dir = std::getenv("TARN_OBSERVE_DIR");
    const char* title = std::getenv("TARN_OBSERVE_TITLE");
    const char* ink = std::getenv("TARN_OBSERVE_INK");
    if (dir == nullptr || title == nullptr || ink == nullptr) {
        return false;
    }
    const std::string where = dir;
    const std::u16string wanted = widen(title);
    const auto colour = static_cast<uint32_t>(std::strtoul(ink, nullptr, 16));
    std::thread([where, wanted, colour] {
        report(where, observe(where, wanted, colour));
    }).detach();
    return true;
}();

} // namespace
