/*
 * Checks the thumbnail grid's status text and its answer to mouse presses, with no display needed.
 * The status cases compare the formatted line with literal strings, up to the limits of the number
 * types. Each press case sets up a new grid at a fixed place, gives it a size, scroll and
 * selection, makes one hit call, and compares the result and those three values. The expected
 * numbers depend on that place and on the number of items, so a change to either means working the
 * table out again.
 */
#include <gtest/gtest.h>

#include "components/image_source.h"
#include "components/style_set.h"
#include "components/theme.h"
#include "components/thumbnail_grid.h"
#include "support/pixmap_canvas.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t most = std::numeric_limits<int32_t>::max();

// The pilot's 224 sample photographs: photo-1.ppm ... photo-24.ppm, then
// photo-000.jpg ... photo-199.jpg in five widths and three heights.
std::vector<MediaItem> sample_items() {
    std::vector<MediaItem> items;
    for (int n = 1; n <= 24; ++n) {
        items.push_back({"photo-" + std::to_string(n) + ".ppm", "", 640, 400, n, false, 0.0});
    }
    for (int k = 0; k < 200; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo-%03d.jpg", k);
        // Five and three share no factor, so each pairing of width and height turns up once in
        // every 15 items.
        items.push_back({name, "", 640 + 80 * (k % 5), 400 + 60 * (k % 3), k + 1, false, 0.0});
    }
    return items;
}

// The grid as the pilot places it, without a display: the hit test draws
// nothing.
void place(XThumbnailGrid& grid) {
    grid.left = 12;
    grid.top = 12;
    grid.right = 724;
    grid.bottom = 748;
    grid.name = "XThumbnailGrid";
    grid.items = sample_items();
}

TEST(ThumbnailGridStatus, FormatsSizeVisibleTotalAndCached) {
    struct Case {
        int32_t thumb;
        size_t visible, total, cached;
        const char* text;
    };
    // The last row's text is 2^64 - 1, so it holds only where size_t has 64 bits.
    const Case cases[] = {
        {128, 24, 224, 24, "thumb 128px  visible 24/224  cache 24"},
        {64, 0, 0, 0, "thumb 64px  visible 0/0  cache 0"},
        {-12, 3, 3, 1, "thumb -12px  visible 3/3  cache 1"},
        {most, std::numeric_limits<size_t>::max(), 7, 8,
         "thumb 2147483647px  visible 18446744073709551615/7  cache 8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid_status_text(c.thumb, c.visible, c.total, c.cached), c.text);
    }
}

// The maximum scroll of 8072 can be checked by hand: 224 items in four columns make 56 rows of
// 156, or 8736, less the 664 between the tiles' top at 84 and the grid's bottom at 748.
struct Press {
    const char* label;
    int32_t thumb, scroll; // state before; the selection starts at 3
    size_t count;          // items kept of the 224
    int32_t x, y;
    // X numbering: 4 is wheel up and 5 wheel down. The rows use 1, 2 and 3 for presses on tiles or
    // the slider.
    uint32_t button;
    // When false, all three values stay as they were. True does not promise a change: a wheel up
    // at scroll 0 is used and alters nothing.
    bool used;
    // The slider's sizes run evenly from 64 at x 28 to 320 at x 420, rounded to nearest: x 29
    // gives 64 + 256 / 392, about 64.65, so 65.
    int32_t thumb_after, scroll_after, selected_after;
};

// Lets GoogleTest print a failing case by its label instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Press& p) {
    return out << p.label;
}

class ThumbnailGridHitTest : public ::testing::TestWithParam<Press> {};

TEST_P(ThumbnailGridHitTest, ChangesViewOrSelection) {
    const Press& p = GetParam();
    XThumbnailGrid grid;
    place(grid);
    grid.items.resize(p.count);
    grid.thumb_size = p.thumb;
    grid.scroll = p.scroll;
    // No row selects item 3, so a selection that was missed or not wanted is always visible.
    grid.selected = 3;
    EXPECT_EQ(grid.hit(p.x, p.y, p.button), p.used);
    EXPECT_EQ(grid.thumb_size, p.thumb_after);
    EXPECT_EQ(grid.scroll, p.scroll_after);
    EXPECT_EQ(grid.selected, p.selected_after);
}

