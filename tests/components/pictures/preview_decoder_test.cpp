// The preview's decoding thread: the newest request wins, a picture made for
// a request that was replaced is never handed over, and a finished picture
// wakes the loop once.
#include "components/pictures/preview_decoder.h"
#include "support/solid_pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

PreviewRequest request_for(const std::string& path, int32_t width) {
    return PreviewRequest{MediaItem{.name = path, .path = path, .width = 32, .height = 32}, width,
                          white_background};
}

// A decode that records what it was asked for and, while closed, holds
// every call until it is opened.
class Gate {
public:
    RgbImage decode(const PreviewRequest& request) {
        std::unique_lock lock(mutex_);
        asked_.push_back(request.item.path + "@" + std::to_string(request.width));
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        RgbImage image;
        image.width = request.width;
        image.height = 1;
        image.pixels.assign(size_t(request.width) * 3, 0);
        return image;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until `count` decodes have started.
    void wait_started(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return asked_.size() >= count; });
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> asked_;
    bool open_ = false;
};

TEST(PreviewDecoder, TheNewestRequestWinsAndAReplacedPictureIsNeverHandedOver) {
    Gate gate;
    std::atomic<int> wakes{0};
    PreviewDecoder decoder([&] { ++wakes; },
                           [&](const PreviewRequest& request) { return gate.decode(request); });
    decoder.want(request_for("a.png", 100));
    gate.wait_started(1); // a.png is being made and held
    EXPECT_FALSE(decoder.idle());
    decoder.want(request_for("b.png", 100)); // replaced before it starts
    decoder.want(request_for("a.png", 125)); // the same file at another zoom
    gate.open();
    decoder.wait_idle();
    // b.png was never made; a.png at 100 was made but not handed over.
    EXPECT_EQ(gate.asked(), (std::vector<std::string>{"a.png@100", "a.png@125"}));
    std::optional<PreviewPicture> finished = decoder.take_finished();
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(same_request(finished->request, request_for("a.png", 125)));
    EXPECT_EQ(finished->image.width, 125);
    EXPECT_FALSE(decoder.take_finished().has_value()); // handed over once
    EXPECT_EQ(wakes.load(), 1);
}

TEST(PreviewDecoder, AFinishedPictureNotTakenIsDroppedByANewRequest) {
    Gate gate;
    gate.open();
    PreviewDecoder decoder([] {},
                           [&](const PreviewRequest& request) { return gate.decode(request); });
    decoder.want(request_for("a.png", 100));
    decoder.wait_idle();
    decoder.want(request_for("a.png", 100)); // already made: nothing more to do
    EXPECT_TRUE(decoder.idle());
    decoder.want(request_for("b.png", 100));
    decoder.wait_idle();
    const std::optional<PreviewPicture> finished = decoder.take_finished();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->request.item.path, "b.png");
    EXPECT_EQ(gate.asked(), (std::vector<std::string>{"a.png@100", "b.png@100"}));
}

TEST(PreviewDecoder, MakesTheFilesPictureAtTheRequestedWidth) {
    TempDir dir;
    const std::string path = dir.write("red.png", solid_png(40, 20, Colour{200, 10, 20}));
    PreviewDecoder decoder([] {});
    decoder.want(
        PreviewRequest{MediaItem{.name = "red.png", .path = path, .width = 40, .height = 20}, 80,
                       white_background});
    decoder.wait_idle();
    const std::optional<PreviewPicture> finished = decoder.take_finished();
    ASSERT_TRUE(finished.has_value());
    ASSERT_EQ(finished->image.width, 80);
    ASSERT_EQ(finished->image.height, 40);
    const uint8_t* centre = finished->image.pixels.data() + (20 * 80 + 40) * 3;
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 10);
    EXPECT_EQ(centre[2], 20);
}

} // namespace
