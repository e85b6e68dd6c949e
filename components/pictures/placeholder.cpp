#include "components/pictures/placeholder.h"

#include "components/pictures/image_buffer.h"

#include <new>
#include <optional>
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
// a part:
//   columns   (red(x), 0, 0) per column
//   green     0xFF in every green byte of a row, 0 elsewhere
//   diagonals (0, 0, blue(k)) per diagonal from `first_diagonal` on; a row
//             whose natural row is n reads them from diagonal left + n, so
//             column x meets diagonal x + n
// Made once per part; each row is then one pass over the tables.
class Gradient {
public:
    // The tables for `part` of the picture at `width` columns whose rows map
    // as `rows`. False when their memory cannot be had.
    bool prepare(const MediaItem& item, int64_t width, const RowMap& rows, const Box& part) {
        rows_ = rows;
        part_ = part;
        // Unsigned arithmetic: only the low 8 bits matter, and any index
        // must wrap instead of overflowing.
        seed_ = item.index == 0 ? 1u : static_cast<uint32_t>(item.index);
        diagonal_span_ = width + rows.natural_height;
        stride_ = static_cast<size_t>(part.width()) * 3;
        // The diagonals the part meets, as one table when its rows are close
        // together (always, unless the rows are resampled far from their
        // natural height); otherwise each row gets its own.
        first_row_ = rows.natural_row(part.top);
        const int64_t last_row = rows.natural_row(part.bottom - 1);
        shared_diagonals_ = last_row - first_row_ <= 2 * part.height();
        try {
            columns_.assign(stride_, 0);
            green_.assign(stride_, 0);
            write_ramp(seed_ * 37, part.left, part.width(), width, columns_.data());
            for (size_t i = 1; i < stride_; i += 3) {
                green_[i] = 0xFF;
            }
            const int64_t diagonal_count =
                shared_diagonals_ ? part.width() + last_row - first_row_ : part.width();
            diagonals_.assign(static_cast<size_t>(diagonal_count) * 3, 0);
            if (shared_diagonals_) {
                write_ramp(seed_ * 53, part.left + first_row_, diagonal_count, diagonal_span_,
                           diagonals_.data() + 2);
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Row `j` of the requested picture, part.width() pixels, into `out`.
    void write(int64_t j, uint8_t* out) {
        const int64_t n = rows_.natural_row(j);
        const uint8_t* diagonals = diagonals_.data();
        if (shared_diagonals_) {
            diagonals += static_cast<size_t>(n - first_row_) * 3;
        } else {
            write_ramp(seed_ * 53, part_.left + n, part_.width(), diagonal_span_,
                       diagonals_.data() + 2);
        }
        write_row(out, columns_.data(), green_.data(), ramp(seed_ * 91, n, rows_.natural_height),
                  diagonals, stride_);
    }

private:
    RowMap rows_;
    Box part_;
    uint32_t seed_ = 1;
    int64_t diagonal_span_ = 1;
    size_t stride_ = 0;
    int64_t first_row_ = 0;
    bool shared_diagonals_ = true;
    std::vector<uint8_t> columns_;
    std::vector<uint8_t> green_;
    std::vector<uint8_t> diagonals_;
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
    const Box& part = start->part;
    Gradient gradient;
    if (!gradient.prepare(item, request.width, start->rows, part)) {
        return PicturePart{};
    }
    PicturePart& result = start->result;
    const size_t stride = static_cast<size_t>(part.width()) * 3;
    uint8_t* out = result.image.pixels.data();
    for (int64_t j = part.top; j < part.bottom; ++j, out += stride) {
        gradient.write(j, out);
    }
    return std::move(result);
}

bool placeholder_rows(const MediaItem& item, const PictureRequest& request, PictureRows& rows) {
    if (request.width < 1) {
        return false;
    }
    const RowMap map = row_map(request, placeholder_height(item, request.width));
    const Box part = clip_part(request, map);
    if (part.empty() || !image_size_acceptable(part.width(), part.height())) {
        return false;
    }
    Gradient gradient;
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<size_t>(part.width()) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!gradient.prepare(item, request.width, map, part) || !rows.begin(part)) {
        return false;
    }
    for (int64_t j = part.top; j < part.bottom; ++j) {
        gradient.write(j, row.data());
        rows.row(j, row.data());
    }
    return true;
}

RgbImage make_placeholder(const MediaItem& item, int32_t width) {
    return make_placeholder_part(item, PictureRequest{.width = width}).image;
}

} // namespace orrery
