// The layer's recursive lock: nested takes by the holder, exclusion between
// threads, and a holder that lets go while it waits.
#include "display/lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tarn::xlayer {
namespace {

// Three takes, counting the try_lock, need three releases. After two of them the other thread must
// still be waiting, and the third lets it in.
TEST(LayerLock, TheHolderTakesItAgainAndOthersWaitForTheOutermostRelease) {
    LayerMutex mutex;
    mutex.lock();
    mutex.lock();
    EXPECT_TRUE(mutex.try_lock());

    std::atomic<bool> other_took{false};
    std::thread other([&] {
        EXPECT_FALSE(mutex.try_lock());
        mutex.lock();
        other_took = true;
        mutex.unlock();
    });
    mutex.unlock();
    mutex.unlock();
    // Time for the other thread to get in, should the lock have opened too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(other_took) << "one release is still owed";
    mutex.unlock();
    other.join();
    EXPECT_TRUE(other_took);
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
}

// The counters are plain variables guarded by the lock alone. Two threads inside at once would
// make `inside` reach 2 or lose steps of `counter`, which has to end at 80000.
TEST(LayerLock, ThreadsNeverHoldItTogether) {
    LayerMutex mutex;
    int inside = 0;
    long counter = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                std::unique_lock<LayerMutex> outer(mutex);
                // The inner take must not open the lock when it is released ahead of the outer
                // one.
                std::unique_lock<LayerMutex> nested(mutex);
                overlapped = overlapped || ++inside != 1;
                ++counter;
                --inside;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, 4 * 20000);
}

TEST(LayerLock, AWaiterThatLetsGoLetsAnotherThreadIn) {
    LayerMutex mutex;
    LayerLock lock(mutex);
    std::atomic<bool> done{false};
    std::thread other([&] {
        LayerLock theirs(mutex);
        done = true;
    });
    lock.unlock(); // as the event pump does while it waits for messages
    // Joining before taking the lock back is the test: had the unlock not let go, the other thread
    // could never finish.
    other.join();
    lock.lock();
    EXPECT_TRUE(done);
}

} // namespace
} // namespace tarn::xlayer
