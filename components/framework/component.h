// The base record every media component starts with, and what painters
// take from its style set.
#pragma once

#include "components/framework/style_set.h"
#include "render/box.h"
#include "render/rgb.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <string>

namespace orrery {

// A component draws into `window` with `gc` (shared with the rest of the
// program) inside `bounds`. Each
// component adds its own fields and a paint() that draws the whole component
// and does nothing while `visible` is false.
struct XComponent {
    Display* display = nullptr;
    int32_t screen = 0;
    Window window = 0;
    GC gc = nullptr;
    StyleSet* styles = nullptr; // shared, not owned
    Box bounds;
    bool visible = true;
    std::string name; // class name, e.g. "XThumbnailGrid"; never drawn
};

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
