/*
 * Turns window state changes into X structure events and hands them to enqueue_event: one function
 * fills in the map, unmap and destroy kinds, the other compares the live Win32 client area with
 * the geometry kept in the drawable's record.
 */
#include "events/window_notify.h"

#include "events/event_queue.h"

namespace tarn::xlayer {

void notify_structure(LayerState& state, const DrawableRecord& r, Window id, int type) {
    if ((r.event_mask & StructureNotifyMask) == 0) {
        return;
    }
    XEvent e{};
    e.type = type;
    // MapNotify, UnmapNotify and DestroyNotify share event and window.
    e.xmap.event = id;
    e.xmap.window = id;
    e.xmap.override_redirect = False; // from_configure of an UnmapNotify
    enqueue_event(state, e);
}

void notify_configure(LayerState& state, DrawableRecord& r, Window id) {
    RECT client{};
    POINT origin{0, 0};
    // ClientToScreen turns the client area's own (0, 0) into its screen position, so the frame is
    // not counted.
    if (r.hwnd == nullptr || !GetClientRect(r.hwnd, &client) || !ClientToScreen(r.hwnd, &origin)) {
        return;
    }
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    // Leaves before anything is stored, so restoring to the same place and size queues nothing.
    if (width <= 0 || height <= 0) {
        return; // minimised
    }
    const bool moved = origin.x != r.configured_origin.x || origin.y != r.configured_origin.y;
    const bool resized = width != r.configured_width || height != r.configured_height;
    if (!moved && !resized) {
        return;
    }
    // Stored even when the event is not selected: a window that selects StructureNotifyMask later
    // hears only of later changes.
    r.configured_origin = origin;
    r.configured_width = width;
    r.configured_height = height;
    if ((r.event_mask & StructureNotifyMask) == 0) {
        return;
    }
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = id;
    e.xconfigure.window = id;
    e.xconfigure.x = origin.x;
    e.xconfigure.y = origin.y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    e.xconfigure.border_width = 0;
    e.xconfigure.above = None;
    e.xconfigure.override_redirect = False;
    enqueue_event(state, e);
}

} // namespace tarn::xlayer
