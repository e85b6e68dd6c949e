/*
 * Tests the image preview in two layers. The PreviewFit tests call the placement and caption
 * functions with plain numbers, without a window. The ImagePreviewTest tests paint a preview, read
 * the pixels back and compare them with an image loaded separately at the expected width. They
 * share one geometry: the picture area starts 16 pixels right of and 40 below the panel's corner,
 * and is 32 narrower and 84 shorter than the panel. Between paints, tests call clear so that
 * earlier pixels cannot satisfy a later check.
 */
#include <gtest/gtest.h>

#include "components/framework/painting.h"
#include "components/pictures/image_source.h"
#include "components/preview/image_preview.h"
#include "components/preview/preview_fit.h"
#include "support/component_paint_test.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_theme.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// The pilot's preview item and rectangle.
MediaItem photo_4() {
    // The empty path makes load_image return the placeholder, so tests that need a real file set
    // the path themselves.
    return MediaItem{.name = "photo-4.ppm", .path = "", .width = 640, .height = 400, .index = 4};
}
// The panel is 448 x 418, so its picture area is 416 x 334 with its corner at (756, 52). The
// literal coordinates in the tests below come from these numbers.
constexpr ::Box pilot_rect{740, 12, 1188, 430};
const uint32_t panel_surface = rgb_pixel(246, 248, 250);

TEST(PreviewFit, PlacesThePictureInTheArea) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        int area_w, area_h, item_w, item_h;
        double zoom;
        PictureFit fit;
        int w, h, x, y;
    };
    // The scale is the smaller of the two ratios times the zoom. For the pilot, 416 / 640 = 0.65
    // beats 334 / 400 = 0.835, giving 416 x 260 and a top offset of (334 - 260) / 2 = 37. Zooms
    // under 0.05 count as 0.05: 20.8 x 13 rounds to 21 x 13. A side that rounds to 0 is still
    // fitted, whereas an item or area side of 0 or less selects the column.
    const Case cases[] = {
        {"pilot at zoom 1", 416, 334, 640, 400, 1.0, PictureFit::fitted, 416, 260, 0, 37},
        {"pilot lower limit", 416, 334, 640, 400, 0.1, PictureFit::fitted, 42, 26, 187, 154},
        {"below the floor", 416, 334, 640, 400, 0.01, PictureFit::fitted, 21, 13, 197, 160},
        {"zero zoom", 416, 334, 640, 400, 0.0, PictureFit::fitted, 21, 13, 197, 160},
        {"negative zoom", 416, 334, 640, 400, -3.0, PictureFit::fitted, 21, 13, 197, 160},
        // 32.5 rounds away from zero to 33.
        {"half rounds up", 416, 334, 640, 400, 0.125, PictureFit::fitted, 52, 33, 182, 150},
        // Larger than the area: offsets truncate toward zero.
        {"pilot upper limit", 416, 334, 640, 400, 8.0, PictureFit::fitted, 3328, 2080, -1456, -873},
        {"zoom 1.25", 416, 334, 640, 400, 1.25, PictureFit::fitted, 520, 325, -52, 4},
        {"tall item", 416, 334, 100, 1000, 1.0, PictureFit::fitted, 33, 334, 191, 0},
        {"sliver rounds to zero", 416, 334, std::numeric_limits<int32_t>::max(), 1, 1.0,
         PictureFit::fitted, 416, 0, 0, 167},
        {"narrower than half a pixel", 416, 334, 1, 1000, 1.0, PictureFit::fitted, 0, 334, 208, 0},
        {"zero width", 416, 334, 0, 400, 1.0, PictureFit::column, 0, 0, 0, 0},
        {"negative height", 416, 334, 640, -1, 1.0, PictureFit::column, 0, 0, 0, 0},
        {"no area height", 416, 0, 640, 400, 1.0, PictureFit::column, 0, 0, 0, 0},
        {"negative area width", -2, 334, 640, 400, 1.0, PictureFit::column, 0, 0, 0, 0},
        // 416 x 260 at zoom 25 is about 68 million pixels: beyond the bound.
        {"beyond the pixel bound", 416, 334, 640, 400, 25.0, PictureFit::oversized, 0, 0, 0, 0},
        // Only the pixel count is bounded: 83200 x 130 is fine.
        {"long side", 416, 334, 640, 1, 200.0, PictureFit::fitted, 83200, 130, -41392, 102},
        {"absurd zoom", 416, 334, 640, 400, 1e300, PictureFit::oversized, 0, 0, 0, 0},
        {"infinite zoom", 416, 334, 640, 400, inf, PictureFit::oversized, 0, 0, 0, 0},
        {"zoom not a number", 416, 334, 640, 400, nan, PictureFit::oversized, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PicturePlacement p = place_picture(c.area_w, c.area_h, c.item_w, c.item_h, c.zoom);
        EXPECT_EQ(p.fit, c.fit) << c.label;
        EXPECT_EQ(p.width, c.w) << c.label;
        EXPECT_EQ(p.height, c.h) << c.label;
        EXPECT_EQ(p.x, c.x) << c.label;
        EXPECT_EQ(p.y, c.y) << c.label;
    }
}

