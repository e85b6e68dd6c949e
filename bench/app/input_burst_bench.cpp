// How long the pilot takes to quit when "q" follows a burst of 300 wheel
// turns at zoom 8, where one frame is slow to paint: the time from sending
// "q" to the pilot's exit. The pilot runs as its own process on $DISPLAY;
// the input is sent to its window as events.
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

pid_t start_pilot() {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        unsetenv("TARN_THEME");
        execl(ORRERY_BIN_DIR "/orrery-pilot", "orrery-pilot", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Waits for the child's exit, for `limit` at most; false when it is still
// running.
bool wait_for_exit(pid_t child, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_QuitAfterWheelBurstAtZoom8(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) {
        const pid_t pilot = start_pilot();
        const Window window =
            find_viewable_window(display, "Orrery pilot", std::chrono::seconds(10));
        if (window == 0) {
            kill(pilot, SIGKILL);
            waitpid(pilot, nullptr, 0);
            state.SkipWithError("the pilot's window did not appear");
            break;
        }
        // Twenty "+" reach zoom 8; given time to be painted before the burst.
        for (int i = 0; i < 20; ++i) {
            send_key(display, window, XK_KP_Add);
        }
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::seconds(2));

        for (int i = 0; i < state.range(0); ++i) {
            send_wheel_down(display, window);
        }
        XSync(display, False);
        const auto sent = Clock::now();
        send_key(display, window, XK_q);
        XFlush(display);
        const bool exited = wait_for_exit(pilot, std::chrono::seconds(60));
        const auto ended = Clock::now();
        if (!exited) {
            kill(pilot, SIGKILL);
            waitpid(pilot, nullptr, 0);
            state.SkipWithError("the pilot did not quit");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - sent).count());
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_QuitAfterWheelBurstAtZoom8)
    ->Arg(300)
    ->ArgName("wheel_turns")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
