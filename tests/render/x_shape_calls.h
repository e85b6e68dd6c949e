// Counts of the Xlib calls the smooth renderer makes on a cache miss, taken
// by link-time wrappers (-Wl,--wrap=XCreatePixmap and so on) in the test
// programs that ask for them; and failures to inject into them.
#pragma once

namespace shape_calls {
extern int create_pixmap; // XCreatePixmap
extern int free_pixmap;   // XFreePixmap
extern int create_image;  // XCreateImage
extern int put_image;     // XPutImage
extern int copy_area;     // XCopyArea
// When non-zero, XCreatePixmap of this depth returns 0 without reaching the
// server, as a platform out of pixmaps would.
extern unsigned fail_pixmap_depth;
// When true, XCreateImage returns null.
extern bool fail_create_image;
void reset();
} // namespace shape_calls
