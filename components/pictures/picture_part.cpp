/*
 * Serves parts of a picture held in memory and resamples whole pictures. cut_part and cut_rows
 * both check the width, map the part's rows to the picture's and take each from column part.left
 * on; the first copies them, the second passes pointers. Neither scales columns, which
 * resample_picture does.
 */
#include "components/pictures/picture_part.h"

#include "components/pictures/image_buffer.h"

#include <cstring>
#include <optional>
#include <utility>

namespace orrery {

PicturePart cut_part(const RgbImage& whole, const PictureRequest& request) {
    if (whole.width == 0 || whole.width != request.width) {
        return PicturePart{};
    }
    std::optional<PartStart> start = start_part(request, whole.height);
    if (!start) {
        return PicturePart{};
    }
    const RowMap& rows = start->rows;
    const Box& part = start->part;
    PicturePart& out = start->result;
    const size_t bytes = static_cast<size_t>(part.width()) * 3;
    for (int64_t y = part.top; y < part.bottom; ++y) {
        // With a width of 100, part.left 10 and source_row 2, the copy starts at pixel 210, byte
        // 630.
        const int64_t source_row = rows.natural_row(y);
        std::memcpy(out.image.pixels.data() + static_cast<size_t>(y - part.top) * bytes,
                    whole.pixels.data() +
                        static_cast<size_t>(source_row * whole.width + part.left) * 3,
                    bytes);
    }
    // `out` is a reference into `start`, so a plain return would copy the pixels.
    return std::move(out);
}

bool cut_rows(const RgbImage& whole, const PictureRequest& request, PictureRows& rows) {
    if (whole.width == 0 || whole.width != request.width) {
        return false;
    }
    const RowMap map = row_map(request, whole.height);
    const Box part = clip_part(request, map);
    // begin comes last, so a receiver hears nothing of an empty or oversized part.
    if (part.empty() || !image_size_acceptable(part.width(), part.height()) || !rows.begin(part)) {
        return false;
    }
    for (int64_t y = part.top; y < part.bottom; ++y) {
        rows.row(y, whole.pixels.data() +
                        static_cast<size_t>(map.natural_row(y) * whole.width + part.left) * 3);
    }
    return true;
}

RgbImage resample_picture(const RgbImage& picture, int64_t width, int64_t height) {
    RgbImage out = allocate_image(width, height);
    if (out.width == 0 || picture.width == 0) {
        return RgbImage{};
    }
    for (int64_t y = 0; y < height; ++y) {
        const int64_t sy = nearest_source(y, picture.height, height);
        const uint8_t* row = picture.pixels.data() + static_cast<size_t>(sy * picture.width * 3);
        uint8_t* out_row = out.pixels.data() + static_cast<size_t>(y * width * 3);
        for (int64_t x = 0; x < width; ++x) {
            std::memcpy(out_row + x * 3, row + nearest_source(x, picture.width, width) * 3, 3);
        }
    }
    return out;
}

} // namespace orrery
