// Screen-level accessors. They take no lock: they read constants, the
// primary screen's size and the display's default GC.
#include "display/display.h"

#include <windows.h>

#include <cstdlib>

using namespace tarn::xlayer;

extern "C" {

int XDefaultScreen(Display* /*display*/) {
    return 0;
}

Window XRootWindow(Display* /*display*/, int /*screen_number*/) {
    return root_window_id;
}

uint32_t XBlackPixel(Display* /*display*/, int /*screen_number*/) {
    return 0;
}

uint32_t XWhitePixel(Display* /*display*/, int /*screen_number*/) {
    return 0xFFFFFF;
}

int XDefaultDepth(Display* /*display*/, int /*screen_number*/) {
    return screen_depth;
}

Colormap XDefaultColormap(Display* /*display*/, int /*screen_number*/) {
    return default_colormap_id;
}

Visual* XDefaultVisual(Display* display, int /*screen_number*/) {
    return display == nullptr ? nullptr : &display->visual;
}

GC XDefaultGC(Display* display, int /*screen_number*/) {
    return display == nullptr ? nullptr : display->default_gc;
}

int XDisplayWidth(Display* /*display*/, int /*screen_number*/) {
    return GetSystemMetrics(SM_CXSCREEN);
}

int XDisplayHeight(Display* /*display*/, int /*screen_number*/) {
    return GetSystemMetrics(SM_CYSCREEN);
}

Bool XQueryExtension(Display* /*display*/, const char* /*name*/, int* major_opcode_return,
                     int* first_event_return, int* first_error_return) {
    for (int* p : {major_opcode_return, first_event_return, first_error_return}) {
        if (p != nullptr) {
            *p = 0;
        }
    }
    return False;
}

int XFree(void* data) {
    std::free(data);
    return 1;
}

} // extern "C"
