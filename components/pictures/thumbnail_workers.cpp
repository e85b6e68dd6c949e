/*
 * A pool of threads that make thumbnails from a waiting list the owner replaces as a whole with
 * want. A job passes from waiting to running to finished under one mutex, which is released while
 * the picture is made. The owner collects results in batches with take_finished, and is woken only
 * when a batch begins.
 */
#include "components/pictures/thumbnail_workers.h"

#include <algorithm>
#include <csignal>
#include <pthread.h>

namespace orrery {

ThumbnailWorkers::ThumbnailWorkers(unsigned threads, Rgb background, DiskThumbnails* disk,
                                   std::function<void()> wake)
    : background_(background), disk_(disk), wake_(std::move(wake)) {
    threads = std::max(threads, 1u);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

ThumbnailWorkers::~ThumbnailWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped; a running one is completed before its thread sees
        // stopping_ and can be joined.
        waiting_.clear();
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

unsigned ThumbnailWorkers::default_threads() {
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void ThumbnailWorkers::want(std::vector<ThumbnailJob> jobs) {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        for (ThumbnailJob& job : jobs) {
            // A job that is running or whose result is not yet taken is not queued again, so
            // asking for the same tiles repeatedly does not repeat that work.
            const bool finished =
                std::any_of(finished_.begin(), finished_.end(),
                            [&](const FinishedThumbnail& done) { return done.key == job.key; });
            if (!finished && running_.count(job.key) == 0) {
                waiting_.push_back(std::move(job));
            }
        }
        if (waiting_.empty() && running_.empty()) {
            // Emptying the list can itself make the pool idle, with no worker left to announce it
            // to wait_idle.
            became_idle_.notify_all();
        }
    }
    work_ready_.notify_all();
}

std::vector<FinishedThumbnail> ThumbnailWorkers::take_finished() {
    std::lock_guard lock(mutex_);
    std::vector<FinishedThumbnail> taken;
    taken.swap(finished_);
    return taken;
}

bool ThumbnailWorkers::idle() const {
    std::lock_guard lock(mutex_);
    return waiting_.empty() && running_.empty();
}

void ThumbnailWorkers::wait_idle() const {
    std::unique_lock lock(mutex_);
    became_idle_.wait(lock, [&] { return waiting_.empty() && running_.empty(); });
}

void ThumbnailWorkers::run() {
    // Signals are the program's business, taken by its own threads.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        ThumbnailJob job = std::move(waiting_.front());
        waiting_.pop_front();
        running_.insert(job.key);
        lock.unlock();

        FinishedThumbnail done = make_thumbnail(job, background_, disk_);

        lock.lock();
        // Leaving running_ and entering finished_ happen under one lock, so want finds the key in
        // one or the other.
        running_.erase(job.key);
        // take_finished empties the whole batch, so one wake covers what is added before it: three
        // results finished before a take give one call, and the next result after it gives
        // another.
        const bool first_of_batch = finished_.empty();
        finished_.push_back(std::move(done));
        if (waiting_.empty() && running_.empty()) {
            became_idle_.notify_all();
        }
        if (first_of_batch && wake_) {
            // Called without the lock: the loop may be taking the batch.
            lock.unlock();
            wake_();
            lock.lock();
        }
    }
}

} // namespace orrery
