/*
 * Checks picture sizes against the shared pixel limit and allocates within it. start_part builds
 * on this: it maps the rows, clips the requested part, then allocates just that part.
 */
#include "components/pictures/image_buffer.h"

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
    // Set only after the pixels exist, so a nonzero width implies a full buffer.
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    return image;
}

std::optional<PartStart> start_part(const PictureRequest& request, int64_t natural_height) {
    if (request.width < 1) {
        return std::nullopt;
    }
    PartStart start;
    // Clipping needs the mapped height, so the rows come first. Width 100, natural height 75 and a
    // part from row 50 past the end give a 100 x 25 image with top 50.
    start.rows = row_map(request, natural_height);
    start.part = clip_part(request, start.rows);
    if (start.part.empty()) {
        return std::nullopt;
    }
    start.result.image = allocate_image(start.part.width(), start.part.height());
    if (start.result.image.width == 0) {
        return std::nullopt;
    }
    start.result.left = start.part.left;
    start.result.top = start.part.top;
    return start;
}

} // namespace orrery
