// XSendEvent to the program's own windows: Tarn's only client is the
// program, so an event is delivered when X would deliver it to the
// window's creator. It may be sent from any thread: a delivered event also
// wakes the thread waiting for messages in XNextEvent.
#include "display/boundary.h"
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/event_queue.h"

#include <windows.h>

using namespace tarn::xlayer;

namespace {

// X's rule for one destination: an empty mask reaches the window's
// creator (the program, except for the root window, which the server
// made); otherwise the clients selecting one of the mask's events.
bool delivered_to(const DrawableRecord& r, uint32_t mask) {
    return mask == 0 ? !r.is_root : (r.event_mask & mask) != 0;
}

} // namespace

extern "C" Status XSendEvent(Display* /*display*/, Window w, Bool propagate, int32_t event_mask,
                             XEvent* event_send) noexcept {
    return boundary(0, [&]() -> Status {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* r = find_drawable(state, w);
        if (event_send == nullptr || state.display() == nullptr || r == nullptr ||
            (!r->is_window && !r->is_root)) {
            return 0; // X: BadWindow
        }
        const uint32_t mask = static_cast<uint32_t>(event_mask);
        bool deliver = delivered_to(*r, mask);
        // Propagation goes to the parent, which for every window is the root.
        if (!deliver && propagate && mask != 0 && !r->is_root) {
            if (const DrawableRecord* root = find_drawable(state, root_window_id)) {
                deliver = (root->event_mask & mask) != 0;
            }
        }
        if (deliver) {
            enqueue_event(state, *event_send);
            state.display()->events.back().xany.send_event = True;
            // The queue is the display's, but a reader waits for window
            // messages: a message to the window's thread ends that wait.
            if (r->hwnd != nullptr) {
                PostMessageW(r->hwnd, WM_NULL, 0, 0);
            }
        }
        return 1;
    });
}
