#include "components/framework/theme.h"

namespace orrery {

namespace {

const Theme* chosen_theme = nullptr;

// Slots past muted are unused by the components and stay black.
constexpr Theme builtin_default{
    "default",
    "Default",
    "The components' own light colours, used while no theme is chosen.",
    false,
    {
        {255, 255, 255}, // bg
        {20, 20, 20},    // fg
        {246, 248, 250}, // surface
        {9, 105, 218},   // accent
        {9, 105, 218},   // accent_alt
        {120, 120, 120}, // border
        {100, 100, 100}, // muted
    },
};

} // namespace

const Theme& default_theme() {
    return builtin_default;
}

const Theme* current_theme() {
    return chosen_theme;
}

void set_current_theme(const Theme* theme) {
    chosen_theme = theme;
}

Rgb theme_color(ThemeSlot slot) {
    const Theme& theme = chosen_theme != nullptr ? *chosen_theme : builtin_default;
    return theme.colors[static_cast<int>(slot)];
}

Rgb theme_color(ThemeSlot slot, Rgb fallback) {
    if (chosen_theme == nullptr) {
        return fallback;
    }
    return chosen_theme->colors[static_cast<int>(slot)];
}

} // namespace orrery
