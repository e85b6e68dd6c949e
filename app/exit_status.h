// The pilot's exit statuses.
#pragma once

namespace orrery {

inline constexpr int exit_ok = 0;             // normal quit, capture written, list printed
inline constexpr int exit_no_display = 1;     // no display, or no main window
inline constexpr int exit_unknown_theme = 2;  // unknown theme name
inline constexpr int exit_capture_failed = 3; // the capture could not be read or written

} // namespace orrery
