// Reading the event queue, and atoms.
#include "xlayer_fixture.h"

#include "events/event_queue.h"

#include <X11/Xatom.h>

namespace tarn::test {
namespace {

using Queue = XLayerTest;

// Queues events of the given types for window 2, in order.
void queue(std::initializer_list<int> event_types) {
    for (int type : event_types) {
        XEvent e{};
        e.type = type;
        e.xany.window = 2;
        // Goes straight into the layer's queue with no Windows message or XSelectInput call before
        // it, so a test fixes the exact content and order itself.
        xlayer::enqueue_event(layer_state(), e);
    }
}

TEST_F(Queue, PeekLeavesTheEventFirst) {
    queue({Expose, ButtonPress});
    XEvent a, b, c;
    XPeekEvent(display, &a);
    XPeekEvent(display, &b);
    XNextEvent(display, &c);
    EXPECT_EQ(a.type, Expose);
    // The serial identifies the queued entry, so equal serials show that both peeks and the read
    // returned the same event. Only XNextEvent took it off, which leaves the ButtonPress as the
    // one event pending below.
    EXPECT_EQ(a.xany.serial, b.xany.serial);
    EXPECT_EQ(a.xany.serial, c.xany.serial);
    EXPECT_EQ(XPending(display), 1);
}

TEST_F(Queue, SerialsCountUpByOneWhateverTheType) {
    queue({Expose, KeyPress, ClientMessage, ConfigureNotify});
    const auto seen = events();
    // Has to stop the test on a mismatch: seen.back() below is undefined on an empty vector.
    ASSERT_EQ(seen.size(), 4u);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].xany.serial, seen[i - 1].xany.serial + 1);
    }
    // Reading events does not move last_serial; it still names the newest event queued, here the
    // ConfigureNotify.
    EXPECT_EQ(seen.back().xany.serial, xlayer::last_serial(layer_state()));
}

TEST_F(Queue, CheckTypedTakesTheFirstOfItsType) {
    queue({Expose, ButtonPress, ButtonPress});
    XEvent e;
    // No event has type -1, so finding it unchanged after the failed check shows that a miss
    // leaves the caller's struct alone.
    e.type = -1;
    EXPECT_EQ(XCheckTypedEvent(display, KeyPress, &e), False);
    EXPECT_EQ(e.type, -1);
    ASSERT_EQ(XCheckTypedEvent(display, ButtonPress, &e), True);
    const uint32_t first_press = e.xany.serial;
    const auto rest = events();
    EXPECT_EQ(types(rest), (std::vector<int>{Expose, ButtonPress}));
    // With serials n, n+1 and n+2 for the three events, the Expose left in front has n, so the
    // press taken must be n+1, the earlier of the two. Comparing types alone could not tell the
    // two presses apart.
    EXPECT_EQ(rest[0].xany.serial + 1, first_press);
}

