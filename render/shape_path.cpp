#include "render/shape_path.h"

#include "render/smooth_shape_config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orrery {

namespace {
// The radius base never grows beyond this, however tall the font.
constexpr int32_t radius_base_max = 40;
} // namespace

bool rounded_disabled_by(const char* value) {
    return value != nullptr && (std::strcmp(value, "0") == 0 || std::strcmp(value, "off") == 0);
}

ShapePath choose_shape_path(const ShapeStyle& style) {
    if (!smooth_shape_config().enabled) {
        return ShapePath::plain;
    }
    // Read on every call so that a running program can be switched.
    if (rounded_disabled_by(std::getenv("TARN_ROUNDED"))) {
        return ShapePath::plain;
    }
    return style.smooth ? ShapePath::smooth : ShapePath::plain;
}

int32_t smooth_radius(const ShapeStyle& style, int32_t w, int32_t h) {
    const SmoothShapeConfig& config = smooth_shape_config();
    const int64_t font_height = style.font_height;
    // Raised first, then lowered: the upper bound wins over a larger minimum.
    const int64_t base =
        std::min<int64_t>(std::max<int64_t>(font_height, config.radius_base_min), radius_base_max);
    const double factor =
        (h >= 90 || w >= 300) ? config.large_radius_factor : config.small_radius_factor;
    const int32_t radius = static_cast<int32_t>(std::lround(static_cast<double>(base) * factor));
    return std::max(0, std::min(radius, std::min(w, h) / 2));
}

SmoothShading smooth_shading(const ShapeStyle& style) {
    const SmoothShapeConfig& config = smooth_shape_config();
    return SmoothShading{
        .top = mix_rgb(style.fill_rgb, Rgb{255, 255, 255}, config.top_lighten),
        .bottom = mix_rgb(style.fill_rgb, Rgb{0, 0, 0}, config.bottom_darken),
        .outline = style.stroke_rgb,
    };
}

} // namespace orrery
