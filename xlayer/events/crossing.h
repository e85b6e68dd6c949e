// Crossing events: EnterNotify and LeaveNotify as the pointer moves from
// window to window, and as windows appear, go or move under it. The layer
// keeps the window the pointer is in as last reported (None: the root, the
// desktop or a frame). Callers hold the layer lock.
#pragma once

#include "display/drawables.h"

#include <X11/Xlib.h>
#include <windows.h>

namespace tarn::xlayer {

class LayerState;

// The window the pointer is in, as crossings last reported it.
Window pointer_window(LayerState& state);

// Moves the pointer into window `now` (None: out of every window of ours)
// at `screen`, reporting the crossings to the windows that selected them:
// the LeaveNotify of the window it was in, then the EnterNotify of the one
// it is in. Nothing when it stays in the same window. The window entered
// is tracked for the WM_MOUSELEAVE that tells when the pointer leaves it.
void pointer_into(LayerState& state, Window now, POINT screen);

// Whether `client` lies in the window's client area (its surface).
bool inside_client_area(const DrawableRecord& r, POINT client);

// After a window was mapped, unmapped, moved or resized: the pointer is
// now in whichever window of ours is under it, as X reports crossings when
// windows change under a still pointer.
void refresh_pointer_window(LayerState& state);

} // namespace tarn::xlayer
