/*
 * Blends two colours by applying one weight to each channel separately.
 */
#include "render/rgb.h"

#include <algorithm>
#include <cmath>

namespace orrery {

namespace {

uint8_t mix_channel(uint8_t a, uint8_t b, double t) {
    // Signed, so falling channels work: 200 to 10 at 0.25 gives 152.5, rounded to 153.
    const double difference = static_cast<double>(int{b} - int{a});
    const long mixed = std::lround(difference * t + static_cast<double>(a));
    return static_cast<uint8_t>(std::clamp<long>(mixed, 0, 255));
}

} // namespace

Rgb mix_rgb(Rgb a, Rgb b, double t) {
    return Rgb{mix_channel(a.red, b.red, t), mix_channel(a.green, b.green, t),
               mix_channel(a.blue, b.blue, t)};
}

} // namespace orrery
