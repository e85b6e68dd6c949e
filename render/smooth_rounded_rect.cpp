#include "render/smooth_rounded_rect.h"

namespace orrery {

bool smooth_rounded_rect(Display*, Drawable, GC, int32_t, int32_t, int32_t, int32_t, int32_t, Rgb,
                         Rgb, Rgb, double, std::optional<Rgb>) {
    return false;
}

} // namespace orrery
