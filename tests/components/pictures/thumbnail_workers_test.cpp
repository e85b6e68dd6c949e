// The decode workers: everything asked for is made and handed over with a
// wake-up; a new request drops what still waits.
#include "components/pictures/thumbnail_workers.h"
#include "support/solid_pictures.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

std::vector<ThumbnailJob> jobs_for(const std::vector<std::string>& paths, int32_t width) {
    std::vector<ThumbnailJob> jobs;
    for (const std::string& path : paths) {
        jobs.push_back(
            ThumbnailJob{path + "@" + std::to_string(width),
                         MediaItem{.name = path, .path = path, .width = 32, .height = 32}, width});
    }
    return jobs;
}

std::set<std::string> keys_of(const std::vector<FinishedThumbnail>& finished) {
    std::set<std::string> keys;
    for (const FinishedThumbnail& done : finished) {
        keys.insert(done.key);
    }
    return keys;
}

// A JPEG slow enough to decode that a worker is surely still busy with it
// when the test speaks next: 6000 x 6000 grey.
std::string slow_jpeg() {
    return encoded_jpeg(6000, 6000, 1, 75, [](int, JSAMPLE* row) {
        for (int x = 0; x < 6000; ++x) {
            row[x] = JSAMPLE(x * 7);
        }
    });
}

} // namespace

TEST(ThumbnailWorkersTest, MakesEverythingAskedForAndWakesTheOwner) {
    TempDir dir;
    const std::vector<std::string> paths = solid_pictures(dir, 20);
    std::atomic<int> wakes{0};
    ThumbnailWorkers workers(4, white_background, nullptr, [&] { ++wakes; });
    std::vector<ThumbnailJob> jobs = jobs_for(paths, 16);
    jobs.push_back(ThumbnailJob{
        "missing@16", MediaItem{.name = "missing", .path = dir.path() / "missing.png"}, 16});
    workers.want(jobs);
    workers.wait_idle();
    EXPECT_TRUE(workers.idle());
    EXPECT_GE(wakes.load(), 1);
    const std::vector<FinishedThumbnail> finished = workers.take_finished();
    ASSERT_EQ(finished.size(), 21u);
    for (const FinishedThumbnail& done : finished) {
        if (done.key == "missing@16") {
            EXPECT_EQ(done.image.width, 0);
            EXPECT_NE(done.error, "");
            continue;
        }
        EXPECT_EQ(done.error, "");
        EXPECT_EQ(done.image.width, 16);
        EXPECT_EQ(done.image.height, 16);
        // The picture's own colour.
        const size_t i = std::stoul(done.key.substr(done.key.rfind("pic-") + 4)) - 1;
        EXPECT_EQ(done.image.pixels[0], colour_of(int(i)).red) << done.key;
    }
    EXPECT_TRUE(workers.take_finished().empty());
    // Asking again for what was taken makes it again; asking twice at once
    // makes it once.
    workers.want(jobs_for({paths[0]}, 16));
    workers.want(jobs_for({paths[0]}, 16));
    workers.wait_idle();
    EXPECT_EQ(workers.take_finished().size(), 1u);
}

TEST(ThumbnailWorkersTest, ANewRequestDropsTheWorkStillWaiting) {
    TempDir dir;
    const std::string slow = dir.write("slow.jpg", slow_jpeg());
    const std::vector<std::string> scrolled_away = solid_pictures(dir, 10);
    TempDir other;
    const std::vector<std::string> in_view = solid_pictures(other, 5);

    ThumbnailWorkers workers(1, white_background, nullptr, [] {});
    std::vector<ThumbnailJob> first = jobs_for({slow}, 64);
    for (ThumbnailJob& job : jobs_for(scrolled_away, 64)) {
        first.push_back(job);
    }
    workers.want(first);
    // The one worker is busy with the slow file now (or has not started):
    // the scrolled-away pictures still wait and are dropped.
    workers.want(jobs_for(in_view, 64));
    workers.wait_idle();
    const std::set<std::string> made = keys_of(workers.take_finished());
    for (const ThumbnailJob& job : jobs_for(in_view, 64)) {
        EXPECT_EQ(made.count(job.key), 1u) << job.key;
    }
    for (const ThumbnailJob& job : jobs_for(scrolled_away, 64)) {
        EXPECT_EQ(made.count(job.key), 0u) << job.key;
    }
}
