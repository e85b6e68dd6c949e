// Memory and GDI objects over long runs of creating and freeing Tarn's
// resources: after a warm-up, many cycles each of pixmaps, windows, GCs,
// fonts, clip rectangles and images, each used once by a drawing call.
// Prints, per kind, the resident set, the heap in use and the GDI objects
// before and after the cycles; then RSS and GDI objects after XCloseDisplay. The target is less
// than 1 MB of growth per kind and GDI objects back where they started. Figures for reading: the
// status is non-zero only when a call fails.
//   xlayer_resource_cycles [--cycles N] [--warm-up N] [--kind NAME-PREFIX]
#include <windows.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string_view>
#include <unistd.h>

namespace {

// Resident set in bytes, from /proc/self/statm.
int64_t resident_bytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return -1;
    }
    long pages = 0, resident = 0;
    // The first two fields of statm are the total size and the resident part, both in pages, so
    // the second is scaled by the page size: 250 pages of 4096 bytes give 1,024,000. A file that
    // cannot be opened or parsed gives -1.
    int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? int64_t{resident} * sysconf(_SC_PAGESIZE) : -1;
}

// Bytes the program holds from malloc, whatever the resident set does.
int64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts blocks handed out from malloc's arenas and hblkhd the large ones it maps
    // separately; without the second, a big buffer still held would not show.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

uint32_t gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// Set up once in main and lent to the cycles in turn. A cycle that changes gc, such as its font or
// clip, has to put it back before returning, because later cycles draw with the same one.
struct Scene {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XFontStruct* fixed = nullptr; // the scene GC's font between font cycles
};

// One create, use and free; false when a call failed.
using Cycle = std::function<bool(Scene&)>;

bool pixmap_cycle(Scene& s) {
    Pixmap p = XCreatePixmap(s.display, s.window, 100, 100, 24);
    if (p == 0) {
        return false;
    }
    XFillRectangle(s.display, p, s.gc, 10, 10, 20, 20);
    return XFreePixmap(s.display, p) != 0;
}

bool window_cycle(Scene& s) {
    Window w =
        XCreateSimpleWindow(s.display, RootWindow(s.display, 0), 5, 5, 40, 30, 0, 0, 0xFFFFFF);
    if (w == 0) {
        return false;
    }
    XMapWindow(s.display, w);
    XFillRectangle(s.display, w, s.gc, 2, 2, 10, 10);
    XFlush(s.display);
    return XDestroyWindow(s.display, w) != 0;
}

bool gc_cycle(Scene& s) {
    XGCValues values{};
    values.foreground = 0x336699;
    values.line_width = 3;
    GC gc = XCreateGC(s.display, s.window, GCForeground | GCLineWidth, &values);
    if (gc == nullptr) {
        return false;
    }
    XDrawLine(s.display, s.window, gc, 0, 0, 50, 40);
    return XFreeGC(s.display, gc) != 0;
}

bool font_cycle(Scene& s) {
    XFontStruct* font = XLoadQueryFont(s.display, "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*");
    if (font == nullptr) {
        return false;
    }
    XSetFont(s.display, s.gc, font->fid);
    XDrawString(s.display, s.window, s.gc, 10, 30, "cycle", 5);
    // gc goes back to the scene's font before the loaded one is freed, so that it does not keep
    // the id of a freed font. s.fixed must be set; main stops early when it is null.
    XSetFont(s.display, s.gc, s.fixed->fid);
    return XFreeFont(s.display, font) != 0;
}

bool clip_rectangles_cycle(Scene& s) {
    static int turn = 0;
    // turn runs from 1 to 96, then 0, so successive cycles set different clips. It moves two
    // rectangles and is the clip's x origin as well: at turn 10 the second rectangle has x 50 and
    // lands at 60 in the window.
    turn = (turn + 1) % 97;
    XRectangle rectangles[3] = {
        {0, 0, 30, 30}, {short(40 + turn), 10, 25, 25}, {5, short(50 + turn), 60, 8}};
    XSetClipRectangles(s.display, s.gc, turn, 0, rectangles, 3, Unsorted);
    XFillRectangle(s.display, s.window, s.gc, 0, 0, 200, 200);
    // Lifting the clip restores gc for the image cycle, whose XPutImage would otherwise be cut to
    // the last rectangles.
    return XSetClipMask(s.display, s.gc, None) != 0;
}

