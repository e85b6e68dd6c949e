// GDI clip regions made from a GC's clip mask or clip rectangles, in the
// coordinates of the drawable being drawn on.
#pragma once

#include <X11/Xlib.h>
#include <windows.h>

#include <cstdint>
#include <span>

namespace tarn::xlayer {

struct MaskPixels {
    const uint32_t* pixels = nullptr; // rows top-down, stride = width
    int32_t width = 0;
    int32_t height = 0;
    // The bits of a pixel that count: a depth-1 mask holds one bit, so a
    // pixel inverted or XORed on it is set or clear by its lowest bit.
    uint32_t bits = 0xFFFFFFFFu;
};

// The union of the mask's pixels with a counting bit set, shifted by the origin. A mask of
// no rows gives the empty region (nothing is drawn). The caller has flushed
// GDI so that the pixels are current. Null only when GDI refuses a region.
HRGN region_from_mask(const MaskPixels& mask, int32_t origin_x, int32_t origin_y);

// The union of the rectangles, shifted by the origin; no rectangles give the
// empty region.
HRGN region_from_rectangles(std::span<const XRectangle> rectangles, int32_t origin_x,
                            int32_t origin_y);

} // namespace tarn::xlayer
