// The drawing helpers every component uses: its panel background, text
// labels and RGB pictures. All draw into the component's window with its GC.
#pragma once

#include "components/framework/component.h"
#include "components/framework/style.h"
#include "components/pictures/media_item.h"
#include "render/rgb.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orrery {

// The style a panel is painted with: the current style with the theme's
// surface fill, fg text and border stroke, and a corner radius of 0.65 line
// heights.
Style panel_style(const XComponent& component);

// The rounded, outlined panel background of `box`. Leaves the GC's
// foreground and line width changed.
void paint_panel(const XComponent& component, const Box& box);

// The parts of `box` that paint_panel paints opaquely (rounded_rect_cover).
std::array<Box, 2> panel_cover(const XComponent& component, const Box& box);

// Draws `text` unchanged, unclipped, with (x, y) the left end of its
// baseline, in the current style's font. Nothing without a font or text.
void draw_label(const XComponent& component, int32_t x, int32_t y, std::string_view text, Rgb rgb);

// Draws `image` with its top-left corner at (x, y), through a scratch buffer
// kept per thread. Nothing for an empty image or one whose pixel bytes fall
// short of width x height x 3. Screens that are true colour but not 24-bit
// get the pixels packed for their own layout; other screens get nothing.
void put_rgb_image(const XComponent& component, const RgbImage& image, int32_t x, int32_t y);

} // namespace orrery
