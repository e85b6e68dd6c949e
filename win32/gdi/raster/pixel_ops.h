// Row kernels shared by the fill, copy and span paths.
#pragma once

#include "gdi/raster/surface.h"

#include <pixman.h>

namespace tarn::gdi {

// Fills the box (clipped by the caller) with `pixel`.
void fill_box(const Surface& surface, const pixman_box32_t& box, uint32_t pixel);

// Copies `count` pixels, all four bytes of each; the ranges may overlap.
void copy_pixels(uint32_t* dst, const uint32_t* src, int count);

// Copies a block of `count` pixels between ranges that do not overlap.
void copy_block(uint32_t* dst, const uint32_t* src, size_t count);

// Intersects `a` with `b` into `out`; false when the result is empty.
inline bool intersect(const pixman_box32_t& a, const pixman_box32_t& b, pixman_box32_t& out) {
    out.x1 = a.x1 > b.x1 ? a.x1 : b.x1;
    out.y1 = a.y1 > b.y1 ? a.y1 : b.y1;
    out.x2 = a.x2 < b.x2 ? a.x2 : b.x2;
    out.y2 = a.y2 < b.y2 ? a.y2 : b.y2;
    return out.x1 < out.x2 && out.y1 < out.y2;
}

} // namespace tarn::gdi
