// Sending an event to a window of the display, also from another thread
// than the one that reads the events.
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/event_queue.h"

#include <windows.h>

using namespace tarn::xlayer;

extern "C" {

// The one client is the creator of every window, so an empty mask always
// delivers; a mask delivers when the window selects one of its events.
// Windows have no ancestors but the root here, so `propagate` changes
// nothing. The event is queued with send_event set, and a message posted to
// the window wakes its thread if it waits for messages in XNextEvent.
Status XSendEvent(Display* /*display*/, Window w, Bool /*propagate*/, int32_t event_mask,
                  XEvent* event_send) {
    if (event_send == nullptr) {
        return 0;
    }
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    Display* open = state.display();
    DrawableRecord* record = find_drawable(state, w);
    if (open == nullptr || record == nullptr || record->hwnd == nullptr) {
        return 0;
    }
    if (event_mask != 0 && (record->event_mask & static_cast<uint32_t>(event_mask)) == 0) {
        return 1; // sent, to no one
    }
    enqueue_event(state, *event_send);
    if (!open->events.empty()) {
        open->events.back().xany.send_event = True;
    }
    PostMessageW(record->hwnd, WM_NULL, 0, 0);
    return 1;
}

} // extern "C"
