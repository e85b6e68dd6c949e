// Opening and closing the one display.
#include "display/display.h"
#include "display/drawables.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_frame.h"
#include "events/window_proc.h"
#include "fonts/font_registry.h"
#include "graphics/gc.h"
#include "graphics/gdi/gdi_caches.h"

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
void add_root_window() {
    auto root = std::make_unique<DrawableRecord>();
    root->is_root = true;
    root->depth = screen_depth;
    if (create_surface(*root, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
        fill_surface(*root, 0);
    }
    drawable_table().add(std::move(root));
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

Display* XOpenDisplay(const char* /*display_name*/) {
    LayerLock lock = lock_layer();
    if (Display* open = current_display()) {
        return open;
    }
    Display* display = create_display();
    add_root_window();
    register_window_class();
    display->default_gc = XCreateGC(display, root_window_id, 0, nullptr);
    return display;
}

int XCloseDisplay(Display* /*display*/) {
    LayerLock lock = lock_layer();
    if (current_display() == nullptr) {
        return 0;
    }
    for (const auto& [id, record] : drawable_table().records()) {
        release_drawable(*record);
    }
    drawable_table().clear();
    release_all_fonts();
    // No DC selects a cached object any more: a program that has closed its
    // display holds no GDI object of the layer's. (Regions are cached by
    // drawable id and draw count, both of which the next display starts
    // again, so they could not be reused anyway.)
    release_gdi_caches();
    release_all_gcs();
    destroy_display();
    return 0;
}

} // extern "C"
