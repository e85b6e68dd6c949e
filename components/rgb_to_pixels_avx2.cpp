// Built with -mavx2; called only on processors that have it.
#include "components/rgb_to_pixels_kernels.h"

#include <immintrin.h>

namespace orrery {

namespace {

// Eight pixels from 24 bytes at `rgb`: bytes 0-11 into the low lane and
// 12-23 into the high one, then each pixel's bytes become B, G, R, 0xFF. The
// second load reads bytes 12-27, four past the eight pixels.
inline __m256i eight_pixels(const uint8_t* rgb, __m256i order, __m256i alpha) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 12));
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return _mm256_or_si256(_mm256_shuffle_epi8(both, order), alpha);
}

} // namespace

void rgb_to_pixels_avx2(const uint8_t* rgb, uint32_t* out, size_t count) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2,
                                           1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    // Thirty-two pixels per round; the last load of a round ends at byte
    // 100 of its 96, so a round starts only while 34 pixels remain.
    for (; i + 34 <= count; i += 32, rgb += 96) {
        __m256i* to = reinterpret_cast<__m256i*>(out + i);
        _mm256_storeu_si256(to, eight_pixels(rgb, order, alpha));
        _mm256_storeu_si256(to + 1, eight_pixels(rgb + 24, order, alpha));
        _mm256_storeu_si256(to + 2, eight_pixels(rgb + 48, order, alpha));
        _mm256_storeu_si256(to + 3, eight_pixels(rgb + 72, order, alpha));
    }
    // Eight at a time while the over-read stays inside.
    for (; i + 10 <= count; i += 8, rgb += 24) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), eight_pixels(rgb, order, alpha));
    }
    rgb_to_pixels_scalar(rgb, out + i, count - i);
}

} // namespace orrery
