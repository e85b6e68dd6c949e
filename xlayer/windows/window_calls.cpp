// Operations on windows: showing, placing, naming and querying them.
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/present.h"
#include "display/surface.h"
#include "display/utf8_to_utf16.h"
#include "display/window_frame.h"

#include <cstring>

using namespace tarn::xlayer;

namespace {

// The record of a window that still has its Win32 window, or null.
DrawableRecord* live_window(LayerState& state, Window w) {
    DrawableRecord* r = find_drawable(state, w);
    return r != nullptr && r->hwnd != nullptr ? r : nullptr;
}

bool valid_size(unsigned int width, unsigned int height) {
    return width >= 1 && height >= 1 && width <= unsigned(max_surface_side) &&
           height <= unsigned(max_surface_side);
}

} // namespace

extern "C" {

int XDestroyWindow(Display* /*display*/, Window w) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* r = find_drawable(state, w);
    if (r == nullptr) {
        return state.drawables().erased(w) ? 1 : 0; // destroying again does nothing
    }
    if (!r->is_window) {
        return 1; // the root window and pixmaps are not destroyed
    }
    if (r->hwnd != nullptr) {
        HWND hwnd = r->hwnd;
        r->hwnd = nullptr;
        r->mapped = false;
        DestroyWindow(hwnd);
    }
    // The backing store and the record go with the window: the id is
    // unknown from now on, and drawing into it draws nothing.
    release_surface(*r);
    state.drawables().erase(w);
    return 1;
}

int XMapWindow(Display* /*display*/, Window w) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* r = live_window(state, w);
    if (r == nullptr) {
        return 0;
    }
    r->mapped = true;
    ShowWindow(r->hwnd, SW_SHOW);
    UpdateWindow(r->hwnd);
    // Updating may have run the window procedure, which can destroy nothing
    // but may resize; look the record up again.
    if (DrawableRecord* shown = live_window(state, w)) {
        present_window(*shown);
    }
    return 1;
}

int XUnmapWindow(Display* /*display*/, Window w) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* r = live_window(state, w);
    if (r == nullptr) {
        return 0;
    }
    r->mapped = false;
    ShowWindow(r->hwnd, SW_HIDE);
    return 1;
}

int XStoreName(Display* /*display*/, Window w, const char* window_name) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (DrawableRecord* r = live_window(state, w)) {
        const std::u16string title = utf8_to_utf16(window_name);
        SetWindowTextW(r->hwnd, title.c_str());
    }
    return 1;
}

int XSelectInput(Display* /*display*/, Window w, int32_t event_mask) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (DrawableRecord* r = find_drawable(state, w)) {
        r->event_mask = static_cast<uint32_t>(event_mask);
    }
    return 1;
}

int XSetWindowBackground(Display* /*display*/, Window w, uint32_t background_pixel) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (DrawableRecord* r = find_drawable(state, w)) {
        r->background = background_pixel;
    }
    return 1;
}

int XClearWindow(Display* /*display*/, Window w) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* r = find_drawable(state, w);
    if (r == nullptr || !r->has_surface()) {
        return 0;
    }
    fill_surface(*r, r->background);
    return 1;
}

int XMoveWindow(Display* /*display*/, Window w, int x, int y) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (DrawableRecord* r = live_window(state, w)) {
        SetWindowPos(r->hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 1;
}

int XResizeWindow(Display* /*display*/, Window w, unsigned int width, unsigned int height) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    DrawableRecord* r = live_window(state, w);
    if (r == nullptr || !valid_size(width, height)) {
        return 0;
    }
    const SIZE outer = outer_window_size(int32_t(width), int32_t(height));
    // The window procedure resizes the backing store as Win32 reports the
    // new size, and may queue a ConfigureNotify.
    SetWindowPos(r->hwnd, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (DrawableRecord* resized = live_window(state, w)) {
        resize_surface(*resized, int32_t(width), int32_t(height));
    }
    return 1;
}

int XMoveResizeWindow(Display* display, Window w, int x, int y, unsigned int width,
                      unsigned int height) {
    LayerLock lock = lock_layer();
    XMoveWindow(display, w, x, y);
    return XResizeWindow(display, w, width, height);
}

int XRaiseWindow(Display* /*display*/, Window w) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (DrawableRecord* r = live_window(state, w)) {
        SetWindowPos(r->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(r->hwnd);
    }
    return 1;
}

Status XGetGeometry(Display* /*display*/, Drawable d, Window* root_return, int* x_return,
                    int* y_return, unsigned int* width_return, unsigned int* height_return,
                    unsigned int* border_width_return, unsigned int* depth_return) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const DrawableRecord* r = find_drawable(state, d);
    if (r == nullptr) {
        return 0;
    }
    if (root_return) {
        *root_return = root_window_id;
    }
    if (x_return) {
        *x_return = 0;
    }
    if (y_return) {
        *y_return = 0;
    }
    if (width_return) {
        *width_return = static_cast<unsigned>(r->width);
    }
    if (height_return) {
        *height_return = static_cast<unsigned>(r->height);
    }
    if (border_width_return) {
        *border_width_return = 0;
    }
    if (depth_return) {
        *depth_return = r->depth;
    }
    return 1;
}

Status XGetWindowAttributes(Display* /*display*/, Window w, XWindowAttributes* attributes) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const DrawableRecord* r = find_drawable(state, w);
    if (r == nullptr || attributes == nullptr) {
        return 0;
    }
    std::memset(attributes, 0, sizeof *attributes);
    RECT outer{};
    if (r->hwnd != nullptr && GetWindowRect(r->hwnd, &outer)) {
        attributes->x = outer.left;
        attributes->y = outer.top;
    }
    attributes->width = r->width;
    attributes->height = r->height;
    attributes->depth = static_cast<int>(r->depth);
    Display* display = state.display();
    attributes->visual = display != nullptr ? &display->visual : nullptr;
    attributes->root = root_window_id;
    attributes->c_class = InputOutput;
    attributes->colormap = default_colormap_id;
    attributes->map_state = r->mapped ? IsViewable : IsUnmapped;
    attributes->all_event_masks = static_cast<int32_t>(r->event_mask);
    attributes->your_event_mask = static_cast<int32_t>(r->event_mask);
    return 1;
}

} // extern "C"
