// The preview with its picture made off the loop: a paint never waits for a
// decode, shows what it had (or a placeholder) until the wanted picture is
// taken, never draws a picture that came for an older selection, and draws
// a taken picture exactly as the picture made in paint.
#include <gtest/gtest.h>

#include "components/pictures/preview_decoder.h"
#include "components/preview/image_preview.h"
#include "support/component_paint_test.h"
#include "support/solid_pictures.h"

#include <condition_variable>
#include <mutex>
#include <string>

using namespace orrery;
using namespace pictures_test;

namespace {

constexpr ::Box pilot_rect{740, 12, 1188, 430};
constexpr uint32_t placeholder = 0xC8C8C8; // the border colour without a theme
const uint32_t panel_surface = rgb_pixel(246, 248, 250);
// At zoom 1 a 64 x 40 picture fills 416 x 260 of the area, from (756, 89).
constexpr int centre_x = 756 + 208;
constexpr int centre_y = 89 + 130;

// Decodes as the pilot does, but holds each decode while closed.
class Gate {
public:
    RgbImage decode(const PreviewRequest& request) {
        {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        return decode_preview(request);
    }
    void set_open(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }
    void wait_started(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool open_ = false;
};

class PreviewDecoderPaintTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(use_fixed_font());
        place(preview, pilot_rect, "XImagePreview");
        for (int i = 0; i < 2; ++i) {
            const std::string name = "pic-" + std::to_string(i) + ".png";
            items[i] = MediaItem{.name = name,
                                 .path = dir.write(name, solid_png(64, 40, colour_of(i))),
                                 .width = 64,
                                 .height = 40,
                                 .index = i + 1};
        }
    }

    void TearDown() override {
        // A decode still held would keep the decoder's thread from joining.
        gate.set_open(true);
        preview.decoder = nullptr;
        PilotWindowPaintTest::TearDown();
    }

    // Paints, lets the decoder finish, takes its picture and paints again.
    void settle(PreviewDecoder& decoder) {
        preview.paint();
        decoder.wait_idle();
        EXPECT_TRUE(preview.take_finished());
        preview.paint();
    }

    TempDir dir;
    MediaItem items[2];
    XImagePreview preview;
    Gate gate;
    PreviewDecoder decoder{[] {},
                           [this](const PreviewRequest& request) { return gate.decode(request); }};
};

TEST_F(PreviewDecoderPaintTest, APictureThatArrivesAfterTheSelectionChangedIsNotDrawn) {
    preview.decoder = &decoder;
    preview.item = items[0];
    preview.paint(); // returns while the decode is held
    gate.wait_started(1);
    EXPECT_EQ(read()(centre_x, centre_y), placeholder);

    // The selection moves on before the loop hears of the first picture.
    preview.item = items[1];
    gate.set_open(true);
    decoder.wait_idle();
    EXPECT_FALSE(preview.take_finished());
    preview.paint();
    EXPECT_EQ(read()(centre_x, centre_y), placeholder);

    // That paint asked for the new selection, which comes next.
    decoder.wait_idle();
    EXPECT_TRUE(preview.take_finished());
    preview.paint();
    EXPECT_EQ(read()(centre_x, centre_y), colour_of(1).pixel());
}

TEST_F(PreviewDecoderPaintTest, ShowsWhatItHadUntilTheNewZoomIsMade) {
    gate.set_open(true);
    preview.decoder = &decoder;
    preview.item = items[0];
    settle(decoder);
    const uint32_t picture = colour_of(0).pixel();
    ASSERT_EQ(read()(centre_x, centre_y), picture);

    // Inside the picture at zoom 1, outside it at zoom 0.5 (208 x 130).
    const int edge_x = 756 + 10;
    const int edge_y = 89 + 10;
    gate.set_open(false);
    preview.zoom = 0.5;
    preview.paint();
    gate.wait_started(2);
    EXPECT_EQ(read()(edge_x, edge_y), picture); // the old picture where it was
    EXPECT_FALSE(preview.take_finished());

    gate.set_open(true);
    settle(decoder);
    const Pixels after = read();
    EXPECT_EQ(after(edge_x, edge_y), panel_surface);
    EXPECT_EQ(after(centre_x, centre_y), picture);
}

TEST_F(PreviewDecoderPaintTest, DrawsATakenPictureAsThePictureMadeInPaint) {
    gate.set_open(true);
    preview.item = items[1];
    for (const double zoom : {1.0, 0.3, 2.5}) {
        SCOPED_TRACE(zoom);
        preview.zoom = zoom;
        preview.decoder = nullptr;
        preview.paint();
        const Pixels made_in_paint = read();
        preview.decoder = &decoder;
        settle(decoder);
        const Pixels decoded = read();
        int differ = 0;
        for (int y = int(pilot_rect.top); y < int(pilot_rect.bottom); ++y) {
            for (int x = int(pilot_rect.left); x < int(pilot_rect.right); ++x) {
                differ += made_in_paint(x, y) != decoded(x, y);
            }
        }
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
