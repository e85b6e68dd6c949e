/*
 * Derives a pixel's sample from signed distances at its centre, in coordinates that start at the
 * shape's top-left corner. One distance gives coverage and outline share; a second, to the shape
 * moved by the shadow offset, is taken only where the first leaves the pixel partly uncovered. No
 * state is kept, so equal forms and positions give equal samples.
 */
#include "render/shape_sample.h"

#include <algorithm>
#include <cmath>

namespace orrery {

int32_t effective_outline_width(const ShapeSpec& form) {
    return std::max(form.outline_width, 0);
}

double effective_blur(const ShapeSpec& form) {
    return static_cast<double>(std::max(form.shadow_blur, 1));
}

double effective_shadow_alpha(const ShapeSpec& form) {
    const double alpha = form.shadow_alpha;
    if (!(alpha > 0)) { // also NaN
        return 0;
    }
    return std::min(alpha, 1.0);
}

double corner_offset_x(const ShapeSpec& form, double px) {
    const double half_w = static_cast<double>(form.width) / 2;
    // With width 100 and radius 8, px = 2.5 gives 47.5 - 42 = 5.5, inside the corner's columns; px
    // = 9.5 gives -1.5.
    return std::fabs(px - half_w) - (half_w - static_cast<double>(form.radius));
}

double corner_offset_y(const ShapeSpec& form, double py) {
    const double half_h = static_cast<double>(form.height) / 2;
    return std::fabs(py - half_h) - (half_h - static_cast<double>(form.radius));
}

double moved_row_centre(const ShapeSpec& form, int32_t y) {
    // Moving the point up equals moving the shape down: with offset 3, row 5 is measured at 2.5.
    return static_cast<double>(int64_t{y} - form.shadow_offset) + 0.5;
}

double shape_distance(const ShapeSpec& form, double px, double py) {
    const double r = static_cast<double>(form.radius);
    const double qx = corner_offset_x(form, px);
    const double qy = corner_offset_y(form, py);
    // Only where both offsets are positive is an arc nearest; elsewhere the larger offset decides.
    // Offsets 3 and 4 give 5, which radius 8 turns into -3.
    const double d = (qx > 0 && qy > 0) ? std::sqrt(qx * qx + qy * qy) : std::max(qx, qy);
    return d - r;
}

double smoothstep(double u) {
    if (u <= 0) {
        return 0;
    }
    if (u >= 1) {
        return 1;
    }
    return u * u * (3 - 2 * u);
}

double shadow_at(const ShapeSpec& form, double moved_distance) {
    // The fade is centred on the moved edge: half strength at distance 0, full at half a blur
    // inside, none at half a blur outside.
    return effective_shadow_alpha(form) * smoothstep(0.5 - moved_distance / effective_blur(form));
}

ShapeSample sample_shape(const ShapeSpec& form, int32_t x, int32_t y) {
    ShapeSample sample;
    const double cx = static_cast<double>(x) + 0.5;
    const double s = shape_distance(form, cx, static_cast<double>(y) + 0.5);
    // A centre exactly on the edge is half covered; half a pixel further in, coverage is full.
    sample.coverage = std::clamp(0.5 - s, 0.0, 1.0);
    const int32_t b = effective_outline_width(form);
    if (b > 0 && s > -b) {
        // The share rises from 0 at the ring's inner side to 1 at the edge: for b = 2, s = -0.5
        // gives 0.75.
        sample.mix = std::clamp((s + b) / b, 0.0, 1.0);
    }
    if (sample.coverage < 1 && effective_shadow_alpha(form) > 0) {
        sample.shadow = shadow_at(form, shape_distance(form, cx, moved_row_centre(form, y)));
    }
    return sample;
}

} // namespace orrery
