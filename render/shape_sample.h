// The sample rule: a pixel's coverage, outline share and shadow, from the
// signed distance between its centre and the rounded rectangle.
#pragma once

#include "render/shape_spec.h"

#include <cstdint>

namespace orrery {

// The values the rules work with. Out-of-range fields act as their nearest
// meaningful value: a negative outline width as none, a blur below 1 as 1,
// a shadow opacity of 0 or less (or NaN) as none and one above 1 as 1.
int32_t effective_outline_width(const ShapeSpec& form);
double effective_blur(const ShapeSpec& form);
double effective_shadow_alpha(const ShapeSpec& form);

// How far px (py) lies beyond the straight part of the sides (of the top
// and bottom edges): positive where the corner arcs are.
double corner_offset_x(const ShapeSpec& form, double px);
double corner_offset_y(const ShapeSpec& form, double py);

// Signed distance from (px, py), in shape coordinates, to the rounded
// rectangle: negative inside, positive outside.
double shape_distance(const ShapeSpec& form, double px, double py);

// The centre of a pixel whose row is y in the shape moved by the shadow's
// offset.
double moved_row_centre(const ShapeSpec& form, int32_t y);

// 0 below 0, 1 above 1, u * u * (3 - 2u) between.
double smoothstep(double u);

// The shadow's opacity at a point whose distance to the moved shape is
// `moved_distance`.
double shadow_at(const ShapeSpec& form, double moved_distance);

// The sample of shape pixel (x, y); x and y may lie in the margin around the
// shape. palette_index is -1.
ShapeSample sample_shape(const ShapeSpec& form, int32_t x, int32_t y);

} // namespace orrery
