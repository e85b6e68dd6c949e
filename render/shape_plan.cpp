#include "render/shape_plan.h"

#include "render/shape_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orrery {

int64_t shape_margin(const ShapeSpec& spec) {
    if (effective_shadow_alpha(spec) <= 0) {
        return 2;
    }
    return std::llabs(int64_t{spec.shadow_offset}) + std::max(spec.shadow_blur, 0) + 2;
}

BlockSize shape_block_size(const ShapeSpec& spec) {
    const int64_t margin = shape_margin(spec);
    return BlockSize{int64_t{spec.width} + 2 * margin, int64_t{spec.height} + 2 * margin};
}

bool shape_block_fits(const ShapeSpec& spec) {
    const BlockSize size = shape_block_size(spec);
    return size.width >= 1 && size.width <= max_block_side && size.height >= 1 &&
           size.height <= max_block_side;
}

ShapePlan plan_shape(const ShapeSpec& spec) {
    // 64-bit throughout: the outline width and offset have no upper bound.
    const BlockSize size = shape_block_size(spec);
    const int64_t w = spec.width;
    const int64_t h = spec.height;
    const int64_t r = spec.radius;
    const int64_t m = shape_margin(spec);
    const int64_t ow = size.width;
    const int64_t b = effective_outline_width(spec);
    const bool shadow = effective_shadow_alpha(spec) > 0;
    const int64_t dy = spec.shadow_offset;
    const int64_t edge = std::max(b, r);
    const int64_t half = (ow + 1) / 2;
    const int64_t k = std::min(ow, m + edge + 1);
    const int64_t e = std::clamp(m + w - 1 - edge, int64_t{0}, ow);
    // Clamped to the block's rows, which keeps the set of straight rows.
    const int64_t first = std::max({r, b + 1, shadow ? r + dy : 0});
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
    plan.middle_runs = w > 0 && h > 0 && k > 0 && k < half && !std::isnan(spec.shadow_alpha);
    return plan;
}

bool middle_run_uniform(const ShapeSpec& spec, const ShapePlan& plan, const ShapeSample& middle,
                        int32_t y) {
    if (middle.coverage >= 1 || effective_shadow_alpha(spec) <= 0) {
        return true;
    }
    const double px = static_cast<double>(plan.corner_columns - plan.margin) + 0.5;
    const double py = moved_row_centre(spec, y);
    if (corner_offset_y(spec, py) >= corner_offset_x(spec, px)) {
        return true;
    }
    // Otherwise the run is one value only where the shadow is at full
    // strength already at column K.
    return shape_distance(spec, px, py) <= -effective_blur(spec) / 2;
}

bool interior_row(const ShapeSpec& spec, const ShapePlan& plan, int32_t y) {
    return plan.outline < y && int64_t{y} < int64_t{spec.height} - plan.outline - 1 &&
           plan.corner_columns < plan.right_zone;
}

} // namespace orrery
