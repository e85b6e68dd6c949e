// A long soak of the pilot on Tarn: random input through SendInput, as a
// user gives it (clicks anywhere in the window, the wheel both ways, drags
// along the size slider and the seek bar, "+", "-", keys that do nothing),
// each taken by the pilot's own event handling and followed by a repaint
// when it changed something. Prints the inputs and repaints, the thumbnail
// cache's largest size against its budget, the GDI objects and the resident
// set once warm, at their extremes and at the end, and the GDI objects after
// XCloseDisplay. Figures for reading; the status is non-zero when the pilot
// asked to quit, the cache went past its budget or the window went away.
//   pilot_soak_xlayer [--inputs N] [--warm-up N] [--seed N]
#include "app/pilot.h"
#include "app/scene.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "components/grid/grid_layout.h"
#include "components/player/player_layout.h"
#include "render/smooth_rounded_rect.h"

#include <windows.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace orrery;

namespace {

// Reads the second number of statm, the resident pages, and multiplies by the page size. It gives
// -1 when the file cannot be opened or does not yield both numbers.
int64_t resident_bytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return -1;
    }
    long pages = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? int64_t{resident} * sysconf(_SC_PAGESIZE) : -1;
}

// Bytes held from malloc, whatever the resident set does.
int64_t heap_in_use() {
    // uordblks leaves out the large blocks malloc takes straight from mmap; hblkhd adds those.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

uint32_t gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// Tries each argument as the name and takes the next one as its value. The first match wins, a
// name standing last falls back, and text that is not a number gives 0.
long argument(int argc, char** argv, std::string_view name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            return std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    return fallback;
}

// SendInput takes a pointer to non-const, hence the copy.
void send(const INPUT& input) {
    INPUT copy = input;
    SendInput(1, &copy, sizeof copy);
}

// Carries no position: the event happens where the cursor is, so point_at comes first. data
// matters here only for the wheel.
void mouse(DWORD flags, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    send(in);
}

void key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    send(in);
}

// Shift goes down before the key and comes up after it, so it is not left held for the inputs that
// follow.
void tap(WORD vk, bool shifted = false) {
    if (shifted) {
        key(VK_SHIFT, false);
    }
    key(vk, false);
    key(vk, true);
    if (shifted) {
        key(VK_SHIFT, true);
    }
}

// The pilot's window as pilot_main makes it, with its scene.
struct Session {
    PilotWindow pilot;
    HWND hwnd = nullptr;

