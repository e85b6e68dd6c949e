// libFuzzer target for Tarn as a program sees it: each input is a script of
// Xlib calls with their arguments, run on a fresh display. Resources are
// kept in pools after they are freed and after the display that made them
// closed, so calls get live ids, freed ids, ids of another display, and
// numbers that were never ids; sizes run from negative through zero to
// huge; images and clip masks have random contents. After XCloseDisplay
// every GDI object the script made must be gone: a crash, a sanitizer
// report or a GDI object left behind is a fault.
//
// TARN_FUZZ_STALE=0 keeps freed GCs (pointers the program still holds) out
// of the calls, for runs that look past those faults.
// Built and run by scripts/fuzz xlib-calls.
#include <windows.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The input, read front to back; zeros once it runs out.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = v << 8 | byte();
        }
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A coordinate: mostly small, sometimes at the ends of the range.
    int coordinate() {
        switch (byte() % 8) {
        case 0:
            return i32();
        case 1:
            return -static_cast<int>(byte());
        default:
            return byte() + (byte() % 4) * 256;
        }
    }
    // A width or height as the unsigned Xlib takes: zero, small, the largest
    // a surface may have and just past it, or what a negative int becomes.
    unsigned extent() {
        static const unsigned edges[] = {0u,     1u,     2u,          32767u,   32768u,
                                         32769u, 65535u, 0x7FFFFFFFu, UINT_MAX, UINT_MAX - 9};
        const uint8_t kind = byte();
        if (kind % 8 == 0) {
            return edges[byte() % (sizeof edges / sizeof edges[0])];
        }
        return 1u + byte() % 200;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool stale_pointers() {
    static const bool allowed = [] {
        const char* value = std::getenv("TARN_FUZZ_STALE");
        return !(value && std::strcmp(value, "0") == 0);
    }();
    return allowed;
}

// Everything the script made, alive or not.
struct Pools {
    std::vector<XID> drawables; // windows, pixmaps, root; freed ones stay
    std::vector<XID> pixmaps;
    std::vector<GC> live_gcs;
    std::vector<GC> dead_gcs; // freed, or of a closed display
    std::vector<XFontStruct*> live_fonts;
    // The ids of freed fonts: their XFontStruct is gone with them, as in
    // any Xlib, so only the id can be handed on.
    std::vector<Font> dead_fonts;
    std::vector<XImage*> images; // alive until the script ends
};

template <class T>
T pick(Script& s, const std::vector<T>& from, T otherwise) {
    if (from.empty()) {
        return otherwise;
    }
    return from[s.byte() % from.size()];
}

XID drawable(Script& s, const Pools& p) {
    switch (s.byte() % 8) {
    case 0:
        return s.u32(); // never an id, or by chance one
    case 1:
        return pick<XID>(s, p.pixmaps, 0);
    default:
        return pick<XID>(s, p.drawables, 1);
    }
}

GC gc(Script& s, const Pools& p, Display* d) {
    if (stale_pointers() && !p.dead_gcs.empty() && s.byte() % 8 == 0) {
        return pick<GC>(s, p.dead_gcs, nullptr);
    }
    if (s.byte() % 16 == 0) {
        return d ? DefaultGC(d, 0) : nullptr;
    }
    return pick<GC>(s, p.live_gcs, nullptr);
}

// A font id: of a live font, a freed one or none.
Font font_id(Script& s, const Pools& p) {
    switch (s.byte() % 8) {
    case 0:
        return pick<Font>(s, p.dead_fonts, 0);
    case 1:
        return s.u32();
    default: {
        XFontStruct* f = pick<XFontStruct*>(s, p.live_fonts, nullptr);
        return f ? f->fid : 0;
    }
    }
}

// An image of random size, depth, format and padding over random bytes, or
// null when XCreateImage refuses it (its data is then freed here).
XImage* image(Script& s, Display* d) {
    const unsigned width = s.byte() % 64;
    const unsigned height = s.byte() % 64;
    static const unsigned depths[] = {0, 1, 8, 24, 32, 33};
    const unsigned depth = depths[s.byte() % 6];
    static const int formats[] = {ZPixmap, XYPixmap, XYBitmap, 7};
    const int format = formats[s.byte() % 4];
    static const int pads[] = {8, 16, 32, 0, 7};
    const int pad = pads[s.byte() % 5];
    int bytes_per_line = 0;
    switch (s.byte() % 6) {
    case 0:
        bytes_per_line = INT_MAX;
        break;
    case 1:
        bytes_per_line = -1;
        break;
    case 2:
        bytes_per_line = static_cast<int>(width * 4 + s.byte() % 16);
        break;
    default:
        break;
    }
    // The data a row stride of at most width * 4 + 15 needs, whatever the
    // image claims: a claim larger than that must be refused by Tarn.
    const size_t bytes = size_t(width * 4 + 16) * height + 1;
    auto* data = static_cast<char*>(std::malloc(bytes));
    for (size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<char>(s.byte());
    }
    XImage* made = XCreateImage(d, d ? DefaultVisual(d, 0) : nullptr, depth, format, 0, data, width,
                                height, pad, bytes_per_line);
    if (!made) {
        std::free(data);
    }
    return made;
}

void points(Script& s, std::vector<XPoint>& out) {
    out.resize(s.byte() % 48);
    for (XPoint& p : out) {
        p.x = static_cast<short>(s.coordinate());
        p.y = static_cast<short>(s.coordinate());
    }
}

// One call of the script on the open display `d`.
void step(Script& s, Display*& d, Pools& p) {
    std::vector<XPoint> pts;
    const uint8_t call = s.byte() % 40;
    switch (call) {
    case 0: {
        Window w = XCreateSimpleWindow(d, drawable(s, p), s.coordinate(), s.coordinate(),
                                       s.extent(), s.extent(), s.byte() % 4, s.u32(), s.u32());
        if (w) {
            p.drawables.push_back(w);
        }
        break;
    }
    case 1: {
        // A pixmap of at most 16 M pixels; the sizes past the largest side
        // must be refused whatever the other is.
        unsigned width = s.extent(), height = s.extent();
        if (width <= 32768 && height <= 32768 && uint64_t{width} * height > (1u << 24)) {
            height = 1;
        }
        static const unsigned depths[] = {1, 24, 32, 8, 0, 64};
        Pixmap px = XCreatePixmap(d, drawable(s, p), width, height, depths[s.byte() % 6]);
        if (px) {
            p.drawables.push_back(px);
            p.pixmaps.push_back(px);
        }
        break;
    }
    case 2: {
        // Rows of (width + 7) / 8 bytes, for up to 22 x 22.
        char bits[3 * 22];
        for (char& b : bits) {
            b = static_cast<char>(s.byte());
        }
        Pixmap px = XCreateBitmapFromData(d, drawable(s, p), bits, s.byte() % 23, s.byte() % 23);
        if (px) {
            p.drawables.push_back(px);
            p.pixmaps.push_back(px);
        }
        break;
    }
    case 3:
        XFreePixmap(d, drawable(s, p));
        break;
    case 4:
        XDestroyWindow(d, drawable(s, p));
        break;
    case 5:
        XMapWindow(d, drawable(s, p));
        break;
    case 6:
        XUnmapWindow(d, drawable(s, p));
        break;
    case 7:
        XMoveResizeWindow(d, drawable(s, p), s.coordinate(), s.coordinate(), s.extent(),
                          s.extent());
        break;
    case 8: {
        XGCValues values{};
        values.foreground = s.u32();
        values.background = s.u32();
        values.function = s.byte() % 18;
        values.line_width = static_cast<int>(s.extent());
        values.line_style = s.byte() % 4;
        values.cap_style = s.byte() % 5;
        values.join_style = s.byte() % 4;
        values.clip_mask = drawable(s, p);
        values.clip_x_origin = s.coordinate();
        values.clip_y_origin = s.coordinate();
        GC made = XCreateGC(d, drawable(s, p), s.u32(), &values);
        if (made) {
            p.live_gcs.push_back(made);
        }
        break;
    }
    case 9: {
        const size_t n = p.live_gcs.size();
        if (n > 0) {
            const size_t at = s.byte() % n;
            XFreeGC(d, p.live_gcs[at]);
            p.dead_gcs.push_back(p.live_gcs[at]);
            p.live_gcs.erase(p.live_gcs.begin() + static_cast<ptrdiff_t>(at));
        }
        break;
    }
    case 10:
        XSetForeground(d, gc(s, p, d), s.u32());
        break;
    case 11:
        XSetFunction(d, gc(s, p, d), static_cast<int>(s.byte() % 20) - 2);
        break;
    case 12:
        XSetLineAttributes(d, gc(s, p, d), s.extent(), s.byte() % 4, s.byte() % 5, s.byte() % 4);
        break;
    case 13:
        XSetClipMask(d, gc(s, p, d), s.byte() % 4 == 0 ? None : drawable(s, p));
        break;
    case 14: {
        std::vector<XRectangle> rects(s.byte() % 12);
        for (XRectangle& r : rects) {
            r.x = static_cast<short>(s.coordinate());
            r.y = static_cast<short>(s.coordinate());
            r.width = static_cast<unsigned short>(s.extent());
            r.height = static_cast<unsigned short>(s.extent());
        }
        XSetClipRectangles(d, gc(s, p, d), s.coordinate(), s.coordinate(), rects.data(),
                           static_cast<int>(rects.size()), s.byte() % 5);
        break;
    }
    case 15:
        XSetClipOrigin(d, gc(s, p, d), s.coordinate(), s.coordinate());
        break;
    case 16:
        XFillRectangle(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(), s.extent(),
                       s.extent());
        break;
    case 17:
        XDrawRectangle(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(), s.extent(),
                       s.extent());
        break;
    case 18:
        XDrawLine(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(), s.coordinate(),
                  s.coordinate());
        break;
    case 19:
        points(s, pts);
        XDrawLines(d, drawable(s, p), gc(s, p, d), pts.data(), static_cast<int>(pts.size()),
                   s.byte() % 3);
        break;
    case 20:
        points(s, pts);
        XDrawPoints(d, drawable(s, p), gc(s, p, d), pts.data(), static_cast<int>(pts.size()),
                    s.byte() % 3);
        break;
    case 21:
        points(s, pts);
        XFillPolygon(d, drawable(s, p), gc(s, p, d), pts.data(), static_cast<int>(pts.size()),
                     s.byte() % 4, s.byte() % 3);
        break;
    case 22:
        XDrawArc(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(),
                 s.byte() % 2 ? s.extent() : s.byte(), s.byte() % 2 ? s.extent() : s.byte(),
                 s.i32() % (360 * 64 * 3), s.i32() % (360 * 64 * 3));
        break;
    case 23:
        XFillArc(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(),
                 s.byte() % 2 ? s.extent() : s.byte(), s.byte() % 2 ? s.extent() : s.byte(),
                 s.i32() % (360 * 64 * 3), s.i32() % (360 * 64 * 3));
        break;
    case 24: {
        char text[32];
        const int length = s.byte() % 32;
        for (int i = 0; i < length; ++i) {
            text[i] = static_cast<char>(s.byte());
        }
        if (s.byte() % 2) {
            XDrawString(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(), text,
                        length);
        } else {
            XDrawImageString(d, drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(), text,
                             length);
        }
        break;
    }
    case 25:
        XCopyArea(d, drawable(s, p), drawable(s, p), gc(s, p, d), s.coordinate(), s.coordinate(),
                  s.extent(), s.extent(), s.coordinate(), s.coordinate());
        break;
    case 26:
        if (XImage* made = image(s, d)) {
            p.images.push_back(made);
        }
        break;
    case 27:
        if (!p.images.empty()) {
            XImage* i = pick<XImage*>(s, p.images, nullptr);
            XPutImage(d, drawable(s, p), gc(s, p, d), i, s.coordinate(), s.coordinate(),
                      s.coordinate(), s.coordinate(), s.extent(), s.extent());
        }
        break;
    case 28:
        if (!p.images.empty()) {
            XImage* i = pick<XImage*>(s, p.images, nullptr);
            XGetPixel(i, s.coordinate(), s.coordinate());
            XPutPixel(i, s.coordinate(), s.coordinate(), s.u32());
        }
        break;
    case 29: {
        unsigned width = s.byte() % 80, height = s.byte() % 80;
        if (s.byte() % 8 == 0) {
            width = s.extent();
        }
        if (XImage* read = XGetImage(d, drawable(s, p), s.coordinate(), s.coordinate(), width,
                                     height, AllPlanes, s.byte() % 2 ? ZPixmap : XYPixmap)) {
            p.images.push_back(read);
        }
        break;
    }
    case 30: {
        static const char* names[] = {"fixed",
                                      "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*",
                                      "-*-helvetica-bold-r-*-*-99999999-*",
                                      "",
                                      "-a-b-c-d-e-f-g-h-i-j-k-l-m-n",
                                      "9x15"};
        if (XFontStruct* f = XLoadQueryFont(d, names[s.byte() % 6])) {
            p.live_fonts.push_back(f);
        }
        break;
    }
    case 31: {
        const size_t n = p.live_fonts.size();
        if (n > 0) {
            const size_t at = s.byte() % n;
            p.dead_fonts.push_back(p.live_fonts[at]->fid);
            XFreeFont(d, p.live_fonts[at]);
            p.live_fonts.erase(p.live_fonts.begin() + static_cast<ptrdiff_t>(at));
        }
        break;
    }
    case 32:
        XSetFont(d, gc(s, p, d), font_id(s, p));
        if (XFontStruct* f = pick<XFontStruct*>(s, p.live_fonts, nullptr)) {
            XTextWidth(f, "fuzz", static_cast<int>(s.byte() % 5));
        }
        break;
    case 33:
        XClearArea(d, drawable(s, p), s.coordinate(), s.coordinate(), s.extent(), s.extent(),
                   s.byte() % 2);
        break;
    case 34:
        XSelectInput(d, drawable(s, p), static_cast<int32_t>(s.u32()));
        break;
    case 35:
        XFlush(d);
        while (d && XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
        }
        break;
    case 36: {
        XColor colour{};
        colour.red = static_cast<unsigned short>(s.u32());
        colour.green = static_cast<unsigned short>(s.u32());
        colour.blue = static_cast<unsigned short>(s.u32());
        XAllocColor(d, d ? DefaultColormap(d, 0) : 0, &colour);
        break;
    }
    case 37: {
        // The display closes: what it made is stale, and a new one opens.
        for (XFontStruct* f : p.live_fonts) {
            p.dead_fonts.push_back(f->fid);
        }
        p.live_fonts.clear();
        XCloseDisplay(d);
        p.dead_gcs.insert(p.dead_gcs.end(), p.live_gcs.begin(), p.live_gcs.end());
        p.live_gcs.clear();
        d = XOpenDisplay(nullptr);
        break;
    }
    case 38:
        XResizeWindow(d, drawable(s, p), s.extent(), s.extent());
        break;
    default: {
        unsigned width = 0, height = 0;
        Window root = 0;
        int x = 0, y = 0;
        unsigned border = 0, depth = 0;
        XGetGeometry(d, drawable(s, p), &root, &x, &y, &width, &height, &border, &depth);
        break;
    }
    }
}

int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint32_t objects_before = [] {
        XSetErrorHandler(ignore_errors);
        // The first display makes what lives for the process (the stock
        // objects, the font mapper); only what a display makes must go.
        XCloseDisplay(XOpenDisplay(nullptr));
        return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    }();
    Script s(data, size);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::abort();
    }
    Pools p;
    p.drawables.push_back(RootWindow(d, 0));
    for (int calls = 0; !s.done() && calls < 256; ++calls) {
        step(s, d, p);
    }
    XCloseDisplay(d);
    for (XImage* i : p.images) {
        XDestroyImage(i);
    }
    const uint32_t objects_after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (objects_after != objects_before) {
        std::fprintf(stderr, "GDI objects: %u before the script, %u after XCloseDisplay\n",
                     objects_before, objects_after);
        std::abort();
    }
    // What the queue still holds for the closed display's windows goes.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    return 0;
}
