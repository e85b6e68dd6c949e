// A picture made a row at a time in the screen's pixels (ScreenPicture)
// shows exactly what the two passes before it showed: the RGB part made
// whole, then converted and put by put_rgb_image.
#include <gtest/gtest.h>

#include "../image_calls.h"
#include "components/framework/painting.h"
#include "components/framework/screen_picture.h"
#include "components/pictures/image_source.h"
#include "components/pictures/picture_part.h"
#include "support/component_paint_test.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

#include <functional>
#include <limits>
#include <string>

using namespace orrery;

namespace {

constexpr int canvas_w = 160;
constexpr int canvas_h = 120;

class ScreenPictureTest : public ComponentPaintTest<canvas_w, canvas_h> {
protected:
    // The component can only be placed if the base class got its display and canvas, hence the
    // check after its SetUp.
    void SetUp() override {
        ComponentPaintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        place(component, {0, 0, canvas_w, canvas_h}, "Picture");
    }
    XComponent component;
};

// One picture offered in two ways: part returns the requested piece whole, and rows hands the same
// piece over row by row and returns false if it has none. The functions in the test capture their
// sources by reference, so a Source must not outlive them.
struct Source {
    const char* label;
    std::function<PicturePart(const PictureRequest&)> part;
    std::function<bool(const PictureRequest&, PictureRows&)> rows;
};

struct Case {
    const char* label;
    PictureRequest request;
    int x, y;         // where the whole picture's top-left goes
    bool cut_to_view; // the request's part cut to what lands on the canvas
};

// As a bottom edge this means no limit: the part {5, 9, 60, far} reaches from row 9 to the
// picture's last row.
constexpr int64_t far = std::numeric_limits<int64_t>::max();

// Scaled up and down, rows resampled, odd widths, and pictures over each
// edge of the canvas, cut to it or left for the put to clip.
const Case cases[] = {
    {"inside, odd width", {.width = 37}, 9, 11, false},
    {"one column", {.width = 1}, 150, 3, false},
    {"scaled up, taller rows", {.width = 131, .height = 97}, 13, 7, true},
    {"scaled down, fewer rows", {.width = 7, .height = 3}, 80, 60, false},
    {"over the left edge", {.width = 61}, -25, 30, true},
    {"over the top edge", {.width = 45, .height = 50}, 40, -31, true},
    {"over the right edge", {.width = 53}, 131, 20, true},
    {"over the bottom edge", {.width = 33, .height = 40}, 10, 101, true},
    {"over every edge", {.width = 301, .height = 211}, -71, -45, true},
    {"over every edge, clipped by the put", {.width = 203, .height = 151}, -21, -15, false},
    {"a part inside", {.width = 77, .height = 55, .part = orrery::Box{5, 9, 60, far}}, 4, 2, false},
};

// Both snapshots must be of the full canvas, since the loops run over its fixed size.
int differences(const Pixels& a, const Pixels& b) {
    int differ = 0;
    for (int y = 0; y < canvas_h; ++y) {
        for (int x = 0; x < canvas_w; ++x) {
            differ += a(x, y) != b(x, y);
        }
    }
    return differ;
}

// Each case is drawn by both routes from the same source object, for a picture without a file and
// for one read from a PPM file.
TEST_F(ScreenPictureTest, OnePassShowsWhatTheTwoPassesShowed) {
    // The directory is declared before the sources, so it outlives them and the file is there for
    // as long as they may read it.
    TempDir dir;
    const MediaItem generated{.name = "g", .path = "", .width = 640, .height = 400, .index = 4};
    const MediaItem ppm{.name = "n.ppm",
                        .path = dir.write("n.ppm", ppm_bytes(numbered_image(43, 27))),
                        .width = 43,
                        .height = 27};
    const PictureSource generated_source(generated);
    const PictureSource ppm_source(ppm);
    const Source sources[] = {
        {"placeholder", [&](const PictureRequest& r) { return generated_source.part(r); },
         [&](const PictureRequest& r, PictureRows& rows) {
             return generated_source.rows(r, rows);
         }},
        {"ppm file", [&](const PictureRequest& r) { return ppm_source.part(r); },
         [&](const PictureRequest& r, PictureRows& rows) { return ppm_source.rows(r, rows); }},
    };
    for (const Source& source : sources) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.label) + ": " + c.label);
            // A copy, because the case table is shared by both sources and the part depends on the
            // position.
            PictureRequest request = c.request;
            if (c.cut_to_view) {
                // The canvas in picture coordinates: for the case at x = -25, y = 30 it is {25,
                // -30, 185, 90}. A negative top just means that the canvas starts above the
                // picture.
                request.part = orrery::Box{-c.x, -c.y, canvas_w - c.x, canvas_h - c.y};
            }
            clear();
            const PicturePart part = source.part(request);
            // An empty part would make both drawings blank and the comparison worthless.
            ASSERT_NE(part.image.width, 0);
            put_rgb_image(component, part.image, static_cast<int32_t>(c.x + part.left),
                          static_cast<int32_t>(c.y + part.top));
            const Pixels two_passes = read();

            clear();
            ScreenPicture picture;
            ASSERT_TRUE(picture.make(
                component, [&](PictureRows& rows) { return source.rows(request, rows); }));
            // The right and bottom edges are exclusive, left plus width and top plus height.
            // ScreenPicture must report the piece it really holds, not the box that was asked for.
            EXPECT_EQ(picture.part(),
                      (orrery::Box{part.left, part.top, part.left + part.image.width,
                                   part.top + part.image.height}));
            picture.put(component, c.x, c.y);
            const Pixels one_pass = read();
            EXPECT_EQ(differences(two_passes, one_pass), 0);
            // Equality alone would also hold for two blank canvases.
            EXPECT_GT(count_other_than(one_pass, ::Box{0, 0, canvas_w, canvas_h}, background), 0)
                << "the picture shows";
        }
    }
}

