#include "kernel/futex_mutex.h"

namespace tarn::kernel {

void FutexMutex::wait_for_it() {
    // Marking the mutex contended makes its holder wake a waiter on release;
    // a thread that takes it this way keeps it marked, since others may wait.
    while (state_.exchange(contended, std::memory_order_acquire) != unlocked) {
        state_.wait(contended, std::memory_order_relaxed);
    }
}

void FutexMutex::wake_one() {
    state_.notify_one();
}

} // namespace tarn::kernel
