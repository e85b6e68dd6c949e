/*
 * Checks a requested size against the pixel limit before claiming memory, then allocates three
 * bytes per pixel; a refused size and a failed allocation look the same to the caller.
 */
#include "components/image_buffer.h"

#include <new>

namespace orrery {

bool image_size_acceptable(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > max_image_pixels || height > max_image_pixels) {
        return false;
    }
    // Both sides are at most 2^26, so the product cannot overflow.
    return width * height <= max_image_pixels;
}

RgbImage allocate_image(int64_t width, int64_t height) {
    RgbImage image;
    if (!image_size_acceptable(width, height)) {
        return image;
    }
    try {
        image.pixels.resize(static_cast<size_t>(width * height * 3));
    } catch (const std::bad_alloc&) {
        return RgbImage{};
    }
    // Set only after the resize succeeds, so an image with these dimensions has its full buffer.
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return image;
}

} // namespace orrery
