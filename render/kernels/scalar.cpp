// Scalar variants of the pixel kernels: what every x86-64 processor runs.
#include "render/kernels/variants.h"

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

namespace orrery {
namespace {

// Opacity bytes above this are drawn.
constexpr uint8_t invisible_limit = 4;

// Writes count pixels two at a time with 64-bit stores of the doubled value,
// then a last single one when count is odd. The destination is 8-byte
// aligned or count is below 2.
void fill_pairs(uint32_t* destination, uint64_t count, uint32_t value) {
    const uint64_t pair = (uint64_t{value} << 32) | value;
    for (; count >= 2; count -= 2, destination += 2) {
        std::memcpy(destination, &pair, sizeof pair);
    }
    if (count != 0) {
        *destination = value;
    }
}

} // namespace

void fill_pixels_scalar(uint32_t* destination, uint64_t count, uint32_t value) {
    if (count == 0) {
        return;
    }
    if (reinterpret_cast<uintptr_t>(destination) % 8 != 0) {
        *destination++ = value;
        --count;
    }
    const __m128i quad = _mm_set1_epi32(static_cast<int>(value));
    for (; count >= 16; count -= 16, destination += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), quad);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4), quad);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 8), quad);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 12), quad);
    }
    fill_pairs(destination, count, value);
}

void append_mask_span(std::vector<MaskSpan>& spans, MaskSpan span) {
    spans.push_back(span);
}

void clear_mask_spans(std::vector<MaskSpan>& spans) {
    spans.clear();
}

void scan_mask_spans_scalar(const uint8_t* bytes, int32_t width, int32_t height,
                            std::vector<MaskSpan>& spans) {
    spans.clear();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = bytes + static_cast<ptrdiff_t>(row) * width;
        int32_t i = 0;
        while (i < width) {
            if (line[i] <= invisible_limit) {
                ++i;
                continue;
            }
            int32_t j = i + 1;
            while (j < width && line[j] > invisible_limit) {
                ++j;
            }
            spans.push_back({row, i, j});
            i = j;
        }
    }
}

void rgb_to_pixels_scalar(const uint8_t* rgb, uint32_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        out[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
}

} // namespace orrery
