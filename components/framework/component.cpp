/*
 * Works out what painters need from a component: its style, its line height and pixels for its
 * colours. current_style copies one entry of the shared set; line_height reads the font from such
 * a copy, and make_style replaces the colours and radius in one, so the set's own styles stay as
 * they were. Pixels are allocated on the style set's display and screen when there is a set.
 */
#include "components/framework/component.h"

#include "components/framework/pixel_cache.h"
#include "components/framework/theme.h"

#include <algorithm>

namespace orrery {

namespace {

constexpr int32_t min_line_height = 16;

} // namespace

Style current_style(const XComponent& component) {
    StyleSet* set = component.styles;
    if (set == nullptr || set->styles.empty()) {
        return Style{};
    }
    if (set->current < 0 || static_cast<size_t>(set->current) >= set->styles.size()) {
        // The component is const but the set behind its pointer is not, so everyone sharing the
        // set sees this repair: with 3 styles, a current of 3 or -1 becomes 0.
        set->current = 0;
    }
    return set->styles[static_cast<size_t>(set->current)];
}

int32_t line_height(const XComponent& component) {
    const Style style = current_style(component);
    if (style.font == nullptr) {
        return min_line_height;
    }
    return std::max(style.font->ascent + style.font->descent, min_line_height);
}

uint32_t component_pixel(const XComponent& component, Rgb rgb) {
    const StyleSet* set = component.styles;
    Display* display = set != nullptr ? set->display : component.display;
    const int32_t screen = set != nullptr ? set->screen : component.screen;
    return alloc_pixel(display, screen, rgb.red, rgb.green, rgb.blue);
}

Style make_style(const XComponent& component, Rgb fill_rgb, Rgb text_rgb, int32_t radius) {
    Style style = current_style(component);
    const Rgb stroke_rgb = theme_color(ThemeSlot::border);
    style.fill_pixel = component_pixel(component, fill_rgb);
    style.text_pixel = component_pixel(component, text_rgb);
    style.stroke_pixel = component_pixel(component, stroke_rgb);
    style.fill_rgb = fill_rgb;
    style.text_rgb = text_rgb;
    style.stroke_rgb = stroke_rgb;
    style.radius = radius;
    return style;
}

} // namespace orrery
