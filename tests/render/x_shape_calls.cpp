/*
 * Stands between the program and Xlib through the linker's symbol wrapping: a call to XFoo lands
 * in __wrap_XFoo, which counts, refuses or logs it and otherwise hands it on to __real_XFoo. The
 * counters, failure switches and log are process-wide globals that the wrappers and the tests
 * share, and reset() puts them back to idle. Drawing calls are logged as text when they use the
 * chosen GC, and draw_logged() parses the same text and issues the calls again, so the writers and
 * the parser must agree on the format. Because reset() also clears the switches and the chosen GC,
 * set those after it.
 */
#include "x_shape_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace shape_calls {
// The counters count attempts: a creation refused by a switch below is included, so a test
// comparing creations with frees has to subtract it.
int create_pixmap = 0;
int free_pixmap = 0;
int create_image = 0;
int put_image = 0;
int copy_area = 0;
// 0 refuses nothing; any other value refuses every pixmap of that depth, so 1 stops a mask while a
// pixmap of the screen's depth still succeeds.
unsigned fail_pixmap_depth = 0;
bool fail_create_image = false;
// Null switches logging off; the counters run whatever the GC is.
GC logged_gc = nullptr;
std::vector<std::string> log;

void reset() {
    create_pixmap = 0;
    free_pixmap = 0;
    create_image = 0;
    put_image = 0;
    copy_area = 0;
    fail_pixmap_depth = 0;
    fail_create_image = false;
    logged_gc = nullptr;
    log.clear();
}

namespace {
// The numbers of one logged argument, "a,b,c,...".
std::vector<long> numbers_of(const std::string& field) {
    std::vector<long> values;
    // For "10,-5" the first comma is at 2, giving 10; the next search finds none, so min() turns
    // npos into the length 5 and the rest gives -5. Then at is 6, past the length, and the loop
    // ends.
    size_t at = 0;
    while (at <= field.size()) {
        const size_t end = std::min(field.find(',', at), field.size());
        values.push_back(std::strtol(field.substr(at, end - at).c_str(), nullptr, 10));
        at = end + 1;
    }
    return values;
}

} // namespace

// Replays log lines in order. These X calls pass through the wrappers too, so clear logged_gc
// first; otherwise replaying on that GC adds to the log again.
void draw_logged(Display* display, Drawable drawable, GC gc,
                 const std::vector<std::string>& calls) {
    for (const std::string& call : calls) {
        std::istringstream words(call);
        std::string name, field;
        words >> name;
        std::vector<std::vector<long>> args;
        // Each further word becomes one list item. The words of XSetForeground and XChangeGC are
        // not plain number lists; their branches ignore args and read the text of the call again.
        while (words >> field) {
            args.push_back(numbers_of(field));
        }
        // X's list structs hold 16-bit fields, and brace initialisation does not accept a long for
        // them without a cast.
        const auto s = [](long v) { return static_cast<short>(v); };
        const auto u = [](long v) { return static_cast<unsigned short>(v); };
        if (name == "XSetForeground") {
            // The pixel was logged in hexadecimal, so "3366cc" must be read with std::hex; the
            // decimal parse above would stop at 3366.
            std::istringstream hex(call.substr(call.find(' ') + 1));
            unsigned long pixel = 0;
            hex >> std::hex >> pixel;
            XSetForeground(display, gc, pixel);
        } else if (name == "XChangeGC") {
            XGCValues values{};
            // The width is what follows the last space: "XChangeGC line_width 3" gives 3, as
            // strtol skips the space itself.
            values.line_width =
                static_cast<int>(std::strtol(call.substr(call.rfind(' ')).c_str(), nullptr, 10));
            XChangeGC(display, gc, GCLineWidth, &values);
        } else if (name == "XFillRectangle" || name == "XDrawRectangle") {
            const std::vector<long>& a = args.at(0);
            (name == "XFillRectangle" ? XFillRectangle : XDrawRectangle)(
                display, drawable, gc, static_cast<int>(a[0]), static_cast<int>(a[1]),
                static_cast<unsigned>(a[2]), static_cast<unsigned>(a[3]));
        } else if (name == "XFillRectangles") {
            std::vector<XRectangle> rects;
            for (const auto& a : args) {
                rects.push_back({s(a[0]), s(a[1]), u(a[2]), u(a[3])});
            }
            // The list goes out as one call, as it was logged, instead of one call per rectangle.
            XFillRectangles(display, drawable, gc, rects.data(), static_cast<int>(rects.size()));
        } else if (name == "XFillArcs" || name == "XDrawArcs") {
            // Keeping the arcs in one call matters for XDrawArcs, which joins consecutive arcs
            // whose end points meet.
            std::vector<XArc> arcs;
            for (const auto& a : args) {
                arcs.push_back({s(a[0]), s(a[1]), u(a[2]), u(a[3]), s(a[4]), s(a[5])});
            }
            (name == "XFillArcs" ? XFillArcs : XDrawArcs)(display, drawable, gc, arcs.data(),
                                                          static_cast<int>(arcs.size()));
        } else if (name == "XDrawSegments") {
            std::vector<XSegment> segments;
            for (const auto& a : args) {
                segments.push_back({s(a[0]), s(a[1]), s(a[2]), s(a[3])});
            }
            XDrawSegments(display, drawable, gc, segments.data(),
                          static_cast<int>(segments.size()));
        } else {
            // Skipping an unknown name would leave a shape out of the reference picture and make
            // the comparison misleading, so the run stops here.
            std::fprintf(stderr, "draw_logged: unknown call %s\n", call.c_str());
            std::abort();
        }
    }
}

} // namespace shape_calls

