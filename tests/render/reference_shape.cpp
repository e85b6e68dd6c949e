/*
 * Computes a rounded, outlined shape with a soft shadow one pixel at a time. shape sizes the block
 * from margin and calls pixel for each position; pixel shifts block coordinates to shape
 * coordinates, takes a sample there and layers the shadow, then the fill and outline, over the
 * backdrop. sample derives its values from a signed distance, taken once for the shape and again,
 * shifted, for the shadow. Nothing is kept between calls.
 */
#include "reference_shape.h"

#include "render/rgb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using orrery::Rgb;
using orrery::ShapeSample;
using orrery::ShapeSpec;

namespace reference {

namespace {

// A negative outline width is no outline.
double outline(const ShapeSpec& form) {
    return form.outline_width > 0 ? form.outline_width : 0;
}

// None for 0 or less and NaN; at most 1.
double alpha(const ShapeSpec& form) {
    if (std::isnan(form.shadow_alpha) || form.shadow_alpha <= 0) {
        return 0;
    }
    return form.shadow_alpha > 1 ? 1 : form.shadow_alpha;
}

// At least 1, because sample divides by it.
double blur(const ShapeSpec& form) {
    return form.shadow_blur < 1 ? 1 : form.shadow_blur;
}

// Signed distance from a point to the rounded edge: negative inside, positive outside. With width
// and height 100 and radius 8, px 0.5 at mid-height gives qx = 49.5 - 42 = 7.5, so the result is
// -0.5.
double distance(const ShapeSpec& form, double px, double py) {
    const double w = form.width;
    const double h = form.height;
    const double r = form.radius;
    const double qx = std::fabs(px - w / 2) - (w / 2 - r);
    const double qy = std::fabs(py - h / 2) - (h / 2 - r);
    double d;
    if (qx > 0 && qy > 0) {
        d = std::sqrt(qx * qx + qy * qy);
    } else {
        d = std::max(qx, qy);
    }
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

double clamp01(double v) {
    return std::min(std::max(v, 0.0), 1.0);
}

uint32_t pack(Rgb c) {
    return static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
           static_cast<uint32_t>(c.blue);
}

uint8_t byte_of(double a) {
    if (a >= 1) {
        return 255;
    }
    if (a <= 0) {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(a * 255)); // halves away from zero
}

} // namespace

ShapeSample sample(const ShapeSpec& form, int32_t x, int32_t y) {
    ShapeSample out;
    const double cx = x + 0.5;
    const double s = distance(form, cx, y + 0.5);
    out.coverage = clamp01(0.5 - s);
    const double b = outline(form);
    if (b > 0 && s > -b) {
        // Rises from 0 at depth b inside the edge to 1 on the edge; b = 1 and s = -0.5 give 0.5.
        out.mix = clamp01((s + b) / b);
    } else {
        // Negative because 0 is a valid mix; pixel tests the sign.
        out.mix = -1;
    }
    out.shadow = 0;
    // A fully covered pixel hides the shadow, so its shadow stays 0.
    if (out.coverage < 1 && alpha(form) > 0) {
        // Subtracts in 64 bits, as the difference may not fit in 32.
        const double moved = static_cast<double>(int64_t{y} - form.shadow_offset) + 0.5;
        const double s2 = distance(form, cx, moved);
        const double u = 0.5 - s2 / blur(form);
        out.shadow = alpha(form) * smoothstep(u);
    }
    return out;
}

Pixel pixel(const ShapeSpec& form, int32_t m, int32_t block_x, int32_t block_y) {
    const int32_t x = block_x - m;
    const int32_t y = block_y - m;
    double t = 0;
    // A height of 1 would divide by zero below, so t stays 0.
    if (form.height >= 2) {
        t = clamp01(static_cast<double>(y) / (form.height - 1));
    }
    const Rgb fill = orrery::mix_rgb(form.top_rgb, form.bottom_rgb, t);
    const ShapeSample s = sample(form, x, y);
    const Rgb inside = s.mix >= 0 ? orrery::mix_rgb(fill, form.outline_rgb, s.mix) : fill;
    const Rgb base =
        s.shadow > 0 ? orrery::mix_rgb(form.backdrop, Rgb{0, 0, 0}, s.shadow) : form.backdrop;
    Rgb colour;
    if (s.coverage >= 1) {
        colour = inside;
    } else if (s.coverage > 0) {
        colour = orrery::mix_rgb(base, inside, s.coverage);
    } else {
        colour = base;
    }
    // The shadow counts only where the shape leaves the pixel uncovered: coverage 0.5 with shadow
    // 0.4 gives 0.2 + 0.5 = 0.7.
    const double a = (1 - s.coverage) * s.shadow + s.coverage;
    return Pixel{pack(colour), byte_of(a)};
}

int32_t margin(const ShapeSpec& form) {
    if (alpha(form) > 0) {
        return std::abs(form.shadow_offset) + std::max(form.shadow_blur, 0) + 2;
    }
    return 2;
}

Block shape(const ShapeSpec& form) {
    Block block;
    block.margin = margin(form);
    block.width = form.width + 2 * block.margin;
    block.height = form.height + 2 * block.margin;
    const size_t count = static_cast<size_t>(block.width) * static_cast<size_t>(block.height);
    block.pixels.resize(count);
    block.opacity.resize(count);
    size_t i = 0;
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x, ++i) {
            const Pixel p = pixel(form, block.margin, x, y);
            block.pixels[i] = p.colour;
            block.opacity[i] = p.opacity;
        }
    }
    return block;
}

} // namespace reference
