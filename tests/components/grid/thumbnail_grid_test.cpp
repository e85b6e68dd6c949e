#include <gtest/gtest.h>

#include "app/sample_data.h"
#include "components/framework/style_set.h"
#include "components/framework/theme.h"
#include "components/grid/thumbnail_grid.h"
#include "components/pictures/image_source.h"
#include "render/rounded_rect.h"
#include "support/component_paint_test.h"
#include "support/gc_probe.h"
#include "support/test_theme.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace orrery;

namespace {

constexpr int32_t most = std::numeric_limits<int32_t>::max();

// Where the pilot places the grid.
constexpr ::Box pilot_rect{12, 12, 724, 748};

// The grid as the pilot places it, without a display: the hit test draws
// nothing.
void place_without_display(XThumbnailGrid& grid) {
    grid.bounds = orrery::Box{pilot_rect.left, pilot_rect.top, pilot_rect.right, pilot_rect.bottom};
    grid.name = "XThumbnailGrid";
    grid.items = sample_photos();
}

TEST(ThumbnailGridStatus, FormatsSizeVisibleTotalAndCached) {
    struct Case {
        int32_t thumb;
        size_t visible, total, cached;
        const char* text;
    };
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

struct Press {
    const char* label;
    int32_t thumb, scroll; // state before; the selection starts at 3
    size_t count;          // items kept of the 224
    int32_t x, y;
    uint32_t button;
    bool used;
    int32_t thumb_after, scroll_after, selected_after;
};

std::ostream& operator<<(std::ostream& out, const Press& p) {
    return out << p.label;
}

class ThumbnailGridHitTest : public ::testing::TestWithParam<Press> {};

TEST_P(ThumbnailGridHitTest, ChangesViewOrSelection) {
    const Press& p = GetParam();
    XThumbnailGrid grid;
    place_without_display(grid);
    grid.items.resize(p.count);
    grid.thumb_size = p.thumb;
    grid.scroll = p.scroll;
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
        // 64-pixel tiles: 8 columns, 28 rows of 92, so the end is at 1912.
        Press{"wheel_up_after_the_tiles_shrank", 64, 38312, 224, 300, 300, 4, true, 64, 1820, 3},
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

// The grid drawing into the pilot's window with the pilot's "default" style
// and the core font "fixed".
class ThumbnailGridPaintTest : public PilotWindowPaintTest {
protected:
    static constexpr uint32_t surface = 0xF6F8FA; // the panel's fill without a theme
    static constexpr uint32_t accent = 0x0969DA;

    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(use_fixed_font());
        place(grid, pilot_rect, "XThumbnailGrid");
        grid.items = sample_photos();
        grid.selected = 3;
    }

    int line_width_in_gc() { return gc_line_width(display, gc); }

    XThumbnailGrid grid;
};

TEST_F(ThumbnailGridPaintTest, DrawsEachThumbnailOfTheFirstFourRowsExactlyAtItsTileOrigin) {
    grid.paint();
    const Pixels pixels = read();
    const GridLayout layout = grid.layout();
    ASSERT_EQ(layout.first, 0);
    ASSERT_EQ(layout.end, 24);
    // The outline's corner arcs (radius 0.9 line heights, 3 wide) reach into
    // the selected picture's corners.
    const int corner = static_cast<int>(std::lround(line_height(grid) * 0.9)) + 2;
    for (int64_t i = 0; i < 16; ++i) {
        const TileOrigin tile = tile_origin(layout, i);
        const RgbImage picture = load_image(grid.items[static_cast<size_t>(i)], 128);
        ASSERT_EQ(picture.width, 128);
        EXPECT_EQ(mismatches(pixels, picture, static_cast<int>(tile.x), static_cast<int>(tile.y),
                             i == grid.selected ? corner : 0),
                  0)
            << "tile " << i << " at " << tile.x << ", " << tile.y;
    }
    // The fifth row starts at y 708, too low for a 128-pixel tile: neither
    // pictures nor captions are drawn there.
    EXPECT_EQ(count_other_than(pixels, {28, 708, 28 + 3 * 140 + 128, 747}, surface), 0);
}

TEST_F(ThumbnailGridPaintTest, DecodesAndDrawsOnlyTheVisibleRange) {
    struct Case {
        int32_t scroll;
        int64_t first, end; // the range cached; `first` is drawn at (28, 84)
    };
    const Case cases[] = {{0, 0, 24}, {156, 0, 28}, {312, 4, 32}, {most, 200, 224}};
    for (const Case& c : cases) {
        XThumbnailGrid fresh;
        static_cast<XComponent&>(fresh) = grid;
        fresh.items = grid.items;
        fresh.scroll = c.scroll;
        fresh.paint();
        std::set<std::string> want;
        for (int64_t i = c.first; i < c.end; ++i) {
            want.insert(thumbnail_key(fresh.items[static_cast<size_t>(i)], 128));
        }
        const std::set<std::string> cached(fresh.cache.recency().begin(),
                                           fresh.cache.recency().end());
        EXPECT_EQ(cached, want) << "scroll " << c.scroll;
        const RgbImage picture = load_image(fresh.items[static_cast<size_t>(c.first)], 128);
        EXPECT_EQ(mismatches(read(), picture, 28, 84), 0) << "scroll " << c.scroll;
    }
}

// An accent pixel on the diagonal from (x, y) running `steps` pixels in
// direction (dx, dy): the outline is closed across that corner.
bool crosses_corner(const Pixels& pixels, int x, int y, int dx, int dy, int steps, uint32_t ink) {
    for (int i = 0; i <= steps; ++i) {
        if (pixels(x + i * dx, y + i * dy) == ink) {
            return true;
        }
    }
    return false;
}

TEST_F(ThumbnailGridPaintTest, OutlinesTheSelectionAndDrawsTheSliderInTheAccentColour) {
    const Theme& theme = test_theme();
    struct Case {
        const Theme* theme;
        uint32_t accent, track, surface;
    };
    const Case cases[] = {
        {nullptr, accent, rgb_pixel(255, 255, 255), surface},
        {&theme, rgb_pixel(200, 60, 70), rgb_pixel(90, 91, 92), rgb_pixel(30, 40, 50)},
    };
    for (const Case& c : cases) {
        set_current_theme(c.theme);
        grid.paint();
        const Pixels pixels = read();
        const char* label = c.theme ? "theme" : "no theme";
        // Tile 3 is at (448, 84) with an 80-pixel picture: the outline's
        // edges run 3 pixels outside it, at x 445 and 579, y 81 and 167,
        // each 3 pixels wide.
        for (int d = -1; d <= 1; ++d) {
            EXPECT_EQ(pixels(512, 81 + d), c.accent) << "top, " << label;
            EXPECT_EQ(pixels(512, 167 + d), c.accent) << "bottom, " << label;
            EXPECT_EQ(pixels(445 + d, 124), c.accent) << "left, " << label;
            EXPECT_EQ(pixels(579 + d, 124), c.accent) << "right, " << label;
        }
        EXPECT_EQ(pixels(512, 78), c.surface) << label;
        EXPECT_EQ(pixels(512, 170), c.surface) << label;
        EXPECT_TRUE(crosses_corner(pixels, 445, 81, 1, 1, 14, c.accent)) << label;
        EXPECT_TRUE(crosses_corner(pixels, 579, 81, -1, 1, 14, c.accent)) << label;
        EXPECT_TRUE(crosses_corner(pixels, 579, 167, -1, -1, 14, c.accent)) << label;
        EXPECT_TRUE(crosses_corner(pixels, 445, 167, 1, -1, 14, c.accent)) << label;
        // No outline around an unselected tile.
        EXPECT_EQ(pixels(92, 81), c.surface) << label;
        EXPECT_EQ(pixels(25, 124), c.surface) << label;
        // The knob's centre sits at 64 + 0.25 x 392 for T 128, on the track
        // (28, 52)-(420, 64).
        EXPECT_EQ(pixels(126, 56), c.accent) << label;
        EXPECT_EQ(pixels(60, 57), c.track) << label;
        EXPECT_EQ(pixels(300, 62), c.track) << label;
        EXPECT_EQ(pixels(300, 50), c.surface) << label;
    }
}

// The selection's outline is the renderer's plain rounded outline, 3 pixels
// outside the picture, radius 0.9 line heights, 3 wide, in the accent
// colour: a grid painted with a selection is, pixel for pixel, the grid
// painted without one with that outline stroked over it.
TEST_F(ThumbnailGridPaintTest, SelectionOutlineIsTheRenderersRoundedOutline) {
    struct Case {
        int32_t selected;
        int32_t scroll;
        int32_t picture_height; // of the selected tile
    };
    const Case cases[] = {{3, 0, 80}, {0, 0, 80}, {13, 312, 80}, {25, 624, 81}, {26, 624, 83}};
    // Both paints start from the same GC: the outline leaves its width in
    // it, and Tarn outlines filled arcs with the GC's pen.
    const auto paint = [&] {
        XSetLineAttributes(display, gc, 1, LineSolid, CapButt, JoinMiter);
        clear();
        grid.paint();
    };
    for (const Case& c : cases) {
        grid.scroll = c.scroll;
        grid.selected = c.selected;
        paint();
        const Pixels selected = read();

        grid.selected = -1;
        paint();
        const TileOrigin tile = tile_origin(grid.layout(), c.selected);
        Style outline = current_style(grid);
        outline.stroke_pixel = accent;
        outline.line_width = 3;
        // 0.9 line heights: 14 with the X server's "fixed".
        outline.radius = static_cast<int32_t>(std::lround(line_height(grid) * 0.9));
        stroke_rounded_rect(
            display, pixmap, gc, shape_style(outline),
            orrery::Box{tile.x - 3, tile.y - 3, tile.x + 128 + 3, tile.y + c.picture_height + 3});
        const Pixels expected = read();

        EXPECT_EQ(count_differences(selected, expected), 0) << "selected " << c.selected;
        const ::Box tiles{24, 70, canvas_width, canvas_height};
        EXPECT_GT(count_ink(selected, tiles, accent, {tiles}).inside, 4 * 100)
            << "selected " << c.selected;
    }
}

TEST_F(ThumbnailGridPaintTest, KnobFollowsTheTileSize) {
    struct Case {
        int32_t thumb;
        int centre_x; // the knob's centre is at y 56
    };
    const Case cases[] = {{64, 28}, {128, 126}, {192, 224}, {320, 420}};
    for (const Case& c : cases) {
        grid.thumb_size = c.thumb;
        grid.paint();
        const Pixels pixels = read();
        EXPECT_EQ(pixels(c.centre_x, 56), accent) << "T " << c.thumb;
        EXPECT_EQ(pixels(c.centre_x - 6, 56), accent) << "T " << c.thumb;
        EXPECT_EQ(pixels(c.centre_x + 6, 56), accent) << "T " << c.thumb;
        EXPECT_NE(pixels(c.centre_x - 10, 56), accent) << "T " << c.thumb;
        EXPECT_NE(pixels(c.centre_x + 10, 56), accent) << "T " << c.thumb;
    }
}

TEST_F(ThumbnailGridPaintTest, TextsAppearInTheirColoursInsideTheirBoxes) {
    grid.paint();
    const Pixels pixels = read();
    EXPECT_EQ(grid_status_text(grid.thumb_size, 24, 224, grid.cache.size()),
              "thumb 128px  visible 24/224  cache 24");
    struct Case {
        const char* label;
        int x, y; // left end of the baseline
        size_t length;
        uint32_t ink;
    };
    const Case cases[] = {
        {"title", 28, 40, 40, rgb_pixel(20, 20, 20)},
        {"status line", 440, 64, 37, rgb_pixel(100, 100, 100)},
        {"caption of tile 0", 28, 84 + 80 + 16, 11, rgb_pixel(100, 100, 100)},
        {"caption of tile 7", 448, 240 + 80 + 16, 11, rgb_pixel(100, 100, 100)},
        {"caption in the fourth row", 28, 552 + 80 + 16, 12, rgb_pixel(100, 100, 100)},
    };
    for (const Case& c : cases) {
        const ::Box box = text_box(c.x, c.y, c.length);
        EXPECT_GT(count_ink(pixels, box, c.ink, {box}).inside, 0) << c.label;
    }
    // The status line is drawn after the visible range was decoded, so it
    // counts the thumbnails of this paint.
    EXPECT_TRUE(text_drawn(pixels, 28, 40, "Thumbnail grid (virtualized, lazy cache)",
                           rgb_pixel(20, 20, 20)));
    EXPECT_TRUE(text_drawn(pixels, 440, 64, "thumb 128px  visible 24/224  cache 24",
                           rgb_pixel(100, 100, 100)));
    EXPECT_TRUE(text_drawn(pixels, 28, 180, grid.items[0].name, rgb_pixel(100, 100, 100)));
    EXPECT_TRUE(text_drawn(pixels, 448, 336, grid.items[7].name, rgb_pixel(100, 100, 100)));
}

TEST_F(ThumbnailGridPaintTest, StatusLineEndsInsideThePanel) {
    // The panel's outline runs down column 724; the status line, measured
    // and drawn, ends left of it (the font takes the room X's takes).
    grid.paint();
    const Pixels pixels = read();
    const std::string status = grid_status_text(grid.thumb_size, 24, 224, grid.cache.size());
    const int width = XTextWidth(font, status.c_str(), static_cast<int>(status.size()));
    EXPECT_LT(440 + width, pilot_rect.right) << width;
    const ::Box rows{440, 64 - font->ascent - 1, pilot_rect.right + 16, 64 + font->descent + 1};
    const ::Box inside{440, rows.top, pilot_rect.right, rows.bottom};
    const InkCount ink = count_ink(pixels, rows, rgb_pixel(100, 100, 100), {inside});
    EXPECT_GT(ink.inside, 0);
    EXPECT_EQ(ink.outside, 0);
}

TEST_F(ThumbnailGridPaintTest, LeavesTheOutlineWidthInTheSharedGc) {
    struct Case {
        int32_t selected;
        int width; // 1 is the panel's outline width
    };
    const Case cases[] = {{3, 3}, {-1, 1}, {16, 1}, {23, 1}};
    for (const Case& c : cases) {
        XGCValues values{};
        values.line_width = 7;
        XChangeGC(display, gc, GCLineWidth, &values);
        grid.selected = c.selected;
        grid.paint();
        EXPECT_EQ(line_width_in_gc(), c.width) << "selected " << c.selected;
    }
}

TEST_F(ThumbnailGridPaintTest, ItemWithoutAPictureKeepsCaptionAndOutline) {
    grid.items[3].path =
        std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/ppm/malformed/raster_23_bytes.ppm";
    grid.paint();
    const Pixels pixels = read();
    EXPECT_EQ(grid.cache.size(), 23u);
    // No picture at (448, 84); the outline takes the tile's full height.
    EXPECT_EQ(pixels(512, 124), surface);
    EXPECT_EQ(pixels(512, 167), surface);
    EXPECT_EQ(pixels(512, 215), accent);
    EXPECT_EQ(pixels(579, 200), accent);
    const ::Box caption = text_box(448, 228, 11);
    EXPECT_GT(count_ink(pixels, caption, rgb_pixel(100, 100, 100), {caption}).inside, 0);
}

TEST_F(ThumbnailGridPaintTest, InvisibleGridDrawsAndDecodesNothing) {
    grid.visible = false;
    grid.paint();
    const Pixels pixels = read();
    EXPECT_EQ(grid.cache.size(), 0u);
    for (int y = 0; y < canvas_height; y += 7) {
        for (int x = 0; x < canvas_width; x += 7) {
            ASSERT_EQ(pixels(x, y), background) << x << ", " << y;
        }
    }
}

} // namespace
