#include "user/state.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tarn::user {

ThreadQueue::ThreadQueue(DWORD thread_id) : thread(thread_id) {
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

void ThreadQueue::signal() {
    const uint64_t one = 1;
    // The counter cannot overflow in practice; a failed write only means
    // the thread is already due to wake.
    [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof one);
}

void ThreadQueue::drain_wakes() {
    uint64_t count;
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
}

State& state() {
    // Never destroyed: threads that end after main may still release their
    // queues into it.
    static State* s = new State;
    return *s;
}

Window* find_window(State& s, HWND hwnd) {
    const auto it = s.windows.find(hwnd);
    return it == s.windows.end() ? nullptr : it->second.get();
}

ThreadQueue* find_queue(State& s, DWORD thread) {
    const auto it = s.queues.find(thread);
    return it == s.queues.end() ? nullptr : it->second.get();
}

namespace {

// When a thread ends, its windows go with it. No messages are sent: there is
// no thread left to run the window procedures. Messages other threads are
// waiting on complete with 0.
void release_thread(DWORD thread) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto it = s.windows.begin(); it != s.windows.end();) {
        Window& w = *it->second;
        if (w.thread != thread) {
            ++it;
            continue;
        }
        HWND hwnd = w.handle;
        --w.window_class->windows;
        std::erase(s.z_order, hwnd);
        for (HWND* slot : {&s.active, &s.focus, &s.capture}) {
            if (*slot == hwnd) {
                *slot = nullptr;
            }
        }
        it = s.windows.erase(it);
    }
    if (s.window_owner == thread) {
        // Quit signals go on to a thread that still has windows, if any.
        s.window_owner = s.windows.empty() ? 0 : s.windows.begin()->second->thread;
    }
    const auto q = s.queues.find(thread);
    if (q == s.queues.end()) {
        return;
    }
    for (SentMessage& m : q->second->sent) {
        if (m.completion) {
            m.completion->finished = true;
            if (ThreadQueue* sender = find_queue(s, m.sender)) {
                sender->signal();
            }
        }
    }
    s.queues.erase(q);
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

ThreadQueue& current_queue(State& s) {
    const DWORD thread = GetCurrentThreadId();
    if (ThreadQueue* q = find_queue(s, thread)) {
        return *q;
    }
    thread_local QueueRelease release;
    release.thread = thread;
    auto q = std::make_shared<ThreadQueue>(thread);
    ThreadQueue& ref = *q;
    s.queues.emplace(thread, std::move(q));
    return ref;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool post_locked(State& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadQueue* q = nullptr;
    if (!hwnd) {
        q = &current_queue(s);
    } else if (Window* w = find_window(s, hwnd)) {
        q = find_queue(s, w->thread);
    }
    if (!q) {
        return false;
    }
    q->posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), s.cursor});
    q->wake();
    return true;
}

bool run_sent_messages() {
    State& s = state();
    Lock lock(s.mutex);
    ThreadQueue& q = current_queue(s);
    bool ran = false;
    while (!q.sent.empty()) {
        SentMessage m = std::move(q.sent.front());
        q.sent.pop_front();
        const Window* w = find_window(s, m.hwnd);
        const WNDPROC proc = w ? w->proc : nullptr;
        lock.unlock();
        const LRESULT result = proc ? proc(m.hwnd, m.message, m.wParam, m.lParam) : 0;
        lock.lock();
        if (m.completion) {
            m.completion->finished = true;
            m.completion->result = result;
            if (ThreadQueue* sender = find_queue(s, m.sender)) {
                sender->signal();
            }
        }
        ran = true;
    }
    return ran;
}

namespace {

// Hands the message to the window's thread; returns the completion to wait
// on (null for a notification), or nothing when the window is gone.
LRESULT deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait) {
    State& s = state();
    Lock lock(s.mutex);
    Window* w = find_window(s, hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ThreadQueue& me = current_queue(s);
    if (w->thread == me.thread) {
        const WNDPROC proc = w->proc;
        lock.unlock();
        return proc(hwnd, message, wParam, lParam);
    }
    ThreadQueue* target = find_queue(s, w->thread);
    if (!target) {
        return 0;
    }
    std::shared_ptr<SendCompletion> completion;
    if (wait) {
        completion = std::make_shared<SendCompletion>();
    }
    target->sent.push_back(SentMessage{hwnd, message, wParam, lParam, completion, me.thread});
    target->wake();
    if (!wait) {
        return 0;
    }
    // Wait for the owner, running what is sent to us meanwhile so that two
    // threads sending to each other do not deadlock.
    const std::shared_ptr<ThreadQueue> keep = s.queues.at(me.thread);
    while (!completion->finished) {
        if (!keep->sent.empty()) {
            lock.unlock();
            run_sent_messages();
            lock.lock();
            continue;
        }
        keep->drain_wakes();
        if (completion->finished || !keep->sent.empty()) {
            continue;
        }
        lock.unlock();
        pollfd p{keep->wake_fd(), POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        lock.lock();
    }
    return completion->result;
}

} // namespace

LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return deliver(hwnd, message, wParam, lParam, true);
}

void send_notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    deliver(hwnd, message, wParam, lParam, false);
}

} // namespace tarn::user
