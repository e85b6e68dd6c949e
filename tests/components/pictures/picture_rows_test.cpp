// Every picture source gives, a row at a time, exactly the part it makes
// whole: the placeholder, a picture already decoded, and the image source's
// placeholders, PPM files and decoded files.
#include "components/pictures/image_source.h"
#include "components/pictures/picture_part.h"
#include "components/pictures/placeholder.h"
#include "fixture_files.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

// Builds the part back from its rows, checking that they come in order,
// each once, inside the announced part.
class CollectedRows final : public PictureRows {
public:
    // Set before the rows are asked for, this makes begin turn the part down, so that any row sent
    // afterwards can be counted.
    bool refuse = false;
    int begins = 0;
    int rows_after_refusal = 0;
    PicturePart part;
    // The picture row expected next. It stays 0 until begin accepts a part and moves it to the
    // part's top.
    int64_t next_row = 0;
    bool rows_in_order = true;

    // Has to come before the first row: it stores the box that row checks against and sizes the
    // pixel buffer that row copies into. Returning false refuses the part.
    bool begin(const Box& box) override {
        ++begins;
        if (refuse) {
            return false;
        }
        box_ = box;
        part.left = box.left;
        part.top = box.top;
        part.image.width = static_cast<int32_t>(box.width());
        part.image.height = static_cast<int32_t>(box.height());
        part.image.pixels.resize(static_cast<size_t>(box.width() * box.height() * 3));
        next_row = box.top;
        return true;
    }

    // y counts rows of the whole picture, not of the part, and rgb must hold a full row of the
    // part, three bytes a pixel.
    void row(int64_t y, const uint8_t* rgb) override {
        if (refuse) {
            ++rows_after_refusal;
            return;
        }
        // Once false this stays false, so a single repeated, skipped or misplaced row fails the
        // whole part.
        rows_in_order = rows_in_order && y == next_row && y < box_.bottom;
        ++next_row;
        // A row outside the box has already been marked as wrong above; returning here keeps the
        // copy inside the pixel buffer.
        if (y < box_.top || y >= box_.bottom) {
            return;
        }
        // For a part 19 columns wide with its top at 5, a row takes 57 bytes and row 7 is copied
        // to offset (7 - 5) x 57 = 114.
        const size_t stride = static_cast<size_t>(box_.width()) * 3;
        std::memcpy(part.image.pixels.data() + static_cast<size_t>(y - box_.top) * stride, rgb,
                    stride);
    }

    // The order check catches gaps between rows, and the comparison with the bottom catches rows
    // missing at the end.
    bool complete() const { return rows_in_order && next_row == box_.bottom; }

private:
    Box box_;
};

// Two ways to get the same part of the same picture, whole or by rows. The callers' lambdas
// capture by reference, so a producer must not outlive the item or source it was made from.
struct Producer {
    const char* label;
    std::function<PicturePart(const PictureRequest&)> whole;
    std::function<bool(const PictureRequest&, PictureRows&)> rows;
};

// An edge beyond any picture. A source has to clip the box before it computes sizes from it,
// because three bytes for each of that many columns would overflow.
constexpr int64_t far = std::numeric_limits<int64_t>::max();

// Requests that scale up and down, resample the rows both ways, cut the
// part at each edge, and have odd widths; the last two lie outside.
const PictureRequest requests[] = {
    {.width = 37},
    {.width = 5},
    {.width = 1},
    {.width = 80, .height = 41},
    {.width = 23, .height = 3},
    {.width = 37, .part = Box{0, 0, 11, far}},                 // left edge only
    {.width = 37, .part = Box{30, 0, far, far}},               // right edge only
    {.width = 37, .height = 29, .part = Box{0, 0, far, 4}},    // top rows only
    {.width = 37, .height = 29, .part = Box{0, 25, far, far}}, // bottom rows only
    {.width = 61, .height = 17, .part = Box{-9, 5, 19, 13}},   // a window inside
    {.width = 37, .part = Box{37, 0, 50, 10}},                 // beyond the right edge
    {.width = 37, .part = Box{-5, -5, 0, 0}},                  // before the top-left corner
};

void expect_rows_match(const Producer& producer) {
    SCOPED_TRACE(producer.label);
    for (const PictureRequest& request : requests) {
        SCOPED_TRACE(std::to_string(request.width) + " x " + std::to_string(request.height) +
                     " part " + std::to_string(request.part.left) + "," +
                     std::to_string(request.part.top));
        const PicturePart whole = producer.whole(request);
        CollectedRows rows;
        const bool given = producer.rows(request, rows);
        // The rows must be refused exactly when the whole part is empty. This stops the test on a
        // mismatch, as the comparisons below need both results.
        ASSERT_EQ(given, whole.image.width != 0);
        if (!given) {
            EXPECT_EQ(rows.next_row, 0) << "no rows for an empty part";
            continue;
        }
        EXPECT_EQ(rows.begins, 1);
        EXPECT_TRUE(rows.complete());
        EXPECT_EQ(rows.part.left, whole.left);
        EXPECT_EQ(rows.part.top, whole.top);
        ASSERT_EQ(rows.part.image.width, whole.image.width);
        ASSERT_EQ(rows.part.image.height, whole.image.height);
        EXPECT_TRUE(rows.part.image.pixels == whole.image.pixels);

        // A refused part gets no rows.
        CollectedRows refusing;
        refusing.refuse = true;
        // A refusal comes back to the caller as false, the same answer as for an empty part.
        EXPECT_FALSE(producer.rows(request, refusing));
        EXPECT_EQ(refusing.rows_after_refusal, 0);
    }
}

