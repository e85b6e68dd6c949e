/*
 * Converts one pixel at a time; the SIMD kernels also pass it their leftover pixels.
 */
#include "components/rgb_to_pixels_kernels.h"

namespace orrery {

void rgb_to_pixels_scalar(const uint8_t* rgb, uint32_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        out[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
}

} // namespace orrery
