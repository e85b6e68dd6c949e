// Operations on windows: showing, placing, naming and querying them.
#include "display/boundary.h"
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/present.h"
#include "display/surface.h"
#include "display/utf8_to_utf16.h"
#include "display/window_frame.h"
#include "display/x_errors.h"
#include "events/crossing.h"
#include "events/window_notify.h"

#include <X11/Xatom.h>

#include <cstring>

using namespace tarn::xlayer;

namespace {

// The record of a window that still has its Win32 window, or null: with
// BadWindow queued on the request when `w` is no window (the root is one,
// with no Win32 window).
DrawableRecord* live_window(LayerState& state, Window w, const XRequest& request) {
    DrawableRecord* r = find_live_window(state, w);
    if (r == nullptr) {
        request.fail(BadWindow, w);
        return nullptr;
    }
    return r->hwnd != nullptr ? r : nullptr;
}

bool valid_size(unsigned int width, unsigned int height) {
    return width >= 1 && height >= 1 && width <= unsigned(max_surface_side) &&
           height <= unsigned(max_surface_side);
}

// Gives the window's outer frame the position (with `flags` lacking
// SWP_NOMOVE) and the client size asked for, in one change, so that the
// window procedure reports one ConfigureNotify.
int place_window(LayerState& state, Window w, int x, int y, unsigned int width, unsigned int height,
                 UINT flags) {
    const XRequest request(state, request::configure_window);
    DrawableRecord* r = live_window(state, w, request);
    if (r == nullptr) {
        return 0;
    }
    if (width == 0 || height == 0) {
        request.fail(BadValue, 0);
        return 0;
    }
    if (!valid_size(width, height)) {
        request.fail(BadAlloc);
        return 0;
    }
    const SIZE outer = outer_window_size(int32_t(width), int32_t(height));
    // The window procedure resizes the backing store as Win32 reports the
    // new size, and may queue a ConfigureNotify.
    SetWindowPos(r->hwnd, nullptr, x, y, outer.cx, outer.cy, flags | SWP_NOZORDER | SWP_NOACTIVATE);
    if (DrawableRecord* resized = find_live_window(state, w); resized && resized->hwnd) {
        resize_surface(*resized, int32_t(width), int32_t(height));
        // The exposure of the new size comes before the crossings, as in X.
        UpdateWindow(resized->hwnd);
    }
    refresh_pointer_window(state);
    return 1;
}

} // namespace

extern "C" {

int XDestroyWindow(Display* /*display*/, Window w) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::destroy_window);
        DrawableRecord* r = find_live_window(state, w);
        if (r == nullptr) {
            request.fail(BadWindow, w);
            return 0; // unknown, a pixmap, or destroyed before
        }
        if (r->is_root) {
            return 1; // the root window is not destroyed
        }
        // As in X, a mapped window is unmapped first: UnmapNotify, then what
        // losing the focus and the pointer reports, then DestroyNotify.
        if (r->mapped) {
            r->mapped = false;
            notify_structure(state, *r, w, UnmapNotify);
            refresh_pointer_window(state); // out of the window, which still exists
        }
        // The window's DC goes before the window.
        release_surface(*r);
        DestroyWindow(r->hwnd);
        // Destroying ran the window procedure (which still found the window,
        // to report losing the focus).
        r->hwnd = nullptr;
        notify_structure(state, *r, w, DestroyNotify);
        refresh_pointer_window(state);
        // The record goes with the window: the id is unknown from now on,
        // and drawing into it draws nothing.
        state.drawables().erase(w);
        return 1;
    });
}

int XMapWindow(Display* /*display*/, Window w) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::map_window);
        DrawableRecord* r = live_window(state, w, request);
        if (r == nullptr) {
            return 0;
        }
        if (r->mapped) {
            return 1; // mapping a mapped window does nothing
        }
        // MapNotify comes before the Expose that painting the window reports.
        r->mapped = true;
        notify_structure(state, *r, w, MapNotify);
        ShowWindow(r->hwnd, SW_SHOW);
        UpdateWindow(r->hwnd);
        // Updating may have run the window procedure, which can destroy nothing
        // but may resize; look the record up again.
        if (DrawableRecord* shown = find_live_window(state, w); shown && shown->hwnd) {
            present_window(*shown);
        }
        refresh_pointer_window(state); // the window may have appeared under the pointer
        return 1;
    });
}

