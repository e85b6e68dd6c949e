/*
 * Picks a pixel conversion routine by what the processor can run and forwards to it. The overload
 * without a kernel uses a choice cached on first use. The other leaves the support check to its
 * caller.
 */
#include "components/rgb_to_pixels.h"

#include "components/rgb_to_pixels_kernels.h"

#include <initializer_list>

namespace orrery {

bool pixel_kernel_supported(PixelKernel kernel) {
    switch (kernel) {
    case PixelKernel::scalar:
        return true;
    case PixelKernel::ssse3:
        return __builtin_cpu_supports("ssse3");
    case PixelKernel::avx2:
        // Also checks that the operating system saves the AVX registers.
        return __builtin_cpu_supports("avx2");
    }
    // Reached only by a value outside the enumerators.
    return false;
}

PixelKernel best_pixel_kernel() {
    // A local static is initialised once even if several threads arrive together.
    static const PixelKernel best = [] {
        __builtin_cpu_init();
        // Order matters: the first supported kernel wins, so the widest comes first.
        for (const PixelKernel kernel : {PixelKernel::avx2, PixelKernel::ssse3}) {
            if (pixel_kernel_supported(kernel)) {
                return kernel;
            }
        }
        return PixelKernel::scalar;
    }();
    return best;
}

void rgb_to_pixels(PixelKernel kernel, const uint8_t* rgb, uint32_t* out, size_t count) {
    switch (kernel) {
    case PixelKernel::avx2:
        rgb_to_pixels_avx2(rgb, out, count);
        return;
    case PixelKernel::ssse3:
        rgb_to_pixels_ssse3(rgb, out, count);
        return;
    case PixelKernel::scalar:
        break;
    }
    rgb_to_pixels_scalar(rgb, out, count);
}

void rgb_to_pixels(const uint8_t* rgb, uint32_t* out, size_t count) {
    rgb_to_pixels(best_pixel_kernel(), rgb, out, count);
}

} // namespace orrery
