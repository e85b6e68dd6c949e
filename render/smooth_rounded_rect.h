// The smooth renderer's entry: an anti-aliased, vertically shaded rounded
// rectangle with an outline ring and a soft drop shadow, rasterised in
// software and composited onto the drawable.
//
// Not built yet: this version declines every shape and draws nothing, so
// callers always fall back to the plain path.
#pragma once

#include "render/rgb.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <optional>

namespace orrery {

// True when the shape was drawn. False when it was declined (too small, a
// visual that is not 24-bit true colour, image creation failed): then nothing
// has been drawn. Without a backdrop the configured default backdrop applies.
bool smooth_rounded_rect(Display* display, Drawable drawable, GC gc, int32_t left, int32_t top,
                         int32_t right, int32_t bottom, int32_t radius, Rgb top_rgb, Rgb bottom_rgb,
                         Rgb outline_rgb, double strength, std::optional<Rgb> backdrop);

} // namespace orrery
