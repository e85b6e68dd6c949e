// A shorter soak of the pilot on the system's Xlib: the pilot runs as its
// own process on $DISPLAY and gets random input through XTest, as from a
// user (clicks anywhere in its window, the wheel both ways, drags along the
// size slider and the seek bar, "+", "-", keys that do nothing), with the
// X server given time to deliver after each input. Prints the inputs, the
// pilot's resident set once warm, at its peak and at the end, and its exit
// status when "q" ends it. Figures for reading; the status is non-zero when
// the pilot died, did not quit or its window could not be found.
//   pilot_soak_x11 [--inputs N] [--warm-up N] [--seed N]
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Where the pilot's window has its controls (the grid's size slider, the
// player's seek bar), from the scene's layout: the bands a drag runs along.
constexpr int window_width = 1200;
constexpr int window_height = 760;
constexpr int slider_left = 28, slider_right = 421, slider_top = 48, slider_bottom = 73;
constexpr int seek_left = 756, seek_right = 1173, seek_top = 684, seek_bottom = 709;

long argument(int argc, char** argv, std::string_view name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            return std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    return fallback;
}

int64_t resident_bytes(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return -1;
    }
    long pages = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? int64_t{resident} * sysconf(_SC_PAGESIZE) : -1;
}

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

// The window's origin on the screen.
bool origin_of(Display* display, Window window, int& x, int& y) {
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                 &child) != 0;
}

struct Pointer {
    Display* display;
    int x0, y0;
    void move(int x, int y) const {
        XTestFakeMotionEvent(display, DefaultScreen(display), x0 + x, y0 + y, CurrentTime);
    }
    void button(unsigned b, bool down) const {
        XTestFakeButtonEvent(display, b, down ? True : False, CurrentTime);
    }
    void click(unsigned b) const {
        button(b, true);
        button(b, false);
    }
    void key(KeySym keysym, bool shifted = false) const {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0) {
            return;
        }
        if (shifted) {
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted) {
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
        }
    }
};

void give_input(const Pointer& p, std::mt19937& random) {
    auto in = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, std::max(low, high - 1))(random);
    };
    switch (in(0, 10)) {
    case 0:
    case 1:
        p.move(in(0, window_width), in(0, window_height));
        p.click(1);
        break;
    case 2:
        p.move(in(0, window_width), in(0, window_height));
        p.click(in(0, 2) ? 2 : 3);
        break;
    case 3:
    case 4:
        p.move(in(0, window_width), in(0, window_height));
        for (int n = in(1, 4); n > 0; --n) {
            p.click(in(0, 2) ? 4 : 5);
        }
        break;
    case 5:
    case 6: {
        const bool slider = in(0, 2) == 0;
        const int y = slider ? in(slider_top, slider_bottom) : in(seek_top, seek_bottom);
        const int left = slider ? slider_left : seek_left;
        const int right = slider ? slider_right : seek_right;
        p.move(in(left, right), y);
        p.button(1, true);
        for (int n = in(1, 5); n > 0; --n) {
            p.move(in(left - 20, right + 20), y);
        }
        p.button(1, false);
        break;
    }
    case 7:
        p.key(in(0, 2) ? XK_plus : XK_KP_Add, true);
        break;
    case 8:
        p.key(in(0, 2) ? XK_minus : XK_KP_Subtract);
        break;
    default: {
        static const KeySym idle[] = {XK_a,    XK_z,    XK_0,  XK_space, XK_Tab,
                                      XK_Left, XK_Down, XK_F5, XK_Home,  XK_Return};
        p.key(idle[in(0, sizeof idle / sizeof idle[0])]);
        break;
    }
    }
}

bool running(pid_t pid, int& status) {
    return waitpid(pid, &status, WNOHANG) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const long inputs = argument(argc, argv, "--inputs", 20000);
    const long warm_up = argument(argc, argv, "--warm-up", 2000);
    std::mt19937 random(static_cast<uint32_t>(argument(argc, argv, "--seed", 20)));

    Display* display = XOpenDisplay(nullptr);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (display == nullptr ||
        !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "pilot_soak_x11: no X display with XTest\n");
        return 1;
    }
    const pid_t pilot = start_pilot();
    const Window window = find_viewable_window(display, "Orrery pilot", std::chrono::seconds(20));
    Pointer p{display, 0, 0};
    if (window == 0 || !origin_of(display, window, p.x0, p.y0)) {
        kill(pilot, SIGKILL);
        waitpid(pilot, nullptr, 0);
        std::fprintf(stderr, "pilot_soak_x11: the pilot's window did not appear\n");
        return 1;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    int status = 0;
    int64_t rss_warm = 0, rss_peak = 0;
    long given = 0;
    for (; given < warm_up + inputs; ++given) {
        give_input(p, random);
        XSync(display, False);
        if (given % 100 == 0) {
            // Let the pilot catch up, so the input is not merely queued.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!running(pilot, status)) {
                break;
            }
        }
        if (given + 1 == warm_up) {
            rss_warm = resident_bytes(pilot);
        }
        if (given >= warm_up && given % 250 == 0) {
            rss_peak = std::max(rss_peak, resident_bytes(pilot));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int64_t rss_end = resident_bytes(pilot);
    rss_peak = std::max(rss_peak, rss_end);
    bool alive = running(pilot, status);
    if (alive) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        p.key(XK_q);
        XSync(display, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (running(pilot, status) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (running(pilot, status)) {
            kill(pilot, SIGKILL);
            waitpid(pilot, &status, 0);
            std::fprintf(stderr, "pilot_soak_x11: the pilot did not quit on \"q\"\n");
            XCloseDisplay(display);
            return 1;
        }
    }
    XCloseDisplay(display);
    std::printf("inputs %ld after %ld of warm-up; the pilot %s\n", given - warm_up, warm_up,
                alive ? "ran through them all" : "ended during them");
    std::printf("pilot rss: %lld warm, %lld peak, %lld at the end: %+lld bytes after warm-up\n",
                static_cast<long long>(rss_warm), static_cast<long long>(rss_peak),
                static_cast<long long>(rss_end), static_cast<long long>(rss_end - rss_warm));
    const bool quit_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("exit: %s %d\n", WIFEXITED(status) ? "status" : "signal",
                WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return alive && quit_cleanly ? 0 : 1;
}
