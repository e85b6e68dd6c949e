// The base record every media component starts with.
#pragma once

#include "components/style_set.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <string>

namespace orrery {

// A component draws into `window` with `gc` (shared with the rest of the
// program) inside its rectangle; right and bottom are exclusive. Each
// component adds its own fields and a paint() that draws the whole component
// and does nothing while `visible` is false.
struct XComponent {
    Display* display = nullptr;
    int32_t screen = 0;
    Window window = 0;
    GC gc = nullptr;
    StyleSet* styles = nullptr; // shared, not owned
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool visible = true;
    std::string name; // class name, e.g. "XThumbnailGrid"; never drawn

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

} // namespace orrery
