/*
 * Builds a GDI region as a union of rectangles: one for each run of set pixels in a mask row, or
 * one for each rectangle in a list. Both paths start from an empty region and grow it through
 * add_rectangle. If a piece fails, the partial region is deleted and null is returned; otherwise
 * the caller receives the handle and owns it.
 */
#include "graphics/gdi/clip_region.h"

#include <algorithm>
#include <climits>

namespace tarn::xlayer {
namespace {

int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Adds the rectangle (right and bottom exclusive) to `region`; false when
// GDI refuses the piece.
bool add_rectangle(HRGN region, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    HRGN piece = CreateRectRgn(clamp_to_int(left), clamp_to_int(top), clamp_to_int(right),
                               clamp_to_int(bottom));
    if (!piece) {
        return false;
    }
    // The region is both source and target, so it grows in place. CombineRgn copies the piece's
    // area, so the piece is deleted whether or not this worked.
    const bool combined = CombineRgn(region, region, piece, RGN_OR) != ERROR;
    DeleteObject(piece);
    return combined;
}

// A region missing a piece would clip wrongly: none is better.
HRGN whole_or_none(HRGN region, bool whole) {
    if (!whole) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

} // namespace

HRGN region_from_mask(const MaskPixels& mask, int32_t origin_x, int32_t origin_y) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region || mask.height <= 0 || mask.width <= 0 || !mask.pixels) {
        return region;
    }
    for (int32_t y = 0; y < mask.height; ++y) {
        const uint32_t* row = mask.pixels + static_cast<ptrdiff_t>(y) * mask.width;
        int32_t x = 0;
        // Each pass skips clear pixels, then measures a run. Set pixels at x = 1, 2 and 4 give the
        // spans 1 to 3 and 4 to 5, right end exclusive.
        while (x < mask.width) {
            while (x < mask.width && (row[x] & mask.bits) == 0) {
                ++x;
            }
            int32_t start = x;
            while (x < mask.width && (row[x] & mask.bits) != 0) {
                ++x;
            }
            // A row that ends in clear pixels leaves an empty run, which adds nothing.
            if (start < x &&
                !add_rectangle(region, int64_t{start} + origin_x, int64_t{y} + origin_y,
                               int64_t{x} + origin_x, int64_t{y} + origin_y + 1)) {
                return whole_or_none(region, false);
            }
        }
    }
    return region;
}

HRGN region_from_rectangles(std::span<const XRectangle> rectangles, int32_t origin_x,
                            int32_t origin_y) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) {
        return region;
    }
    for (const XRectangle& r : rectangles) {
        int64_t left = int64_t{r.x} + origin_x, top = int64_t{r.y} + origin_y;
        if (!add_rectangle(region, left, top, left + r.width, top + r.height)) {
            return whole_or_none(region, false);
        }
    }
    return region;
}

} // namespace tarn::xlayer
