/*
 * Blends from the inside out: the outline over the row's fill, then the result over the backdrop
 * darkened by the shadow, so a composed pixel is opaque and final. The opacity byte is worked out
 * separately, from the same coverage and shadow.
 */
#include "render/shape_compose.h"

#include <algorithm>
#include <cmath>

namespace orrery {

Rgb row_fill(const ShapeSpec& form, int32_t y) {
    double t = 0;
    // A single row would divide by zero, so it keeps the top colour. With 5 rows, row 1 gets t = 1
    // / 4.
    if (form.height >= 2) {
        t = std::clamp(static_cast<double>(y) / static_cast<double>(int64_t{form.height} - 1), 0.0,
                       1.0);
    }
    return mix_rgb(form.top_rgb, form.bottom_rgb, t);
}

Rgb shadowed_backdrop(const ShapeSpec& form, double shadow) {
    return shadow > 0 ? mix_rgb(form.backdrop, Rgb{0, 0, 0}, shadow) : form.backdrop;
}

uint32_t compose_pixel(const ShapeSpec& form, const ShapeSample& sample, Rgb fill) {
    const Rgb inside = sample.mix >= 0 ? mix_rgb(fill, form.outline_rgb, sample.mix) : fill;
    if (sample.coverage >= 1) {
        return pack_rgb(inside);
    }
    const Rgb base = shadowed_backdrop(form, sample.shadow);
    if (sample.coverage > 0) {
        return pack_rgb(mix_rgb(base, inside, sample.coverage));
    }
    return pack_rgb(base);
}

uint8_t opacity_byte(double opacity) {
    if (opacity >= 1) {
        return 255;
    }
    // Written as a negation so that NaN also ends here and never reaches lround.
    if (!(opacity > 0)) {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(opacity * 255));
}

uint8_t sample_opacity(const ShapeSample& sample) {
    return opacity_byte((1 - sample.coverage) * sample.shadow + sample.coverage);
}

} // namespace orrery