bool image_cycle(Scene& s) {
    constexpr int side = 64;
    // The pixels come from malloc because XDestroyImage releases them with free. Until
    // XCreateImage succeeds they still belong to this function, hence the free on its failure
    // path.
    auto* data = static_cast<char*>(std::malloc(side * side * 4));
    if (data == nullptr) {
        return false;
    }
    std::memset(data, 0x5A, side * side * 4);
    XImage* image = XCreateImage(s.display, DefaultVisual(s.display, 0), 24, ZPixmap, 0, data, side,
                                 side, 32, 0);
    if (image == nullptr) {
        std::free(data);
        return false;
    }
    XPutImage(s.display, s.window, s.gc, image, 0, 0, 20, 20, side, side);
    XDestroyImage(image);
    // Reads back an area sharing 54 by 54 pixels with the picture just put at 20,20. It ends at
    // 74,74, inside the 300 by 200 window, as XGetImage requires.
    XImage* read = XGetImage(s.display, s.window, 10, 10, side, side, AllPlanes, ZPixmap);
    if (read == nullptr) {
        return false;
    }
    return XDestroyImage(read) != 0;
}

struct Kind {
    const char* name;
    Cycle cycle;
};

// Returns the word after the first match of name. The loop stops one short of the end, so an
// option given last without a value yields the fallback.
const char* argument(int argc, char** argv, std::string_view name, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (name == argv[i]) {
            return argv[i + 1];
        }
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const long cycles = std::strtol(argument(argc, argv, "--cycles", "100000"), nullptr, 10);
    const long warm_up = std::strtol(argument(argc, argv, "--warm-up", "2000"), nullptr, 10);
    const std::string_view only = argument(argc, argv, "--kind", "");
    const Kind kinds[] = {{"pixmap 100x100", pixmap_cycle},
                          {"window 40x30", window_cycle},
                          {"GC", gc_cycle},
                          {"font", font_cycle},
                          {"clip rectangles", clip_rectangles_cycle},
                          {"image 64x64", image_cycle}};

    const int64_t rss_at_start = resident_bytes();
    const uint32_t gdi_at_start = gdi_objects();
    Scene s;
    s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr) {
        std::fprintf(stderr, "resource_cycles: no display\n");
        return 1;
    }
    s.window = XCreateSimpleWindow(s.display, RootWindow(s.display, 0), 0, 0, 300, 200, 0, 0, 0);
    XMapWindow(s.display, s.window);
    s.gc = XCreateGC(s.display, s.window, 0, nullptr);
    XSetForeground(s.display, s.gc, 0x123456);
    s.fixed = XLoadQueryFont(s.display, "fixed");
    if (s.fixed == nullptr) {
        std::fprintf(stderr, "resource_cycles: no font\n");
        return 1;
    }

    std::printf("%-16s %8s %11s %11s %10s %8s %10s %8s %8s\n", "kind", "cycles", "rss warm",
                "rss end", "growth", "B/cycle", "heap grew", "gdi warm", "gdi end");
    bool failed = false;
    for (const Kind& kind : kinds) {
        // A case-sensitive prefix test: "--kind c" runs the clip rectangles but not GC. A prefix
        // that fits no kind prints no rows and still exits with 0.
        if (!std::string_view(kind.name).starts_with(only)) {
            continue;
        }
        for (long i = 0; i < warm_up && !failed; ++i) {
            failed = !kind.cycle(s);
        }
        // The baselines are read after the warm-up, so that memory taken once on first use is not
        // counted as growth per cycle.
        const int64_t rss_warm = resident_bytes();
        const int64_t heap_warm = heap_in_use();
        const uint32_t gdi_warm = gdi_objects();
        for (long i = 0; i < cycles && !failed; ++i) {
            failed = !kind.cycle(s);
        }
        if (failed) {
            std::fprintf(stderr, "resource_cycles: a call of the %s cycle failed\n", kind.name);
            // Leaves the loop instead of returning, so the display is still closed and the totals
            // printed before the exit with 1.
            break;
        }
        // Read once and reused, so the growth column equals the difference of the two rss columns.
        // Growth of 1,000,000 bytes over 100,000 cycles prints 10.0 B/cycle; with 0 cycles, which
        // strtol also gives for a non-number, the division is skipped.
        const int64_t rss_end = resident_bytes();
        const int64_t growth = rss_end - rss_warm;
        std::printf("%-16s %8ld %11lld %11lld %10lld %8.1f %10lld %8u %8u\n", kind.name, cycles,
                    static_cast<long long>(rss_warm), static_cast<long long>(rss_end),
                    static_cast<long long>(growth),
                    cycles > 0 ? static_cast<double>(growth) / static_cast<double>(cycles) : 0.0,
                    static_cast<long long>(heap_in_use() - heap_warm), gdi_warm, gdi_objects());
    }
    XCloseDisplay(s.display);
    std::printf("process: rss %lld at start, %lld after XCloseDisplay; gdi objects %u at start, "
                "%u after XCloseDisplay\n",
                static_cast<long long>(rss_at_start), static_cast<long long>(resident_bytes()),
                gdi_at_start, gdi_objects());
    return failed ? 1 : 0;
}
