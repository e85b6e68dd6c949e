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
#include <new>

using namespace tarn::xlayer;

namespace {

// False when the class is not there to create windows with.
bool register_window_class() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = window_class_style;
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = window_class_name;
    // A second open finds it registered.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The root window: id 1, with a surface the size of the primary screen.
void add_root_window(LayerState& state) {
    auto root = std::make_unique<DrawableRecord>();
    root->is_root = true;
    root->depth = screen_depth;
    if (create_surface(*root, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
        fill_surface(*root, 0);
    }
    if (register_drawable(state, std::move(root)) != root_window_id) {
        throw std::bad_alloc();
    }
}

void release_drawable(DrawableRecord& record) {
    release_surface(record); // a window's DC before the window
    if (record.hwnd != nullptr) {
        HWND hwnd = record.hwnd;
        record.hwnd = nullptr;
        record.mapped = false;
        DestroyWindow(hwnd);
    }
}

// Destroys the open display and everything it holds.
void close_open_display(LayerState& state) {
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
        try {
            // Without DCs or the window class, GDI and USER had no memory.
            if (!open_dc_pool(state)) {
                throw std::bad_alloc();
            }
            add_root_window(state);
            if (!register_window_class()) {
                throw std::bad_alloc();
            }
            display->default_gc = XCreateGC(display, root_window_id, 0, nullptr);
            if (display->default_gc == nullptr) {
                throw std::bad_alloc();
            }
        } catch (...) {
            // Nothing half opened stays: the next open starts afresh.
            close_open_display(state);
            throw;
        }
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
        close_open_display(state);
        return 0;
    });
}

} // extern "C"