int XUnmapWindow(Display* /*display*/, Window w) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::unmap_window);
        DrawableRecord* r = live_window(state, w, request);
        if (r == nullptr) {
            return 0;
        }
        if (!r->mapped) {
            return 1; // unmapping an unmapped window does nothing
        }
        r->mapped = false;
        notify_structure(state, *r, w, UnmapNotify);
        refresh_pointer_window(state);
        ShowWindow(r->hwnd, SW_HIDE);
        return 1;
    });
}

int XStoreName(Display* display, Window w, const char* window_name) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::change_property);
        DrawableRecord* r = live_window(state, w, request);
        if (r == nullptr) {
            return 1; // the error goes to the handler, as for any request
        }
        if (window_name != nullptr) {
            // WM_NAME, as X stores it; the title below takes the text as UTF-8.
            XChangeProperty(display, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(window_name),
                            static_cast<int>(std::strlen(window_name)));
        }
        if (r = find_live_window(state, w); r != nullptr && r->hwnd != nullptr) {
            const std::u16string title = utf8_to_utf16(window_name);
            SetWindowTextW(r->hwnd, title.c_str());
        }
        return 1;
    });
}

int XSelectInput(Display* /*display*/, Window w, int32_t event_mask) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::change_window_attributes);
        if (DrawableRecord* r = find_live_window(state, w)) {
            r->event_mask = static_cast<uint32_t>(event_mask);
        } else {
            request.fail(BadWindow, w);
        }
        return 1;
    });
}

int XSetWindowBackground(Display* /*display*/, Window w, uint32_t background_pixel) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::change_window_attributes);
        if (DrawableRecord* r = find_live_window(state, w)) {
            r->background = background_pixel;
            r->has_background = true;
        } else {
            request.fail(BadWindow, w);
        }
        return 1;
    });
}

int XClearWindow(Display* /*display*/, Window w) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::clear_area);
        DrawableRecord* r = find_live_window(state, w);
        if (r == nullptr || !r->has_surface()) {
            request.fail(BadWindow, w);
            return 0;
        }
        fill_surface(*r, r->background);
        return 1;
    });
}

int XMoveWindow(Display* /*display*/, Window w, int x, int y) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::configure_window);
        if (DrawableRecord* r = live_window(state, w, request)) {
            SetWindowPos(r->hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            refresh_pointer_window(state);
        }
        return 1;
    });
}

int XResizeWindow(Display* /*display*/, Window w, unsigned int width,
                  unsigned int height) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        return place_window(layer_state(lock), w, 0, 0, width, height, SWP_NOMOVE);
    });
}

int XMoveResizeWindow(Display* /*display*/, Window w, int x, int y, unsigned int width,
                      unsigned int height) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        return place_window(layer_state(lock), w, x, y, width, height, 0);
    });
}

int XRaiseWindow(Display* /*display*/, Window w) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::configure_window);
        if (DrawableRecord* r = live_window(state, w, request)) {
            SetWindowPos(r->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(r->hwnd);
        }
        return 1;
    });
}

} // extern "C"

namespace {

Status get_geometry(Drawable d, Window* root_return, int* x_return, int* y_return,
                    unsigned int* width_return, unsigned int* height_return,
                    unsigned int* border_width_return, unsigned int* depth_return) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::get_geometry);
    const DrawableRecord* r = find_live_drawable(state, d);
    if (r == nullptr) {
        request.fail(BadDrawable, d);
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

Status get_window_attributes(Window w, XWindowAttributes* attributes) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::get_window_attributes);
    const DrawableRecord* r = find_live_drawable(state, w);
    if (r == nullptr) {
        request.fail(BadWindow, w);
        return 0;
    }
    if (attributes == nullptr) {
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

} // namespace

extern "C" {

// Requests with a reply: their errors reach the handler before they return.
Status XGetGeometry(Display* /*display*/, Drawable d, Window* root_return, int* x_return,
                    int* y_return, unsigned int* width_return, unsigned int* height_return,
                    unsigned int* border_width_return, unsigned int* depth_return) noexcept {
    return boundary(0, [&]() -> Status {
        const Status status = get_geometry(d, root_return, x_return, y_return, width_return,
                                           height_return, border_width_return, depth_return);
        deliver_x_errors();
        return status;
    });
}

Status XGetWindowAttributes(Display* /*display*/, Window w,
                            XWindowAttributes* attributes) noexcept {
    return boundary(0, [&]() -> Status {
        const Status status = get_window_attributes(w, attributes);
        deliver_x_errors();
        return status;
    });
}

} // extern "C"
