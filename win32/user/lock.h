// The window manager's one lock. It guards every record of USER's state
// (windows and classes, queues, input, focus and capture, the cursor, DCs).
// It is never held while a window procedure runs: callers copy what they
// need, unlock, call, and look the window up again afterwards (the
// procedure may have destroyed it). Host notifications are made with it held.
// It is GDI's kind of mutex (kernel/futex_mutex.h): one atomic instruction
// to take when free, not recursive.
#pragma once

#include "kernel/futex_mutex.h"

#include <windows.h>

#include <mutex>

namespace tarn::user {

// Never destroyed, like the records it guards: threads that end after main
// may still release their queues.
extern constinit kernel::FutexMutex user_mutex_instance;

// Holding USER's lock, from construction to destruction, with a pause
// around calls that must run without it (window procedures). Functions that
// need the lock held, and USER's state (user/state.h), take one by
// reference, so they cannot be reached without it.
class UserLock {
public:
    UserLock() : lock_(user_mutex_instance) {}
    UserLock(const UserLock&) = delete;
    UserLock& operator=(const UserLock&) = delete;

    void unlock() { lock_.unlock(); }
    void lock() { lock_.lock(); }
    bool held() const { return lock_.owns_lock(); }

private:
    std::unique_lock<kernel::FutexMutex> lock_;
};

// Sets the thread's last error and returns FALSE, for the BOOL entry points.
inline BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace tarn::user
