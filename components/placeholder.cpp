#include "components/placeholder.h"

#include "components/image_buffer.h"

#include <new>
#include <vector>

namespace {

int64_t placeholder_height(const MediaItem& item, int32_t width) {
    const int64_t divisor = item.width > 0 ? item.width : 1;
    const int64_t height = int64_t{width} * item.height / divisor;
    return height < 1 ? 1 : height;
}

// ramp[k] = low 8 bits of base + k x 255 / span for k in [0, count). The one
// division per entry happens here, once per column, row or diagonal, never
// per pixel.
void fill_ramp(std::vector<uint8_t>& ramp, int64_t count, uint32_t base, int64_t span) {
    ramp.resize(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        ramp[static_cast<size_t>(k)] =
            static_cast<uint8_t>(base + static_cast<uint32_t>(k * 255 / span));
    }
}

} // namespace

RgbImage make_placeholder(const MediaItem& item, int32_t width) {
    if (width < 1) {
        return RgbImage{};
    }
    const int64_t height = placeholder_height(item, width);
    RgbImage image = allocate_image(width, height);
    if (image.width == 0) {
        return image;
    }
    // Unsigned arithmetic: only the low 8 bits matter, and any index must
    // wrap instead of overflowing.
    const uint32_t seed = item.index == 0 ? 1u : static_cast<uint32_t>(item.index);

    std::vector<uint8_t> red;
    std::vector<uint8_t> green;
    std::vector<uint8_t> blue;
    try {
        fill_ramp(red, width, seed * 37, width);
        fill_ramp(green, height, seed * 91, height);
        fill_ramp(blue, width + height - 1, seed * 53, width + height);
    } catch (const std::bad_alloc&) {
        return RgbImage{};
    }

    uint8_t* out = image.pixels.data();
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t g = green[static_cast<size_t>(y)];
        const uint8_t* diagonal = blue.data() + y;
        for (int32_t x = 0; x < width; ++x) {
            out[0] = red[static_cast<size_t>(x)];
            out[1] = g;
            out[2] = diagonal[x];
            out += 3;
        }
    }
    return image;
}