// Here the picture is already decoded at the requested width, so cut_part and cut_rows are
// compared directly, without a PictureSource in between.
TEST_F(ScreenPictureTest, DecodedRowsGoStraightIntoTheScreensPixels) {
    for (const int32_t width : {37, 1, 131}) {
        const RgbImage decoded = numbered_image(width, 41);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + ": " + c.label);
            PictureRequest request = c.request;
            // The width replaces the one in the case, while the case's height stays, so rows may
            // still be resampled from the 41 decoded ones.
            request.width = width;
            if (c.cut_to_view) {
                request.part = orrery::Box{-c.x, -c.y, canvas_w - c.x, canvas_h - c.y};
            }
            clear();
            const PicturePart part = cut_part(decoded, request);
            // This happens with the one-column picture in the case at x = -25: the part starts at
            // column 25, beyond the picture's only column.
            if (part.image.width == 0) {
                continue; // nothing of this picture lands in the part
            }
            put_rgb_image(component, part.image, static_cast<int32_t>(c.x + part.left),
                          static_cast<int32_t>(c.y + part.top));
            const Pixels two_passes = read();
            clear();
            ScreenPicture picture;
            ASSERT_TRUE(picture.make(
                component, [&](PictureRows& rows) { return cut_rows(decoded, request, rows); }));
            picture.put(component, c.x, c.y);
            EXPECT_EQ(differences(two_passes, read()), 0);
        }
    }
}

// Follows one ScreenPicture through its life: made once, put twice, released, then given two
// sources that yield nothing.
TEST_F(ScreenPictureTest, PutAgainWithoutMakingAgainAndFreedWhenReleased) {
    const RgbImage decoded = numbered_image(50, 30);
    ScreenPicture picture;
    ASSERT_TRUE(picture.make(component, [&](PictureRows& rows) {
        return cut_rows(decoded, PictureRequest{.width = 50}, rows);
    }));
    // Taken after make, so the check below covers the puts alone: they must reuse the image that
    // make created.
    const int created = image_calls::created;
    clear();
    picture.put(component, 20, 30);
    // The 50 by 30 pictures at (20, 30) and (90, 70) do not overlap and both fit the 160 by 120
    // canvas, so each can be compared in full.
    picture.put(component, 90, 70);
    EXPECT_EQ(image_calls::created, created);
    const Pixels twice = read();
    EXPECT_EQ(mismatches(twice, decoded, 20, 30), 0);
    EXPECT_EQ(mismatches(twice, decoded, 90, 70), 0);

    picture.release();
    EXPECT_TRUE(picture.empty());
    clear();
    // Putting an empty picture is allowed and draws nothing.
    picture.put(component, 20, 30);
    EXPECT_EQ(count_other_than(read(), ::Box{0, 0, canvas_w, canvas_h}, background), 0);

    // A source without rows leaves it empty; so does one whose part is empty.
    EXPECT_FALSE(picture.make(component, [](PictureRows&) { return false; }));
    EXPECT_TRUE(picture.empty());
    // The part begins at column 60 of a picture 50 wide, so no column of it is left and make must
    // report failure.
    EXPECT_FALSE(picture.make(component, [&](PictureRows& rows) {
        return cut_rows(decoded, PictureRequest{.width = 50, .part = orrery::Box{60, 0, 70, 5}},
                        rows);
    }));
    EXPECT_TRUE(picture.empty());
}

} // namespace
