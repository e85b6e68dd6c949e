// Creating windows: each is a top-level Win32 window of the layer's class
// with a backing store filled with its background.
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_frame.h"
#include "display/x_errors.h"

#include <memory>

using namespace tarn::xlayer;

extern "C" Window XCreateSimpleWindow(Display* display, Window parent, int x, int y,
                                      unsigned int width, unsigned int height,
                                      unsigned int /*border_width*/, uint32_t /*border*/,
                                      uint32_t background) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (display == nullptr || state.display() == nullptr) {
        XOpenDisplay(nullptr);
    }
    const XRequest request(state, request::create_window);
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
    if (!create_surface(*record, int32_t(width), int32_t(height))) {
        request.fail(BadAlloc);
        return 0;
    }
    fill_surface(*record, background);

    const SIZE outer = outer_window_size(int32_t(width), int32_t(height));
    // Messages sent while the window is created find no id in its user data
    // yet and are handled as coming from an unknown window.
    HWND hwnd =
        CreateWindowExW(0, window_class_name, default_window_title, window_style, x, y, outer.cx,
                        outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) {
        release_surface(*record);
        request.fail(BadAlloc);
        return 0;
    }
    record->hwnd = hwnd;
    const Window id = state.drawables().add(std::move(record));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(id));
    return id;
}
