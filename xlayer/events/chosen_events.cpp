// Events the program chooses by predicate: XIfEvent, XCheckIfEvent,
// XPeekIfEvent. (By window and mask: queue_api.cpp.)
#include "display/boundary.h"
#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/event_queue.h"

#include <windows.h>

using namespace tarn::xlayer;

namespace {

enum class Take { remove, leave };

// Waits for the first event `matches` accepts. Each queued event is shown
// to `matches` once: a later look starts after the last one seen. While
// nothing matches, every window is presented and the thread waits for
// messages without the lock. False when no display is open.
template <typename Match>
bool wait_for(XEvent* event_return, Take take, Match matches) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    uint32_t seen_through = 0;
    bool seen_any = false;
    for (;;) {
        pump_messages(state);
        Display* display = state.display();
        if (display == nullptr) {
            return false;
        }
        for (auto it = display->events.begin(); it != display->events.end(); ++it) {
            const uint32_t serial = it->xany.serial;
            if (seen_any && static_cast<int32_t>(serial - seen_through) <= 0) {
                continue;
            }
            seen_through = serial;
            seen_any = true;
            XEvent candidate = *it;
            if (matches(candidate)) {
                *event_return = candidate;
                if (take == Take::remove) {
                    display->events.erase(it);
                }
                return true;
            }
        }
        XFlush(display);
        lock.unlock();
        WaitMessage();
        lock.lock();
    }
}

// Takes the first queued event `matches` accepts, without waiting; when
// none does, every window is presented.
template <typename Match>
Bool check_for(XEvent* event_return, Match matches) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    pump_messages(state);
    Display* display = state.display();
    if (display == nullptr) {
        return False;
    }
    for (auto it = display->events.begin(); it != display->events.end(); ++it) {
        XEvent candidate = *it;
        if (matches(candidate)) {
            *event_return = candidate;
            display->events.erase(it);
            return True;
        }
    }
    XFlush(display);
    return False;
}

} // namespace

extern "C" {

int XIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
             XPointer arg) noexcept {
    return boundary(0, [&]() -> int {
        if (event_return == nullptr || predicate == nullptr) {
            return 0;
        }
        wait_for(event_return, Take::remove,
                 [&](XEvent& e) { return predicate(display, &e, arg) != False; });
        return 0;
    });
}

Bool XCheckIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
                   XPointer arg) noexcept {
    return boundary(False, [&]() -> Bool {
        if (event_return == nullptr || predicate == nullptr) {
            return False;
        }
        return check_for(event_return,
                         [&](XEvent& e) { return predicate(display, &e, arg) != False; });
    });
}

int XPeekIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
                 XPointer arg) noexcept {
    return boundary(0, [&]() -> int {
        if (event_return == nullptr || predicate == nullptr) {
            return 0;
        }
        wait_for(event_return, Take::leave,
                 [&](XEvent& e) { return predicate(display, &e, arg) != False; });
        return 0;
    });
}

} // extern "C"
