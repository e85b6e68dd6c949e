// The SSSE3 variant of the picture conversion. This file alone is compiled
// with -mssse3; the dispatcher calls it only where the processor has SSSE3.
#include "render/kernels/variants.h"

#include <immintrin.h>

namespace orrery {

namespace {

// Four pixels from the first 12 bytes of `bytes`: each pixel's bytes in
// memory become B, G, R, then 0xFF from `alpha`.
inline __m128i four_pixels(__m128i bytes, __m128i order, __m128i alpha) {
    return _mm_or_si128(_mm_shuffle_epi8(bytes, order), alpha);
}

} // namespace

void rgb_to_pixels_ssse3(const uint8_t* rgb, uint32_t* out, size_t count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    // Sixteen pixels are 48 bytes, exactly three loads: nothing past the end
    // is read.
    for (; i + 16 <= count; i += 16, rgb += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 32));
        __m128i* to = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(to, four_pixels(a, order, alpha));
        _mm_storeu_si128(to + 1, four_pixels(_mm_alignr_epi8(b, a, 12), order, alpha));
        _mm_storeu_si128(to + 2, four_pixels(_mm_alignr_epi8(c, b, 8), order, alpha));
        _mm_storeu_si128(to + 3, four_pixels(_mm_srli_si128(c, 4), order, alpha));
    }
    rgb_to_pixels_scalar(rgb, out + i, count - i);
}

} // namespace orrery
