// The mutex of the subset's layers (GDI's lock, USER's lock).
//
// The layers are called from one thread far more often than from several,
// so the mutex is a single word: taking it when it is free costs one atomic
// instruction, releasing it when nobody waits another, and only a thread
// that finds it taken goes to the kernel (a futex, through std::atomic's
// wait and notify). It is not recursive: a holder that takes it again waits
// for ever. It is trivially destructible and constant-initialised, so one
// defined at namespace scope is usable before main and after it, by threads
// that outlive the static destructors.
#pragma once

#include <atomic>

namespace tarn::kernel {

class FutexMutex {
public:
    constexpr FutexMutex() = default;
    FutexMutex(const FutexMutex&) = delete;
    FutexMutex& operator=(const FutexMutex&) = delete;

    void lock() {
        int expected = unlocked;
        if (!state_.compare_exchange_strong(expected, locked, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
            wait_for_it();
        }
    }
    void unlock() {
        if (state_.exchange(unlocked, std::memory_order_release) == contended) {
            wake_one();
        }
    }

private:
    enum : int { unlocked, locked, contended }; // contended: locked, and someone may wait

    void wait_for_it();
    void wake_one();

    std::atomic<int> state_{unlocked};
};

} // namespace tarn::kernel
