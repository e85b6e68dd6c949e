// Creating windows: each is a top-level Win32 window of the layer's class
// whose pixels start filled with its background.
#include "display/boundary.h"
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_frame.h"
#include "display/x_errors.h"
#include "windows/cursors.h"

#include <memory>

using namespace tarn::xlayer;

namespace {

// A new window of the given inside size and background, or 0 with the
// request's error queued.
Window create_top_level(LayerState& state, const XRequest& request, Window parent, int x, int y,
                        unsigned int width, unsigned int height, uint32_t background) {
    if (find_live_window(state, parent) == nullptr) {
        request.fail(BadWindow, parent);
        return 0;
    }
    if (width < 1 || height < 1) {
        request.fail(BadValue, 0);
        return 0;
    }
    if (!state.drawables().has_free_id() || width > unsigned(max_surface_side) ||
        height > unsigned(max_surface_side)) {
        request.fail(BadAlloc);
        return 0;
    }
    auto record = std::make_unique<DrawableRecord>();
    record->is_window = true;
    record->depth = screen_depth;
    record->background = background;
    record->width = int32_t(width);
    record->height = int32_t(height);

    const SIZE outer = outer_window_size(int32_t(width), int32_t(height));
    // Messages sent while the window is created find no id in its user data
    // yet and are handled as coming from an unknown window.
    HWND hwnd =
        CreateWindowExW(0, window_class_name, default_window_title, window_style, x, y, outer.cx,
                        outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) {
        request.fail(BadAlloc);
        return 0;
    }
    record->hwnd = hwnd;
    const Window id = register_drawable(state, std::move(record));
    if (id == 0) {
        request.fail(BadAlloc);
        return 0;
    }
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(id));
    // A ConfigureNotify reports changes from here on.
    if (DrawableRecord* made = state.drawables().find(id)) {
        ClientToScreen(hwnd, &made->configured_origin);
        made->configured_width = int32_t(width);
        made->configured_height = int32_t(height);
        // The window's pixels start as its background, filled through its DC.
        fill_surface(*made, background);
    }
    return id;
}

// The attributes Tarn acts on; false (nothing changed) when the cursor
// names no cursor.
bool apply_attributes(LayerState& state, DrawableRecord& r, uint32_t valuemask,
                      const XSetWindowAttributes& a) {
    std::optional<HCURSOR> cursor;
    if (valuemask & CWCursor) {
        cursor = cursor_handle(state, a.cursor);
        if (!cursor) {
            return false;
        }
    }
    if (valuemask & CWBackPixel) {
        r.background = a.background_pixel;
        r.has_background = true;
    }
    if (valuemask & CWEventMask) {
        r.event_mask = static_cast<uint32_t>(a.event_mask);
    }
    if (cursor) {
        define_cursor(r, *cursor);
    }
    return true;
}

} // namespace

extern "C" {

Window XCreateSimpleWindow(Display* display, Window parent, int x, int y, unsigned int width,
                           unsigned int height, unsigned int /*border_width*/, uint32_t /*border*/,
                           uint32_t background) noexcept {
    return boundary(None, [&]() -> Window {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (display == nullptr || state.display() == nullptr) {
            XOpenDisplay(nullptr);
        }
        const XRequest request(state, request::create_window);
        return create_top_level(state, request, parent, x, y, width, height, background);
    });
}

Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width,
                     unsigned int height, unsigned int /*border_width*/, int depth,
                     unsigned int c_class, Visual* visual, uint32_t valuemask,
                     XSetWindowAttributes* attributes) noexcept {
    return boundary(None, [&]() -> Window {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (display == nullptr || state.display() == nullptr) {
            XOpenDisplay(nullptr);
        }
        const XRequest request(state, request::create_window);
        Display* open = state.display();
        const bool known_visual = visual == nullptr ||
                                  (open != nullptr && visual == &open->visual) ||
                                  (visual->visualid == true_color_visual.visualid);
        if ((depth != CopyFromParent && depth != screen_depth) || !known_visual ||
            (c_class != CopyFromParent && c_class != InputOutput) ||
            (valuemask != 0 && attributes == nullptr)) {
            request.fail(BadMatch);
            return 0;
        }
        const XSetWindowAttributes none{};
        const XSetWindowAttributes& a = attributes != nullptr ? *attributes : none;
        if ((valuemask & CWCursor) && !cursor_handle(state, a.cursor)) {
            request.fail(BadCursor, a.cursor);
            return 0;
        }
        const uint32_t background = (valuemask & CWBackPixel) ? a.background_pixel : 0;
        const Window id = create_top_level(state, request, parent, x, y, width, height, background);
        if (id != 0) {
            // Without a background pixel the background is None, as in X:
            // exposures leave the window's pixels alone.
            DrawableRecord& made = *find_drawable(state, id);
            made.has_background = false;
            apply_attributes(state, made, valuemask, a);
        }
        return id;
    });
}

int XChangeWindowAttributes(Display* /*display*/, Window w, uint32_t valuemask,
                            XSetWindowAttributes* attributes) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::change_window_attributes);
        DrawableRecord* r = find_live_window(state, w);
        if (r == nullptr) {
            request.fail(BadWindow, w);
            return 0;
        }
        if (valuemask != 0 && !attributes) {
            return 0;
        }
        return valuemask == 0 || apply_attributes(state, *r, valuemask, *attributes) ? 1 : 0;
    });
}

} // extern "C"
