// The process-wide display record.
//
// There is at most one display; it exists from XOpenDisplay to
// XCloseDisplay. Callers hold the layer lock.
#pragma once

#include <X11/Xlib.h>

#include <deque>

// The display record behind Xlib's opaque Display.
struct _XDisplay {
    Visual visual;           // the one visual; XDefaultVisual returns its address
    GC default_gc = nullptr; // null after XFreeGC of it
    std::deque<XEvent> events;
};

namespace tarn::xlayer {

// The visual every display has: 24-bit true colour in 32-bit pixels.
constexpr Visual true_color_visual{0x21, TrueColor, 0xFF0000, 0x00FF00, 0x0000FF, 8, 256};

constexpr Window root_window_id = 1;
constexpr int screen_depth = 32;
constexpr Colormap default_colormap_id = 1;

// The open display, or null.
Display* current_display();
// Makes a new display current; the caller checked that none is open.
Display* create_display();
// Destroys the display and its queue; there is no current display after.
void destroy_display();

} // namespace tarn::xlayer
