// How a rounded shape is drawn: the choice between the plain and the smooth
// path, and what the smooth path derives from a style.
#pragma once

#include "render/rgb.h"
#include "render/shape_style.h"

#include <cstdint>

namespace orrery {

enum class ShapePath { plain, smooth };

// Decided on every call: the plain path unless the master switch
// (smooth_shape_config().enabled) is on, TARN_ROUNDED does not turn it off
// and the style asks for smooth shapes.
ShapePath choose_shape_path(const ShapeStyle& style);

// The TARN_ROUNDED rule (null when the variable is not set): only exactly
// "0" or "off" turn the smooth path off.
bool rounded_disabled_by(const char* value);

// The smooth path's corner radius for a w x h shape: from style.font_height, not from the style's
// `radius`.
int32_t smooth_radius(const ShapeStyle& style, int32_t w, int32_t h);

struct SmoothShading {
    Rgb top;     // fill lightened towards white
    Rgb bottom;  // fill darkened towards black
    Rgb outline; // the style's stroke colour
};

SmoothShading smooth_shading(const ShapeStyle& style);

} // namespace orrery
