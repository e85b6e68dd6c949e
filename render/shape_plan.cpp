/*
 * Sizes the block for a form and finds which pixels can share a sample. plan_shape splits a row
 * into a left corner zone, a middle and a right corner zone; middle_run_uniform and interior_row
 * then decide, row by row, what the middle may be treated as. The plan is narrowed to 32 bits, so
 * shape_block_fits must have accepted the form first.
 */
#include "render/shape_plan.h"

#include "render/shape_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orrery {

int64_t shape_margin(const ShapeSpec& form) {
    if (effective_shadow_alpha(form) <= 0) {
        return 2;
    }
    // The same margin goes on all four sides: offset 3 and blur 8 give 13, so a 100 x 40 shape
    // needs a 126 x 66 block.
    return std::llabs(int64_t{form.shadow_offset}) + std::max(form.shadow_blur, 0) + 2;
}

BlockSize shape_block_size(const ShapeSpec& form) {
    const int64_t margin = shape_margin(form);
    return BlockSize{int64_t{form.width} + 2 * margin, int64_t{form.height} + 2 * margin};
}

bool shape_block_fits(const ShapeSpec& form) {
    const BlockSize size = shape_block_size(form);
    return size.width >= 1 && size.width <= max_block_side && size.height >= 1 &&
           size.height <= max_block_side;
}

ShapePlan plan_shape(const ShapeSpec& form) {
    // 64-bit throughout: the outline width and offset have no upper bound.
    const BlockSize size = shape_block_size(form);
    const int64_t w = form.width;
    const int64_t h = form.height;
    const int64_t r = form.radius;
    const int64_t m = shape_margin(form);
    const int64_t ow = size.width;
    const int64_t b = effective_outline_width(form);
    const bool shadow = effective_shadow_alpha(form) > 0;
    const int64_t dy = form.shadow_offset;
    const int64_t edge = std::max(b, r);
    const int64_t half = (ow + 1) / 2;
    // With width 100, radius 8, outline 1 and margin 13, K is 13 + 8 + 1 = 22 and E is 13 + 99 - 8
    // = 104.
    const int64_t k = std::min(ow, m + edge + 1);
    const int64_t e = std::clamp(m + w - 1 - edge, int64_t{0}, ow);
    // Clamped to the block's rows, which keeps the set of straight rows.
    const int64_t first = std::max({r, b + 1, shadow ? r + dy : 0});
    // Straight rows must clear the shape's arcs, the outline ring and the moved arcs of the
    // shadow. For height 40, radius 8, outline 1 and offset 3 they run from max(8, 2, 11) = 11 to
    // min(31, 37, 34) = 31.
    const int64_t last = std::min({h - 1 - r, h - b - 2, shadow ? h - 1 - r + dy : h - 1});

    ShapePlan plan;
    plan.margin = static_cast<int32_t>(m);
    plan.block_width = static_cast<int32_t>(ow);
    plan.block_height = static_cast<int32_t>(size.height);
    plan.outline = static_cast<int32_t>(b);
    plan.half = static_cast<int32_t>(half);
    plan.corner_columns = static_cast<int32_t>(k);
    plan.right_zone = static_cast<int32_t>(e);
    plan.first_straight = static_cast<int32_t>(std::clamp(first, -m, h + m));
    plan.last_straight = static_cast<int32_t>(std::clamp(last, -m - 1, h + m - 1));
    plan.straight_rows = r > 0 && b <= r && half > m && half >= k && e > k && w > 2 * r + 1 &&
                         w >= 2 * b && ow - m - b >= b + m;
    // K must be strictly below half, so that the column whose sample stands for the run is itself
    // in the computed left half.
    plan.middle_runs = w > 0 && h > 0 && k > 0 && k < half && !std::isnan(form.shadow_alpha);
    return plan;
}

bool middle_run_uniform(const ShapeSpec& form, const ShapePlan& plan, const ShapeSample& middle,
                        int32_t y) {
    if (middle.coverage >= 1 || effective_shadow_alpha(form) <= 0) {
        return true;
    }
    const double px = static_cast<double>(plan.corner_columns - plan.margin) + 0.5;
    const double py = moved_row_centre(form, y);
    // Here the vertical offset alone sets the distance, and the horizontal one only falls towards
    // the middle, so the shadow cannot change along the run.
    if (corner_offset_y(form, py) >= corner_offset_x(form, px)) {
        return true;
    }
    // Otherwise the run is one value only where the shadow is at full
    // strength already at column K.
    return shape_distance(form, px, py) <= -effective_blur(form) / 2;
}

bool interior_row(const ShapeSpec& form, const ShapePlan& plan, int32_t y) {
    return plan.outline < y && int64_t{y} < int64_t{form.height} - plan.outline - 1 &&
           plan.corner_columns < plan.right_zone;
}

} // namespace orrery
