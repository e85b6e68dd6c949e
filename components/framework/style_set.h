// The shared list of drawing styles.
#pragma once

#include "components/framework/style.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <vector>

namespace orrery {

// Owned by the program; outlives every component that points at it. Its
// display and screen are used for every colour a painter allocates.
struct StyleSet {
    std::vector<Style> styles;
    Display* display = nullptr;
    Window window = 0;
    int32_t screen = 0;
    GC gc = nullptr;
    int32_t current = 0; // index of the current style
};

} // namespace orrery
