#include "components/pictures/placeholder.h"

#include "components/pictures/image_buffer.h"

#include <new>
#include <utility>
#include <vector>

namespace orrery {

namespace {

// Writes `count` channel values base + k x 255 / span, low 8 bits, for k from
// `first` on, into every third byte from `out`. The quotient is stepped
// rather than divided for each k.
void write_ramp(uint32_t base, int64_t first, int64_t count, int64_t span, uint8_t* out) {
    const auto start = static_cast<__int128>(first) * 255;
    auto quotient = static_cast<uint64_t>(start / span);
    auto remainder = static_cast<int64_t>(start % span);
    const auto step_quotient = static_cast<uint64_t>(255 / span);
    const int64_t step_remainder = 255 % span;
    for (int64_t k = 0; k < count; ++k, out += 3) {
        *out = static_cast<uint8_t>(base + quotient);
        quotient += step_quotient;
        remainder += step_remainder;
        if (remainder >= span) {
            remainder -= span;
            ++quotient;
        }
    }
}

uint8_t ramp(uint32_t base, int64_t k, int64_t span) {
    uint8_t value = 0;
    write_ramp(base, k, 1, span, &value);
    return value;
}

// One row of `size` bytes: a byte-wise OR of the column table, the green
// mask and the diagonals. The pointers never overlap; saying so lets the
// compiler use whole vector registers.
void write_row(uint8_t* __restrict out, const uint8_t* __restrict columns,
               const uint8_t* __restrict green_mask, uint8_t green,
               const uint8_t* __restrict diagonals, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>(columns[i] | (green_mask[i] & green) | diagonals[i]);
    }
}

// The gradient as tables already laid out in pixel order, for the columns of
// the part:
//   columns   (red(x), 0, 0) per column
//   green     0xFF in every green byte of a row, 0 elsewhere
//   diagonals (0, 0, blue(k)) per diagonal from `first_diagonal` on; a row
//             whose natural row is n reads them from diagonal left + n, so
//             column x meets diagonal x + n
struct GradientTables {
    std::vector<uint8_t> columns;
    std::vector<uint8_t> green;
    std::vector<uint8_t> diagonals;
    int64_t first_diagonal = 0;
};

} // namespace

int64_t placeholder_height(const MediaItem& item, int32_t width) {
    const int64_t divisor = item.width > 0 ? item.width : 1;
    const int64_t height = int64_t{width} * item.height / divisor;
    return height < 1 ? 1 : height;
}

PicturePart make_placeholder_part(const MediaItem& item, const PictureRequest& request) {
    std::optional<PartStart> start = start_part(request, placeholder_height(item, request.width));
    if (!start) {
        return PicturePart{};
    }
    const int64_t width = request.width;
    const RowMap& rows = start->rows;
    const Box& part = start->part;
    PicturePart& result = start->result;
    // Unsigned arithmetic: only the low 8 bits matter, and any index must
    // wrap instead of overflowing.
    const uint32_t seed = item.index == 0 ? 1u : static_cast<uint32_t>(item.index);
    const int64_t diagonal_span = width + rows.natural_height;
    const size_t stride = static_cast<size_t>(part.width()) * 3;

    // The diagonals the part meets, as one table when its rows are close
    // together (always, unless the rows are resampled far from their natural
    // height); otherwise each row gets its own.
    const int64_t first_row = rows.natural_row(part.top);
    const int64_t last_row = rows.natural_row(part.bottom - 1);
    const bool shared_diagonals = last_row - first_row <= 2 * part.height();
    GradientTables t;
    try {
        t.columns.assign(stride, 0);
        t.green.assign(stride, 0);
        write_ramp(seed * 37, part.left, part.width(), width, t.columns.data());
        for (size_t i = 1; i < stride; i += 3) {
            t.green[i] = 0xFF;
        }
        const int64_t diagonal_count =
            shared_diagonals ? part.width() + last_row - first_row : part.width();
        t.diagonals.assign(static_cast<size_t>(diagonal_count) * 3, 0);
        t.first_diagonal = part.left + first_row;
        if (shared_diagonals) {
            write_ramp(seed * 53, t.first_diagonal, diagonal_count, diagonal_span,
                       t.diagonals.data() + 2);
        }
    } catch (const std::bad_alloc&) {
        return PicturePart{};
    }

    uint8_t* out = result.image.pixels.data();
    for (int64_t j = part.top; j < part.bottom; ++j, out += stride) {
        const int64_t n = rows.natural_row(j);
        const uint8_t* diagonals = t.diagonals.data();
        if (shared_diagonals) {
            diagonals += static_cast<size_t>(n - first_row) * 3;
        } else {
            write_ramp(seed * 53, part.left + n, part.width(), diagonal_span,
                       t.diagonals.data() + 2);
        }
        write_row(out, t.columns.data(), t.green.data(), ramp(seed * 91, n, rows.natural_height),
                  diagonals, stride);
    }
    return std::move(result);
}

RgbImage make_placeholder(const MediaItem& item, int32_t width) {
    return make_placeholder_part(item, PictureRequest{.width = width}).image;
}

} // namespace orrery
