// The one recursive lock over all of the layer's state.
//
// Every public call that touches layer state holds it from entry to exit.
// It is recursive because layer calls nest: the message pump dispatches
// window messages whose handling interns atoms and queues events, and
// XCreateGC applies its values through XChangeGC.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex> // std::unique_lock

namespace tarn::xlayer {

// A recursive mutex whose nested takes cost no atomic operation: the owner
// is recognised by a per-thread token, and only the outermost take and
// release touch the lock word (one atomic instruction each when nobody
// waits; waiters sleep in the kernel). Meets the Lockable requirements.
class LayerMutex {
public:
    void lock() {
        const uintptr_t self = thread_token();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        take();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    bool try_lock() {
        const uintptr_t self = thread_token();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return true;
        }
        uint32_t expected = 0;
        if (!word_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
            return false;
        }
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
        return true;
    }

    // Only by the thread that holds it.
    void unlock() {
        if (--depth_ == 0) {
            owner_.store(0, std::memory_order_relaxed);
            release();
        }
    }

    // How many takes of this thread hold the mutex: 0 when another thread,
    // or none, holds it.
    unsigned depth_in_this_thread() const {
        return owner_.load(std::memory_order_relaxed) == thread_token() ? depth_ : 0;
    }

private:
    // Only this thread ever stores its own token, and it clears it before it
    // lets go of the mutex, so another thread can never read it as its own.
    static uintptr_t thread_token() {
        static thread_local const char token = 0;
        return reinterpret_cast<uintptr_t>(&token);
    }

    // The lock word: 0 free, 1 held, 2 held with threads (maybe) waiting.
    void take() {
        uint32_t state = 0;
        if (word_.compare_exchange_strong(state, 1, std::memory_order_acquire)) {
            return;
        }
        if (state != 2) {
            state = word_.exchange(2, std::memory_order_acquire);
        }
        while (state != 0) {
            word_.wait(2, std::memory_order_relaxed);
            state = word_.exchange(2, std::memory_order_acquire);
        }
    }

    void release() {
        if (word_.fetch_sub(1, std::memory_order_release) != 1) {
            word_.store(0, std::memory_order_release);
            word_.notify_one();
        }
    }

    std::atomic<uint32_t> word_{0};
    std::atomic<uintptr_t> owner_{0};
    unsigned depth_ = 0; // written only by the owner
};

inline LayerMutex& layer_mutex() {
    static LayerMutex mutex;
    return mutex;
}

// Held for its scope; unlock() and lock() let a caller wait without it.
using LayerLock = std::unique_lock<LayerMutex>;

inline LayerLock lock_layer() {
    return LayerLock(layer_mutex());
}

} // namespace tarn::xlayer