namespace {

// Xlib's unsigned long, which the X layer keeps at 32 bits.
using XUnsigned = decltype(XGCValues::foreground);

bool logged(GC gc) {
    // Without the null test a call with a null GC would match the idle state and be logged.
    return shape_calls::logged_gc != nullptr && gc == shape_calls::logged_gc;
}

// The inverse of numbers_of(): {150, 128, 120, 44} becomes "150,128,120,44", with no spaces, since
// a space starts the next item.
std::string numbers(std::initializer_list<long> values) {
    std::string text;
    for (long value : values) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(value);
    }
    return text;
}

// Items of a list call, separated by spaces.
template <typename T, typename Format>
std::string items(const T* list, int n, Format format) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += format(list[i]);
    }
    return text;
}

// Writes the form draw_logged() splits again: the call's name, one space, then the arguments.
void log_line(const char* name, const std::string& rest) {
    std::string line = name;
    line += ' ';
    line += rest;
    shape_calls::log.push_back(std::move(line));
}

std::string rectangles(const XRectangle* list, int n) {
    return items(list, n, [](const XRectangle& r) {
        return numbers({r.x, r.y, r.width, r.height});
    });
}

// Angles stay in X's units of 1/64 degree: "150,120,16,16,5760,5760" is a quarter circle that
// starts at 90 degrees and runs another 90, as 90 * 64 = 5760.
std::string arcs(const XArc* list, int n) {
    return items(list, n, [](const XArc& a) {
        return numbers({a.x, a.y, a.width, a.height, a.angle1, a.angle2});
    });
}

// The four numbers are two end points, not a corner and a size as for rectangles.
std::string segments(const XSegment* list, int n) {
    return items(list, n, [](const XSegment& s) { return numbers({s.x1, s.y1, s.x2, s.y2}); });
}

} // namespace

extern "C" {
// The linker binds these names to the genuine Xlib functions. C linkage carries no parameter
// types, so a signature that differs from Xlib's would link without complaint.
Pixmap __real_XCreatePixmap(Display* display, Drawable drawable, unsigned width, unsigned height,
                            unsigned depth);
int __real_XFreePixmap(Display* display, Pixmap pixmap);
XImage* __real_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line);
int __real_XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x,
                     int src_y, int dest_x, int dest_y, unsigned width, unsigned height);
int __real_XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                     unsigned width, unsigned height, int dest_x, int dest_y);
int __real_XSetForeground(Display* display, GC gc, XUnsigned foreground);
int __real_XChangeGC(Display* display, GC gc, XUnsigned mask, XGCValues* values);
int __real_XFillRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned width,
                          unsigned height);
int __real_XFillRectangles(Display* display, Drawable d, GC gc, XRectangle* rectangles, int n);
int __real_XFillArcs(Display* display, Drawable d, GC gc, XArc* arcs, int n);
int __real_XDrawRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned width,
                          unsigned height);
int __real_XDrawSegments(Display* display, Drawable d, GC gc, XSegment* segments, int n);
int __real_XDrawArcs(Display* display, Drawable d, GC gc, XArc* arcs, int n);

