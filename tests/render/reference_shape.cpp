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
double outline(const ShapeSpec& spec) {
    return spec.outline_width > 0 ? spec.outline_width : 0;
}

// None for 0 or less and NaN; at most 1.
double alpha(const ShapeSpec& spec) {
    if (std::isnan(spec.shadow_alpha) || spec.shadow_alpha <= 0) {
        return 0;
    }
    return spec.shadow_alpha > 1 ? 1 : spec.shadow_alpha;
}

double blur(const ShapeSpec& spec) {
    return spec.shadow_blur < 1 ? 1 : spec.shadow_blur;
}

double distance(const ShapeSpec& spec, double px, double py) {
    const double w = spec.width;
    const double h = spec.height;
    const double r = spec.radius;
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

ShapeSample sample(const ShapeSpec& spec, int32_t x, int32_t y) {
    ShapeSample out;
    const double cx = x + 0.5;
    const double s = distance(spec, cx, y + 0.5);
    out.coverage = clamp01(0.5 - s);
    const double b = outline(spec);
    if (b > 0 && s > -b) {
        out.mix = clamp01((s + b) / b);
    } else {
        out.mix = -1;
    }
    out.shadow = 0;
    if (out.coverage < 1 && alpha(spec) > 0) {
        const double moved = static_cast<double>(int64_t{y} - spec.shadow_offset) + 0.5;
        const double s2 = distance(spec, cx, moved);
        const double u = 0.5 - s2 / blur(spec);
        out.shadow = alpha(spec) * smoothstep(u);
    }
    return out;
}

Pixel pixel(const ShapeSpec& spec, int32_t m, int32_t block_x, int32_t block_y) {
    const int32_t x = block_x - m;
    const int32_t y = block_y - m;
    double t = 0;
    if (spec.height >= 2) {
        t = clamp01(static_cast<double>(y) / (spec.height - 1));
    }
    const Rgb fill = orrery::mix_rgb(spec.top_rgb, spec.bottom_rgb, t);
    const ShapeSample s = sample(spec, x, y);
    const Rgb inside = s.mix >= 0 ? orrery::mix_rgb(fill, spec.outline_rgb, s.mix) : fill;
    const Rgb base =
        s.shadow > 0 ? orrery::mix_rgb(spec.backdrop, Rgb{0, 0, 0}, s.shadow) : spec.backdrop;
    Rgb colour;
    if (s.coverage >= 1) {
        colour = inside;
    } else if (s.coverage > 0) {
        colour = orrery::mix_rgb(base, inside, s.coverage);
    } else {
        colour = base;
    }
    const double a = (1 - s.coverage) * s.shadow + s.coverage;
    return Pixel{pack(colour), byte_of(a)};
}

int32_t margin(const ShapeSpec& spec) {
    if (alpha(spec) > 0) {
        return std::abs(spec.shadow_offset) + std::max(spec.shadow_blur, 0) + 2;
    }
    return 2;
}

Block shape(const ShapeSpec& spec) {
    Block block;
    block.margin = margin(spec);
    block.width = spec.width + 2 * block.margin;
    block.height = spec.height + 2 * block.margin;
    const size_t count = static_cast<size_t>(block.width) * static_cast<size_t>(block.height);
    block.pixels.resize(count);
    block.opacity.resize(count);
    size_t i = 0;
    for (int32_t y = 0; y < block.height; ++y) {
        for (int32_t x = 0; x < block.width; ++x, ++i) {
            const Pixel p = pixel(spec, block.margin, x, y);
            block.pixels[i] = p.colour;
            block.opacity[i] = p.opacity;
        }
    }
    return block;
}

} // namespace reference
