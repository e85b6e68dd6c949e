// How long the pilot takes to quit when "q" follows a burst of 300 wheel
// turns at zoom 8, where one frame is slow to paint: the time from sending
// "q" to the pilot's exit. The pilot runs as its own process on $DISPLAY;
// the input is sent to its window as events.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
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

// The pilot's viewable window, or 0 after a few seconds.
Window find_pilot_window(Display* display) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display, children[i], &name) && name != nullptr) {
                if (std::strcmp(name, "Orrery pilot") == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

void send_key(Display* display, Window window, KeySym keysym) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, KeyPressMask, &event);
}

void send_wheel_down(Display* display, Window window) {
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = 300;
    event.xbutton.y = 300;
    event.xbutton.button = Button5;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, ButtonPressMask, &event);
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
        const Window window = find_pilot_window(display);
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
