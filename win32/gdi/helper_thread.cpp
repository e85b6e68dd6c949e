#include "gdi/helper_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>

namespace tarn::gdi {
namespace {

using Clock = std::chrono::steady_clock;

// A helper waits a little while busy after each job, as the next large job
// of a frame usually follows within a fraction of a millisecond; then it
// sleeps.
constexpr auto busy_wait = std::chrono::microseconds(300);

struct Helper {
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<const std::function<void(int)>*> job{nullptr};
    std::atomic<bool> done{false};
    bool started = false;
    bool available = false;
};

// Never destroyed: the helper may still wait on it while the process ends.
Helper* helper = new Helper;

void serve(Helper* h) {
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        const auto until = Clock::now() + busy_wait;
        while (!(work = h->job.load(std::memory_order_acquire)) && Clock::now() < until) {
        }
        if (!work) {
            std::unique_lock lock(h->mutex);
            h->wake.wait(lock, [h] { return h->job.load(std::memory_order_acquire) != nullptr; });
            work = h->job.load(std::memory_order_acquire);
        }
        (*work)(0);
        h->job.store(nullptr, std::memory_order_relaxed);
        h->done.store(true, std::memory_order_release);
    }
}

// A child made by fork has no helper thread, and the copied state may show
// the parent's helper waiting or a job in progress: the child makes its
// state afresh in the same place, without destroying the copy (whose waiter
// does not exist here, so destroying it would wait for ever), and starts its
// own helper when it needs one.
void forget_helper_after_fork() {
    new (helper) Helper;
}

bool start_helper(Helper& h) {
    h.started = true;
    if (std::thread::hardware_concurrency() < 2) {
        return false;
    }
    static const bool fork_handled =
        pthread_atfork(nullptr, nullptr, forget_helper_after_fork) == 0;
    if (!fork_handled) {
        return false;
    }
    try {
        std::thread(serve, &h).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace

void run_in_two_halves(const std::function<void(int half)>& work) {
    Helper& h = *helper;
    if (!h.started) {
        h.available = start_helper(h);
    }
    if (!h.available) {
        work(0);
        work(1);
        return;
    }
    h.done.store(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(h.mutex);
        h.job.store(&work, std::memory_order_release);
    }
    h.wake.notify_one();
    work(1);
    while (!h.done.load(std::memory_order_acquire)) {
    }
}

} // namespace tarn::gdi
