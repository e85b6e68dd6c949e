// Writing the main window as a binary PPM file.
#pragma once

#include "app/capture_file.h"

#include <X11/Xlib.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

inline constexpr int capture_width = 1200;
inline constexpr int capture_height = 760;

// Waits until `window` is viewable, for `limit` at most, asking again for it
// to be mapped every half second. A window manager may map a window some time
// after XMapWindow returns; drawing before that is lost.
void wait_until_viewable(Display* display, Window window, std::chrono::milliseconds limit);

// Syncs and reads the window back as the bytes of a P6 file. Nothing when the
// window cannot be read (X errors are caught, not fatal).
std::optional<std::vector<unsigned char>> read_window_ppm(Display* display, Window window);

// Reads the window back once its pixels are known to be what `repaint`
// draws. An Expose event reported before or during the read means a window
// manager remapped or uncovered the window after it was painted: `repaint`
// is called and the window read again. A window that cannot be read yet is
// retried until `patience` runs out.
std::optional<std::vector<unsigned char>> read_settled_window(Display* display, Window window,
                                                              const std::function<void()>& repaint,
                                                              std::chrono::milliseconds patience);

// read_settled_window, then write_whole_file.
CaptureResult write_capture(Display* display, Window window, const char* path,
                            const std::function<void()>& repaint,
                            std::chrono::milliseconds patience);

} // namespace orrery