    Session() {
        pilot.display = XOpenDisplay(nullptr);
        if (pilot.display == nullptr) {
            return;
        }
        pilot.screen = DefaultScreen(pilot.display);
        pilot.window = XCreateSimpleWindow(
            pilot.display, RootWindow(pilot.display, pilot.screen), 0, 0, pilot_window_width,
            pilot_window_height, 1, BlackPixel(pilot.display, 0), WhitePixel(pilot.display, 0));
        XStoreName(pilot.display, pilot.window, "Orrery pilot");
        XSelectInput(pilot.display, pilot.window,
                     KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
        pilot.wm_delete_window = XInternAtom(pilot.display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(pilot.display, pilot.window, &pilot.wm_delete_window, 1);
        XMapWindow(pilot.display, pilot.window);
        pilot.gc = DefaultGC(pilot.display, pilot.screen);
        build_scene(pilot.display, pilot.screen, pilot.window, pilot.gc);
        // Takes the foreground window to be the one just mapped, so this has to come after
        // XMapWindow. main checks for null before using it.
        hwnd = GetForegroundWindow();
    }
    // Fonts and shapes are released through the display, so they go before XCloseDisplay. Without
    // a display the constructor returned before building a scene, and nothing is left to undo.
    ~Session() {
        if (pilot.display != nullptr) {
            release_fonts(pilot.display);
            release_smooth_shapes(pilot.display);
            XCloseDisplay(pilot.display);
            destroy_scene();
        }
    }

    // Takes client coordinates of the window, the same ones the scene's layout uses; values
    // outside the window are allowed, as drags need them.
    void point_at(int64_t x, int64_t y) const {
        POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
        ClientToScreen(hwnd, &at);
        SetCursorPos(at.x, at.y);
    }
};

// One random input of a user.
void give_input(const Session& s, std::mt19937& random) {
    const PilotScene& scene = *current_scene();
    // high is exclusive: in(0, 10) gives 0 to 9. The max keeps the range valid when a zone is
    // empty, where low itself is returned.
    auto in = [&](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, std::max(low, high - 1))(random);
    };
    // Out of ten draws, two are left clicks, one a right or middle click, two the wheel, two a
    // drag, one "+", one "-" and one an idle key.
    switch (in(0, 10)) {
    case 0:
    case 1:
        s.point_at(in(0, pilot_window_width), in(0, pilot_window_height));
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
        break;
    case 2:
        s.point_at(in(0, pilot_window_width), in(0, pilot_window_height));
        mouse(in(0, 2) ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_MIDDLEDOWN);
        // Both buttons are released whichever was pressed, so neither stays down.
        mouse(MOUSEEVENTF_RIGHTUP);
        mouse(MOUSEEVENTF_MIDDLEUP);
        break;
    case 3:
    case 4: {
        s.point_at(in(0, pilot_window_width), in(0, pilot_window_height));
        // One to three notches either way. Three notches back are -3 * 120 = -360, which the cast
        // to DWORD wraps and the receiver reads back as signed.
        const int notches = static_cast<int>(in(1, 4)) * (in(0, 2) ? 1 : -1);
        mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches * WHEEL_DELTA));
        break;
    }
    case 5:
    case 6: {
        // A drag along the size slider or the seek bar: down, moves, up.
        const Box zone = in(0, 2) ? grid_header(scene.grid.bounds).slider_zone
                                  : player_layout(scene.player.bounds).seek_zone;
        const int64_t y = in(zone.top, zone.bottom);
        s.point_at(in(zone.left, zone.right), y);
        mouse(MOUSEEVENTF_LEFTDOWN);
        // One to four moves at a constant height. They may overshoot the zone by up to 20 pixels
        // at either end, which also tries positions beyond the control's range.
        for (int64_t moves = in(1, 5); moves > 0; --moves) {
            s.point_at(in(zone.left - 20, zone.right + 20), y);
            // Has no displacement of its own; it reports a move at the place point_at has just
            // set.
            mouse(MOUSEEVENTF_MOVE);
        }
        mouse(MOUSEEVENTF_LEFTUP);
        break;
    }
    case 7:
        tap(in(0, 2) ? VK_OEM_PLUS : VK_ADD, true);
        break;
    case 8:
        tap(in(0, 2) ? VK_OEM_MINUS : VK_SUBTRACT);
        break;
    default: {
        // Q must stay out of this list: it quits the pilot, and main counts a quit as a failure.
        static const WORD idle[] = {'A',   'Z',     '0',       VK_SPACE, VK_TAB, VK_LEFT,  VK_DOWN,
                                    VK_F5, VK_HOME, VK_RETURN, VK_SHIFT, 'W',    VK_OEM_1, VK_BACK};
        tap(idle[in(0, sizeof idle / sizeof idle[0])]);
        break;
    }
    }
}

} // namespace