TEST_F(Queue, CheckMaskUsesTheTypeToMaskTable) {
    struct Case {
        int32_t mask;
        int expected; // 0: none
    };
    const Case cases[] = {
        {ExposureMask, Expose},
        {StructureNotifyMask, ConfigureNotify},
        {KeyPressMask, KeyPress},
        {KeyReleaseMask, KeyRelease},
        {ButtonPressMask, ButtonPress},
        {ButtonReleaseMask, ButtonRelease},
        {PointerMotionMask, MotionNotify},
        {ButtonMotionMask, MotionNotify}, // as in Xlib, whatever the buttons held
        {Button1MotionMask, 0},           // the queued motion has no button held
        {FocusChangeMask, FocusIn},
        {EnterWindowMask, EnterNotify},
        {LeaveWindowMask, LeaveNotify},
        {int32_t(0xFFFFFFFF) &
             ~(ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
               ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask |
               ButtonMotionMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // One event of each type the table names, behind a ClientMessage that no mask selects. The
        // last case, with every bit the earlier rows leave out except PointerMotionHintMask, must
        // therefore pass over the whole queue and find nothing.
        queue({ClientMessage, KeyPress, KeyRelease, ButtonPress, ButtonRelease, MotionNotify,
               Expose, ConfigureNotify, FocusIn, EnterNotify, LeaveNotify});
        XEvent e{};
        const Bool found = XCheckMaskEvent(display, c.mask, &e);
        EXPECT_EQ(found, c.expected != 0 ? True : False);
        if (found) {
            EXPECT_EQ(e.type, c.expected);
        }
        // A check removes at most one event, so the rest must go before the next case fills the
        // queue again; otherwise leftovers would be searched first.
        XSync(display, True);
    }
}

// Motion matches as Xlib matches it: PointerMotionMask, PointerMotionHintMask
// and ButtonMotionMask whatever the buttons, ButtonNMotionMask only while
// button N is held.
TEST_F(Queue, MaskCallsMatchMotionByTheButtonsHeld) {
    const struct {
        unsigned state;
        int32_t mask;
        bool matches;
    } cases[] = {
        {0, PointerMotionMask, true},
        {0, PointerMotionHintMask, true},
        {0, ButtonMotionMask, true},
        {0, Button1MotionMask, false},
        {Button1Mask, ButtonMotionMask, true},
        {Button1Mask, Button1MotionMask, true},
        {Button1Mask, Button2MotionMask, false},
        {Button3Mask | ShiftMask, Button3MotionMask, true},
        {Button5Mask, ButtonMotionMask, true},
        {Button4Mask, Button4MotionMask, true},
        {ShiftMask | ControlMask, Button1MotionMask | Button2MotionMask, false},
        {Button1Mask | Button2Mask, Button2MotionMask, true},
        {Button2Mask, PointerMotionMask, true},
        {Button2Mask, ButtonPressMask | ExposureMask, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << " " << c.mask);
        XEvent motion{};
        motion.type = MotionNotify;
        motion.xmotion.window = 2;
        // Built by hand because queue() sets no button state. The state carries modifier bits too,
        // and these must not count as buttons: Shift with Button3 still matches Button3MotionMask,
        // while Shift with Control matches no ButtonNMotionMask.
        motion.xmotion.state = c.state;
        xlayer::enqueue_event(layer_state(), motion);
        XEvent e{};
        EXPECT_EQ(XCheckMaskEvent(display, c.mask, &e), c.matches ? True : False);
        EXPECT_EQ(XCheckWindowEvent(display, 3, c.mask, &e), False); // another window
        // False in both kinds of case: a matching mask already removed the motion in the first
        // check, and any other mask fails here just as it did there.
        EXPECT_EQ(XCheckWindowEvent(display, 2, c.mask, &e), False); // taken, or no match
        // Drops the motion that a case without a match leaves queued, which a later case could
        // otherwise take in place of its own.
        XSync(display, True);
    }
}

// XMaskEvent and XWindowEvent wait for the first matching event and leave
// the others queued in order.
TEST_F(Queue, MaskEventAndWindowEventTakeTheFirstMatch) {
    queue({Expose, KeyPress, MapNotify, KeyPress});
    XEvent e{};
    // Queue order decides, not the order of bits in the mask: the Expose is passed over, and the
    // first KeyPress comes before the MapNotify although both are selected.
    XMaskEvent(display, StructureNotifyMask | KeyPressMask, &e);
    EXPECT_EQ(e.type, KeyPress);
    XWindowEvent(display, 2, StructureNotifyMask, &e);
    EXPECT_EQ(e.type, MapNotify);
    EXPECT_EQ(types(events()), (std::vector<int>{Expose, KeyPress}));
    // One that arrives later, from another thread, ends the wait.
    const Window w = shown_window(0, 0, 20, 20, KeyPressMask | KeyReleaseMask);
    XRaiseWindow(display, w);
    // Discards what showing and raising the window queued, so that the final check sees only
    // events from the key tap.
    XSync(display, True);
    std::thread typist([] {
        // Gives the main thread time to start waiting. If the key came sooner the result would be
        // the same, but the wait itself would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        tap('K');
    });
    XWindowEvent(display, w, KeyReleaseMask, &e);
    // Joined before the checks, since destroying a std::thread that is still joinable ends the
    // process.
    typist.join();
    EXPECT_EQ(e.type, KeyRelease);
    EXPECT_EQ(e.xkey.window, w);
    // The tap gives a press and then a release. The wait asked only for the release, so the
    // earlier press is still queued.
    EXPECT_EQ(types(events()), std::vector<int>{KeyPress});
    XMaskEvent(display, 0, nullptr); // no event to fill: returns at once
}

TEST_F(Queue, SyncDiscardsAndNullArgumentsChangeNothing) {
    queue({Expose, Expose});
    EXPECT_EQ(XSync(display, False), 0);
    EXPECT_EQ(XPending(display), 2);
    EXPECT_EQ(XSync(display, True), 0);
    EXPECT_EQ(XPending(display), 0);
    queue({Expose});
    EXPECT_EQ(XCheckTypedEvent(display, Expose, nullptr), False);
    EXPECT_EQ(XCheckMaskEvent(display, ExposureMask, nullptr), False);
    EXPECT_EQ(XNextEvent(display, nullptr), 0);
    EXPECT_EQ(XPeekEvent(display, nullptr), 0);
    // The one Expose is still there after four calls with no event to fill, so neither the checks
    // nor the two readers consumed it.
    EXPECT_EQ(XPending(display), 1);
}

TEST_F(Queue, WithoutADisplayEventsAreDroppedAndReadersReturn) {
    XCloseDisplay(display);
    const uint32_t before = xlayer::last_serial(layer_state());
    queue({Expose});
    // An event takes its serial even when there is no display to receive it and it is dropped.
    EXPECT_EQ(xlayer::last_serial(layer_state()), before + 1);
    EXPECT_EQ(XPending(nullptr), 0);
    XEvent e;
    // A value other than 0, so that the check after XNextEvent shows the type was really
    // overwritten and a caller is not left with a stale event.
    e.type = Expose;
    EXPECT_EQ(XCheckTypedEvent(nullptr, Expose, &e), False);
    EXPECT_EQ(XNextEvent(nullptr, &e), 0); // returns instead of waiting for ever
    EXPECT_EQ(e.type, 0);
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(XPending(display), 0);
    queue({Expose});
    XNextEvent(display, &e);
    // The dropped Expose used before + 1, so this one gets before + 2; opening a display neither
    // resets the count nor uses up a serial.
    EXPECT_EQ(e.xany.serial, before + 2); // serials go on across displays
}

TEST_F(Queue, NextEventWaitsForMessagesFromAnotherThread) {
    // Selects no events, yet the ClientMessage must still arrive, as it does not depend on the
    // window's mask.
    const Window w = shown_window(0, 0, 20, 20, 0);
    HWND hwnd = hwnd_of(w);
    std::thread poster([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // A posted message goes to the queue of the thread that created the window, so XNextEvent
        // has to handle Windows messages while it waits, not just watch the layer's own queue.
        // WM_CLOSE reaches the program as a ClientMessage.
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    XEvent e;
    XNextEvent(display, &e);
    poster.join();
    EXPECT_EQ(e.type, ClientMessage);
    EXPECT_EQ(e.xclient.window, w);
}

using Atoms = XLayerTest;

TEST_F(Atoms, InternedOnceAndNamedBack) {
    const Atom none = XInternAtom(display, "TARN_TEST_NEVER_SEEN", True);
    EXPECT_EQ(none, 0u);
    const Atom a = XInternAtom(display, "TARN_TEST_A", False);
    const Atom b = XInternAtom(display, "TARN_TEST_B", False);
    EXPECT_GE(a, 100u);
    EXPECT_EQ(b, a + 1); // asking only if it exists took no atom
    EXPECT_EQ(XInternAtom(display, "TARN_TEST_A", True), a);
    EXPECT_EQ(XInternAtom(display, "TARN_TEST_A", False), a);
    char* name = XGetAtomName(display, b);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "TARN_TEST_B");
    // The name returned belongs to the caller, who releases it with XFree.
    EXPECT_EQ(XFree(name), 1);
    // X's predefined atoms exist from the start with the protocol's
    // numbers; between them and the first interned atom nothing is named.
    for (Atom unnamed : {Atom{0}, Atom{XA_LAST_PREDEFINED + 1}, Atom{99}}) {
        EXPECT_EQ(XGetAtomName(display, unnamed), nullptr) << unnamed;
    }
    EXPECT_EQ(XInternAtom(display, "PRIMARY", True), XA_PRIMARY);
    EXPECT_EQ(XInternAtom(display, "WM_TRANSIENT_FOR", False), XA_WM_TRANSIENT_FOR);
    const Atom empty = XInternAtom(display, "", False);
    EXPECT_NE(empty, 0u);
    EXPECT_EQ(XInternAtom(display, nullptr, True), empty);
    XCloseDisplay(display);
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(XInternAtom(display, "TARN_TEST_A", True), a); // kept across displays
}

TEST_F(Atoms, NullNameCreatesNothing) {
    // Run before the empty name is interned in this process only if the
    // previous test has not run; either way a null name never takes an atom.
    const Atom next = XInternAtom(display, "TARN_TEST_PROBE_1", False);
    // Passes False, which would create an atom for a new name. Had it taken one, the second probe
    // would get next + 2 instead of next + 1.
    XInternAtom(display, nullptr, False);
    EXPECT_EQ(XInternAtom(display, "TARN_TEST_PROBE_2", False), next + 1);
}

} // namespace
} // namespace tarn::test
