// The message queues of threads: messages other threads sent, posted
// messages, the quit flag, and what the thread last retrieved (input waits
// in the system input queue until a thread takes it). Callers hold
// the lock.
#pragma once

#include "user/input/keyboard_layout.h"
#include "user/lock.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <unordered_map>

namespace tarn::user {

// A message sent by another thread, waiting for the owner of its window.
struct SendCompletion {
    bool finished = false;
    LRESULT result = 0;
};
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<SendCompletion> completion; // null: nobody waits (notify)
    DWORD sender = 0;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD thread);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    const DWORD thread;
    std::deque<SentMessage> sent;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    // Something arrived since the thread last looked at its queue; this is
    // what WaitMessage waits for.
    bool new_arrivals = false;
    KeyState keys{}; // as of the last input message the thread retrieved
    MSG last{};      // the last message retrieved (GetMessageTime, GetMessagePos)

    // Marks an arrival and wakes the thread if it waits.
    void wake();
    // Wakes the thread without marking an arrival (a send it waits on ended).
    void signal();
    int wake_fd() const { return wake_fd_; }
    void drain_wakes();

private:
    int wake_fd_ = -1; // an eventfd
};

// Every thread's queue, by thread id.
using QueueTable = std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;

ThreadQueue* find_queue(const UserLock& lock, DWORD thread);
// The queue of the thread that owns `hwnd`; null for an unknown window.
ThreadQueue* window_queue(const UserLock& lock, HWND hwnd);
// The calling thread's queue, made on first use. When the thread ends, its
// windows go with it and senders waiting on it are released.
ThreadQueue& current_queue(const UserLock& lock);

// Posts to `q` and wakes its thread. Fails with ERROR_NOT_ENOUGH_QUOTA when
// the queue already holds as many posted messages as the quota allows.
bool post_to(const UserLock& lock, ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam,
             LPARAM lParam);

// How many posted messages may wait in one queue: 10,000, as on Windows,
// unless the environment variable TARN_POST_QUOTA gives another positive
// number when the first message is posted.
size_t post_quota();
// For tests: another quota; 0 goes back to the configured one.
void set_post_quota(size_t quota);

} // namespace tarn::user
