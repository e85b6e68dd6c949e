// Writing the main window as a binary PPM file.
#pragma once

#include <X11/Xlib.h>
#include <string>

inline constexpr int capture_width = 1200;
inline constexpr int capture_height = 760;

// The file named by the first "--shot" among arguments 1 .. argc-2, or null.
const char* find_capture_request(int argc, char** argv);

struct CaptureResult {
    bool ok;
    std::string reason; // why it failed, for the user
};

// Syncs, reads the window back and writes it to `path`. The file appears
// whole or not at all: it is written beside the target and renamed into place.
CaptureResult write_capture(Display* display, Window window, const char* path);
