/*
 * Mixes two colours by applying one rounding rule to each channel.
 */
#include "render/rgb.h"

#include <cmath>

namespace orrery {

namespace {

int32_t mix_channel(int32_t a, int32_t b, double t) {
    // The subtraction is done in 64 bits, where no int32_t pair overflows.
    const double difference = static_cast<double>(int64_t{b} - int64_t{a});
    return static_cast<int32_t>(std::lround(difference * t + static_cast<double>(a)));
}

} // namespace

Rgb mix_rgb(Rgb a, Rgb b, double t) {
    return Rgb{mix_channel(a.red, b.red, t), mix_channel(a.green, b.green, t),
               mix_channel(a.blue, b.blue, t)};
}

} // namespace orrery
