// A colour with 8-bit channels, and the linear mix between two.
#pragma once

#include <cstdint>

namespace orrery {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Per channel a + (b - a) * t, rounded to the nearest integer, halves away
// from zero, then kept within 0-255 (only a t outside [0, 1] leaves it).
Rgb mix_rgb(Rgb a, Rgb b, double t);

} // namespace orrery
