// The composition rule: a sample's colour over the shape's backdrop, and its
// opacity byte.
#pragma once

#include "render/shape_spec.h"

#include <cstdint>

namespace orrery {

// 0x00RRGGBB.
inline uint32_t pack_rgb(Rgb colour) {
    return static_cast<uint32_t>(colour.red) << 16 | static_cast<uint32_t>(colour.green) << 8 |
           static_cast<uint32_t>(colour.blue);
}

// The shading of shape row y: top_rgb above and in the first row, bottom_rgb
// in the last row and below, mixed linearly between.
Rgb row_fill(const ShapeSpec& form, int32_t y);

// The backdrop darkened by a shadow of opacity `shadow` (none when 0 or less).
Rgb shadowed_backdrop(const ShapeSpec& form, double shadow);

// The colour of a pixel with `sample` in a row shaded `fill`.
uint32_t compose_pixel(const ShapeSpec& form, const ShapeSample& sample, Rgb fill);

// An opacity 0-1 as a byte: rounded, halves up; clamped.
uint8_t opacity_byte(double opacity);

// The opacity byte of a pixel with `sample`: the shape over its shadow.
uint8_t sample_opacity(const ShapeSample& sample);

} // namespace orrery
