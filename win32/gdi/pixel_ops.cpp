/*
 * Fills boxes and copies runs of 32-bit pixels, choosing between a plain loop and pixman by the
 * box's area.
 */
#include "gdi/pixel_ops.h"

#include <algorithm>
#include <cstring>

namespace tarn::gdi {
namespace {

// Below this many pixels a plain loop beats pixman's dispatch.
constexpr int small_fill_pixels = 256;

} // namespace

void fill_box(const Surface& surface, const pixman_box32_t& box, uint32_t pixel) {
    int width = box.x2 - box.x1;
    int height = box.y2 - box.y1;
    if (width * height <= small_fill_pixels) {
        for (int y = box.y1; y < box.y2; ++y) {
            std::fill_n(surface.row(y) + box.x1, width, pixel);
        }
        return;
    }
    // A 16 x 16 box has 256 pixels and still takes the loop above; 257 x 1 comes here.
    pixman_fill(surface.top_row, static_cast<int>(surface.stride), 32, box.x1, box.y1, width,
                height, pixel);
}

// memmove, so the two runs may overlap.
void copy_pixels(uint32_t* dst, const uint32_t* src, int count) {
    std::memmove(dst, src, static_cast<size_t>(count) * 4);
}

} // namespace tarn::gdi