// Tiles at T 128 start at (28, 84); columns are 140 apart, rows 156. The
// maximum scroll is 8072.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailGridHitTest,
    ::testing::Values(
        Press{"wheel_down", 128, 0, 224, 300, 300, 5, true, 128, 156, 3},
        Press{"second_wheel_down", 128, 156, 224, 300, 300, 5, true, 128, 312, 3},
        Press{"wheel_down_stops_at_the_end", 128, 8000, 224, 300, 300, 5, true, 128, 8072, 3},
        Press{"wheel_down_from_beyond_the_end", 128, most, 224, 300, 300, 5, true, 128, 8072, 3},
        Press{"wheel_down_without_overflow", most, most - 1, 224, 300, 300, 5, true, most, most, 3},
        Press{"wheel_down_when_all_fit", 128, 0, 10, 300, 300, 5, true, 128, 0, 3},
        Press{"wheel_up_from_the_end", 128, 8072, 224, 300, 300, 4, true, 128, 7916, 3},
        Press{"wheel_up_stops_at_zero", 128, 100, 224, 300, 300, 4, true, 128, 0, 3},
        Press{"wheel_up_at_zero", 128, 0, 224, 300, 300, 4, true, 128, 0, 3},
        Press{"wheel_anywhere", 128, 0, 224, 1000, 700, 5, true, 128, 156, 3},
        Press{"slider_left_end", 128, 0, 224, 28, 57, 1, true, 64, 0, 3},
        Press{"slider_middle", 128, 0, 224, 224, 57, 1, true, 192, 0, 3},
        Press{"slider_right_end", 128, 0, 224, 420, 57, 1, true, 320, 0, 3},
        Press{"slider_rounds", 128, 0, 224, 29, 57, 1, true, 65, 0, 3},
        Press{"slider_zone_starts_after_left_15", 128, 0, 224, 27, 57, 1, false, 128, 0, 3},
        Press{"slider_zone_ends_at_left_408", 128, 0, 224, 421, 57, 1, false, 128, 0, 3},
        Press{"slider_zone_starts_below_top_35", 128, 0, 224, 100, 47, 1, false, 128, 0, 3},
        Press{"slider_zone_ends_at_top_60", 256, 0, 224, 100, 72, 3, true, 111, 0, 3},
        Press{"slider_without_items", 128, 0, 0, 224, 57, 1, true, 192, 0, 3},
        Press{"first_tile", 128, 0, 224, 28, 84, 1, true, 128, 0, 0},
        Press{"last_pixel_of_a_tile", 128, 0, 224, 155, 211, 1, true, 128, 0, 0},
        Press{"any_button_selects", 128, 0, 224, 170, 90, 2, true, 128, 0, 1},
        Press{"square_below_a_short_picture", 128, 0, 224, 30, 200, 1, true, 128, 0, 0},
        Press{"column_gap", 128, 0, 224, 160, 100, 1, false, 128, 0, 3},
        Press{"below_a_tile_within_its_row", 128, 0, 224, 30, 212, 1, false, 128, 0, 3},
        Press{"just_above_the_next_row", 128, 0, 224, 30, 239, 1, false, 128, 0, 3},
        Press{"skipped_fifth_row_still_selects", 128, 0, 224, 30, 710, 1, true, 128, 0, 16},
        Press{"scrolled_two_rows", 128, 312, 224, 28, 84, 1, true, 128, 312, 4},
        Press{"scrolled_far_past_the_end", 128, most, 224, 28, 84, 1, true, 128, most, 200},
        Press{"no_items", 128, 0, 0, 28, 84, 1, false, 128, 0, 3}),
    [](const ::testing::TestParamInfo<Press>& info) { return std::string(info.param.label); });

} // namespace
