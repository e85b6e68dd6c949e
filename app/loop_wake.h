// A way for other threads to wake the pilot's event loop while it waits
// for input, so finished work reaches it without polling.
//
// On the system's Xlib the loop waits in poll() on the X connection and a
// pipe the wakers write to; on Tarn, whose loop waits for window messages,
// a waker sends a ClientMessage of the atom _ORRERY_WAKE to the window,
// which posts it to the loop's thread. Each build compiles one of
// loop_wake_x11.cpp and loop_wake_xlayer.cpp.
#pragma once

#include <X11/Xlib.h>

#include <atomic>

namespace orrery {

class LoopWake {
public:
    LoopWake(Display* display, Window window);
    ~LoopWake();
    LoopWake(const LoopWake&) = delete;
    LoopWake& operator=(const LoopWake&) = delete;

    // From any thread: the waiting loop wakes, or the next wait returns at
    // once. Several notifications before a wait count as one.
    void notify();

    // Blocks until an X event is queued or notify was called. True when a
    // notification was consumed (an X event may be queued as well).
    bool wait();

    // Whether `event` is a wake-up sent by notify (Tarn); consumes it.
    bool is_wake_event(const XEvent& event);

private:
    Display* display_;
    Window window_;
    Atom atom_ = 0;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::atomic<bool> pending_{false};
};

} // namespace orrery
