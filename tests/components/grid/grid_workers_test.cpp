// The grid with decode workers: placeholders until the thumbnails come, and
// thumbnails that come after a scroll shown only in their own tiles.
#include <gtest/gtest.h>

#include "components/grid/thumbnail_grid.h"
#include "components/pictures/thumbnail_workers.h"
#include "support/component_paint_test.h"
#include "support/solid_pictures.h"

#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

// The leading :: is needed because `using namespace orrery` also brings in orrery::Box, which
// would make a plain Box ambiguous.
constexpr ::Box pilot_rect{12, 12, 724, 748};
constexpr uint32_t placeholder = 0xC8C8C8; // the border colour without a theme

class GridWorkersTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so it has
        // to be checked here before the rest of the setup runs.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(use_fixed_font());
        place(grid, pilot_rect, "XThumbnailGrid");
        // Item i gets picture i, which is what lets colour_of(i) give the expected colour of tile
        // i.
        for (const std::string& path : solid_pictures(dir, 40)) {
            const std::string name = path.substr(path.rfind('/') + 1);
            grid.items.push_back(MediaItem{.name = name,
                                           .path = path,
                                           .width = 32,
                                           .height = 32,
                                           .index = int32_t(grid.items.size() + 1)});
        }
        grid.selected = -1;
    }

    // The centre of each drawn tile of the visible range: its own colour,
    // or the placeholder while `pending_allowed`.
    void expect_tiles_show_their_own_pictures(bool pending_allowed) {
        const Pixels pixels = read();
        const GridLayout layout = grid.layout();
        int drawn = 0;
        for (int64_t i = layout.first; i < layout.end; ++i) {
            const TileOrigin tile = tile_origin(layout, i);
            // The range reaches past the rows that fit: at size 128 the row at y 708 is in it but
            // is not painted, so its centre would show no picture.
            if (!tile_drawn(grid.bounds, grid.thumb_size, tile)) {
                continue;
            }
            ++drawn;
            const uint32_t centre =
                pixels(int(tile.x) + grid.thumb_size / 2, int(tile.y) + grid.thumb_size / 2);
            // A tile still waiting may be grey, but another picture's colour fails the check
            // below.
            if (pending_allowed && centre == placeholder) {
                continue;
            }
            EXPECT_EQ(centre, colour_of(int(i)).pixel()) << "tile " << i;
        }
        // Without this, a loop that skipped each tile would pass having checked nothing.
        EXPECT_GT(drawn, 0);
    }

    TempDir dir;
    XThumbnailGrid grid;
};

TEST_F(GridWorkersTest, TilesShowPlaceholdersUntilTheirThumbnailsArrive) {
    // The callback does nothing: the test waits with wait_idle() and collects with take_finished()
    // itself.
    ThumbnailWorkers workers(2, white_background, nullptr, [] {});
    grid.workers = &workers;
    grid.paint(); // asks for the visible tiles; nothing is taken yet
    const Pixels before = read();
    const TileOrigin first = tile_origin(grid.layout(), 0);
    // Holds even if a worker has already finished, since its result reaches the tiles through
    // take_finished().
    EXPECT_EQ(before(int(first.x) + 64, int(first.y) + 64), placeholder);
    workers.wait_idle();
    EXPECT_TRUE(grid.take_finished());
    grid.paint();
    expect_tiles_show_their_own_pictures(false);
    // The workers are a local and the grid is a fixture member that outlives them, so the pointer
    // is cleared before it can dangle.
    grid.workers = nullptr;
}

TEST_F(GridWorkersTest, ThumbnailsThatArriveAfterAScrollLandInTheirOwnTiles) {
    ThumbnailWorkers workers(3, white_background, nullptr, [] {});
    grid.workers = &workers;
    grid.paint(); // the first rows are asked for
    // Two rows down before anything is taken: what was made for the first
    // rows arrives afterwards, into tiles that now show other pictures.
    grid.hit(300, 300, 5);
    grid.hit(300, 300, 5);
    // Scroll 312 reaches row 2 and the range starts one row earlier, so first is 4 and the top
    // tiles hold other items than before.
    ASSERT_GT(grid.layout().first, 0);
    grid.paint();
    expect_tiles_show_their_own_pictures(true);
    workers.wait_idle();
    grid.take_finished();
    grid.paint();
    expect_tiles_show_their_own_pictures(false);
    // And back up: whatever was made for the first rows is theirs.
    grid.hit(300, 300, 4);
    grid.hit(300, 300, 4);
    grid.paint();
    workers.wait_idle();
    grid.take_finished();
    grid.paint();
    expect_tiles_show_their_own_pictures(false);
    grid.workers = nullptr;
}

