/*
 * Carries messages between threads and hands back their results. deliver calls the procedure
 * directly for the caller's own windows; otherwise it queues a SentMessage on the owner's queue,
 * and the owner runs it in run_sent_messages. The two sides share a SendCompletion, written under
 * the lock and followed by a signal to the sender. Window procedures run with the lock released,
 * since they may call back into functions that take it.
 */
#include "user/messages/sent_messages.h"

#include "user/messages/queue.h"
#include "user/windows/window_list.h"

#include <cerrno>
#include <poll.h>

namespace tarn::user {

bool run_sent_messages() {
    UserLock lock;
    ThreadQueue& q = current_queue(lock);
    bool ran = false;
    while (!q.sent.empty()) {
        // Taken off the queue before it runs, so a procedure that itself sends and waits, and so
        // re-enters this loop, does not run it twice.
        SentMessage m = std::move(q.sent.front());
        q.sent.pop_front();
        const Window* w = find_window(lock, m.hwnd);
        // The window may have gone since the send; the sender then gets 0. The procedure is copied
        // because `w` must not be used once the lock is released.
        const WNDPROC proc = w ? w->proc : nullptr;
        lock.unlock();
        const LRESULT result = proc ? proc(m.hwnd, m.message, m.wParam, m.lParam) : 0;
        lock.lock();
        if (m.completion) {
            m.completion->finished = true;
            m.completion->result = result;
            // Looked up by id, as the sending thread may have ended in the meantime.
            if (ThreadQueue* sender = find_queue(lock, m.sender)) {
                sender->signal();
            }
        }
        ran = true;
    }
    return ran;
}

namespace {

enum class Wait { for_result, no };

// Runs the procedure here, or hands the message to the window's thread and,
// when asked to, waits for its result. The result is 0 when the window is
// unknown, its thread has gone, or nobody waits.
LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Wait wait) {
    UserLock lock;
    const Window* w = window_or_fail(lock, hwnd);
    if (!w) {
        return 0;
    }
    ThreadQueue& me = current_queue(lock);
    // A direct call skips the queue, so it runs ahead of messages already waiting in `sent`.
    if (w->thread == me.thread) {
        const WNDPROC proc = w->proc;
        lock.unlock();
        return proc(hwnd, message, wParam, lParam);
    }
    ThreadQueue* target = find_queue(lock, w->thread);
    if (!target) {
        return 0;
    }
    // Shared, so the result has a place to live whichever side lets go first.
    std::shared_ptr<SendCompletion> completion;
    if (wait == Wait::for_result) {
        completion = std::make_shared<SendCompletion>();
    }
    target->sent.push_back(SentMessage{hwnd, message, wParam, lParam, completion, me.thread});
    target->wake();
    if (!completion) {
        return 0;
    }
    // `me` stays valid while we wait: only this thread removes its queue.
    while (!completion->finished) {
        if (!me.sent.empty()) {
            // run_sent_messages takes the lock itself.
            lock.unlock();
            run_sent_messages();
            lock.lock();
            continue;
        }
        // Drained while the lock is still held: a completion or send that follows the unlock
        // writes to the eventfd again, so the poll below returns at once instead of missing it. A
        // post whose wake is swallowed here still has new_arrivals set.
        me.drain_wakes();
        if (completion->finished || !me.sent.empty()) {
            continue;
        }
        lock.unlock();
        pollfd p{me.wake_fd(), POLLIN, 0};
        // A signal handler may interrupt the poll; that is no reason to look at the queue.
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        lock.lock();
    }
    return completion->result;
}

} // namespace

LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return deliver(hwnd, message, wParam, lParam, Wait::for_result);
}

void send_notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    deliver(hwnd, message, wParam, lParam, Wait::no);
}

} // namespace tarn::user
