// The grid keeps the thumbnails it drew in the screen's pixels and puts them
// again while their pictures stay the same; a new view, size or picture
// shows what a grid painting that state for the first time shows, and what
// is no longer drawn is freed.
#include <gtest/gtest.h>

#include "../image_calls.h"
#include "app/sample_data.h"
#include "components/grid/thumbnail_grid.h"
#include "support/component_paint_test.h"

#include <functional>

using namespace orrery;

namespace {

constexpr ::Box pilot_rect{12, 12, 724, 748};

class GridReuseTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        setup(grid);
    }

    void setup(XThumbnailGrid& g) {
        place(g, pilot_rect, "XThumbnailGrid");
        g.items = sample_photos();
        g.selected = 3;
    }

    Pixels paint(XThumbnailGrid& g) {
        clear();
        g.paint();
        return read();
    }

    // What a grid in the state `change` gives shows on its first paint.
    Pixels first_paint(const std::function<void(XThumbnailGrid&)>& change) {
        XThumbnailGrid fresh;
        setup(fresh);
        change(fresh);
        return paint(fresh);
    }

    XThumbnailGrid grid;
};

TEST_F(GridReuseTest, NothingChangedPutsTheKeptThumbnailsAgain) {
    const Pixels made = paint(grid);
    const size_t kept = grid.shown_pictures.size();
    EXPECT_GT(kept, 0u);
    const int created = image_calls::created;
    const Pixels again = paint(grid);
    EXPECT_EQ(image_calls::created, created) << "nothing made again";
    EXPECT_EQ(grid.shown_pictures.size(), kept);
    EXPECT_EQ(count_differences(made, again), 0);
}

TEST_F(GridReuseTest, ANewViewOrPictureShowsAsAFirstPaintDoes) {
    struct Row {
        const char* change;
        std::function<void(XThumbnailGrid&)> apply;
    };
    const Row rows[] = {
        {"tile size", [](XThumbnailGrid& g) { g.thumb_size = 96; }},
        {"scrolled by two rows", [](XThumbnailGrid& g) { g.scroll = 312; }},
        {"another item under the same tile",
         [](XThumbnailGrid& g) { std::swap(g.items[0], g.items[1]); }},
        {"a thumbnail replaced in the cache",
         [](XThumbnailGrid& g) {
             RgbImage solid;
             solid.width = 128;
             solid.height = 80;
             solid.pixels.assign(size_t(128) * 80 * 3, 77);
             g.cache.put(thumbnail_key(g.items[0], 128), std::move(solid));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        XThumbnailGrid g;
        setup(g);
        const Pixels before = paint(g);
        row.apply(g);
        const Pixels after = paint(g);
        const Pixels expected = first_paint(row.apply);
        EXPECT_NE(count_differences(before, expected), 0) << "the change shows";
        EXPECT_EQ(count_differences(after, expected), 0);
    }
}

TEST_F(GridReuseTest, WhatIsNoLongerDrawnIsFreed) {
    paint(grid);
    const size_t at_top = grid.shown_pictures.size();
    grid.items.resize(2);
    paint(grid);
    EXPECT_EQ(grid.shown_pictures.size(), 2u) << at_top << " kept before";
    grid.visible = false;
    grid.paint();
    EXPECT_EQ(grid.shown_pictures.size(), 0u);
    grid.visible = true;
    paint(grid);
    grid.release_pictures();
    EXPECT_EQ(grid.shown_pictures.size(), 0u);
}

} // namespace
