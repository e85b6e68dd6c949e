// The drawing style record, and the part of it the shape renderer reads.
#pragma once

#include "render/rgb.h"
#include "render/shape_style.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <string>

namespace orrery {

// What a painter needs for one kind of shape or text. A default-constructed
// Style is the blank style used when no style is available.
struct Style {
    uint32_t fill_pixel = 0;   // fills shapes
    uint32_t border_pixel = 0; // the theme's border colour; carried, not drawn with
    uint32_t stroke_pixel = 0; // strokes outlines
    uint32_t text_pixel = 0;   // text
    Rgb fill_rgb;              // the colour each pixel was allocated from
    Rgb border_rgb;
    Rgb stroke_rgb;
    Rgb text_rgb;
    bool smooth = false; // anti-aliased shapes requested
    int32_t radius = 0;  // corner radius, pixels
    int32_t line_width = 1;
    XFontStruct* font = nullptr; // not owned; null draws no text
    std::string name;
};

// What the shape renderer reads of `style`.
inline ShapeStyle shape_style(const Style& style) {
    ShapeStyle shape;
    shape.fill_pixel = style.fill_pixel;
    shape.stroke_pixel = style.stroke_pixel;
    shape.fill_rgb = style.fill_rgb;
    shape.stroke_rgb = style.stroke_rgb;
    shape.smooth = style.smooth;
    shape.radius = style.radius;
    shape.line_width = style.line_width;
    shape.font_height =
        style.font != nullptr ? int64_t{style.font->ascent} + style.font->descent : 0;
    return shape;
}

} // namespace orrery
