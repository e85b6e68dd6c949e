// Operations on windows shared by the USER32 entry points.
#pragma once

#include "user/state.h"

namespace tarn::user {

// SetWindowPos once `hwnd` is known to be a window: WM_WINDOWPOSCHANGING,
// the change, activation, WM_WINDOWPOSCHANGED (whose default handling sends
// WM_SIZE and WM_MOVE). Called without the lock.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

// Makes `hwnd` the active (foreground) window and raises it; `how` is
// WA_ACTIVE or WA_CLICKACTIVE. Null deactivates. Called without the lock.
void activate_window(HWND hwnd, WORD how);
// Passes activation, focus and capture on when `hwnd` is hidden or destroyed.
void move_activation_away(HWND hwnd);
// Moves the keyboard focus; returns the window that had it.
HWND set_focus(HWND hwnd);

// With the lock held: adds `rect` (client coordinates; null = all of it) to
// the update region and wakes the window's thread.
void invalidate_locked(State& s, Window& w, const RECT* rect, bool erase);
// With the lock held: gives the client area new pixels of the window's
// current client size, keeping the overlapping ones (new ones are black).
void resize_client_pixels(Window& w);

} // namespace tarn::user
