/*
 * Turns the grid's rectangle, tile size, scroll and item count into columns, rows and a visible
 * index range, then places single tiles from that result. tile_origin relies on the columns,
 * pitches and first_row that grid_layout stored, so both must describe the same state.
 */
#include "components/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orrery {

namespace {

constexpr int64_t caption_space = 28; // below each tile, within its row
constexpr int64_t column_gap = 12;
constexpr int64_t side_margins = 2 * grid_inset_x;

// Capped at the int32_t maximum so that rows times row_pitch stays within int64_t.
int64_t item_count(size_t count) {
    constexpr auto most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int64_t>(std::min(count, most));
}

} // namespace

GridLayout grid_layout(GridBounds bounds, int32_t thumb_size, int32_t scroll, size_t count) {
    GridLayout layout;
    const int64_t t = thumb_size;
    const int64_t n = item_count(count);
    layout.origin_x = int64_t{bounds.left} + grid_inset_x;
    layout.origin_y = int64_t{bounds.top} + grid_inset_y;
    layout.row_pitch = t + caption_space;
    layout.column_pitch = t + column_gap;
    // A column pitch of zero or less fits no second column.
    if (layout.column_pitch > 0) {
        const int64_t usable = int64_t{bounds.right} - bounds.left - side_margins;
        // The last column's gap must fit too: a width of 600 with 128-pixel tiles gives 568 / 140
        // = 4 columns.
        layout.columns = std::max<int64_t>(1, usable / layout.column_pitch);
    }
    layout.rows = (n + layout.columns - 1) / layout.columns;
    layout.viewport = int64_t{bounds.bottom} - bounds.top - grid_inset_y;
    layout.max_scroll = layout.rows * layout.row_pitch - layout.viewport;
    // When everything fits, scroll stays 0 whatever the caller passed.
    if (layout.max_scroll > 0) {
        layout.scroll = std::clamp<int64_t>(scroll, 0, layout.max_scroll);
    }
    // Leaves before the divisions by the row pitch, with first and end both 0.
    if (layout.row_pitch <= 0 || n <= 0) {
        return layout;
    }

    const int64_t r = layout.row_pitch;
    const int64_t s = layout.scroll;
    // With a pitch of 156, scroll 400 gives 400 / 156 - 1 = row 1.
    layout.first_row = s > 0 ? std::max<int64_t>(0, s / r - 1) : 0;
    layout.first = layout.first_row * layout.columns;
    const double rows_to_bottom = std::ceil(static_cast<double>(layout.viewport + s) / r);
    // One row of margin below the viewport; the ceiling is at most about
    // 2^33, well inside int64_t.
    const int64_t last_row = std::min(layout.rows, static_cast<int64_t>(rows_to_bottom) + 1);
    // A negative viewport can put last_row above first_row; the outer max then makes the range
    // empty, not negative.
    layout.end = std::max(layout.first, std::min(n, layout.columns * last_row));
    return layout;
}

TileOrigin tile_origin(const GridLayout& layout, int64_t index) {
    const int64_t column = index % layout.columns;
    // Counted from first_row: with 4 columns and first_row 1, index 9 lands in column 1, row 1.
    const int64_t row = index / layout.columns - layout.first_row;
    return {layout.origin_x + column * layout.column_pitch,
            layout.origin_y + row * layout.row_pitch};
}

} // namespace orrery