TEST(PreviewFit, CaptionCarriesTheStoredZoom) {
    MediaItem item = photo_4();
    struct Case {
        double zoom;
        const char* caption;
    };
    // The caption shows the zoom as stored, not the one used for drawing. 0.8 * 0.8 is not exactly
    // 0.64 in binary, so the two decimals must hide the remainder.
    const Case cases[] = {
        {1.0, "photo-4.ppm  640x400  zoom 1.00x"},
        {0.01, "photo-4.ppm  640x400  zoom 0.01x"}, // drawn at 0.05
        {8.0, "photo-4.ppm  640x400  zoom 8.00x"},
        {0.8 * 0.8, "photo-4.ppm  640x400  zoom 0.64x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_caption(item, c.zoom), c.caption) << c.zoom;
    }

    item.name = std::string(200, 'n');
    item.width = 0;
    const std::string cut = preview_caption(item, 1.0);
    EXPECT_EQ(cut, std::string(159, 'n')) << "the 160-byte buffer keeps 159 bytes";
    // 145 letters and the 14 characters of "  0x400  zoom " fill the 159 bytes exactly, so the cut
    // falls just before the zoom's digits.
    item.name = std::string(145, 'n');
    EXPECT_EQ(preview_caption(item, 1.0), std::string(145, 'n') + "  0x400  zoom ");
}

class ImagePreviewTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the preview would be placed although the base had not finished setting up.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        place(preview, pilot_rect, "XImagePreview");
        preview.item = photo_4();
    }

    XImagePreview preview;
};

TEST_F(ImagePreviewTest, PictureIsTheSourceImageAtItsFittedPlace) {
    struct Case {
        double zoom;
        int x, y, w, h;
    };
    // Positions are the area's corner (756, 52) plus the fitted offset; at zoom 1 that is 52 + 37
    // = 89.
    const Case cases[] = {
        {1.0, 756, 89, 416, 260},
        {0.1, 756 + 187, 52 + 154, 42, 26},
        {0.01, 756 + 197, 52 + 160, 21, 13}, // drawn at the 0.05 floor
    };
    for (const Case& c : cases) {
        clear();
        preview.zoom = c.zoom;
        preview.paint();
        const Pixels pixels = read();
        const RgbImage expected = load_image(preview.item, c.w);
        // At these widths the loaded height already equals the fitted one: 42 * 400 / 640 = 26.25
        // gives 26 rows. The image can therefore be compared directly, without resampling.
        ASSERT_EQ(expected.height, c.h) << "no height correction expected at zoom " << c.zoom;
        EXPECT_EQ(mismatches(pixels, expected, c.x, c.y), 0) << "zoom " << c.zoom;
        // The panel shows right around the picture.
        EXPECT_EQ(pixels(c.x - 1, c.y), panel_surface) << "zoom " << c.zoom;
        EXPECT_EQ(pixels(c.x + c.w, c.y + c.h - 1), panel_surface) << "zoom " << c.zoom;
        EXPECT_EQ(pixels(c.x, c.y - 1), panel_surface) << "zoom " << c.zoom;
        EXPECT_EQ(pixels(c.x + c.w - 1, c.y + c.h), panel_surface) << "zoom " << c.zoom;
    }
}

