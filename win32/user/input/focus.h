// The active window, the keyboard focus and the mouse capture. There is one
// desktop, so one of each for all threads.
#pragma once

#include "user/lock.h"

#include <windows.h>

namespace tarn::user {

struct Focus {
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
};

// Lets go of a window that is being removed, without messages.
void forget_focus(const UserLock& lock, HWND hwnd);

// Called without the lock:
// Makes `hwnd` the active (foreground) window and raises it; `how` is
// WA_ACTIVE or WA_CLICKACTIVE. Null deactivates.
void activate_window(HWND hwnd, WORD how);
// Passes activation, focus and capture on when `hwnd` is hidden or destroyed.
void move_activation_away(HWND hwnd);
// Lets go of the capture if `hwnd` holds it, whichever thread asks.
void release_capture(HWND hwnd);
// Moves the keyboard focus; returns the window that had it.
HWND set_focus(HWND hwnd);

} // namespace tarn::user
