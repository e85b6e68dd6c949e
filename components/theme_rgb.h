// Theme colours in the form the painters draw with.
#pragma once

#include "components/theme.h"
#include "render/rgb.h"

namespace orrery {

// The colour of `slot` in the current theme, or `fallback` without a theme.
inline Rgb theme_rgb(ThemeSlot slot, ThemeColor fallback) {
    const ThemeColor colour = theme_color(slot, fallback);
    return Rgb{colour.red, colour.green, colour.blue};
}

} // namespace orrery
