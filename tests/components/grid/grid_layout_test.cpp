/*
 * Checks the grid's geometry as plain arithmetic, without a display. grid_layout() turns bounds,
 * tile size, scroll and item count into columns, rows and the half-open range of items in view;
 * tile_origin() and tile_at() then work from that layout. The header needs just the bounds, and
 * the slider functions map between a tile size and a position on the header's track. Coordinates
 * are absolute, so the bounds' offset of 12 is part of the expected numbers.
 */
#include <gtest/gtest.h>

#include "components/grid/grid_layout.h"

#include <cstdint>
#include <limits>
#include <ostream>

using namespace orrery;

namespace {

constexpr Box pilot{12, 12, 724, 748};
constexpr int32_t most = std::numeric_limits<int32_t>::max();

struct Case {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* label;
    Box bounds;
    int32_t thumb_size;
    int32_t scroll;
    size_t count;
    // Expected:
    int64_t columns, rows, row_pitch, viewport, max_scroll, scroll_used, first_row, first, end;
    int64_t probe; // an index of the range and its tile origin
    TileOrigin origin;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.label;
}

class GridLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(GridLayoutTest, GivesTheVisibleRangeAndTileOrigins) {
    const Case& c = GetParam();
    const GridLayout layout = grid_layout(c.bounds, c.thumb_size, c.scroll, c.count);
    EXPECT_EQ(layout.columns, c.columns);
    // Rounded up: 10 items in 4 columns need 3 rows. A count of 2^64 - 1 gives 2^29 rows, not
    // 2^62, so the count is held to 31 bits.
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.row_pitch, c.row_pitch);
    EXPECT_EQ(layout.viewport, c.viewport);
    EXPECT_EQ(layout.max_scroll, c.max_scroll);
    // Held between 0 and the maximum, and 0 when the maximum is negative: 3 rows give 3 x 156 -
    // 664 = -196, so a scroll of 500 becomes 0.
    EXPECT_EQ(layout.scroll, c.scroll_used);
    // One row before the one the scroll reaches, but not below 0: 400 / 156 is row 2, so the range
    // starts at row 1, item 4.
    EXPECT_EQ(layout.first_row, c.first_row);
    EXPECT_EQ(layout.first, c.first);
    EXPECT_EQ(layout.end, c.end);
    EXPECT_EQ(layout.visible_count(), c.end - c.first);
    // A row pitch of zero or less, such as -100 + 28 = -72, leaves the range empty whatever the
    // count, so there is no tile to probe.
    if (c.first < c.end) {
        // Positions count from first_row, not from the scroll: at 400, item 7 is in the range's
        // first row and so at y 84.
        const TileOrigin origin = tile_origin(layout, c.probe);
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
    }
}

// With the pilot's bounds and T 128: K 4, R 156, V 664, 56 rows for 224
// items, so M = 56 x 156 - 664 = 8072.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutTest,
    ::testing::Values(
        //   label, bounds, T, scroll, N,
        //   columns, rows, R, V, M, S, F0, first, end, probe, origin
        Case{"pilot_at_start", pilot, 128, 0, 224,
             4, 56, 156, 664, 8072, 0, 0, 0, 24, 0, {28, 84}},
        Case{"second_row_of_first_page", pilot, 128, 0, 224,
             4, 56, 156, 664, 8072, 0, 0, 0, 24, 5, {168, 240}},
        Case{"fifth_row_is_in_the_range", pilot, 128, 0, 224,
             4, 56, 156, 664, 8072, 0, 0, 0, 24, 16, {28, 708}},
        Case{"one_wheel_down", pilot, 128, 156, 224,
             4, 56, 156, 664, 8072, 156, 0, 0, 28, 0, {28, 84}},
        Case{"two_wheel_downs", pilot, 128, 312, 224,
             4, 56, 156, 664, 8072, 312, 1, 4, 32, 4, {28, 84}},
        Case{"within_a_row_does_not_shift", pilot, 128, 400, 224,
             4, 56, 156, 664, 8072, 400, 1, 4, 32, 7, {448, 84}},
        Case{"at_the_end", pilot, 128, 8072, 224,
             4, 56, 156, 664, 8072, 8072, 50, 200, 224, 223, {448, 864}},
        Case{"far_past_the_end", pilot, 128, most, 224,
             4, 56, 156, 664, 8072, 8072, 50, 200, 224, 200, {28, 84}},
        Case{"negative_scroll_is_zero", pilot, 128, -500, 224,
             4, 56, 156, 664, 8072, 0, 0, 0, 24, 0, {28, 84}},
        Case{"smallest_tiles", pilot, 64, 0, 224,
             8, 28, 92, 664, 1912, 0, 0, 0, 72, 9, {104, 176}},
        Case{"largest_tiles", pilot, 320, 0, 224,
             2, 112, 348, 664, 38312, 0, 0, 0, 6, 5, {360, 780}},
        Case{"no_items", pilot, 128, 300, 0,
             4, 0, 156, 664, -664, 0, 0, 0, 0, 0, {}},
        Case{"fits_without_scrolling", pilot, 128, 500, 10,
             4, 3, 156, 664, -196, 0, 0, 0, 10, 9, {168, 396}},
        Case{"narrow_keeps_one_column", {0, 0, 100, 400},
             128, 0, 5, 1, 5, 156, 328, 452, 0, 0, 0, 4, 3, {16, 540}},
        Case{"shorter_than_the_tile_area", {0, 0, 712, 50},
             128, 0, 224, 4, 56, 156, -22, 8758, 0, 0, 0, 4, 0, {16, 72}},
        Case{"zero_column_pitch", pilot, -12, 0, 3,
             1, 3, 16, 664, -616, 0, 0, 0, 3, 2, {28, 116}},
        Case{"zero_row_pitch", pilot, -28, 0, 224,
             1, 224, 0, 664, -664, 0, 0, 0, 0, 0, {}},
        Case{"negative_row_pitch", pilot, -100, 50, 224,
             1, 224, -72, 664, -16792, 0, 0, 0, 0, 0, {}},
        Case{"largest_tile_size", pilot, most, most, 224,
             1, 224, int64_t{most} + 28, 664, 224 * (int64_t{most} + 28) - 664, most, 0, 0, 3, 2, {28, 84 + 2 * (int64_t{most} + 28)}},
        Case{"count_beyond_32_bits", pilot, 128, most, std::numeric_limits<size_t>::max(),
             4, int64_t{1} << 29, 156, 664, 83751861608, most, 13765919, 55063676, 55063708, 55063676, {28, 84}}
    ),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });
