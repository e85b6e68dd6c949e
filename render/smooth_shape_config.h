// The constants of the smooth (anti-aliased) rounded-shape path, in one
// process-wide record. The system itself never changes it: `enabled` stays
// false, so every shape is drawn the plain way unless an embedding program
// switches the smooth path on, once, before it paints:
//
//     orrery::smooth_shape_config().enabled = true;
//
// Then every style with `smooth` set is drawn smoothly, unless TARN_ROUNDED
// is "0" or "off". Such a program calls release_smooth_shapes(display)
// (smooth_rounded_rect.h) before it closes a connection.
#pragma once

#include "render/rgb.h"

#include <cstdint>

namespace orrery {

struct SmoothShapeConfig {
    bool enabled = false;              // master switch of the smooth path
    double large_radius_factor = 0.65; // radius factor for large shapes
    double small_radius_factor = 0.5;  // radius factor for small shapes
    int32_t radius_base_min = 16;      // lower bound of the radius base
    int32_t outline_width = 1;         // outline ring, pixels
    int32_t shadow_offset = 6;         // downward offset of the drop shadow, pixels
    int32_t shadow_blur = 16;          // width of the shadow's soft edge, pixels
    double shadow_opacity = 0.45;      // shadow opacity at strength 1.0
    double top_lighten = 0.07;         // how far the top colour moves towards white
    double bottom_darken = 0.05;       // how far the bottom colour moves towards black
    Rgb default_backdrop{13, 17, 23};  // blended over when the caller names no backdrop
};

// The single mutable instance, constant-initialised with the values above.
// Use it from the painting thread only.
SmoothShapeConfig& smooth_shape_config();

} // namespace orrery
