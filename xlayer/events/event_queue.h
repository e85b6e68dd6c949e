// The display's event queue and the serial numbers of events.
//
// Events are numbered by a process-wide 32-bit counter that is never reset,
// so the first event ever has serial 1. Callers hold the layer lock and
// hand over the layer state it gives.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace tarn::xlayer {

class LayerState;

// Sets serial (the next number), send_event (False) and display, then
// appends the event to the open display's queue. Without an open display
// the event is numbered and dropped. Returns the serial it took.
uint32_t enqueue_event(LayerState& state, XEvent event);

// The serial of the last event numbered.
uint32_t last_serial(LayerState& state);

// The event mask that selects events of `type` (PointerMotionMask for
// MotionNotify, StructureNotifyMask for MapNotify, UnmapNotify,
// DestroyNotify and ConfigureNotify); 0 for types no mask selects.
uint32_t event_mask_of_type(int type);

// The masks that select a MotionNotify with `state` for delivery, as the
// X server has them: PointerMotionMask always; ButtonMotionMask while any
// button is held and ButtonNMotionMask while button N is.
uint32_t motion_masks(unsigned int state);

// Whether XMaskEvent and the like take `event` for `event_mask`, as Xlib's
// do: a MotionNotify for PointerMotionMask, PointerMotionHintMask or
// ButtonMotionMask whatever its state, and for ButtonNMotionMask while
// button N is held; every other event by the mask of its type.
bool event_matches_mask(const XEvent& event, uint32_t event_mask);

// Retrieves and dispatches every window message waiting for this thread,
// without waiting. The window procedure queues events as it handles them;
// a quit message becomes a close request (WM_DELETE_WINDOW) for each
// window that takes part in that protocol, or for window 0 when none does.
void pump_messages(LayerState& state);

} // namespace tarn::xlayer