// clang-format on

TEST(GridHeader, PilotPlacesTitleSliderAndStatus) {
    // The right and bottom edges of a Box are exclusive: x 12 + 408 = 420 and y 12 + 60 = 72 still
    // count as presses, which gives 421 and 73 for the zone.
    const GridHeader header = grid_header({12, 12, 724, 748});
    EXPECT_EQ(header.title, (TileOrigin{28, 40}));
    EXPECT_EQ(header.status, (TileOrigin{440, 64}));
    EXPECT_EQ(header.track, (Box{28, 52, 420, 64}));
    // Presses count when 15 < x - left <= 408 and 35 < y - top <= 60.
    EXPECT_EQ(header.slider_zone, (Box{28, 48, 421, 73}));
}

TEST(GridHeader, KnobCentreAndSliderSizeFollowTheTrack) {
    const GridHeader header = grid_header({12, 12, 724, 748});
    struct Case {
        int32_t thumb;
        int64_t knob_left; // the knob is 16 x 16 from y 48
    };
    // The centre is 28 + 392 x (T - 64) / 256, with the fraction dropped and no clamping: 65 gives
    // 29.5, so the left edge is 29 - 8 = 21, and 0 gives -70, so it is -78.
    const Case knobs[] = {{64, 20}, {65, 21}, {128, 118}, {192, 216}, {320, 412}, {0, -78}};
    for (const Case& c : knobs) {
        EXPECT_EQ(slider_knob(header, c.thumb), (Box{c.knob_left, 48, c.knob_left + 16, 64}))
            << "T " << c.thumb;
    }
    struct Press {
        int64_t x;
        int32_t thumb;
    };
    // The way back rounds and clamps instead: x 29 gives 64.65, so 65, while 0 and 9000 stop at 64
    // and 320.
    const Press presses[] = {{28, 64}, {29, 65}, {224, 192}, {420, 320}, {0, 64}, {9000, 320}};
    for (const Press& p : presses) {
        EXPECT_EQ(slider_thumb_size(header, p.x), p.thumb) << "x " << p.x;
    }
}

TEST(GridLayoutTiles, HitDrawnOutlineAndCaption) {
    const Box pilot{12, 12, 724, 748};
    const GridLayout layout = grid_layout(pilot, 128, 0, 224);
    struct Press {
        int64_t x, y;
        int64_t tile; // -1: none
    };
    // Tile 0 covers x 28 to 155 and y 84 to 211. The press at (30, 710) hits tile 16 although
    // tile_drawn() rejects that row below: a hit depends on the layout, not on what was painted.
    const Press presses[] = {
        {28, 84, 0},   {155, 211, 0}, {156, 100, -1}, {168, 84, 1},
        {30, 212, -1}, {30, 710, 16}, {27, 84, -1},   {28, 83, -1},
    };
    for (const Press& p : presses) {
        EXPECT_EQ(tile_at(layout, 128, p.x, p.y).value_or(-1), p.tile) << p.x << ", " << p.y;
    }
    // The fifth row starts at y 708: 708 + 128 is not above 748 - 7.
    EXPECT_TRUE(tile_drawn(pilot, 128, tile_origin(layout, 12)));
    EXPECT_FALSE(tile_drawn(pilot, 128, tile_origin(layout, 16)));
    // The 80 is the picture's height within the 128-pixel tile: the bottom edge is 84 + 80 + 3 =
    // 167, and the caption's baseline lies 16 below the picture, at 180.
    EXPECT_EQ(selection_outline({448, 84}, 128, 80), (Box{445, 81, 579, 167}));
    EXPECT_EQ(caption_origin({448, 84}, 80), (TileOrigin{448, 180}));
}

} // namespace
