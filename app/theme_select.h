// Choosing the theme from the command line and TARN_THEME.
#pragma once

#include <cstdio>

namespace orrery {

enum class ThemeSelection {
    go_on,         // go on; a theme may or may not be current
    list_printed,  // the list was asked for and printed; exit with status 0
    unknown_theme, // unknown name reported; exit with status 2
};

// Reads --theme NAME / --theme=NAME from the arguments (it removes none) and
// TARN_THEME when the command line names no theme; sets current_theme.
ThemeSelection select_theme(int argc, char** argv);

// The same rules with the environment value (null: unset) and the two
// streams given explicitly.
ThemeSelection select_theme_with(int argc, const char* const* argv, const char* env_theme,
                                 FILE* out, FILE* err);

// The header line and one line per theme, in catalogue order.
void print_theme_list(FILE* stream);

} // namespace orrery
