// Where the thumbnail grid's parts go: its tiles, a pure function of the
// grid's rectangle, tile size, scroll offset and item count, and its size
// slider and texts, pure functions of the rectangle. Recomputed on every
// paint and hit test, which both place everything through this header.
//
// Rows are placed whole: the first row of the visible range sits at the top
// of the tile area, and the part of the scroll offset within a row does not
// shift the drawing. The range [first, end) holds one row of margin above the
// scrolled-to row and one below the viewport.
//
// Every quantity is computed in 64 bits, so no tile size, offset or count a
// caller stores can overflow; for the sizes the grid uses the results are
// those of 32-bit arithmetic.
#pragma once

#include "render/box.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orrery {

// Offsets of the tile area inside the grid's rectangle.
inline constexpr int32_t grid_inset_x = 16;
inline constexpr int32_t grid_inset_y = 72;

struct GridLayout {
    int64_t row_pitch = 0;    // thumb_size + 28: tile, caption and gap
    int64_t column_pitch = 0; // thumb_size + 12: tile and gap
    int64_t columns = 1;      // at least 1
    int64_t rows = 0;
    int64_t viewport = 0;   // height of the tile area
    int64_t max_scroll = 0; // rows x row_pitch - viewport; may be negative
    int64_t scroll = 0;     // the offset in use, within [0, max_scroll]
    int64_t first_row = 0;  // the row drawn at the top of the tile area
    int64_t first = 0;      // visible range [first, end) of item indices
    int64_t end = 0;
    int64_t origin_x = 0; // top-left corner of the tile area
    int64_t origin_y = 0;

    int64_t visible_count() const { return end - first; }
};

struct TileOrigin {
    int64_t x = 0;
    int64_t y = 0;

    friend bool operator==(const TileOrigin&, const TileOrigin&) = default;
};

// The layout of `count` tiles of edge `thumb_size` scrolled by `scroll`. The
// range is empty when there are no items or the row pitch is not positive.
GridLayout grid_layout(Box bounds, int32_t thumb_size, int32_t scroll, size_t count);

// Top-left corner of tile `index`'s square (index within the visible range).
TileOrigin tile_origin(const GridLayout& layout, int64_t index);

// The visible tile whose thumb_size square holds (x, y), whatever its
// picture's height; none between tiles. The first in index order wins.
std::optional<int64_t> tile_at(const GridLayout& layout, int32_t thumb_size, int64_t x, int64_t y);

// Whether a tile of the visible range at `tile` is drawn: the lowest rows of
// the range may lie below the drawable part of the grid (they can still be
// selected).
bool tile_drawn(const Box& bounds, int32_t thumb_size, TileOrigin tile);

// The box the selection's outline is stroked on: 3 pixels outside the
// tile's picture of `picture_height` rows.
Box selection_outline(TileOrigin tile, int32_t thumb_size, int64_t picture_height);

// Where the caption of a tile with a picture of `picture_height` rows starts
// (the left end of its baseline).
TileOrigin caption_origin(TileOrigin tile, int64_t picture_height);

// Tile sizes the slider sets: its track's left end to its right end.
inline constexpr int32_t min_thumb_size = 64;
inline constexpr int32_t max_thumb_size = 320;

// The grid's header above the tiles: title, size slider, status line.
struct GridHeader {
    TileOrigin title; // left ends of the texts' baselines
    TileOrigin status;
    Box track;       // the slider's track
    Box slider_zone; // presses here set the tile size
};

GridHeader grid_header(Box bounds);

// The knob's bounding box at `thumb_size`: its centre runs along the track
// from its left end at min_thumb_size to its right end at max_thumb_size.
Box slider_knob(const GridHeader& header, int32_t thumb_size);

// The tile size a press at x on the slider sets, rounded to the nearest.
int32_t slider_thumb_size(const GridHeader& header, int64_t x);

} // namespace orrery
