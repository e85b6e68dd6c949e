// The two rounded-rectangle operations every component draws with.
//
// The rectangle is a box in the drawable's pixels (right and bottom exclusive
// for the fill); its edges are clamped to the 32-bit range. Colours, corner radius and line width
// come from the style. Each call picks its path (see shape_path.h); the plain
// path builds the shape from Xlib rectangles, segments and quarter arcs, its
// fill from rectangles and pies that do not overlap.
//
// GC state left behind, not restored:
//   plain fill   foreground = style.fill_pixel
//   plain paint  foreground = style.stroke_pixel, line width = style.line_width
//   outline      foreground = style.stroke_pixel, line width = style.line_width
//   smooth       clip mask None at origin (0, 0)
#pragma once

#include "render/box.h"
#include "render/shape_style.h"

#include <X11/Xlib.h>
#include <array>
#include <cstdint>

namespace orrery {

// Fills the rounded rectangle in style.fill_pixel (smooth strength 0.5).
void fill_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                       const Box& box);

// Fills it and strokes its outline in style.stroke_pixel at style.line_width
// (smooth strength 1.0). The plain outline covers one pixel beyond the fill
// on the right and bottom, as Xlib outlines do.
void paint_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                        const Box& box);

// Strokes only the plain outline that paint_rounded_rect draws on its plain
// path, whatever the style's smooth flag: four straight edges and four
// quarter arcs of radius style.radius, or a rectangle when the radius is not
// positive, in style.stroke_pixel at style.line_width. For highlights drawn
// over a picture, which a fill would cover.
void stroke_rounded_rect(Display* display, Drawable drawable, GC gc, const ShapeStyle& style,
                         const Box& box);

// Two boxes inside `box` whose every pixel paint_rounded_rect (and
// fill_rounded_rect) overwrites with an opaque colour on either path: the
// box with its corners and a rim of the outline's width and a pixel more cut
// away, as a cross of a wide and a tall box. What lies under them need not
// be drawn first. Empty boxes for a box too small to hold any.
std::array<Box, 2> rounded_rect_cover(const ShapeStyle& style, const Box& box);

} // namespace orrery
