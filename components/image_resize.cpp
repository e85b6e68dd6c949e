#include "components/image_resize.h"

#include "components/image_buffer.h"

#include <cstring>
#include <new>
#include <vector>

namespace orrery {

RgbImage resize_nearest(const RgbImage& source, int32_t width, int32_t height) {
    if (source.width < 1 || source.height < 1 ||
        source.pixels.size() < size_t(source.width) * size_t(source.height) * 3) {
        return RgbImage{};
    }
    RgbImage out = allocate_image(width, height);
    if (out.width == 0) {
        return out;
    }
    // Byte offset of each output column's source pixel within a source row.
    // Sides are bounded by max_image_side, so the 64-bit products are exact.
    std::vector<size_t> columns;
    try {
        columns.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return RgbImage{};
    }
    for (int64_t i = 0; i < width; ++i) {
        columns[size_t(i)] = size_t(i * source.width / width) * 3;
    }

    const size_t source_stride = size_t(source.width) * 3;
    const size_t stride = size_t(width) * 3;
    for (int64_t j = 0; j < height; ++j) {
        const uint8_t* source_row =
            source.pixels.data() + size_t(j * source.height / height) * source_stride;
        uint8_t* row = out.pixels.data() + size_t(j) * stride;
        if (width == source.width) {
            // The usual case: only the height is being corrected.
            std::memcpy(row, source_row, stride);
            continue;
        }
        for (size_t i = 0; i < size_t(width); ++i) {
            const uint8_t* pixel = source_row + columns[i];
            row[3 * i] = pixel[0];
            row[3 * i + 1] = pixel[1];
            row[3 * i + 2] = pixel[2];
        }
    }
    return out;
}

} // namespace orrery
