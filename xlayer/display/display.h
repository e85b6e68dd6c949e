// The display record.
//
// There is at most one display; it exists from XOpenDisplay to
// XCloseDisplay, kept in the layer state (layer_state.h).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <deque>

// The display record behind Xlib's opaque Display.
struct _XDisplay {
    Visual visual;           // the one visual; XDefaultVisual returns its address
    GC default_gc = nullptr; // null after XFreeGC of it
    uint32_t request = 0;    // serial of the last request made
    std::deque<XEvent> events;
    Screen screen{};       // the screen-of-display calls bring it up to date
    Depth screen_depths{}; // its one depth, of the one visual
};

namespace tarn::xlayer {

// The visual every display has: 24-bit true colour in 32-bit pixels.
constexpr Visual true_color_visual{0x21, TrueColor, 0xFF0000, 0x00FF00, 0x0000FF, 8, 256};

constexpr Window root_window_id = 1;
constexpr int screen_depth = 32;
constexpr Colormap default_colormap_id = 1;

class LayerState;

// Makes a new display current; the caller checked that none is open. The
// open display is LayerState::display(); closing it is
// LayerState::close_display().
Display* create_display(LayerState& state);

} // namespace tarn::xlayer
