// Events the program sends itself and chooses from the queue: XSendEvent,
// XIfEvent and its kin, XWindowEvent, XSelectInput on the root, on both
// Xlibs.
#include "x_calls_fixture.h"

#include <vector>

namespace {

using ChosenEvents = XCallsTest;

// ClientMessages that carry a number are sent with XSendEvent and then taken from the queue by
// predicate, by type or by window. The numbers still queued show what was taken, or whether a
// message was delivered at all. client_message builds such an event, carries recognises one by its
// number, and queued_values syncs and drains them, so it can only be the last look at a queue. The
// fixture supplies the display, the windows and the X errors that take_errors hands over.
XEvent client_message(Window w, long value) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.format = 32;
    e.xclient.data.l[0] = value;
    return e;
}

// The wanted number comes in through arg as a pointer to long, so it must outlive the call. The
// type is tested first because data.l has a meaning only in a ClientMessage.
Bool carries(Display*, XEvent* event, XPointer arg) {
    return event->type == ClientMessage &&
           event->xclient.data.l[0] == *reinterpret_cast<long*>(arg);
}

// The values of the ClientMessages left in the queue, in order.
std::vector<long> queued_values(Display* display) {
    // The round trip brings sent events back into the queue before the loop, which does not wait.
    // False keeps what is already queued.
    XSync(display, False);
    std::vector<long> values;
    XEvent e;
    while (XCheckTypedEvent(display, ClientMessage, &e)) {
        values.push_back(e.xclient.data.l[0]);
    }
    return values;
}

// The queue starts as 1, 2, 3, 2. The check takes the first 2, the peek leaves the 3 in place, and
// XIfEvent then removes it, so 1, 2 remain in their old order.
TEST_F(ChosenEvents, PredicatesTakeTheFirstMatchAndLeaveTheRest) {
    const Window w = window();
    for (long value : {1, 2, 3, 2}) {
        XEvent e = client_message(w, value);
        ASSERT_NE(XSendEvent(display, w, False, NoEventMask, &e), 0);
    }
    XSync(display, False);
    XEvent got{};
    long wanted = 2;
    ASSERT_EQ(XCheckIfEvent(display, &got, carries, reinterpret_cast<XPointer>(&wanted)), True);
    EXPECT_EQ(got.xclient.data.l[0], 2);
    EXPECT_EQ(got.xclient.window, w);
    EXPECT_EQ(got.xany.send_event, True);
    long absent = 9;
    // Nothing carries 9, and this variant returns False at once, where XIfEvent would wait for a
    // match.
    EXPECT_EQ(XCheckIfEvent(display, &got, carries, reinterpret_cast<XPointer>(&absent)), False);
    wanted = 3;
    // This call blocks until something matches; the 3 is known to be queued after the XSync above.
    XPeekIfEvent(display, &got, carries, reinterpret_cast<XPointer>(&wanted));
    EXPECT_EQ(got.xclient.data.l[0], 3);
    XIfEvent(display, &got, carries, reinterpret_cast<XPointer>(&wanted));
    EXPECT_EQ(got.xclient.data.l[0], 3);
    EXPECT_EQ(queued_values(display), (std::vector<long>{1, 2}));
}

TEST_F(ChosenEvents, SentEventsReachWhoXWouldDeliverThemTo) {
    const struct {
        const char* name;
        long selected;  // by the window
        long sent_with; // XSendEvent's mask
        bool propagate;
        long root_selected;
        bool delivered;
    } cases[] = {
        {"empty mask: to the window's creator", 0, 0, false, 0, true},
        {"selected", KeyPressMask, KeyPressMask, false, 0, true},
        {"one of the mask's events selected", ExposureMask, KeyPressMask | ExposureMask, false, 0,
         true},
        {"not selected", ExposureMask, KeyPressMask, false, 0, false},
        {"not selected, propagated to a root not selecting it", 0, KeyPressMask, true, 0, false},
        {"not selected, propagated to the root selecting it", 0, KeyPressMask, true, KeyPressMask,
         true},
        {"not selected, not propagated", 0, KeyPressMask, false, KeyPressMask, false},
    };
    // Each case sends a new number, so a message from an earlier case cannot pass for the current
    // one.
    long value = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Window w = window();
        XSelectInput(display, w, c.selected);
        // Set in every case, also to 0, so that one case's root selection does not carry over into
        // the next.
        XSelectInput(display, root(), c.root_selected);
        XEvent e = client_message(w, ++value);
        ASSERT_NE(XSendEvent(display, w, c.propagate ? True : False, c.sent_with, &e), 0);
        EXPECT_EQ(queued_values(display),
                  c.delivered ? std::vector<long>{value} : std::vector<long>{});
    }
    // The last case leaves KeyPressMask selected on the root.
    XSelectInput(display, root(), NoEventMask);
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(ChosenEvents, TheRootWindowTakesSelectionsAndSentEvents) {
    XSelectInput(display, root(), StructureNotifyMask | PropertyChangeMask);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, root(), &attributes), 0);
    EXPECT_EQ(attributes.your_event_mask, StructureNotifyMask | PropertyChangeMask);
    // Sent to the root with an empty mask it goes to the root's creator,
    // which is not the program.
    XEvent e = client_message(root(), 5);
    XSendEvent(display, root(), False, NoEventMask, &e);
    EXPECT_EQ(queued_values(display), std::vector<long>{});
    // The same message now arrives, since the program itself has selected StructureNotifyMask on
    // the root.
    XSendEvent(display, root(), False, StructureNotifyMask, &e);
    EXPECT_EQ(queued_values(display), std::vector<long>{5});
    XSelectInput(display, root(), NoEventMask);
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(ChosenEvents, WindowEventsByWindowAndMask) {
    const Window a = window(), b = window();
    for (Window w : {a, b}) {
        XEvent key{};
        key.xkey.type = KeyPress;
        key.xkey.window = w;
        key.xkey.root = root();
        key.xkey.same_screen = True;
        // An empty mask addresses the window's creator, whatever the window has selected.
        XSendEvent(display, w, False, NoEventMask, &key);
    }
    XSync(display, False);
    XEvent got{};
    // A matching window with the wrong mask takes nothing, so b's key event is still there for the
    // next call.
    EXPECT_EQ(XCheckWindowEvent(display, b, ButtonPressMask, &got), False);
    // The event for a was sent first and is ahead in the queue; it must be passed over and kept.
    ASSERT_EQ(XCheckWindowEvent(display, b, KeyPressMask, &got), True);
    EXPECT_EQ(got.xkey.window, b);
    // One match among the mask's events is enough. This call would wait if a's event had been lost
    // above.
    XWindowEvent(display, a, KeyPressMask | ButtonPressMask, &got);
    EXPECT_EQ(got.xkey.window, a);
    EXPECT_EQ(got.type, KeyPress);
    EXPECT_EQ(XCheckWindowEvent(display, a, KeyPressMask, &got), False);
}

TEST_F(ChosenEvents, SendingToAnUnknownWindowFails) {
    XEvent e = client_message(0x1FFFFFF, 1);
    const Status status = XSendEvent(display, 0x1FFFFFF, False, NoEventMask, &e);
    // Taken before the check on both Xlibs: Tarn answers through the status, the other through a
    // BadWindow error.
    const std::vector<int> errors = take_errors();
    EXPECT_TRUE(on_tarn ? status == 0 : errors == std::vector<int>{BadWindow});
}

} // namespace
