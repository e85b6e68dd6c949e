// The one lock that guards every GDI object and device context. Every public
// GDI function takes it once for its whole duration and calls no other public
// GDI function while it holds it.
//
// GDI is called from one thread far more often than from several, so the
// lock is a single word: taking it when it is free costs one atomic
// instruction, releasing it when nobody waits another, and only a thread
// that finds it taken goes to the kernel (a futex, through std::atomic's
// wait and notify).
#pragma once

#include <atomic>
#include <mutex>

namespace tarn::gdi {

class GdiMutex {
public:
    constexpr GdiMutex() = default;
    GdiMutex(const GdiMutex&) = delete;
    GdiMutex& operator=(const GdiMutex&) = delete;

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

// Trivially destructible, so it outlives every thread that may still draw
// while the process ends.
extern constinit GdiMutex gdi_mutex_instance;

inline GdiMutex& gdi_mutex() {
    return gdi_mutex_instance;
}

using GdiLock = std::lock_guard<GdiMutex>;

} // namespace tarn::gdi
