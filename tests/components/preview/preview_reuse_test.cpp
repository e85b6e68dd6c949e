// The preview keeps the picture it made and puts it again while nothing it
// depends on changes; a change of any one of them shows exactly what a
// preview painting the new state for the first time shows.
#include <gtest/gtest.h>

#include "../image_calls.h"
#include "components/pictures/preview_decoder.h"
#include "components/preview/image_preview.h"
#include "support/component_paint_test.h"
#include "support/pictures.h"
#include "support/solid_pictures.h"
#include "support/temp_dir.h"
#include "support/test_theme.h"

#include <functional>
#include <string>

using namespace orrery;
using namespace pictures_test;

namespace {

// Left, top, right, bottom: a panel 448 wide and 418 high.
constexpr ::Box pilot_rect{740, 12, 1188, 430};

// With an empty path there is no file to read, so the picture can come only from the other fields.
// The index alone is enough to change it, which the seed row below relies on.
MediaItem photo(int index) {
    return MediaItem{.name = "photo-" + std::to_string(index) + ".ppm",
                     .path = "",
                     .width = 640,
                     .height = 400,
                     .index = index};
}

class PreviewReuseTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so this one has to
        // check for it before using what the base should have prepared.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        place(preview, pilot_rect, "XImagePreview");
        preview.item = photo(4);
    }

    // What a preview in the state `setup` gives shows on its first paint.
    Pixels first_paint(const std::function<void(XImagePreview&)>& setup) {
        clear();
        // A new preview has nothing kept, so its paint is the reference for what any reuse must
        // match. The setup runs last and may override the place and item given here.
        XImagePreview fresh;
        place(fresh, pilot_rect, "XImagePreview");
        fresh.item = photo(4);
        setup(fresh);
        fresh.paint();
        return read();
    }

    Pixels paint() {
        // Clearing first means that a paint which draws nothing shows as missing pixels and not as
        // the leftovers of the one before.
        clear();
        preview.paint();
        return read();
    }

    TempDir dir;
    XImagePreview preview;
};

TEST_F(PreviewReuseTest, NothingChangedPutsTheKeptPictureAgain) {
    for (const double zoom : {1.0, 8.0, 0.3}) {
        SCOPED_TRACE(zoom);
        preview.zoom = zoom;
        const Pixels made = paint();
        // Read after the first paint, which may make a picture; only the second must add nothing.
        const int created = image_calls::created;
        const Pixels again = paint();
        EXPECT_EQ(image_calls::created, created) << "nothing made again";
        EXPECT_EQ(count_differences(made, again), 0);
        // The preview is shared by the three zooms. A picture wrongly kept from the previous zoom
        // would pass both checks above, since the two paints would agree; only a fresh preview
        // tells it apart.
        EXPECT_EQ(count_differences(again, first_paint([&](XImagePreview& p) { p.zoom = zoom; })),
                  0);
    }
}

