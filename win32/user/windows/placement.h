// Moving, sizing, stacking, showing and hiding windows.
#pragma once

#include <windows.h>

namespace tarn::user {

// SetWindowPos once `hwnd` is known to be a window: WM_WINDOWPOSCHANGING,
// the change, activation, WM_WINDOWPOSCHANGED (whose default handling sends
// WM_SIZE and WM_MOVE). Called without the lock.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

} // namespace tarn::user
