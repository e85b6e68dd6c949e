#include "gdi/lock.h"

namespace tarn::gdi {

constinit GdiMutex gdi_mutex_instance;

void GdiMutex::wait_for_it() {
    // Marking the lock contended makes its holder wake a waiter on release;
    // a thread that takes it this way keeps it marked, since others may wait.
    while (state_.exchange(contended, std::memory_order_acquire) != unlocked) {
        state_.wait(contended, std::memory_order_relaxed);
    }
}

void GdiMutex::wake_one() {
    state_.notify_one();
}

} // namespace tarn::gdi