TEST_F(PreviewReuseTest, EachThingThePictureDependsOnMakesItAgain) {
    const std::string ppm_path = dir.write("n.ppm", ppm_bytes(numbered_image(64, 40)));
    const MediaItem ppm{.name = "n.ppm", .path = ppm_path, .width = 64, .height = 40, .index = 1};
    const MediaItem rgba{.name = "rgba8.png",
                         .path =
                             std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/pictures/rgba8.png",
                         .width = 19,
                         .height = 29,
                         .index = 2};
    // The change is applied to the used preview and also, without `before`, to a fresh one. It
    // must therefore set all that the final state needs, which is why some rows assign the same
    // item in both steps.
    struct Row {
        const char* dependency;
        std::function<void(XImagePreview&)> before; // the state first painted
        std::function<void(XImagePreview&)> change; // applied to the same preview
    };
    const Row rows[] = {
        {"item", [](XImagePreview&) {}, [](XImagePreview& p) { p.item = photo(5); }},
        {"item's seed alone", [](XImagePreview&) {},
         [](XImagePreview& p) {
             // This keeps the name photo-4.ppm and the size, so only the index differs; photo(9)
             // would change the name as well.
             p.item = photo(4);
             p.item.index = 9;
         }},
        {"zoom", [](XImagePreview&) {}, [](XImagePreview& p) { p.zoom = 1.25; }},
        {"zoom past the window (the visible part)", [](XImagePreview& p) { p.zoom = 6.0; },
         [](XImagePreview& p) { p.zoom = 6.5; }},
        {"panel size", [](XImagePreview&) {},
         [](XImagePreview& p) {
             p.bounds = orrery::Box{700, 12, 1188, 520};
         }},
        {"theme (the page colour under transparent parts)",
         [&](XImagePreview& p) { p.item = rgba; },
         [&](XImagePreview& p) {
             p.item = rgba;
             set_current_theme(&test_theme());
         }},
        {"the item's file rewritten", [&](XImagePreview& p) { p.item = ppm; },
         [&](XImagePreview& p) {
             p.item = ppm;
             // The item still says 64 x 40 and keeps its path, so nothing in the preview's own
             // state tells of the change. Both images hold 2560 pixels, so the pixel count does
             // not either.
             dir.write("n.ppm", ppm_bytes(numbered_image(40, 64)));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dependency);
        // The theme, the file and the preview outlive a row, so each row starts by undoing what
        // the last one changed.
        set_current_theme(nullptr);
        dir.write("n.ppm", ppm_bytes(numbered_image(64, 40)));
        place(preview, pilot_rect, "XImagePreview");
        preview.item = photo(4);
        preview.zoom = 1.0;
        row.before(preview);
        const Pixels before = paint();
        row.change(preview);
        const Pixels after = paint();
        const Pixels expected = first_paint(row.change);
        // Without this a row whose change has no visible effect would pass even if the preview
        // never made its picture again.
        EXPECT_NE(count_differences(before, expected), 0) << "the change shows";
        EXPECT_EQ(count_differences(after, expected), 0);
    }
}

TEST_F(PreviewReuseTest, ADrawableOfAnotherSizeMakesItAgain) {
    preview.zoom = 3.0; // larger than either drawable
    // The panel spans 740 to 1188 and 12 to 430, so this drawable holds only its first 260 columns
    // and 288 rows. A visible part kept from here would be too small for the full pixmap.
    const Pixmap small = XCreatePixmap(display, pixmap, 1000, 300, static_cast<unsigned>(depth));
    preview.window = small;
    preview.paint();
    XFreePixmap(display, small);
    preview.window = pixmap;
    const Pixels after = paint();
    EXPECT_EQ(count_differences(after, first_paint([](XImagePreview& p) { p.zoom = 3.0; })), 0);
}

TEST_F(PreviewReuseTest, ThePicturesTakenFromTheDecoderAreEachMadeOnce) {
    const MediaItem item{.name = "pic.png",
                         .path = dir.write("pic.png", solid_png(64, 40, colour_of(0))),
                         .width = 64,
                         .height = 40,
                         .index = 1};
    // The callback does nothing because the test itself waits for the decoder and takes the
    // picture.
    PreviewDecoder decoder{[] {}};
    preview.item = item;
    preview.decoder = &decoder;
    // The order matters: the first paint asks for the picture, the wait lets it finish,
    // take_finished hands it to the preview, and only then can a paint show it.
    auto settle = [&] {
        preview.paint();
        decoder.wait_idle();
        EXPECT_TRUE(preview.take_finished());
        return paint();
    };
    settle();
    const int created = image_calls::created;
    const Pixels shown = paint();
    EXPECT_EQ(image_calls::created, created) << "nothing made again";

    // A new scale: the old picture where it was until the new one is taken.
    preview.zoom = 0.5;
    // This paint also asks for the picture at the new zoom, which the wait below depends on.
    EXPECT_EQ(count_differences(paint(), shown), 0);
    decoder.wait_idle();
    EXPECT_TRUE(preview.take_finished());
    const Pixels rescaled = paint();
    // The fresh preview is given no decoder, so this also compares a decoded picture with one made
    // in paint.
    EXPECT_EQ(count_differences(rescaled, first_paint([&](XImagePreview& p) {
                                    p.item = item;
                                    p.zoom = 0.5;
                                })),
              0);
    EXPECT_NE(count_differences(rescaled, shown), 0);
    // The decoder is local and dies before the fixture's preview, which must not be left pointing
    // at it.
    preview.decoder = nullptr;
}

TEST_F(PreviewReuseTest, APaintWithoutAPictureFreesIt) {
    preview.paint();
    preview.visible = false;
    preview.paint();
    preview.visible = true;
    const int created = image_calls::created;
    preview.paint();
    EXPECT_EQ(image_calls::created, created + 1) << "hidden, it kept nothing";

    preview.zoom = 25.0; // beyond every acceptable size: no picture
    preview.paint();
    preview.zoom = 1.0;
    // Zoom 1.0 was painted just before the oversized one, so a preview still holding that picture
    // would make none here and the count would not rise.
    const int before_oversized = image_calls::created;
    preview.paint();
    EXPECT_EQ(image_calls::created, before_oversized + 1);
}

} // namespace
