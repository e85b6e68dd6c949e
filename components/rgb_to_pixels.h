// Conversion of RGB bytes to the 32-bit pixels put_rgb_image sends to 24-bit
// true-colour screens: 0xFF000000 | R << 16 | G << 8 | B.
//
// Three variants give identical results: a plain loop, and SSSE3 and AVX2
// kernels, each in its own translation unit with its own compiler flags. The
// fastest one the processor runs is chosen once, on first use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orrery {

enum class PixelKernel { scalar, ssse3, avx2 };

// Whether this processor runs `kernel`; always true for scalar.
bool pixel_kernel_supported(PixelKernel kernel);

// The fastest supported kernel, decided once per process.
PixelKernel best_pixel_kernel();

// Converts `count` pixels of three bytes from `rgb` into `out` with
// `kernel`, which must be supported. Reads exactly 3 x count bytes.
void rgb_to_pixels(PixelKernel kernel, const uint8_t* rgb, uint32_t* out, size_t count);

// The same with best_pixel_kernel().
void rgb_to_pixels(const uint8_t* rgb, uint32_t* out, size_t count);

} // namespace orrery