TEST(PictureRowsTest, PlaceholderRowsAreThePlaceholderPart) {
    const MediaItem item{.name = "p", .path = "", .width = 640, .height = 400, .index = 7};
    // An index the seeds wrap on, and an item without width.
    const MediaItem odd{.name = "q", .path = "", .width = 0, .height = 3, .index = -3};
    // Both items go through the full list of requests, so the odd one is also scaled and cut at
    // each edge.
    for (const MediaItem* m : {&item, &odd}) {
        expect_rows_match({"placeholder",
                           [&](const PictureRequest& r) { return make_placeholder_part(*m, r); },
                           [&](const PictureRequest& r, PictureRows& rows) {
                               return placeholder_rows(*m, r, rows);
                           }});
    }
}

TEST(PictureRowsTest, CutRowsAreTheCutPart) {
    for (const int32_t width : {37, 5, 1, 80, 23, 61}) {
        const RgbImage picture = numbered_image(width, 29);
        std::vector<PictureRequest> same_width;
        // Cutting needs a picture of exactly the requested width, so each request is copied and
        // given this one while its height and part stay. That changes what the parts meet: the box
        // starting at column 30 is empty at width 5, and the one starting at column 37 lies inside
        // at width 80.
        for (PictureRequest r : requests) {
            r.width = width;
            same_width.push_back(r);
        }
        for (const PictureRequest& request : same_width) {
            const PicturePart whole = cut_part(picture, request);
            CollectedRows rows;
            // Refusal and emptiness must agree here too; only parts with pixels are compared
            // further.
            ASSERT_EQ(cut_rows(picture, request, rows), whole.image.width != 0) << width;
            if (whole.image.width != 0) {
                EXPECT_TRUE(rows.complete());
                EXPECT_EQ(rows.part.left, whole.left);
                EXPECT_EQ(rows.part.top, whole.top);
                EXPECT_TRUE(rows.part.image.pixels == whole.image.pixels) << width;
            }
        }
    }
    // A picture of another width than the request's gives nothing.
    CollectedRows rows;
    // The mismatch has to be noticed before begin is called, so the receiver never hears of a part
    // that will not come.
    EXPECT_FALSE(cut_rows(numbered_image(10, 4), PictureRequest{.width = 11}, rows));
    EXPECT_EQ(rows.begins, 0);
}

TEST(PictureRowsTest, ImageSourceRowsAreItsParts) {
    TempDir dir;
    const std::string ppm = dir.write("n.ppm", ppm_bytes(numbered_image(43, 27)));
    // One item for each way a picture can arise: generated for an empty path, read from a PPM
    // file, and decoded from a PNG and a turned JPEG.
    const MediaItem items[] = {
        {.name = "generated", .path = "", .width = 640, .height = 400, .index = 4},
        {.name = "n.ppm", .path = ppm, .width = 43, .height = 27},
        {.name = "rgba8.png", .path = fixture("rgba8.png"), .width = 19, .height = 29},
        {.name = "orient-6.jpg", .path = fixture("orient-6.jpg"), .width = 19, .height = 29},
    };
    for (const MediaItem& item : items) {
        // One source serves both calls, so the whole part and the rows are made with the same
        // background.
        const PictureSource source(item, Rgb{10, 200, 30});
        expect_rows_match(
            {item.name.c_str(), [&](const PictureRequest& r) { return source.part(r); },
             [&](const PictureRequest& r, PictureRows& rows) { return source.rows(r, rows); }});
    }
}

TEST(PictureRowsTest, FileStampFollowsTheFile) {
    TempDir dir;
    const std::string path = dir.write("a.ppm", ppm_bytes(numbered_image(3, 2)));
    const MediaItem item{.name = "a.ppm", .path = path, .width = 3, .height = 2};
    // Asking twice about an unchanged file must give equal stamps, or a stamp could not show that
    // the file is still the same.
    const FileStamp first = file_stamp(item);
    EXPECT_NE(first, FileStamp{});
    EXPECT_EQ(file_stamp(item), first);
    // The extra column adds 2 x 3 = 6 pixel bytes, so the difference need not rest on the
    // modification time, which two quick writes may share.
    dir.write("a.ppm", ppm_bytes(numbered_image(4, 2))); // another size
    EXPECT_NE(file_stamp(item), first);
    // An item without a path and one whose file is gone both give the default stamp, which the
    // first check shows to differ from a real file's.
    EXPECT_EQ(file_stamp(MediaItem{.name = "none", .path = ""}), FileStamp{});
    EXPECT_EQ(file_stamp(MediaItem{.name = "gone", .path = path + ".missing"}), FileStamp{});
}

} // namespace
