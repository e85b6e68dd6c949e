// AVX2 variants of the pixel kernels. This file alone is compiled with
// -mavx2; the dispatcher calls it only where the processor and the operating
// system support it. Loads and stores are unaligned: runs start anywhere.
// Nothing here may instantiate library templates (see append_mask_span).
#include "render/kernels/variants.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace orrery {

void fill_pixels_avx2(uint32_t* destination, uint64_t count, uint32_t value) {
    if (count < 8) {
        for (; count != 0; --count) {
            *destination++ = value;
        }
        return;
    }
    // A 32-byte store that crosses a cache line costs about two, so the body
    // runs on 32-byte boundaries: one store covers the first eight pixels,
    // the body starts at the next boundary, and a last store ends exactly at
    // the run's end. The three may overlap; each writes the same value.
    const __m256i wide = _mm256_set1_epi32(static_cast<int>(value));
    uint32_t* const end = destination + count;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), wide);
    const uintptr_t next_boundary =
        (reinterpret_cast<uintptr_t>(destination) + 32) & ~uintptr_t{31};
    uint32_t* pixel = reinterpret_cast<uint32_t*>(next_boundary);
    for (; end - pixel >= 32; pixel += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), wide);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 8), wide);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 16), wide);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 24), wide);
    }
    for (; end - pixel >= 8; pixel += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), wide);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), wide);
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

// Walks the columns q .. q + 31 of a chunk with an edge, from one change of
// visibility to the next: a visible column opens a run if none is open, an
// invisible one closes the open run.
void walk_edges(uint32_t bits, int32_t row, int32_t q, int32_t& open,
                std::vector<MaskSpan>& spans) {
    int32_t column = 0;
    while (column < 32) {
        // The columns from here on that would change the state, as set bits.
        const uint32_t changes = (open == closed ? bits : ~bits) >> column;
        if (changes == 0) {
            return;
        }
        column += __builtin_ctz(changes);
        if (open == closed) {
            open = q + column;
        } else {
            append_mask_span(spans, {row, open, q + column});
            open = closed;
        }
    }
}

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
                walk_edges(bits, row, q, open, spans);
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
