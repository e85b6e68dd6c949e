#include "components/image_scale.h"

#include "components/image_buffer.h"

#include <cstring>
#include <new>
#include <vector>

namespace orrery {

int64_t scaled_height(int32_t source_width, int32_t source_height, int32_t width) {
    if (source_width < 1) {
        return 1;
    }
    const int64_t height = int64_t{source_height} * width / source_width;
    return height < 1 ? 1 : height;
}

namespace {

// For each of `count` output positions, the source position it copies:
// floor(i x source_count / count). Both counts are at most max_image_side,
// so the 64-bit products cannot overflow.
bool build_map(int64_t source_count, int64_t count, std::vector<int64_t>& map) {
    try {
        map.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        map[static_cast<size_t>(i)] = i * source_count / count;
    }
    return true;
}

} // namespace

RgbImage scale_to_width(RgbImage source, int32_t width) {
    if (source.width < 1 || source.height < 1 || width < 1) {
        return RgbImage{};
    }
    const int64_t height = scaled_height(source.width, source.height, width);
    if (width == source.width && height == source.height) {
        return source;
    }
    RgbImage out = allocate_image(width, height);
    if (out.width == 0) {
        return out;
    }

    // Column map as byte offsets into a source row; row map as row indices.
    std::vector<int64_t> columns;
    std::vector<int64_t> rows;
    if (!build_map(source.width, width, columns) || !build_map(source.height, height, rows)) {
        return RgbImage{};
    }
    for (int64_t& column : columns) {
        column *= 3;
    }

    const size_t source_stride = static_cast<size_t>(source.width) * 3;
    const size_t stride = static_cast<size_t>(width) * 3;
    const uint8_t* previous_source_row = nullptr;
    for (int64_t j = 0; j < height; ++j) {
        const uint8_t* source_row =
            source.pixels.data() + static_cast<size_t>(rows[j]) * source_stride;
        uint8_t* row = out.pixels.data() + static_cast<size_t>(j) * stride;
        if (source_row == previous_source_row) {
            // Enlarging repeats source rows: copy the row just made.
            std::memcpy(row, row - stride, stride);
            continue;
        }
        previous_source_row = source_row;
        for (int32_t i = 0; i < width; ++i) {
            const uint8_t* pixel = source_row + columns[static_cast<size_t>(i)];
            row[3 * i] = pixel[0];
            row[3 * i + 1] = pixel[1];
            row[3 * i + 2] = pixel[2];
        }
    }
    return out;
}

} // namespace orrery
