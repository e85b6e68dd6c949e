// The DC a window is drawn through.
//
// A window's pixels are the system's, not Tarn's: Tarn draws and reads them
// through a DC of the window, taken with GetDC when the first call after a
// flush needs it, kept in the record (hdc, dc_thread) and released with
// ReleaseDC when the window is flushed, which presents what was drawn by
// handing the drawn buffer to the host. A released DC keeps nothing, and the
// next GetDC may return the same handle value: the record's dc_state is
// forgotten at every release.
//
// Only the thread that took a DC may release it (Windows' rule). Another
// thread draws through the same DC under the layer lock; a flush from it
// presents through a DC of its own. A DC that must be let go of by another
// thread than its own (the window was resized, which leaves a DC drawing on
// pixels the window no longer shows, or destroyed) waits in a list until its
// thread flushes. All calls need the layer lock.
#pragma once

#include "display/drawables.h"

#include <windows.h>

namespace tarn::xlayer {

class LayerState;

// Whether the record is a window drawn through window DCs: a window that
// exists, not the root.
inline bool draws_through_window_dc(const DrawableRecord& record) {
    return record.is_window && record.hwnd != nullptr && record.dib == nullptr;
}

// The window's DC, taken now when the record holds none (a new DC starts
// with nothing known of it). Null when GetDC fails.
HDC window_dc(DrawableRecord& record);

// Releases the record's DC on the thread that took it, which presents what
// it drew; lets go of it when another thread took it (it waits for that
// thread). Either way the record holds no DC afterwards. False only when
// the release failed and the record keeps its DC.
bool let_go_of_window_dc(LayerState& state, DrawableRecord& record);

// Makes the host show the window's pixels now: its own DC released, or a DC
// of this thread's taken and released when the record holds none or another
// thread's. False when nothing could be presented.
bool present_window_pixels(LayerState& state, DrawableRecord& record);

// Releases the DCs waiting for this thread.
void release_waiting_dcs(LayerState& state);

// Fills `r` of `dc` with `pixel`, through its clip: FillRect with a brush
// made for the call, or when GDI has no room for one, the pixels set from
// memory (SetDIBitsToDevice), which needs no GDI object. False when GDI failed.
bool fill_dc(HDC dc, uint32_t pixel, const RECT& r);

// Fills `area` of the window (clipped to it) with `pixel` through its DC
// (fill_dc). False when the window has no DC or GDI failed.
bool fill_window(DrawableRecord& record, uint32_t pixel, const RECT& area);

// An X pixel 0x00RRGGBB as a GDI colour.
constexpr COLORREF colorref_of(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

} // namespace tarn::xlayer
