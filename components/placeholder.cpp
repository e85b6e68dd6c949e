#include "components/placeholder.h"

#include "components/image_buffer.h"

#include <new>
#include <vector>

namespace orrery {

namespace {

int64_t placeholder_height(const MediaItem& item, int32_t width) {
    const int64_t divisor = item.width > 0 ? item.width : 1;
    const int64_t height = int64_t{width} * item.height / divisor;
    return height < 1 ? 1 : height;
}

// The channel value base + k x 255 / span, low 8 bits. Called once per
// column, row or diagonal while building the tables, never per pixel.
uint8_t ramp(uint32_t base, int64_t k, int64_t span) {
    return static_cast<uint8_t>(base + static_cast<uint32_t>(k * 255 / span));
}

// The gradient as tables already laid out in pixel order, so that a row is a
// byte-wise OR of three arrays:
//   columns   3 x width bytes, (red(x), 0, 0) per column
//   green     0xFF in every green byte of a row, 0 elsewhere
//   diagonals 3 x (width + height - 1) bytes, (0, 0, blue(k)) per diagonal;
//             row y reads them from byte 3 x y on, so column x meets
//             diagonal x + y
//   rows      green(y) per row
struct GradientTables {
    std::vector<uint8_t> columns;
    std::vector<uint8_t> green;
    std::vector<uint8_t> diagonals;
    std::vector<uint8_t> rows;
};

GradientTables build_tables(uint32_t seed, int64_t width, int64_t height) {
    GradientTables t;
    t.columns.assign(static_cast<size_t>(width) * 3, 0);
    t.green.assign(static_cast<size_t>(width) * 3, 0);
    for (int64_t x = 0; x < width; ++x) {
        t.columns[static_cast<size_t>(x) * 3] = ramp(seed * 37, x, width);
        t.green[static_cast<size_t>(x) * 3 + 1] = 0xFF;
    }
    t.rows.resize(static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y) {
        t.rows[static_cast<size_t>(y)] = ramp(seed * 91, y, height);
    }
    const int64_t diagonal_count = width + height - 1;
    t.diagonals.assign(static_cast<size_t>(diagonal_count) * 3, 0);
    for (int64_t k = 0; k < diagonal_count; ++k) {
        t.diagonals[static_cast<size_t>(k) * 3 + 2] = ramp(seed * 53, k, width + height);
    }
    return t;
}

// One row of `size` bytes. The pointers never overlap; saying so lets the
// compiler use whole vector registers.
void write_row(uint8_t* __restrict out, const uint8_t* __restrict columns,
               const uint8_t* __restrict green_mask, uint8_t green,
               const uint8_t* __restrict diagonals, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(columns[i] | (green_mask[i] & green) | diagonals[i]);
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

    GradientTables tables;
    try {
        tables = build_tables(seed, width, height);
    } catch (const std::bad_alloc&) {
        return RgbImage{};
    }

    const size_t stride = static_cast<size_t>(width) * 3;
    for (int64_t y = 0; y < height; ++y) {
        write_row(image.pixels.data() + static_cast<size_t>(y) * stride, tables.columns.data(),
                  tables.green.data(), tables.rows[static_cast<size_t>(y)],
                  tables.diagonals.data() + static_cast<size_t>(y) * 3, stride);
    }
    return image;
}

} // namespace orrery
