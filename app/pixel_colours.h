// The colours of a visual's pixel values, as the X server shows them.
#pragma once

#include "render/rgb.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <vector>

namespace orrery {

// A lookup from pixel values to the colours `colormap` gives them, read once
// with XQueryColors. Works for every visual class: true- and direct-colour
// visuals are looked up channel by channel, the others by their whole pixel
// value. Each colour keeps the high byte of the server's 16-bit channels.
class PixelColours {
public:
    // The colormap's colours for pixel values of `visual`. The server may
    // answer with an X error (a colormap that is gone): catching it is the
    // caller's part (XErrorTrap).
    static PixelColours read(Display* display, const Visual* visual, Colormap colormap);

    Rgb operator()(unsigned long pixel) const;

private:
    struct Channel {
        unsigned long mask = 0;
        int shift = 0;
    };
    bool by_channel_ = false;
    Channel red_, green_, blue_;
    // By channel: entry i holds channel value i of each of the three
    // channels. Otherwise: the colour of pixel value i.
    std::vector<Rgb> table_;
};

} // namespace orrery
