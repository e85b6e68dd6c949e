// AVX2 variants of the pixel kernels. This file alone is compiled with
// -mavx2; the dispatcher calls it only where the processor and the operating
// system support it. Loads and stores are unaligned: runs start anywhere.
// Nothing here may instantiate library templates (see append_mask_span).
#include "render/kernels/variants.h"

#include <cstddef>
#include <immintrin.h>

namespace orrery {

void fill_pixels_avx2(uint32_t* destination, uint64_t count, uint32_t value) {
    const __m256i wide = _mm256_set1_epi32(static_cast<int>(value));
    const __m128i low = _mm256_castsi256_si128(wide);
    const __m128i high = _mm256_extracti128_si256(wide, 1);
    for (; count >= 32; count -= 32, destination += 32) {
        for (int i = 0; i < 32; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i + 4), high);
        }
    }
    for (; count >= 8; count -= 8, destination += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), wide);
    }
    for (; count != 0; --count) {
        *destination++ = value;
    }
}

namespace {

// The columns of one row whose bytes are at least 5, as a bit mask: bit i for
// column q + i. AVX2 compares bytes as signed, so both sides have their top
// bit flipped first.
uint32_t visible_bits(const uint8_t* chunk) {
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(4 ^ 0x80));
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
    const __m256i visible = _mm256_cmpgt_epi8(_mm256_xor_si256(bytes, flip), limit);
    return static_cast<uint32_t>(_mm256_movemask_epi8(visible));
}

constexpr int32_t closed = -1;

} // namespace

void scan_mask_spans_avx2(const uint8_t* bytes, int32_t width, int32_t height,
                          std::vector<MaskSpan>& spans) {
    clear_mask_spans(spans);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = bytes + static_cast<ptrdiff_t>(row) * width;
        int32_t open = closed;
        int32_t q = 0;
        for (; q + 32 <= width; q += 32) {
            const uint32_t bits = visible_bits(line + q);
            if (bits == 0xffffffffu) {
                if (open == closed) {
                    open = q;
                }
            } else if (bits == 0) {
                if (open != closed) {
                    append_mask_span(spans, {row, open, q});
                    open = closed;
                }
            } else {
                for (int32_t i = 0; i < 32; ++i) {
                    const bool visible = (bits >> i) & 1u;
                    if (visible && open == closed) {
                        open = q + i;
                    } else if (!visible && open != closed) {
                        append_mask_span(spans, {row, open, q + i});
                        open = closed;
                    }
                }
            }
        }
        for (; q < width; ++q) {
            const bool visible = line[q] > 4;
            if (visible && open == closed) {
                open = q;
            } else if (!visible && open != closed) {
                append_mask_span(spans, {row, open, q});
                open = closed;
            }
        }
        if (open != closed) {
            append_mask_span(spans, {row, open, width});
        }
    }
}

} // namespace orrery
