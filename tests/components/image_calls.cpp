/*
 * Counts the XCreateImage calls that the linker's --wrap option sends here, then forwards each one
 * with its arguments and result unchanged.
 */
#include "image_calls.h"

#include <X11/Xlib.h>

namespace image_calls {
int created = 0;
} // namespace image_calls

extern "C" {
// C linkage keeps both names unmangled, as the linker must match them exactly.
XImage* __real_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line);

XImage* __wrap_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line) {
    // Counted before forwarding, so a call returning null counts too.
    ++image_calls::created;
    return __real_XCreateImage(display, visual, depth, format, offset, data, width, height,
                               bitmap_pad, bytes_per_line);
}
}
