// The pilot's exit statuses.
#pragma once

namespace orrery {

inline constexpr int exit_ok = 0;            // normal quit, capture written, list printed
inline constexpr int exit_no_display = 1;    // no display, or no main window
inline constexpr int exit_unknown_theme = 2; // unknown theme name
inline constexpr int exit_bad_argument = 2;  // an option with a value it cannot take
// The capture could not be made or written, or standard output could not be
// written.
inline constexpr int exit_write_failed = 3;

} // namespace orrery
