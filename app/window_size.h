// The size of the pilot's main window, which is also the size of a capture.
#pragma once

namespace orrery {

inline constexpr int pilot_window_width = 1200;
inline constexpr int pilot_window_height = 760;

} // namespace orrery
