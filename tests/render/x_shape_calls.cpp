#include "x_shape_calls.h"

#include <X11/Xlib.h>

namespace shape_calls {
int create_pixmap = 0;
int free_pixmap = 0;
int create_image = 0;
int put_image = 0;
int copy_area = 0;
unsigned fail_pixmap_depth = 0;
bool fail_create_image = false;

void reset() {
    create_pixmap = 0;
    free_pixmap = 0;
    create_image = 0;
    put_image = 0;
    copy_area = 0;
    fail_pixmap_depth = 0;
    fail_create_image = false;
}
} // namespace shape_calls

extern "C" {
Pixmap __real_XCreatePixmap(Display* display, Drawable drawable, unsigned width, unsigned height,
                            unsigned depth);
int __real_XFreePixmap(Display* display, Pixmap pixmap);
XImage* __real_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line);
int __real_XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x,
                     int src_y, int dest_x, int dest_y, unsigned width, unsigned height);
int __real_XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                     unsigned width, unsigned height, int dest_x, int dest_y);

Pixmap __wrap_XCreatePixmap(Display* display, Drawable drawable, unsigned width, unsigned height,
                            unsigned depth) {
    ++shape_calls::create_pixmap;
    if (shape_calls::fail_pixmap_depth != 0 && depth == shape_calls::fail_pixmap_depth) {
        return 0;
    }
    return __real_XCreatePixmap(display, drawable, width, height, depth);
}

int __wrap_XFreePixmap(Display* display, Pixmap pixmap) {
    ++shape_calls::free_pixmap;
    return __real_XFreePixmap(display, pixmap);
}

XImage* __wrap_XCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                            int offset, char* data, unsigned width, unsigned height, int bitmap_pad,
                            int bytes_per_line) {
    ++shape_calls::create_image;
    if (shape_calls::fail_create_image) {
        return nullptr;
    }
    return __real_XCreateImage(display, visual, depth, format, offset, data, width, height,
                               bitmap_pad, bytes_per_line);
}

int __wrap_XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int src_x,
                     int src_y, int dest_x, int dest_y, unsigned width, unsigned height) {
    ++shape_calls::put_image;
    return __real_XPutImage(display, drawable, gc, image, src_x, src_y, dest_x, dest_y, width,
                            height);
}

int __wrap_XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                     unsigned width, unsigned height, int dest_x, int dest_y) {
    ++shape_calls::copy_area;
    return __real_XCopyArea(display, src, dest, gc, src_x, src_y, width, height, dest_x, dest_y);
}
}
