// Counts of the Xlib calls the smooth renderer makes on a cache miss, taken
// by link-time wrappers (-Wl,--wrap=XCreatePixmap and so on) in the test
// programs that ask for them; failures to inject into them; and a log of the
// drawing calls made through one GC, which is how the plain path draws.
#pragma once

#include <X11/Xlib.h>
#include <string>
#include <vector>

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

// While non-null, every XSetForeground, XChangeGC (its line width),
// XFillRectangle(s), XFillArcs, XDrawRectangle, XDrawSegments and XDrawArcs
// on this GC is appended to `log`, one line per call with the values as the
// structures hold them, e.g.
//   XSetForeground 3366cc
//   XChangeGC line_width 2
//   XFillRectangles 30,20,380,300 20,30,400,280
//   XFillArcs 20,20,20,20,5760,5760 ...
// Calls on other GCs (the smooth renderer's own) are not logged.
extern GC logged_gc;
extern std::vector<std::string> log;

void reset();

// Makes `calls`, lines in the form of `log`, on `drawable` with `gc`: a
// reference drawing of what a call list draws. An unknown call aborts.
void draw_logged(Display* display, Drawable drawable, GC gc, const std::vector<std::string>& calls);
} // namespace shape_calls
