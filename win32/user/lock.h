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

inline kernel::FutexMutex& user_mutex() {
    return user_mutex_instance;
}

using Lock = std::unique_lock<kernel::FutexMutex>;
using Guard = std::lock_guard<kernel::FutexMutex>;

// Sets the thread's last error and returns FALSE, for the BOOL entry points.
inline BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace tarn::user
