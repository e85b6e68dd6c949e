// The window manager's one lock. It guards every record of USER's state
// (windows and classes, queues, input, focus and capture, the cursor, DCs).
// It is never held while a window procedure runs: callers copy what they
// need, unlock, call, and look the window up again afterwards (the
// procedure may have destroyed it). Host notifications are made with it held.
#pragma once

#include <windows.h>

#include <mutex>

namespace tarn::user {

using Lock = std::unique_lock<std::mutex>;
using Guard = std::lock_guard<std::mutex>;

std::mutex& user_mutex();

// Sets the thread's last error and returns FALSE, for the BOOL entry points.
inline BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace tarn::user
