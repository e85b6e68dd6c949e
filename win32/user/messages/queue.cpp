/*
 * Makes, finds and removes the per-thread message queues, which live in one table in the shared
 * user state and are reached under the user lock. A thread's first current_queue call adds its
 * queue; a thread-local object takes it out again as the thread ends and releases the senders
 * waiting on it. Posting appends a message, marks an arrival and writes to the queue's eventfd, on
 * which a sleeping thread can poll.
 */
#include "user/messages/queue.h"
#include "user/state.h"

#include "user/input/cursor.h"
#include "user/windows/window_list.h"

#include <cerrno>
#include <cstdlib>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>

namespace tarn::user {

ThreadQueue::ThreadQueue(DWORD thread_id) : thread(thread_id) {
    // Non-blocking, because drain_wakes reads until a read fails; a blocking descriptor would hang
    // it there.
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ThreadQueue::~ThreadQueue() {
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

void ThreadQueue::wake() {
    new_arrivals = true;
    signal();
}

// Signals add up in the eventfd's counter, so several before the next drain cause one wake, and
// one sent before the thread starts to poll is not lost.
void ThreadQueue::signal() {
    const uint64_t one = 1;
    // The counter cannot overflow in practice; a failed write only means
    // the thread is already due to wake.
    [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof one);
}

void ThreadQueue::drain_wakes() {
    uint64_t count;
    // A read takes the whole counter and resets it to 0, so the next one fails and ends the loop.
    // new_arrivals is left as it is.
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
}

namespace {

// When a thread ends, its windows go with it. No messages are sent: there is
// no thread left to run the window procedures. Messages other threads are
// waiting on complete with 0.
void release_thread(DWORD thread) {
    UserLock lock;
    remove_thread_windows(lock, thread);
    const auto q = user_state(lock).queues.find(thread);
    if (q == user_state(lock).queues.end()) {
        return;
    }
    // The lock is held from here through the erase, so no sender can add a message that this loop
    // would miss.
    for (SentMessage& m : q->second->sent) {
        if (m.completion) {
            m.completion->finished = true;
            if (ThreadQueue* sender = find_queue(lock, m.sender)) {
                sender->signal();
            }
        }
    }
    user_state(lock).queues.erase(q);
}

struct QueueRelease {
    DWORD thread = 0;
    ~QueueRelease() {
        if (thread) {
            release_thread(thread);
        }
    }
};

} // namespace

ThreadQueue* find_queue(const UserLock& lock, DWORD thread) {
    const auto it = user_state(lock).queues.find(thread);
    return it == user_state(lock).queues.end() ? nullptr : it->second.get();
}

ThreadQueue* window_queue(const UserLock& lock, HWND hwnd) {
    const Window* w = find_window(lock, hwnd);
    return w ? find_queue(lock, w->thread) : nullptr;
}

ThreadQueue& current_queue(const UserLock& lock) {
    const DWORD thread = GetCurrentThreadId();
    if (ThreadQueue* q = find_queue(lock, thread)) {
        return *q;
    }
    // Built on the thread's first pass through here and destroyed when the thread ends, which is
    // what runs release_thread.
    thread_local QueueRelease release;
    release.thread = thread;
    auto q = std::make_shared<ThreadQueue>(thread);
    // The queue lives on the heap, so this reference outlasts both the move and any rehash of the
    // table.
    ThreadQueue& ref = *q;
    user_state(lock).queues.emplace(thread, std::move(q));
    return ref;
}

namespace {

constexpr size_t default_post_quota = 10000;

size_t configured_post_quota() {
    const char* text = std::getenv("TARN_POST_QUOTA");
    if (!text || !*text) {
        return default_post_quota;
    }
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success.
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // "500" gives 500; "12x" stops at the x, "0" is not positive, and both give 10000. strtoull
    // would wrap "-5" to a huge number, hence the test for a leading minus.
    const bool valid = *end == 0 && errno == 0 && value > 0 && text[0] != '-';
    return valid ? static_cast<size_t>(value) : default_post_quota;
}

size_t quota_override = 0;

} // namespace

size_t post_quota() {
    // The environment is read on the first call only, even if an override is set by then.
    static const size_t configured = configured_post_quota();
    return quota_override ? quota_override : configured;
}

void set_post_quota(size_t quota) {
    quota_override = quota;
}

bool post_to(const UserLock& lock, ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam,
             LPARAM lParam) {
    // With a quota of 3, the fourth waiting message is refused. Messages in `sent` do not count.
    if (q.posted.size() >= post_quota()) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    // Time and cursor position are those of the post, not of the later retrieval.
    q.posted.push_back(
        MSG{hwnd, message, wParam, lParam, GetTickCount(), user_state(lock).cursor.position});
    q.wake();
    return true;
}

} // namespace tarn::user
