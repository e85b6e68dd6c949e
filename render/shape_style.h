// What the shape renderer reads of a drawing style: plain data, filled in by
// whoever owns the styles (the components convert theirs).
#pragma once

#include "render/rgb.h"

#include <cstdint>

namespace orrery {

struct ShapeStyle {
    uint32_t fill_pixel = 0;   // fills shapes
    uint32_t stroke_pixel = 0; // strokes outlines
    Rgb fill_rgb;              // the colour fill_pixel was allocated from
    Rgb stroke_rgb;            // the colour stroke_pixel was allocated from
    bool smooth = false;       // anti-aliased shapes requested
    int32_t radius = 0;        // corner radius of the plain path, pixels
    int32_t line_width = 1;
    int64_t font_height = 0; // the style font's ascent + descent; 0 without a font
};

} // namespace orrery