TEST_F(ImagePreviewTest, HeightDifferingFromTheTargetIsCorrectedByNearestNeighbour) {
    // Zoom 0.125: target 52 x 33, while the placeholder at width 52 has 32 rows.
    preview.zoom = 0.125;
    preview.paint();
    Pixels pixels = read();
    const RgbImage placeholder = load_image(preview.item, 52);
    // The two heights differ because 32.5 is cut to 32 when loading but rounded to 33 when
    // fitting.
    ASSERT_EQ(placeholder.height, 32);
    int wrong = 0;
    for (int j = 0; j < 33; ++j) {
        for (int i = 0; i < 52; ++i) {
            // Target row j takes source row j * 32 / 33 in integer division. Rows 0 and 1 both
            // take source row 0, row 2 takes row 1, and the last row, 32, takes row 31.
            const uint8_t* p = &placeholder.pixels[(size_t(j * 32 / 33) * 52 + i) * 3];
            // Mismatches are added up and checked once, so a wrong picture gives one failure
            // instead of one for each pixel.
            wrong += pixels(756 + 182 + i, 52 + 150 + j) != rgb_pixel(p[0], p[1], p[2]);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixels(756 + 182, 52 + 150 + 33), panel_surface);

    // A 4 x 4 file named by a 640 x 400 item: decoded at 416 x 416, drawn at 416 x 260.
    TempDir dir;
    std::string ppm = "P6 4 4 255\n";
    // The three samples of pixel k are k * 16, 255 - k * 16 and k, so each of the 16 pixels has
    // its own colour and can be recognised on the canvas.
    for (int k = 0; k < 16; ++k) {
        ppm += {char(k * 16), char(255 - k * 16), char(k)};
    }
    preview.item.path = dir.write("square.ppm", ppm);
    preview.zoom = 1.0;
    clear();
    preview.paint();
    pixels = read();
    wrong = 0;
    for (int j = 0; j < 260; ++j) {
        for (int i = 0; i < 416; ++i) {
            // Two nearest-neighbour steps are followed in order, each with its own integer
            // division: target row to decoded row, then decoded row to file row. At j = 100, i =
            // 200 the decoded row is 160, the file row 160 * 4 / 416 = 1 and the file column 1, so
            // k = 5. Merging the divisions could pick other rows.
            const int k = (j * 416 / 260) * 4 / 416 * 4 + i * 4 / 416;
            wrong += pixels(756 + i, 89 + j) != rgb_pixel(k * 16, 255 - k * 16, k);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixels(756, 89 + 260), panel_surface);
    EXPECT_EQ(pixels(756, 88), panel_surface);
}

// The zooms the "+" and "-" keys reach: from 1.0 up by 1.25 to the limit 8,
// then down by 0.8 to the limit 0.1, as the pilot keeps them.
std::vector<double> key_zooms() {
    std::vector<double> zooms{1.0};
    // Clamping after each press makes the ends exact: the tenth press up would give about 9.31 and
    // is stored as 8.0, and the last press down is stored as 0.1, which ends the second loop.
    const auto press = [&zooms](double factor) {
        double z = factor * zooms.back();
        z = z < 8.0 ? z : 8.0;
        z = z > 0.1 ? z : 0.1;
        zooms.push_back(z);
    };
    while (zooms.back() < 8.0) {
        press(1.25);
    }
    while (zooms.back() > 0.1) {
        press(0.8);
    }
    return zooms;
}

// The preview makes and sends only the part of its picture that lands on the
// drawable; what the drawable shows is exactly what the whole picture, made
// and drawn unclipped, shows there.
TEST_F(ImagePreviewTest, PictureEqualsTheWholePictureDrawnUnclippedAtEveryKeyZoom) {
    use_fixed_font();
    TempDir dir;
    std::string square = "P6 4 4 255\n";
    for (int k = 0; k < 16; ++k) {
        square += {char(k * 16), char(255 - k * 16), char(k)};
    }
    // This 64 x 40 file has the item's proportions, while the 4 x 4 file below does not and so
    // needs its rows corrected. Together with the placeholder they cover both ways through the
    // preview.
    MediaItem decoded = photo_4();
    decoded.path = dir.write("numbered.ppm", ppm_bytes(numbered_image(64, 40)));
    MediaItem other_aspect = photo_4();
    other_aspect.path = dir.write("square.ppm", square);
    // The same caption and no picture: the panel as the whole picture covers it.
    MediaItem without_picture = photo_4();
    // The file opens but is malformed, so it yields the empty image rather than a placeholder.
    // Name and size stay those of photo_4, which keeps the caption the same.
    without_picture.path =
        std::string(ORRERY_SOURCE_DIR) + "/tests/fixtures/ppm/malformed/raster_23_bytes.ppm";

    const std::vector<double> zooms = key_zooms();
    // One starting zoom, ten presses up and twenty down. A different count would mean that the
    // steps or limits had changed.
    ASSERT_EQ(zooms.size(), 31u);
    for (const MediaItem& item : {photo_4(), decoded, other_aspect}) {
        for (const double zoom : zooms) {
            const std::string what = (item.path.empty() ? "placeholder" : item.path) + " at zoom " +
                                     std::to_string(zoom);
            clear();
            preview.item = item;
            preview.zoom = zoom;
            preview.paint();
            const Pixels drawn = read();

            // The whole picture: made at the fitted width, its rows corrected
            // to the fitted height, drawn over a preview without a picture,
            // under the caption.
            clear();
            // The zoom set above is kept, so this paint writes the same caption as the one under
            // test.
            preview.item = without_picture;
            preview.paint();
            // This has to be read before the whole picture is put on top, as it is the reference
            // for caption pixels the picture leaves free.
            const Pixels caption_once = read();
            const PicturePlacement p = place_picture(416, 334, item.width, item.height, zoom);
            ASSERT_EQ(p.fit, PictureFit::fitted) << what;
            // A fitted width of 0 is loaded at width 1, because widths below 1 give the empty
            // image.
            RgbImage whole = load_image(item, std::max(p.width, 1));
            // The correction is skipped for a fitted height of 0, where there are no rows to
            // resample to.
            if (whole.height != p.height && p.height > 0) {
                whole = reference_nearest(whole, p.width, p.height);
            }
            put_rgb_image(preview, whole, 756 + p.x, 52 + p.y);
            const std::string caption = preview_caption(item, zoom);
            // The picture may just have covered the caption, so it is drawn again to restore the
            // order of a normal paint: picture first, caption above it.
            draw_label(preview, 756, 414, caption, {100, 100, 100});
            const Pixels expected = read();

            // Where the picture leaves the caption uncovered, the caption
            // drawn a second time is not the reference: smoothed glyphs blend
            // their edges again.
            const ::Box picture{756 + p.x, 52 + p.y, 756 + p.x + p.width, 52 + p.y + p.height};
            const ::Box caption_box = text_box(756, 414, caption.size());
            int differing = 0;
            for (int y = 0; y < canvas_height; ++y) {
                for (int x = 0; x < canvas_width; ++x) {
                    // Pixels in the caption's box but outside the picture are compared with the
                    // single caption. The rest, including caption pixels over the picture, are
                    // compared with the composed reference.
                    const bool once = caption_box.contains(x, y) && !picture.contains(x, y);
                    differing += drawn(x, y) != (once ? caption_once : expected)(x, y);
                }
            }
            EXPECT_EQ(differing, 0) << what;
        }
    }
}

TEST_F(ImagePreviewTest, LargePictureCoversEverythingUnclipped) {
    // Zoom 8: 3328 x 2080 at (756 - 1456, 52 - 873) covers the whole canvas.
    preview.zoom = 8.0;
    preview.paint();
    const Pixels pixels = read();
    const RgbImage expected = load_image(preview.item, 3328);
    ASSERT_EQ(expected.height, 2080);
    int wrong = 0;
    // Every third row and column is sampled, which still reaches across the whole canvas with a
    // ninth of the comparisons.
    for (int y = 0; y < canvas_height; y += 3) {
        for (int x = 0; x < canvas_width; x += 3) {
            // The picture's corner lies at (-700, -821), so canvas pixel (x, y) shows picture
            // pixel (x + 700, y + 821). Canvas pixel (0, 0) is therefore column 700 of row 821.
            const uint8_t* p = &expected.pixels[(size_t(y + 821) * 3328 + x + 700) * 3];
            wrong += pixels(x, y) != rgb_pixel(p[0], p[1], p[2]);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ImagePreviewTest, ItemsWithoutSizeOrAreaGetTheOnePixelColumn) {
    MediaItem no_width = photo_4();
    no_width.width = 0;
    MediaItem no_height = photo_4();
    no_height.height = 0;
    struct Case {
        const char* label;
        MediaItem item;
        ::Box rect;
        int column_height;
    };
    // A panel 84 pixels tall leaves an area height of 0, and one 30 wide leaves a width of -2. The
    // column is not fitted to the area: with width 0 it has the item's 400 rows, from 52 to 452,
    // past the panel's bottom at 430. For 640 x 400 at width 1 the height would be 0.6 and is
    // raised to 1.
    const Case cases[] = {
        {"width 0", no_width, pilot_rect, 400},
        {"height 0", no_height, pilot_rect, 1},
        {"84 pixels tall", photo_4(), {740, 12, 1188, 96}, 1},
        {"narrow", photo_4(), {740, 12, 770, 430}, 1},
    };
    for (const Case& c : cases) {
        clear();
        place(preview, c.rect, "XImagePreview");
        preview.item = c.item;
        preview.paint();
        const Pixels pixels = read();
        const RgbImage expected = load_image(c.item, 1);
        ASSERT_EQ(expected.width, 1) << c.label;
        ASSERT_EQ(expected.height, c.column_height) << c.label;
        const int x = c.rect.left + 16, y = c.rect.top + 40;
        EXPECT_EQ(mismatches(pixels, expected, x, y), 0) << c.label;
        const uint8_t* first = expected.pixels.data();
        // The pixel to the right must differ from the column's first one, which shows that the
        // picture is a single column wide.
        EXPECT_NE(pixels(x + 1, y), rgb_pixel(first[0], first[1], first[2])) << c.label;
    }
}

// A fitted width that rounds to 0 columns: the picture made at width 1 is
// drawn as it is when it has the fitted height, and otherwise resampled to no
// columns at all, so nothing is drawn.
TEST_F(ImagePreviewTest, PictureNarrowerThanHalfAPixelIsDrawnOnlyAtItsFittedHeight) {
    TempDir dir;
    MediaItem strip{.name = "strip", .path = "", .width = 1, .height = 1000, .index = 4};
    // Fitted at 0 x 334, offsets (208, 0).
    MediaItem fitting_file = strip;
    // At width 1 this file loads with exactly the fitted 334 rows, so no resampling to 0 columns
    // takes place.
    fitting_file.path = dir.write("1x334.ppm", ppm_bytes(numbered_image(1, 334)));
    MediaItem wider_file = strip;
    // Scaling 3 x 1002 to width 1 also gives 1002 / 3 = 334 rows, so what counts is the height
    // after loading and not the file's own.
    wider_file.path = dir.write("3x1002.ppm", ppm_bytes(numbered_image(3, 1002)));
    MediaItem taller_file = strip;
    // One row more than the fitted height is enough to trigger the resampling that leaves no
    // columns.
    taller_file.path = dir.write("1x335.ppm", ppm_bytes(numbered_image(1, 335)));
    struct Case {
        const char* what;
        MediaItem item;
        bool drawn; // the width-1 picture, 334 rows, at (964, 52)
    };
    const Case cases[] = {
        {"placeholder of 1000 rows", strip, false},
        {"file of 334 rows", fitting_file, true},
        {"file of 334 rows at width 1", wider_file, true},
        {"file of 335 rows", taller_file, false},
    };
    for (const Case& c : cases) {
        clear();
        preview.item = c.item;
        preview.paint();
        const Pixels pixels = read();
        if (!c.drawn) {
            // The whole picture area is searched, so a column drawn at any other place in it would
            // be found too.
            EXPECT_EQ(count_other_than(pixels, {756, 52, 756 + 416, 52 + 334}, panel_surface), 0)
                << c.what;
            continue;
        }
        const RgbImage column = load_image(c.item, 1);
        ASSERT_EQ(column.height, 334) << c.what;
        EXPECT_EQ(mismatches(pixels, column, 756 + 208, 52), 0) << c.what;
        EXPECT_EQ(count_other_than(pixels, {756, 52, 756 + 208, 52 + 334}, panel_surface), 0)
            << c.what;
        // Column 208 of the area holds the picture; the one after it must already be panel.
        EXPECT_EQ(pixels(756 + 209, 100), panel_surface) << c.what;
    }
}

TEST_F(ImagePreviewTest, OversizedPictureIsLeftOut) {
    use_fixed_font();
    // One finite zoom and infinity: the first is refused for its pixel count, the second has no
    // finite size at all.
    for (double zoom : {1e6, std::numeric_limits<double>::infinity()}) {
        clear();
        preview.zoom = zoom;
        preview.paint();
        const Pixels pixels = read();
        EXPECT_EQ(count_other_than(pixels, {756, 52, 756 + 416, 52 + 334}, panel_surface), 0)
            << "zoom " << zoom;
        // The caption's length changes with the zoom. At 1e6 it has 38 characters, so a box for 40
        // has room for it.
        const InkCount caption =
            count_ink(pixels, pilot_rect, rgb_pixel(100, 100, 100), {text_box(756, 414, 40)});
        EXPECT_GT(caption.inside, 0) << "the caption is still drawn, zoom " << zoom;
    }
}

TEST_F(ImagePreviewTest, TitleAndCaptionInTheirColoursInsideTheirBoxes) {
    const Theme& theme = test_theme();
    struct Case {
        const Theme* theme;
        uint32_t title, caption;
    };
    const Case cases[] = {
        {nullptr, rgb_pixel(20, 20, 20), rgb_pixel(100, 100, 100)},
        {&theme, rgb_pixel(230, 231, 232), rgb_pixel(140, 141, 142)},
    };
    use_fixed_font();
    const std::string caption = "photo-4.ppm  640x400  zoom 0.01x";
    // The stored zoom 0.01 is drawn at 0.05, which keeps the picture at 21 x 13, clear of both
    // texts. Its box is left out of the ink counts because a picture pixel could happen to have a
    // text colour.
    const ::Box picture{756 + 197, 52 + 160, 756 + 197 + 21, 52 + 160 + 13};
    for (const Case& c : cases) {
        set_current_theme(c.theme);
        clear();
        preview.zoom = 0.01;
        preview.paint();
        const Pixels pixels = read();
        const char* label = c.theme ? "theme" : "no theme";
        // 13 is the number of characters in "Image preview".
        const ::Box title_box = text_box(756, 40, 13);
        const ::Box caption_box = text_box(756, 414, caption.size());
        // Ink inside the box shows that the title was drawn in its colour, and none outside shows
        // that nothing else on the panel uses it. Counting alone would accept wrong letters, so
        // text_drawn checks the text itself further down.
        const InkCount title = count_ink(pixels, pilot_rect, c.title, {title_box}, {picture});
        const InkCount under = count_ink(pixels, pilot_rect, c.caption, {caption_box}, {picture});
        EXPECT_GT(title.inside, 0) << label;
        EXPECT_EQ(title.outside, 0) << label;
        EXPECT_GT(under.inside, 0) << label;
        EXPECT_EQ(under.outside, 0) << label;
        EXPECT_TRUE(text_drawn(pixels, 756, 40, "Image preview", c.title)) << label;
        EXPECT_TRUE(text_drawn(pixels, 756, 414, caption, c.caption)) << label;
    }
}

TEST_F(ImagePreviewTest, HiddenPreviewDrawsNothing) {
    use_fixed_font();
    preview.visible = false;
    preview.paint();
    // The whole canvas is searched, not just the panel's rectangle, so a stray pixel outside the
    // preview fails as well.
    EXPECT_EQ(count_other_than(read(), {0, 0, canvas_width, canvas_height}, background), 0);
}

} // namespace
