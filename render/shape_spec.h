// The description of one smooth shape, and what the sample rule gives for
// one of its pixels.
#pragma once

#include "render/rgb.h"

#include <cstdint>

namespace orrery {

// A rounded rectangle with a vertical shading, an outline ring inside its
// edge and a soft drop shadow, pre-blended over a known backdrop. Everything
// that decides a rasterised pixel is here, so equal shapes give equal blocks.
struct ShapeSpec {
    int32_t width = 0;         // W
    int32_t height = 0;        // H
    int32_t radius = 0;        // R; callers keep 0 <= R <= min(W, H) / 2
    int32_t outline_width = 0; // B, the ring inside the edge; 0 or less is none
    int32_t shadow_offset = 0; // DY, rows the shadow moves down (negative: up)
    int32_t shadow_blur = 0;   // soft edge of the shadow; below 1 acts as 1
    double shadow_alpha = 0;   // 0 or less (or NaN) is no shadow; above 1 acts as 1
    Rgb top_rgb;               // shading of the first row
    Rgb bottom_rgb;            // shading of the last row
    Rgb outline_rgb;
    Rgb backdrop; // what edge and shadow pixels are blended over

    friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};

// One pixel's geometry.
struct ShapeSample {
    double coverage = 0;        // 0-1, how much of the pixel the shape covers
    double shadow = 0;          // 0 to the shadow's opacity
    double mix = -1;            // outline share 0-1, or -1: no outline here
    int32_t palette_index = -1; // a row profile's shadow palette entry, or -1
};

} // namespace orrery
