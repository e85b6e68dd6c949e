// How an X arc becomes a GDI Arc, Pie or Chord call.
//
// X gives an arc as a bounding box (left, top, width, height; inclusive, so
// the ellipse covers width + 1 by height + 1 pixels), a start angle and an
// extent, both in 1/64 degree, counter-clockwise from three o'clock. GDI
// takes the box exclusive of its right and bottom edges and two points whose
// radials from the centre mark where the arc starts and ends, always
// counter-clockwise; equal points mean the whole ellipse.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarn::xlayer {

inline constexpr int32_t full_turn = 360 * 64;

struct ArcBox {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

struct ArcRadials {
    POINT start;
    POINT end;
};

// The GDI box of an X arc box, computed in 64 bits and clamped to int.
ArcBox arc_box(int32_t x, int32_t y, uint32_t width, uint32_t height);

// True when the extent covers the whole ellipse (|angle2| >= 360 degrees).
bool is_full_ellipse(int32_t angle2);

// The points on the ellipse at angle1 and angle1 + angle2, rounded to the
// nearest pixel. When both round to the same pixel although angle2 is not 0,
// the points are instead taken further out along the same two directions,
// far enough apart that GDI sees the true start and end radials: a tiny
// extent stays tiny and an almost full one stays almost full. So are close
// directions whose rounded points, seen from the centre, lie on one radial
// or turn the other way (near the tips of a very flat ellipse).
ArcRadials arc_endpoints(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                         int32_t angle2);

// The radials to pass to GDI: arc_endpoints, exchanged for a clockwise
// (negative) extent so that GDI's counter-clockwise sweep covers the arc.
ArcRadials gdi_radials(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                       int32_t angle2);

} // namespace tarn::xlayer
