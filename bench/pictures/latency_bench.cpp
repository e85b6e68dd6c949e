// The pilot on the system's Xlib pointed at the generated folder with an
// empty thumbnail cache: while the workers decode, the time from a press on
// the size slider to the frame that shows the knob moved (presses alternate
// between two sizes, so every one asks for new thumbnails too); then, once
// everything visible is decoded, the processor time the idle pilot uses.
// The pilot runs as its own process on $DISPLAY; the input is sent to its
// window as events and the frame read back with XGetImage.
#include "picture_folder.h"
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string folder;

pid_t start_pilot(const std::string& cache) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        unsetenv("TARN_THEME");
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        execl(ORRERY_BIN_DIR "/orrery-pilot", "orrery-pilot", folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The pixels of the slider's strip of the window.
std::vector<unsigned long> slider_pixels(Display* display, Window window) {
    XImage* image = XGetImage(display, window, 28, 40, 400, 34, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (image == nullptr) {
        return pixels;
    }
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < 400; ++x) {
            pixels.push_back(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return pixels;
}

void press(Display* display, Window window, int x, int y) {
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, ButtonPressMask, &event);
    XFlush(display);
}

// The process's user and system time so far, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 15 && in >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void BM_InputToFrameWhileDecoding(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    std::vector<double> latencies;
    double idle_cpu = 0;
    for (auto _ : state) {
        const std::string cache = bench_pictures::fresh_folder("orrery-bench-cache");
        const pid_t pilot = start_pilot(cache);
        const Window window =
            find_viewable_window(display, "Orrery pilot", std::chrono::seconds(30));
        if (window == 0) {
            kill(pilot, SIGKILL);
            waitpid(pilot, nullptr, 0);
            state.SkipWithError("the pilot's window did not appear");
            break;
        }
        const auto started = Clock::now();
        for (int i = 0; i < state.range(0); ++i) {
            const std::vector<unsigned long> before = slider_pixels(display, window);
            const auto sent = Clock::now();
            press(display, window, i % 2 == 0 ? 100 : 140, 57);
            while (slider_pixels(display, window) == before &&
                   Clock::now() - sent < std::chrono::seconds(5)) {
            }
            latencies.push_back(std::chrono::duration<double>(Clock::now() - sent).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const double pressing = std::chrono::duration<double>(Clock::now() - started).count();
        // Let the visible thumbnails finish, then watch the idle pilot.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = cpu_seconds(pilot);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        idle_cpu = (cpu_seconds(pilot) - before) / 2.0;
        send_key(display, window, XK_q);
        XFlush(display);
        waitpid(pilot, nullptr, 0);
        std::filesystem::remove_all(cache);
        state.SetIterationTime(pressing);
    }
    XCloseDisplay(display);
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1, size_t(q * double(latencies.size())))] *
               1e3;
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = latencies.back() * 1e3;
    state.counters["idle_cpu_percent"] = idle_cpu * 100;
    std::printf("input to frame while decoding: p50 %.1f ms, p95 %.1f ms (anchor: p95 under 50 "
                "ms), max %.1f ms; idle pilot %.2f%% of a processor\n",
                at(0.5), at(0.95), latencies.back() * 1e3, idle_cpu * 100);
}

BENCHMARK(BM_InputToFrameWhileDecoding)
    ->Arg(40)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (bench_pictures::picture_folder(folder).empty()) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", folder.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
