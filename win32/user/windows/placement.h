// Moving, sizing, stacking, showing and hiding windows.
#pragma once

#include <windows.h>

namespace tarn::user {

// Windows keeps a window's position within 16-bit coordinates and cuts its
// size to 32,767 pixels a side; so every edge, frame and hit-test sum stays
// in range, whatever numbers a program passes.
constexpr int min_window_coordinate = -32768;
constexpr int max_window_coordinate = 32767;
constexpr int max_window_extent = 32767;

inline int window_coordinate(int v) {
    return v < min_window_coordinate ? min_window_coordinate
                                     : (v > max_window_coordinate ? max_window_coordinate : v);
}
inline int window_extent(int v) {
    return v < 0 ? 0 : (v > max_window_extent ? max_window_extent : v);
}

// SetWindowPos once `hwnd` is known to be a window: WM_WINDOWPOSCHANGING,
// the change, activation, WM_WINDOWPOSCHANGED (whose default handling sends
// WM_SIZE and WM_MOVE). Called without the lock.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

} // namespace tarn::user
