// The shared list of drawing styles and what painters take from it.
#pragma once

#include "components/style.h"
#include "render/rgb.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <vector>

namespace orrery {

// Owned by the program; outlives every component that points at it. Its
// display and screen are used for every colour a painter allocates.
struct StyleSet {
    std::vector<Style> styles;
    Display* display = nullptr;
    Window window = 0;
    int32_t screen = 0;
    GC gc = nullptr;
    int32_t current = 0; // index of the current style
};

struct XComponent;

// A copy of the component's current style; the blank style when it has no
// style set or the set is empty. An out-of-range `current` is repaired to 0
// in the shared set.
Style current_style(const XComponent& component);

// The current font's ascent + descent, at least 16; 16 without a font.
int32_t line_height(const XComponent& component);

// The current style with fill and text pixels allocated from the given
// colours, the stroke pixel from the theme's border colour, and `radius`.
// The colour triplets follow the new pixels.
Style make_style(const XComponent& component, Rgb fill_rgb, Rgb text_rgb, int32_t radius);

// A pixel for `rgb` on the component's style set's display and screen (the
// component's own when it has no set).
uint32_t component_pixel(const XComponent& component, Rgb rgb);

} // namespace orrery
