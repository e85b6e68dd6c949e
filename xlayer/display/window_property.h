// A window property as X keeps it: its type, its format and its bytes.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <vector>

namespace tarn::xlayer {

struct WindowProperty {
    Atom type = None;
    int format = 8; // 8, 16 or 32 bits per element
    std::vector<unsigned char>
        data; // elements of format / 8 bytes each, as the program passed them

    size_t element_size() const { return static_cast<size_t>(format / 8); }
};

} // namespace tarn::xlayer
