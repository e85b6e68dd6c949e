// The smooth renderer's two inner loops: filling a run of pixels with one
// value, and finding the runs of visible pixels in an opacity block.
//
// Each kernel has a baseline variant and an AVX2 variant with identical
// results. Which one runs is decided once per process for each kernel: the
// baseline when TARN_SIMD is exactly "0" or "off", otherwise AVX2 when the
// processor has it and the operating system has enabled its register state.
#pragma once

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

} // namespace orrery
