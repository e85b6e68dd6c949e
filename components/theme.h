// The colour theme the painters read: a plain record and the process-wide
// pointer to the chosen one. The catalogue of built-in themes belongs to the
// program that embeds the components; it sets the pointer once at start-up.
#pragma once

#include <cstdint>

namespace orrery {

struct ThemeColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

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
    ThemeColor colors[theme_color_count];
};

// The chosen theme, or null when none is: painters then use their own
// built-in colours. Set at most once, before painting starts.
const Theme* current_theme();
void set_current_theme(const Theme* theme);

// The colour of `slot` in the current theme, or `fallback` without a theme.
ThemeColor theme_color(ThemeSlot slot, ThemeColor fallback);

} // namespace orrery
