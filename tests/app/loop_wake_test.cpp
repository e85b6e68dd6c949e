// The event loop's wake-up on each Xlib: a notification from another
// thread ends a wait that no X event ends, and a wait does not end before
// one is sent.
#include "support/x_display.h"

#include "app/loop_wake.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace orrery;

namespace {

class LoopWakeTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 50, 40, 0, 0, 0);
        XSync(display, True);
    }
    void TearDown() override {
        if (display != nullptr && window != 0) {
            XDestroyWindow(display, window);
            XSync(display, True);
        }
        XDisplayTest::TearDown();
    }

    // Waits as the pilot's loop does until the wake-up comes, passing over
    // other events; the number of wake-ups seen (1, or the test hangs).
    int wait_for_wake(LoopWake& wake) {
        for (;;) {
            if (wake.wait()) {
                return 1;
            }
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (wake.is_wake_event(event)) {
                    return 1;
                }
            }
        }
    }

    Window window = 0;
};

// A notification from another thread, made while the loop waits, ends the
// wait; `sent` is set before it, so a wait that ended early is seen.
void notify_later(LoopWake& wake, std::atomic<bool>& sent) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    sent = true;
    wake.notify();
}

TEST_F(LoopWakeTest, ANotificationFromAnotherThreadEndsTheWait) {
    LoopWake wake(display, window);
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> sent{false};
        std::thread notifier([&] { notify_later(wake, sent); });
        EXPECT_EQ(wait_for_wake(wake), 1);
        // The wait ended because of the notification, not before it.
        EXPECT_TRUE(sent.load());
        notifier.join();
    }
}

TEST_F(LoopWakeTest, ANotificationBeforeTheWaitIsNotLost) {
    LoopWake wake(display, window);
    wake.notify();
    EXPECT_EQ(wait_for_wake(wake), 1);
}

TEST_F(LoopWakeTest, SeveralNotificationsBeforeAWaitCountAsOne) {
    LoopWake wake(display, window);
    wake.notify();
    wake.notify();
    wake.notify();
    EXPECT_EQ(wait_for_wake(wake), 1);
    // Nothing of the three is left: the next wait lasts until the next one.
    std::atomic<bool> sent{false};
    std::thread notifier([&] { notify_later(wake, sent); });
    EXPECT_EQ(wait_for_wake(wake), 1);
    EXPECT_TRUE(sent.load());
    notifier.join();
}

} // namespace
