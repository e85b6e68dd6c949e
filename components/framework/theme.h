// The colour theme the painters read: a plain record and the process-wide
// pointer to the chosen one. The catalogue of built-in themes belongs to the
// program that embeds the components; it sets the pointer once at start-up.
#pragma once

#include "render/rgb.h"

#include <cstdint>

namespace orrery {

// Colour slots, the index into Theme::colors.
enum class ThemeSlot : int {
    bg = 0,
    fg = 1,
    surface = 2,
    accent = 3,
    accent_alt = 4,
    border = 5,
    muted = 6,
};

inline constexpr int theme_color_count = 18;

struct Theme {
    const char* id;          // accepted on the command line; unique, lower case
    const char* name;        // display name
    const char* description; // one line in the theme list
    bool dark;
    Rgb colors[theme_color_count];
};

// The colours painters use while no theme is chosen: a light theme.
const Theme& default_theme();

// The chosen theme, or null when none is: painters then use the default
// theme. Set at most once, before painting starts.
const Theme* current_theme();
void set_current_theme(const Theme* theme);

// The colour of `slot` in the current theme, or in the default theme
// without one.
Rgb theme_color(ThemeSlot slot);

// The colour of `slot` in the current theme, or `fallback` without a theme:
// for parts drawn in a colour of their own (light text on a dark video area)
// when no theme is chosen.
Rgb theme_color(ThemeSlot slot, Rgb fallback);

} // namespace orrery
