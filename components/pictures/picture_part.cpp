#include "components/pictures/picture_part.h"

#include "components/image_buffer.h"

#include <cstring>

namespace orrery {

PicturePart cut_part(const RgbImage& whole, const PictureRequest& request) {
    if (whole.width == 0 || whole.width != request.width) {
        return PicturePart{};
    }
    const RowMap rows = row_map(request, whole.height);
    const PixelRect part = clip_part(request, rows);
    if (part.empty()) {
        return PicturePart{};
    }
    PicturePart out;
    out.image = allocate_image(part.width(), part.height());
    if (out.image.width == 0) {
        return PicturePart{};
    }
    out.left = part.left;
    out.top = part.top;
    const size_t bytes = static_cast<size_t>(part.width()) * 3;
    for (int64_t y = part.top; y < part.bottom; ++y) {
        const int64_t source_row = rows.natural_row(y);
        std::memcpy(out.image.pixels.data() + static_cast<size_t>(y - part.top) * bytes,
                    whole.pixels.data() +
                        static_cast<size_t>(source_row * whole.width + part.left) * 3,
                    bytes);
    }
    return out;
}

} // namespace orrery
