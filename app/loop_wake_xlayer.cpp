// Tarn: XSendEvent posts a ClientMessage to the window's thread, which
// wakes its wait for messages.
#include "app/loop_wake.h"

namespace orrery {

LoopWake::LoopWake(Display* display, Window window)
    : display_(display), window_(window), atom_(XInternAtom(display, "_ORRERY_WAKE", False)) {}

LoopWake::~LoopWake() = default;

void LoopWake::notify() {
    if (pending_.exchange(true)) {
        return; // the loop has not yet taken the last one
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = atom_;
    event.xclient.format = 32;
    XSendEvent(display_, window_, False, 0, &event);
}

bool LoopWake::wait() {
    // The wake-up is an event like any other: wait for one.
    XEvent event;
    XPeekEvent(display_, &event);
    return false;
}

bool LoopWake::is_wake_event(const XEvent& event) {
    if (event.type != ClientMessage || event.xclient.message_type != atom_) {
        return false;
    }
    pending_.store(false);
    return true;
}

} // namespace orrery
