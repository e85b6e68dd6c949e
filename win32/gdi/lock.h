// The one lock that guards every GDI object and device context, and GDI's
// state. Every public GDI function takes it once for its whole duration and
// calls no other public GDI function while it holds it: the lock is not
// recursive. Taking it when it is free costs one atomic instruction,
// releasing it when nobody waits another (see kernel/futex_mutex.h).
#pragma once

#include "kernel/futex_mutex.h"

namespace tarn::gdi {

// Trivially destructible, so it outlives every thread that may still draw
// while the process ends.
extern constinit kernel::FutexMutex gdi_mutex;

// Holding GDI's lock, for the scope of the object. Functions that need the
// lock held take one by reference, so they cannot be called without it.
class GdiLock {
public:
    GdiLock() { gdi_mutex.lock(); }
    ~GdiLock() { gdi_mutex.unlock(); }
    GdiLock(const GdiLock&) = delete;
    GdiLock& operator=(const GdiLock&) = delete;
};

} // namespace tarn::gdi
