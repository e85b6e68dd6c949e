/*
 * Counts calls to XAllocColor and XLoadQueryFont and makes them fail on request. The linker sends
 * each call to its __wrap_ function, which either fails or passes it on to __real_. Counters and
 * switches are shared by the whole program until reset() clears them.
 */
#include "support/x_call_counts.h"

#include <X11/Xlib.h>

namespace x_calls {
int alloc_color = 0;
int load_query_font = 0;
bool fail_alloc_color = false;
bool fail_load_query_font = false;

void reset() {
    alloc_color = 0;
    load_query_font = 0;
    fail_alloc_color = false;
    fail_load_query_font = false;
}
} // namespace x_calls

extern "C" {
Status __real_XAllocColor(Display* display, Colormap colormap, XColor* color);
XFontStruct* __real_XLoadQueryFont(Display* display, const char* name);

Status __wrap_XAllocColor(Display* display, Colormap colormap, XColor* color) {
    // Counted before the switch is read, so forced failures count too.
    ++x_calls::alloc_color;
    if (x_calls::fail_alloc_color) {
        return 0;
    }
    return __real_XAllocColor(display, colormap, color);
}

XFontStruct* __wrap_XLoadQueryFont(Display* display, const char* name) {
    ++x_calls::load_query_font;
    if (x_calls::fail_load_query_font) {
        return nullptr;
    }
    return __real_XLoadQueryFont(display, name);
}
}
