// The smooth renderer: an anti-aliased, vertically shaded rounded rectangle
// with a one-pixel outline ring and a soft drop shadow, rasterised in
// software once per distinct shape and connection, kept as a pixmap and a
// clip mask (shape_cache.h), and drawn with one clipped XCopyArea.
//
// The shape's edge and shadow pixels are pre-blended over a backdrop colour,
// so it looks right on a background of that colour. Its shadow and margin
// reach shape_margin() pixels beyond the rectangle on every side.
#pragma once

#include "render/box.h"
#include "render/rgb.h"
#include "render/shape_spec.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <optional>

namespace orrery {

struct SmoothShapeRequest {
    Box bounds;         // the rectangle in the drawable's pixels
    int32_t radius = 0; // lowered to half the shorter side; below 0 acts as 0
    Rgb top_rgb;        // shading of the first row
    Rgb bottom_rgb;     // shading of the last row
    Rgb outline_rgb;
    double strength = 1;         // the shadow's opacity, as a share of the configured one
    std::optional<Rgb> backdrop; // none: the configured default backdrop
};

// The shape a request draws, with the outline and shadow of
// smooth_shape_config().
ShapeSpec smooth_shape_spec(const SmoothShapeRequest& request);

// Draws the shape through `gc` and returns true; the GC is left with no
// clip mask at clip origin (0, 0), its other values unchanged. Returns false,
// with nothing drawn and the GC untouched, when the shape is declined: a side
// of 2 pixels or less, a block side beyond 32767, a default visual that is
// not true colour with 8-bit channels at 32 bits per pixel, or a failure to
// make the image, pixmaps or GCs. The caller then draws the plain way.
bool smooth_rounded_rect(Display* display, Drawable drawable, GC gc,
                         const SmoothShapeRequest& request);

// Frees the shapes cached for `display`. Call it right before XCloseDisplay:
// the cache tells connections apart by address, and a later connection at
// the same address must not be handed the closed one's pixmaps.
void release_smooth_shapes(Display* display);

} // namespace orrery
