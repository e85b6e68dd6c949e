// Reading the event queue. As in Xlib, reading it first delivers the
// errors of the requests made before.
#include "display/boundary.h"
#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"
#include "events/event_queue.h"

#include <windows.h>

#include <cstring>

using namespace tarn::xlayer;

namespace {

// Removes the first queued event that `matches` into `event_return`.
template <typename Match>
Bool take_first(LayerState& state, XEvent* event_return, Match matches) {
    Display* display = state.display();
    if (display == nullptr || event_return == nullptr) {
        return False;
    }
    // Searches from the oldest event on, so matching events come out in the order they were
    // queued. With KeyPress, MotionNotify, KeyPress queued, asking for motion takes the middle one
    // and leaves both key events in order. When nothing matches, `event_return` is not written.
    for (auto it = display->events.begin(); it != display->events.end(); ++it) {
        if (matches(*it)) {
            *event_return = *it;
            // Erasing invalidates the iterator, so the event is copied out before and the loop is
            // left right after.
            display->events.erase(it);
            return True;
        }
    }
    return False;
}

// Waits until an event that `matches` is queued and removes it into
// `event_return`, leaving the others queued. Without an open display
// nothing could ever arrive: the event comes back empty.
template <typename Match>
void wait_for(XEvent* event_return, Match matches) {
    if (event_return == nullptr) {
        return;
    }
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    for (;;) {
        // Pumping comes before the search because handling messages is what queues many of the
        // events. The display is looked up anew each round, since it may have changed while the
        // lock was released.
        pump_messages(state);
        if (state.display() == nullptr) {
            std::memset(event_return, 0, sizeof *event_return);
            return;
        }
        if (take_first(state, event_return, matches)) {
            return;
        }
        // The lock is given up for the sleep: XSendEvent on another thread needs it to queue an
        // event, and then posts a message that ends the wait. A wake-up promises no match, so the
        // loop pumps and searches again.
        lock.unlock();
        WaitMessage();
        lock.lock();
    }
}

} // namespace

extern "C" {

int XNextEvent(Display* /*display*/, XEvent* event_return) noexcept {
    return boundary(0, [&]() -> int {
        if (event_return == nullptr) {
            return 0;
        }
        // Done before the lock is taken, so error delivery does not run under this function's
        // lock.
        deliver_x_errors();
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        for (;;) {
            pump_messages(state);
            Display* display = state.display();
            if (display == nullptr) {
                // Nothing could ever arrive: hand back an empty event rather
                // than wait for ever.
                std::memset(event_return, 0, sizeof *event_return);
                return 0;
            }
            // Events already queued are handed out before any wait; sleeping first could leave
            // them unread until some unrelated message came.
            if (!display->events.empty()) {
                *event_return = display->events.front();
                display->events.pop_front();
                return 0;
            }
            lock.unlock();
            WaitMessage();
            lock.lock();
        }
    });
}

// Peeks by taking the next event and putting it back at the front, so it blocks just as XNextEvent
// does when the queue is empty.
int XPeekEvent(Display* display, XEvent* event_return) noexcept {
    return boundary(0, [&]() -> int {
        if (event_return == nullptr) {
            return 0;
        }
        // Waits without holding the lock, as XNextEvent does.
        XNextEvent(display, event_return);
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        // Type 0 marks the empty event that XNextEvent gives without a display, which must not
        // enter the queue. The event goes back directly rather than through enqueue_event, so it
        // keeps its serial, by which XLookupString finds a key's text.
        if (Display* open = state.display(); open != nullptr && event_return->type != 0) {
            open->events.push_front(*event_return);
        }
        return 0;
    });
}

int XPending(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int {
        deliver_x_errors();
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        // Pumped first so that the count includes events from messages still waiting; it does not
        // block, and without a display the count is 0.
        pump_messages(state);
        Display* display = state.display();
        return display == nullptr ? 0 : static_cast<int>(display->events.size());
    });
}

// A round trip: every error of the requests before reaches the handler
// before it returns.
int XSync(Display* display, Bool discard) noexcept {
    return boundary(0, [&]() -> int {
        {
            LayerLock lock = lock_layer();
            LayerState& state = layer_state(lock);
            // A named object, so it lives until the inner block ends, through the pumping and the
            // discard.
            const XRequest round_trip(state, request::get_input_focus);
            pump_messages(state);
            // Clearing after the pump also drops the events that waiting messages have just
            // produced. Errors are not discarded: they are delivered below either way.
            if (Display* open = state.display(); open != nullptr && discard) {
                open->events.clear();
            }
        }
        // The inner block has ended, so its lock is released before the flush and the error
        // delivery.
        const int result = XFlush(display);
        deliver_x_errors();
        return result;
    });
}

// Compares the type alone, so it can also take events that no mask selects. It returns False at
// once when none is queued.
Bool XCheckTypedEvent(Display* /*display*/, int event_type, XEvent* event_return) noexcept {
    return boundary(False, [&]() -> Bool {
        deliver_x_errors();
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        pump_messages(state);
        return take_first(state, event_return,
                          [&](const XEvent& e) { return e.type == event_type; });
    });
}

Bool XCheckMaskEvent(Display* /*display*/, int32_t event_mask, XEvent* event_return) noexcept {
    return boundary(False, [&]() -> Bool {
        deliver_x_errors();
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        pump_messages(state);
        // The conversion keeps the bits of the mask; only the signedness changes.
        const uint32_t mask = static_cast<uint32_t>(event_mask);
        return take_first(state, event_return,
                          [&](const XEvent& e) { return event_matches_mask(e, mask); });
    });
}

Bool XCheckWindowEvent(Display* /*display*/, Window w, int32_t event_mask,
                       XEvent* event_return) noexcept {
    return boundary(False, [&]() -> Bool {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        pump_messages(state);
        const uint32_t mask = static_cast<uint32_t>(event_mask);
        return take_first(state, event_return, [&](const XEvent& e) {
            // Both tests must hold for the same event: one for another window stays queued even if
            // its type fits the mask.
            return e.xany.window == w && event_matches_mask(e, mask);
        });
    });
}

int XMaskEvent(Display* /*display*/, int32_t event_mask, XEvent* event_return) noexcept {
    return boundary(0, [&]() -> int {
        const uint32_t mask = static_cast<uint32_t>(event_mask);
        // The predicate runs again after each wake-up; events it refuses stay queued in order for
        // other readers.
        wait_for(event_return, [&](const XEvent& e) { return event_matches_mask(e, mask); });
        return 0;
    });
}

// The blocking counterpart of XCheckWindowEvent, with the same test. Without an open display it
// returns with a zeroed event, so a caller can tell by type 0 that nothing was read.
int XWindowEvent(Display* /*display*/, Window w, int32_t event_mask,
                 XEvent* event_return) noexcept {
    return boundary(0, [&]() -> int {
        const uint32_t mask = static_cast<uint32_t>(event_mask);
        wait_for(event_return, [&](const XEvent& e) {
            return e.xany.window == w && event_matches_mask(e, mask);
        });
        return 0;
    });
}

} // extern "C"
