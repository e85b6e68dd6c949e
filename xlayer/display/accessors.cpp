// Screen-level accessors. They take no lock: they read constants, the
// primary screen's size and the display's default GC.
#include "display/boundary.h"
#include "display/display.h"

#include <windows.h>

#include <cstdlib>

using namespace tarn::xlayer;

extern "C" {

int XDefaultScreen(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int { return 0; });
}

Window XRootWindow(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(None, [&]() -> Window { return root_window_id; });
}

uint32_t XBlackPixel(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(0, [&]() -> uint32_t { return 0; });
}

uint32_t XWhitePixel(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(0, [&]() -> uint32_t { return 0xFFFFFF; });
}

int XDefaultDepth(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(0, [&]() -> int { return screen_depth; });
}

Colormap XDefaultColormap(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(None, [&]() -> Colormap { return default_colormap_id; });
}

Visual* XDefaultVisual(Display* display, int /*screen_number*/) noexcept {
    return boundary(nullptr,
                    [&]() -> Visual* { return display == nullptr ? nullptr : &display->visual; });
}

GC XDefaultGC(Display* display, int /*screen_number*/) noexcept {
    return boundary(nullptr,
                    [&]() -> GC { return display == nullptr ? nullptr : display->default_gc; });
}

int XDisplayWidth(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(0, [&]() -> int { return GetSystemMetrics(SM_CXSCREEN); });
}

int XDisplayHeight(Display* /*display*/, int /*screen_number*/) noexcept {
    return boundary(0, [&]() -> int { return GetSystemMetrics(SM_CYSCREEN); });
}

Bool XQueryExtension(Display* /*display*/, const char* /*name*/, int* major_opcode_return,
                     int* first_event_return, int* first_error_return) noexcept {
    return boundary(False, [&]() -> Bool {
        for (int* p : {major_opcode_return, first_event_return, first_error_return}) {
            if (p != nullptr) {
                *p = 0;
            }
        }
        return False;
    });
}

int XFree(void* data) noexcept {
    return boundary(0, [&]() -> int {
        std::free(data);
        return 1;
    });
}

} // extern "C"