int main(int argc, char** argv) {
    const long inputs = argument(argc, argv, "--inputs", 100000);
    const long warm_up = argument(argc, argv, "--warm-up", 10000);
    std::mt19937 random(static_cast<uint32_t>(argument(argc, argv, "--seed", 20)));

    // Taken before the Session exists, to compare with the count after its destructor has run at
    // the end of the inner block.
    const uint32_t gdi_at_start = gdi_objects();
    int status = 0;
    {
        Session s;
        if (s.pilot.display == nullptr || s.hwnd == nullptr || current_scene() == nullptr) {
            std::fprintf(stderr, "pilot_soak: the pilot's window could not be made\n");
            return 1;
        }
        repaint_window(s.pilot);
        // Refers into the scene, which the Session's destructor destroys, so it must not be used
        // outside this block.
        const ThumbnailCache& cache = current_scene()->grid.cache;
        long repaints = 0, over_budget = 0;
        uint64_t cache_peak = 0;
        int64_t rss_warm = 0, rss_peak = 0;
        uint32_t gdi_warm = 0, gdi_low = UINT32_MAX, gdi_high = 0;
        int64_t heap_warm = 0;
        std::string course; // RSS and heap in use, in kB, every 10,000 inputs
        for (long i = 0; i < warm_up + inputs; ++i) {
            give_input(s, random);
            bool repaint = false;
            // Handles everything the input caused before painting, so several events that each ask
            // for a repaint cost a single one.
            while (XPending(s.pilot.display) > 0) {
                XEvent event;
                XNextEvent(s.pilot.display, &event);
                const Reaction reaction = react(s.pilot, event);
                if (reaction == Reaction::quit) {
                    std::fprintf(stderr, "pilot_soak: input %ld made the pilot quit\n", i);
                    // Returning from here still runs the Session's destructor.
                    return 1;
                }
                repaint = repaint || reaction == Reaction::repaint;
            }
            if (repaint) {
                repaint_window(s.pilot);
                ++repaints;
            }
            // Measured after the events and the repaint, so it sees the size each input leaves
            // behind, not a rise and fall within it.
            cache_peak = std::max(cache_peak, cache.used_bytes());
            over_budget += cache.used_bytes() > cache.budget_bytes() ? 1 : 0;
            // True at the last warm-up input, i = 9999 by default, so the warm figures come before
            // the first counted input.
            if (i + 1 == warm_up) {
                rss_warm = resident_bytes();
                gdi_warm = gdi_objects();
                heap_warm = heap_in_use();
            }
            // By default the first entry comes at i = 19999 and there are ten in all. Two 64-bit
            // numbers of 20 characters, the space, the slash and the terminator need 43 bytes,
            // which fit in figure.
            if (i >= warm_up && (i + 1 - warm_up) % 10000 == 0) {
                char figure[48];
                std::snprintf(figure, sizeof figure, " %lld/%lld",
                              static_cast<long long>(resident_bytes() / 1024),
                              static_cast<long long>(heap_in_use() / 1024));
                course += figure;
            }
            // The first sample falls on the first counted input, so gdi_low is set as soon as
            // there is one; the defaults give 200 samples.
            if (i >= warm_up && (i - warm_up) % 500 == 0) {
                rss_peak = std::max(rss_peak, resident_bytes());
                gdi_low = std::min(gdi_low, gdi_objects());
                gdi_high = std::max(gdi_high, gdi_objects());
            }
        }
        const int64_t rss_end = resident_bytes();
        // The samples are 500 inputs apart, so the final reading may be the highest.
        rss_peak = std::max(rss_peak, rss_end);
        if (!IsWindow(s.hwnd)) {
            std::fprintf(stderr, "pilot_soak: the pilot's window went away\n");
            status = 1;
        }
        std::printf("inputs %ld after %ld of warm-up, %ld repaints\n", inputs, warm_up, repaints);
        std::printf("thumbnail cache: peak %llu bytes of a %llu-byte budget, %ld inputs over it\n",
                    static_cast<unsigned long long>(cache_peak),
                    static_cast<unsigned long long>(cache.budget_bytes()), over_budget);
        // UINT32_MAX means that no sample was taken, and the warm count is printed in its place.
        std::printf("gdi objects: %u warm, %u to %u after, %u at the end\n", gdi_warm,
                    gdi_low == UINT32_MAX ? gdi_warm : gdi_low, gdi_high, gdi_objects());
        std::printf("rss: %lld warm, %lld peak, %lld at the end: %+lld bytes after warm-up\n",
                    static_cast<long long>(rss_warm), static_cast<long long>(rss_peak),
                    static_cast<long long>(rss_end), static_cast<long long>(rss_end - rss_warm));
        std::printf("rss/heap in use in kB every 10,000 inputs:%s (heap %lld warm)\n",
                    course.c_str(), static_cast<long long>(heap_warm / 1024));
        // Falls back to status rather than 0, to keep the failure set when the window went away.
        status = over_budget > 0 ? 1 : status;
    }
    // The Session is gone by now, so what exceeds the starting count outlived the display and the
    // scene.
    std::printf("gdi objects after XCloseDisplay: %u (%u at start)\n", gdi_objects(), gdi_at_start);
    return status;
}
