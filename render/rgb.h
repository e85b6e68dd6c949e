// A colour as three signed integers, and the linear mix between two.
#pragma once

#include <cstdint>

namespace orrery {

// Channels are 0-255; signed so that differences need no casts.
struct Rgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Per channel a + (b - a) * t, rounded to the nearest integer, halves away
// from zero. t is not clamped.
Rgb mix_rgb(Rgb a, Rgb b, double t);

} // namespace orrery
