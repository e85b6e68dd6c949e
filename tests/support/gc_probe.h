// What a GC is left with, seen through what it draws: its foreground and its
// line width, read back from a scratch pixmap. Ordinary Xlib calls only
// (XGetGCValues is not in every Xlib), so it runs on either Xlib.
#pragma once

#include "support/pixels.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <optional>

namespace gc_probe {

inline constexpr int side = 40;

// A side x side pixmap of the screen's depth, filled with 0, with `draw`
// applied, read back; none when it cannot be read.
template <typename Draw>
std::optional<Pixels> drawn(Display* display, GC gc, Draw draw) {
    const int screen = DefaultScreen(display);
    Pixmap scratch = XCreatePixmap(display, RootWindow(display, screen), side, side,
                                   static_cast<unsigned>(DefaultDepth(display, screen)));
    GC own = XCreateGC(display, scratch, 0, nullptr);
    XSetForeground(display, own, 0);
    XFillRectangle(display, scratch, own, 0, 0, side, side);
    XFreeGC(display, own);
    draw(scratch, gc);
    XSync(display, False);
    std::optional<Pixels> pixels = read_pixels(display, scratch, side, side);
    XFreePixmap(display, scratch);
    return pixels;
}

} // namespace gc_probe

// The foreground `gc` draws in (a point at the scratch's origin).
inline uint32_t gc_foreground(Display* display, GC gc) {
    const std::optional<Pixels> pixels = gc_probe::drawn(
        display, gc, [&](Pixmap scratch, GC g) { XDrawPoint(display, scratch, g, 0, 0); });
    EXPECT_TRUE(pixels.has_value());
    return pixels ? (*pixels)(0, 0) : 0xFFFFFFFFu;
}

// The width of the lines `gc` draws: the rows a horizontal line covers. The
// GC's foreground becomes white.
inline int gc_line_width(Display* display, GC gc) {
    constexpr int middle = gc_probe::side / 2;
    XSetForeground(display, gc, 0xFFFFFF);
    const std::optional<Pixels> pixels = gc_probe::drawn(display, gc, [&](Pixmap scratch, GC g) {
        XDrawLine(display, scratch, g, 5, middle, gc_probe::side - 5, middle);
    });
    EXPECT_TRUE(pixels.has_value());
    int rows = 0;
    for (int y = 0; pixels && y < gc_probe::side; ++y) {
        rows += (*pixels)(middle, y) != 0;
    }
    return rows;
}
