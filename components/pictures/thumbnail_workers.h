// A pool of threads that make thumbnails off the event loop.
//
// The owner says, on every paint, which thumbnails it still wants, most
// urgent first (the visible tiles of the newest scroll position); that list
// replaces whatever was waiting, so work for tiles scrolled away is dropped
// and a thumbnail being made keeps its thread. Finished thumbnails collect
// until the owner takes them; the first one of a batch calls `wake`, from
// a worker thread, so the loop learns of them without polling.
#pragma once

#include "components/pictures/thumbnail_job.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace orrery {

class ThumbnailWorkers {
public:
    // `threads` workers (at least 1); `disk` may be null and must outlive
    // the pool. `wake` must be safe to call from any thread.
    ThumbnailWorkers(unsigned threads, Rgb background, DiskThumbnails* disk,
                     std::function<void()> wake);
    // Drops what waits, lets running jobs finish, joins the threads.
    ~ThumbnailWorkers();
    ThumbnailWorkers(const ThumbnailWorkers&) = delete;
    ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

    // Replaces the waiting jobs by `jobs`, first most urgent. Jobs whose key
    // is being made or is finished but not yet taken are left out.
    void want(std::vector<ThumbnailJob> jobs);

    // Everything finished since the last call, in order of completion.
    std::vector<FinishedThumbnail> take_finished();

    // True when nothing waits and nothing is being made.
    bool idle() const;

    // Blocks until idle() (for a capture that must show every tile decoded).
    void wait_idle() const;

    // One thread per processor, as the system reports them.
    static unsigned default_threads();

private:
    void run();

    Rgb background_;
    DiskThumbnails* disk_;
    std::function<void()> wake_;

    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    mutable std::condition_variable became_idle_;
    std::deque<ThumbnailJob> waiting_;
    std::unordered_set<std::string> running_;
    std::vector<FinishedThumbnail> finished_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace orrery
