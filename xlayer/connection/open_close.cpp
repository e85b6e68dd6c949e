// Opening and closing the one display.
#include "display/boundary.h"
#include "display/dc_pool.h"
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_frame.h"
#include "display/x_errors.h"
#include "events/window_proc.h"

#include <memory>

using namespace tarn::xlayer;

namespace {

void register_window_class() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = window_class_style;
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = window_class_name;
    RegisterClassExW(&wc); // a second open finds it registered
}

// The root window: id 1, with a surface the size of the primary screen.
void add_root_window(LayerState& state) {
    auto root = std::make_unique<DrawableRecord>();
    root->is_root = true;
    root->depth = screen_depth;
    if (create_surface(*root, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
        fill_surface(*root, 0);
    }
    state.drawables().add(std::move(root));
}

void release_drawable(DrawableRecord& record) {
    if (record.hwnd != nullptr) {
        HWND hwnd = record.hwnd;
        record.hwnd = nullptr;
        record.mapped = false;
        DestroyWindow(hwnd);
    }
    release_surface(record);
}

} // namespace

extern "C" {

Display* XOpenDisplay(const char* /*display_name*/) noexcept {
    return boundary(nullptr, [&]() -> Display* {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (Display* open = state.display()) {
            return open;
        }
        Display* display = create_display(state);
        open_dc_pool(state);
        add_root_window(state);
        register_window_class();
        display->default_gc = XCreateGC(display, root_window_id, 0, nullptr);
        return display;
    });
}

int XCloseDisplay(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int {
        // As Xlib, which synchronises first: errors still queued are delivered.
        deliver_x_errors();
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (state.display() == nullptr) {
            return 0;
        }
        // Windows first: destroying one runs the window procedure, which still
        // finds the display's state.
        for (const auto& [id, record] : state.drawables().records()) {
            release_drawable(*record);
        }
        // Then everything the display owned, by destruction: GCs, fonts, the
        // pen, brush and region caches (no DC selects a cached object any more,
        // so a program that has closed its display holds no GDI object of the
        // layer's), the drawable table and the display record with its queue.
        state.close_display();
        return 0;
    });
}

} // extern "C"
