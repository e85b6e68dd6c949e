/*
 * Holds the process-wide theme pointer and answers colour lookups from it.
 */
#include "components/theme.h"

namespace orrery {

namespace {
// Only the pointer is kept, so the theme must stay alive while it is chosen.
const Theme* chosen_theme = nullptr;
} // namespace

const Theme* current_theme() {
    return chosen_theme;
}

void set_current_theme(const Theme* theme) {
    chosen_theme = theme;
}

ThemeColor theme_color(ThemeSlot slot, ThemeColor fallback) {
    if (chosen_theme == nullptr) {
        return fallback;
    }
    return chosen_theme->colors[static_cast<int>(slot)];
}

} // namespace orrery
