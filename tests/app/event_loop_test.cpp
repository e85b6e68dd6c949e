// The main loop, driven in process by events queued on the test's display.
#include <gtest/gtest.h>

#include "app/pilot.h"
#include "pilot_frame.h"
#include "support/x_display.h"
#include "support/x_windows.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orrery;

// Repaints are counted where they end, in XFlush. When asked, the first one
// queues a "q" behind it, so the loop quits once it has painted; or another
// client destroys the window before the paint reaches the server.
namespace {
int flushes = 0;
Window quit_after_first_paint = 0;
Window destroy_before_first_paint = 0;
} // namespace

extern "C" {
int __real_XFlush(Display*);
int __wrap_XFlush(Display* display) {
    if (++flushes == 1 && quit_after_first_paint != 0) {
        send_key(display, quit_after_first_paint, XK_q);
    }
    if (flushes == 1 && destroy_before_first_paint != 0) {
        Display* other = XOpenDisplay(nullptr);
        if (other != nullptr) {
            XDestroyWindow(other, destroy_before_first_paint);
            XCloseDisplay(other);
        }
    }
    return __real_XFlush(display);
}
}

namespace {

// Ends a loop that waits for ever (a paint that never comes) by sending "q"
// from a connection of its own after a while, so a fault fails the test
// instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(Window window)
        : thread_([this, window] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, std::chrono::seconds(20), [this] { return stopped_; })) {
                  return;
              }
              Display* other = XOpenDisplay(nullptr);
              if (other != nullptr) {
                  send_key(other, window, XK_q);
                  XCloseDisplay(other);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopped_ = false;
    std::thread thread_;
};

class EventLoopTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        pilot = open_pilot_window(display);
        XSelectInput(display, pilot.window,
                     KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
        flushes = 0;
    }
    void TearDown() override {
        quit_after_first_paint = 0;
        destroy_before_first_paint = 0;
        if (display != nullptr) {
            close_pilot_window(pilot);
        }
        XDisplayTest::TearDown();
    }
    PilotWindow pilot;
};

// Everything already queued is handled before one paint: a burst of wheel
// turns and zoom keys costs one frame, the frame of the last state.
TEST_F(EventLoopTest, QueuedInputIsHandledBeforeOnePaint) {
    constexpr int wheel_downs = 40;
    for (int i = 0; i < wheel_downs; ++i) {
        send_wheel_down(display, pilot.window);
    }
    for (int i = 0; i < 3; ++i) {
        send_key(display, pilot.window, XK_KP_Add);
    }
    send_key(display, pilot.window, XK_a); // changes nothing
    XSync(display, False);
    quit_after_first_paint = pilot.window;
    {
        Watchdog watchdog(pilot.window);
        run_event_loop(pilot);
    }
    EXPECT_EQ(flushes, 1);
    const Pixels shown = painted_frame(pilot);
    close_pilot_window(pilot);
    const Pixels expected = frame_after(display, wheel_downs, 3);
    pilot = open_pilot_window(display);
    EXPECT_EQ(differing_pixels(shown, expected), 0);
}

// A quit among queued events ends the loop there: nothing is painted for
// the events before it.
TEST_F(EventLoopTest, QuitInABurstEndsTheLoopWithoutPainting) {
    struct Case {
        const char* label;
        KeySym key; // sent last; NoSymbol: the window's destruction instead
    };
    const Case cases[] = {{"q", XK_q}, {"Escape", XK_Escape}, {"destroyed", NoSymbol}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        flushes = 0;
        for (int i = 0; i < 10; ++i) {
            send_wheel_down(display, pilot.window);
        }
        if (c.key != NoSymbol) {
            send_key(display, pilot.window, c.key);
        } else {
            XDestroyWindow(display, pilot.window);
        }
        XSync(display, False);
        {
            Watchdog watchdog(pilot.window);
            run_event_loop(pilot);
        }
        EXPECT_EQ(flushes, 0);
        if (c.key == NoSymbol) {
            destroy_scene();
            release_fonts(display);
            pilot = open_pilot_window(display);
            XSelectInput(display, pilot.window,
                         KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
        }
    }
}

// The window destroyed by another client while a frame for it is on its
// way: the errors that frame meets do not end the program, and the
// window's DestroyNotify ends the loop.
TEST_F(EventLoopTest, WindowDestroyedWhilePaintingEndsTheLoop) {
    send_wheel_down(display, pilot.window);
    XSync(display, False);
    destroy_before_first_paint = pilot.window;
    {
        Watchdog watchdog(pilot.window);
        run_event_loop(pilot);
    }
    EXPECT_EQ(flushes, 1);
    destroy_scene();
    release_fonts(display);
    pilot = open_pilot_window(display);
}

} // namespace
