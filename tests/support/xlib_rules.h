// Where the two Xlibs legitimately differ, for tests built against both:
// such a test checks what both must agree on, and the rest only where the
// rule it depends on holds.
#pragma once

// gtest comes before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

// An X server fills arcs and polygons by X's rule: the pixels whose centres
// lie inside the shape. Tarn fills them with GDI, whose filled shapes include
// their one-pixel outline, so their edges may reach one pixel further (most
// visibly to the right and below).
#ifdef TARN_X11_XLIB_H
inline constexpr bool x_fill_rule = false;
#else
inline constexpr bool x_fill_rule = true;
#endif

// How far a filled arc or polygon may reach beyond X's edges on this Xlib.
inline constexpr int fill_edge_slack = x_fill_rule ? 0 : 1;
