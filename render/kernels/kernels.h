// The pixel loops of the renderer and the components: filling a run of
// pixels with one value and finding the runs of visible pixels in an opacity
// block (the smooth renderer's), and converting a picture's RGB bytes to the
// pixels of a 24-bit screen (the components').
//
// Each kernel has a scalar variant and vector variants with identical
// results. Which one runs is decided once per process for each kernel: the
// scalar when TARN_SIMD is exactly "0" or "off", otherwise the widest the
// processor has and the operating system has enabled the register state of
// (AVX2, then SSSE3 for the conversion, which has an SSSE3 variant).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orrery {

// Sets destination[0 .. count - 1] to value. The destination must be 4-byte
// aligned; nothing beyond count is touched. Fills of fewer than 16 pixels
// never consult the decision.
void fill_pixels(uint32_t* destination, uint64_t count, uint32_t value);

// One horizontal run of drawn pixels: columns start .. end - 1 of row.
struct MaskSpan {
    int32_t row;
    int32_t start;
    int32_t end;

    friend bool operator==(const MaskSpan&, const MaskSpan&) = default;
};

// Empties spans, then appends every maximal run of bytes greater than 4
// within a row of the width x height block (row-major, each row exactly
// width bytes): rows from top to bottom, runs from left to right. A run that
// reaches the end of its row ends at width.
void scan_mask_spans(const uint8_t* bytes, int32_t width, int32_t height,
                     std::vector<MaskSpan>& spans);

// Converts `count` pixels of three bytes (R, G, B) from `rgb` into `out` as
// 0xFF000000 | R << 16 | G << 8 | B, the pixels pictures are sent to 24-bit
// true-colour screens as, a row at a time. Reads exactly 3 x count bytes.
void rgb_to_pixels(const uint8_t* rgb, uint32_t* out, size_t count);

} // namespace orrery
