/*
 * Computes where a scrolling grid of tiles, its header and its size slider go, and which tile lies
 * under a point. grid_layout comes first: it settles the columns, the clamped scroll and the index
 * range [first, end), which tile_origin and tile_at then read. Coordinates are 64-bit so that sums
 * and products of 32-bit inputs do not overflow.
 */
#include "components/grid/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orrery {

namespace {

constexpr int64_t caption_space = 28; // below each tile, within its row
constexpr int64_t column_gap = 12;
constexpr int64_t side_margins = 2 * grid_inset_x;

constexpr int64_t track_length = 392;
constexpr int64_t knob_size = 16;
constexpr int64_t outline_gap = 3; // between a selected picture and its outline

// Capping the count at the int32_t maximum keeps the total height, rows times row pitch, within
// int64_t.
int64_t item_count(size_t count) {
    constexpr auto most = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int64_t>(std::min(count, most));
}

} // namespace

GridLayout grid_layout(Box bounds, int32_t thumb_size, int32_t scroll, size_t count) {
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
        layout.columns = std::max<int64_t>(1, usable / layout.column_pitch);
    }
    // Rounds up so a partly filled last row counts: 10 items in 4 columns make 3 rows.
    layout.rows = (n + layout.columns - 1) / layout.columns;
    layout.viewport = int64_t{bounds.bottom} - bounds.top - grid_inset_y;
    layout.max_scroll = layout.rows * layout.row_pitch - layout.viewport;
    // When all rows fit, max_scroll is zero or negative; clamping to a negative upper bound would
    // be undefined.
    if (layout.max_scroll > 0) {
        layout.scroll = std::clamp<int64_t>(scroll, 0, layout.max_scroll);
    }
    if (layout.row_pitch <= 0 || n <= 0) {
        return layout;
    }

    const int64_t r = layout.row_pitch;
    const int64_t s = layout.scroll;
    // Starts one row above the scrolled position as a margin. With a pitch of 128, a scroll of 300
    // and a viewport of 500, first_row is 2 - 1 = 1 and last_row is at most ceil(6.25) + 1 = 8.
    layout.first_row = s > 0 ? std::max<int64_t>(0, s / r - 1) : 0;
    layout.first = layout.first_row * layout.columns;
    const double rows_to_bottom = std::ceil(static_cast<double>(layout.viewport + s) / r);
    // One row of margin below the viewport; the ceiling is at most about
    // 2^33, well inside int64_t.
    const int64_t last_row = std::min(layout.rows, static_cast<int64_t>(rows_to_bottom) + 1);
    // Keeps the range empty rather than reversed when the viewport is too small to reach the first
    // row.
    layout.end = std::max(layout.first, std::min(n, layout.columns * last_row));
    return layout;
}

// Rows count from first_row, so that row sits at origin_y whatever remainder the scroll leaves
// within a row.
TileOrigin tile_origin(const GridLayout& layout, int64_t index) {
    const int64_t column = index % layout.columns;
    const int64_t row = index / layout.columns - layout.first_row;
    return {layout.origin_x + column * layout.column_pitch,
            layout.origin_y + row * layout.row_pitch};
}

// Tests the thumb_size square with its right and bottom edges excluded, so gaps and captions hit
// nothing.
std::optional<int64_t> tile_at(const GridLayout& layout, int32_t thumb_size, int64_t x, int64_t y) {
    for (int64_t i = layout.first; i < layout.end; ++i) {
        const TileOrigin tile = tile_origin(layout, i);
        if (tile.x <= x && x < tile.x + thumb_size && tile.y <= y && y < tile.y + thumb_size) {
            return i;
        }
    }
    return std::nullopt;
}

bool tile_drawn(const Box& bounds, int32_t thumb_size, TileOrigin tile) {
    return tile.y + thumb_size < int64_t{bounds.bottom} - 7;
}

Box selection_outline(TileOrigin tile, int32_t thumb_size, int64_t picture_height) {
    return {tile.x - outline_gap, tile.y - outline_gap, tile.x + thumb_size + outline_gap,
            tile.y + picture_height + outline_gap};
}

// Follows the picture's own height, so the caption moves up under a shorter picture.
TileOrigin caption_origin(TileOrigin tile, int64_t picture_height) {
    return {tile.x, tile.y + picture_height + 16};
}

GridHeader grid_header(Box bounds) {
    const int64_t l = bounds.left;
    const int64_t t = bounds.top;
    GridHeader header;
    header.title = {l + grid_inset_x, t + 28};
    header.status = {l + 428, t + 52};
    header.track = {l + grid_inset_x, t + 40, l + grid_inset_x + track_length, t + 52};
    // One pixel wider than the track on the right, and from 4 above it to 8
    // below.
    header.slider_zone = {l + grid_inset_x, t + 36, l + grid_inset_x + track_length + 1, t + 61};
    return header;
}

Box slider_knob(const GridHeader& header, int32_t thumb_size) {
    // The factor is 1/256: a size 64 above min_thumb_size moves the knob 64 / 256 * 392 = 98
    // pixels. Half the knob's width is taken off below to centre it there.
    const double offset =
        (static_cast<double>(thumb_size) - min_thumb_size) * 0.00390625 * track_length;
    const auto k = static_cast<int64_t>(std::trunc(offset));
    const int64_t left = header.track.left - knob_size / 2 + k;
    const int64_t top = header.track.top - 4;
    return {left, top, left + knob_size, top + knob_size};
}

int32_t slider_thumb_size(const GridHeader& header, int64_t x) {
    // Clamping lets a drag past either end of the track hold the smallest or largest size.
    const double t =
        std::clamp(static_cast<double>(x - header.track.left) / track_length, 0.0, 1.0);
    return static_cast<int32_t>(
        std::lround(min_thumb_size + (max_thumb_size - min_thumb_size) * t));
}

} // namespace orrery
