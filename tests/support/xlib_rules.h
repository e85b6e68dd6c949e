// Where the two Xlibs legitimately differ, for tests built against both:
// such a test checks what both must agree on, and the rest only where the
// rule it depends on holds.
#pragma once

// gtest comes before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

// Arcs and polygons are filled by X's rule on both: the pixels whose centres
// lie inside the shape (Tarn computes the same spans itself).
inline constexpr bool x_fill_rule = true;

// How far a filled arc or polygon may reach beyond X's edges on this Xlib.
inline constexpr int fill_edge_slack = x_fill_rule ? 0 : 1;
