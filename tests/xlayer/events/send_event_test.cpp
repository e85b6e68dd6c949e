// XSendEvent: queued with send_event set, delivered by the mask rules, and
// able to wake a thread waiting in XNextEvent from another thread.
#include "xlayer_fixture.h"

#include <atomic>

namespace tarn::test {
namespace {

using SendEvent = XLayerTest;

XEvent client_message(Window w, Atom type, int32_t value) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = value;
    return e;
}

TEST_F(SendEvent, QueuesTheEventMarkedAsSentByTheMaskRules) {
    const Window w = shown_window(0, 0, 40, 30, KeyPressMask);
    const Atom type = XInternAtom(display, "TEST_MESSAGE", False);
    XEvent message = client_message(w, type, 7);
    EXPECT_NE(XSendEvent(display, w, False, 0, &message), 0);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = w;
    // Selected: delivered. Not selected: sent, to no one.
    EXPECT_NE(XSendEvent(display, w, False, KeyPressMask, &key), 0);
    EXPECT_NE(XSendEvent(display, w, False, ButtonPressMask, &key), 0);
    // No such window.
    EXPECT_EQ(XSendEvent(display, w + 1000, False, 0, &message), 0);

    const auto seen = events();
    ASSERT_EQ(types(seen), (std::vector<int>{ClientMessage, KeyPress}));
    EXPECT_EQ(seen[0].xclient.message_type, type);
    EXPECT_EQ(seen[0].xclient.data.l[0], 7);
    EXPECT_EQ(seen[0].xany.send_event, True);
    EXPECT_EQ(seen[1].xany.send_event, True);
}

TEST_F(SendEvent, WakesAThreadWaitingInNextEvent) {
    const Window w = shown_window(0, 0, 40, 30, 0);
    const Atom type = XInternAtom(display, "TEST_WAKE", False);
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XEvent message = client_message(w, type, 1);
        sent = true;
        XSendEvent(display, w, False, 0, &message);
    });
    XEvent e{};
    XNextEvent(display, &e); // would wait for ever without the wake-up
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(e.type, ClientMessage);
    EXPECT_EQ(e.xclient.message_type, type);
}

} // namespace
} // namespace tarn::test
