// The block a shape is rasterised into, and the quantities that let the
// rasterizer skip work: the corner zones, the straight rows and when the
// middle of a row is one run.
#pragma once

#include "render/shape_spec.h"

#include <cstdint>

namespace orrery {

// The largest block side rasterised. Anything larger is declined before a
// size is multiplied, so block sizes stay far from overflow.
inline constexpr int64_t max_block_side = 32767;

// The margin around the shape that holds its shadow: |DY| + blur + 2 with a
// shadow, 2 without. 64-bit: the fields have no upper bound.
int64_t shape_margin(const ShapeSpec& form);

struct BlockSize {
    // OW x OH: the shape's width W and height H (shape_spec.h) with the
    // margin M on every side.
    int64_t width = 0;  // OW = W + 2M
    int64_t height = 0; // OH = H + 2M
};

BlockSize shape_block_size(const ShapeSpec& form);

// True when both sides of the block are 1 .. max_block_side.
bool shape_block_fits(const ShapeSpec& form);

// Valid for a form whose block fits.
struct ShapePlan {
    int32_t margin = 0;         // M
    int32_t block_width = 0;    // OW
    int32_t block_height = 0;   // OH
    int32_t outline = 0;        // B as the rules use it (never negative)
    int32_t half = 0;           // (OW + 1) / 2: columns computed before mirroring
    int32_t corner_columns = 0; // K: columns K .. OW - K - 1 of a row share one sample
    int32_t right_zone = 0;     // E: the first column of the right corner zone
    int32_t first_straight = 0; // shape rows first_straight .. last_straight have
    int32_t last_straight = 0;  // straight sides, for the shape and its shadow
    bool straight_rows = false; // the straight-row path is eligible
    bool middle_runs = false;   // the middle-run path is available
};

ShapePlan plan_shape(const ShapeSpec& form);

// Whether all samples of shape row y from column K to OW - K - 1 are equal,
// given the sample at column K.
bool middle_run_uniform(const ShapeSpec& form, const ShapePlan& plan, const ShapeSample& middle,
                        int32_t y);

// A row whose middle run (columns K .. E - 1) is pure fill.
bool interior_row(const ShapeSpec& form, const ShapePlan& plan, int32_t y);

} // namespace orrery
