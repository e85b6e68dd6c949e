// The variants behind rgb_to_pixels.h, one per translation unit. Only the
// dispatcher calls them, after checking the processor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orrery {

void rgb_to_pixels_scalar(const uint8_t* rgb, uint32_t* out, size_t count);
void rgb_to_pixels_ssse3(const uint8_t* rgb, uint32_t* out, size_t count); // built with -mssse3
void rgb_to_pixels_avx2(const uint8_t* rgb, uint32_t* out, size_t count);  // built with -mavx2

} // namespace orrery