TEST_F(GridWorkersTest, AFileThatDoesNotDecodeShowsItsReasonAndTheStatusCountsSkips) {
    grid.items.resize(3);
    // Just the eight-byte PNG signature with no data after it, so the decoder runs out of input.
    grid.items[1].path = dir.write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8));
    grid.items[1].name = "broken.png";
    grid.skipped = 5;
    ThumbnailWorkers workers(1, white_background, nullptr, [] {});
    grid.workers = &workers;
    grid.paint();
    workers.wait_idle();
    grid.take_finished();
    grid.paint();
    const Pixels pixels = read();
    const GridLayout layout = grid.layout();
    const TileOrigin tile = tile_origin(layout, 1);
    const TileOrigin caption = caption_origin(tile, grid.thumb_size);
    // A failure is stored under the key its thumbnail would have had. at() throws when there is
    // none, which fails the test.
    const std::string& reason = grid.failures.at(thumbnail_key(grid.items[1], grid.thumb_size));
    EXPECT_EQ(reason, "truncated file");
    EXPECT_TRUE(
        text_drawn(pixels, int(caption.x), int(caption.y), reason, rgb_pixel(100, 100, 100)));
    // The broken picture counts among the three visible items but not in the cache, hence 3/3 and
    // cache 2.
    const GridHeader header = grid_header(grid.bounds);
    EXPECT_TRUE(text_drawn(pixels, int(header.status.x), int(header.status.y),
                           "128px  3/3  cache 2  skipped 5", rgb_pixel(100, 100, 100)));
    grid.workers = nullptr;
}

TEST_F(GridWorkersTest, FileNamesAreCutToTheirTile) {
    grid.items[0].name = "a-rather-long-file-name-for-a-small-tile.png";
    grid.thumb_size = 64;
    ThumbnailWorkers workers(2, white_background, nullptr, [] {});
    grid.workers = &workers;
    grid.paint();
    workers.wait_idle();
    grid.take_finished();
    grid.paint();
    // A caption may be 8 pixels wider than its tile; columns are 76 apart at this size, so 72
    // still leaves a gap to the next one.
    const std::string shown(fit_caption(font, grid.items[0].name, 64 + 8));
    ASSERT_LT(shown.size(), grid.items[0].name.size());
    EXPECT_LE(XTextWidth(font, shown.data(), int(shown.size())), 72);
    // One more character would not fit, so the cut is the longest that does. The ASSERT_LT above
    // keeps size + 1 within the name.
    EXPECT_GT(XTextWidth(font, grid.items[0].name.data(), int(shown.size()) + 1), 72);
    const Pixels pixels = read();
    const TileOrigin caption = caption_origin(tile_origin(grid.layout(), 0), 64);
    EXPECT_TRUE(
        text_drawn(pixels, int(caption.x), int(caption.y), shown, rgb_pixel(100, 100, 100)));
    grid.workers = nullptr;
}

TEST_F(GridWorkersTest, CaptionsAreNeverCutInsideACharacter) {
    // Fourteen two-byte characters, 28 bytes in all, then four single-byte ones: a cut shorter
    // than 28 bytes falls between characters exactly when its length is even.
    const std::string name = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
                             "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4.png";
    for (int64_t width = 0; width < 120; ++width) {
        const std::string_view cut = fit_caption(font, name, width);
        ASSERT_EQ(cut, name.substr(0, cut.size()));
        if (cut.size() < 28) {
            EXPECT_EQ(cut.size() % 2, 0u) << width;
        }
    }
    // Without a font there is nothing to measure with, so the name comes back whole even for a
    // width of 1.
    EXPECT_EQ(fit_caption(nullptr, name, 1), name);
}

TEST_F(GridWorkersTest, ABudgetBelowAScreenfulDoesNotKeepTheWorkersBusy) {
    grid.cache = ThumbnailCache(1); // holds only the newest thumbnail
    ThumbnailWorkers workers(2, white_background, nullptr, [] {});
    grid.workers = &workers;
    grid.paint();
    workers.wait_idle();
    EXPECT_TRUE(grid.take_finished());
    EXPECT_EQ(grid.cache.size(), 1u);
    // Everything in view was made once: nothing is asked for again.
    grid.paint();
    // The thumbnails pushed out of the cache must not be asked for again while the view is
    // unchanged: each would push out another, and every paint would start the same work over.
    EXPECT_TRUE(workers.idle());
    workers.wait_idle();
    EXPECT_FALSE(grid.take_finished());
    // A new view asks again.
    grid.hit(300, 300, 5);
    grid.paint();
    workers.wait_idle();
    EXPECT_TRUE(grid.take_finished());
    grid.workers = nullptr;
}

} // namespace