Pixmap __wrap_XCreatePixmap(Display* display, Drawable drawable, unsigned width, unsigned height,
                            unsigned depth) {
    ++shape_calls::create_pixmap;
    // Refusal returns 0, which is None, without asking the server, so there is no id to free.
    if (shape_calls::fail_pixmap_depth != 0 && depth == shape_calls::fail_pixmap_depth) {
        return 0;
    }
    return __real_XCreatePixmap(display, drawable, width, height, depth);
}

int __wrap_XFreePixmap(Display* display, Pixmap pixmap) {
    ++shape_calls::free_pixmap;
    return __real_XFreePixmap(display, pixmap);
}

XImage* __wrap_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line) {
    ++shape_calls::create_image;
    // Returns null as XCreateImage does when it fails; data is not touched, so it still belongs to
    // the caller.
    if (shape_calls::fail_create_image) {
        return nullptr;
    }
    return __real_XCreateImage(display, visual, depth, format, offset, data, width, height,
                               bitmap_pad, bytes_per_line);
}

int __wrap_XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x,
                     int src_y, int dest_x, int dest_y, unsigned width, unsigned height) {
    ++shape_calls::put_image;
    return __real_XPutImage(display, drawable, gc, image, src_x, src_y, dest_x, dest_y, width,
                            height);
}

int __wrap_XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                     unsigned width, unsigned height, int dest_x, int dest_y) {
    // Copies are counted for every GC but not logged, so a test can see an empty log together with
    // one copy.
    ++shape_calls::copy_area;
    return __real_XCopyArea(display, src, dest, gc, src_x, src_y, width, height, dest_x, dest_y);
}

int __wrap_XSetForeground(Display* display, GC gc, XUnsigned foreground) {
    if (logged(gc)) {
        char hex[16];
        // Padded to at least six digits, so 0x0000FF is logged as "0000ff". The cast matches %lx
        // even where XUnsigned is narrower than unsigned long.
        std::snprintf(hex, sizeof hex, "%06lx", static_cast<unsigned long>(foreground));
        log_line("XSetForeground", hex);
    }
    return __real_XSetForeground(display, gc, foreground);
}

int __wrap_XChangeGC(Display* display, GC gc, XUnsigned mask, XGCValues* values) {
    if (logged(gc)) {
        // The width is logged when it is the sole change. Any other combination is logged as its
        // mask in decimal: GCLineWidth | GCForeground is 16 + 4, giving "mask 20".
        std::string change = mask == GCLineWidth ? "line_width " : "mask ";
        change += std::to_string(mask == GCLineWidth ? static_cast<long>(values->line_width)
                                                     : static_cast<long>(mask));
        log_line("XChangeGC", change);
    }
    return __real_XChangeGC(display, gc, mask, values);
}

int __wrap_XFillRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned width,
                          unsigned height) {
    if (logged(gc)) {
        log_line("XFillRectangle", numbers({x, y, width, height}));
    }
    return __real_XFillRectangle(display, d, gc, x, y, width, height);
}

int __wrap_XFillRectangles(Display* display, Drawable d, GC gc, XRectangle* r, int n) {
    if (logged(gc)) {
        // One line per call, however many rectangles it has, so the log also shows how the drawing
        // was batched: "XFillRectangles 158,120,104,60 150,128,120,44" is one call with two
        // rectangles.
        log_line("XFillRectangles", rectangles(r, n));
    }
    return __real_XFillRectangles(display, d, gc, r, n);
}

int __wrap_XFillArcs(Display* display, Drawable d, GC gc, XArc* a, int n) {
    if (logged(gc)) {
        log_line("XFillArcs", arcs(a, n));
    }
    return __real_XFillArcs(display, d, gc, a, n);
}

int __wrap_XDrawRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned width,
                          unsigned height) {
    if (logged(gc)) {
        // The size is logged as passed. An outline covers one pixel more each way than a fill of
        // the same size, so the call's name is needed to tell what was drawn.
        log_line("XDrawRectangle", numbers({x, y, width, height}));
    }
    return __real_XDrawRectangle(display, d, gc, x, y, width, height);
}

int __wrap_XDrawSegments(Display* display, Drawable d, GC gc, XSegment* s, int n) {
    if (logged(gc)) {
        log_line("XDrawSegments", segments(s, n));
    }
    return __real_XDrawSegments(display, d, gc, s, n);
}

int __wrap_XDrawArcs(Display* display, Drawable d, GC gc, XArc* a, int n) {
    if (logged(gc)) {
        log_line("XDrawArcs", arcs(a, n));
    }
    return __real_XDrawArcs(display, d, gc, a, n);
}
}
