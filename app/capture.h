// The pilot's frame as a binary PPM file.
#pragma once

#include "app/capture_file.h"

#include <X11/Xlib.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orrery {

// Paints one whole frame into `target`, a drawable of the main window's size
// and depth.
using FramePainter = std::function<void(Drawable target)>;

struct FrameCapture {
    std::optional<std::vector<unsigned char>> ppm; // the P6 file's bytes
    std::string failure;                           // why there are none, for the user
};

// The frame `paint` draws for `window`, as the bytes of a P6 file of the
// pilot's window size. The frame is painted into a pixmap of the window's
// size and depth and read back from there, so other windows covering the
// window, or its being unmapped, change nothing. Pixel values become colours
// through the window's colormap, for every visual class. X errors are
// caught and make the capture fail.
FrameCapture capture_frame(Display* display, Window window, const FramePainter& paint);

// capture_frame, then write_whole_file.
CaptureResult write_capture(Display* display, Window window, const char* path,
                            const FramePainter& paint);

} // namespace orrery
