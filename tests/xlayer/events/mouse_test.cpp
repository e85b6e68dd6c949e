// The mouse as a user's input arrives: buttons, capture, motion, the wheel
// and double clicks.
#include "xlayer_fixture.h"

namespace tarn::test {
namespace {

class Mouse : public XLayerTest {
protected:
    // A window at client origin (100, 100) of 200 x 150 with the cursor at
    // client point (20, 30).
    Window window(long mask) {
        const Window w = shown_window(100, 100, 200, 150, mask);
        RECT outer{};
        GetWindowRect(hwnd_of(w), &outer);
        RECT frame{0, 0, 0, 0};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        XMoveWindow(display, w, 100 + frame.left, 100 + frame.top);
        origin = POINT{0, 0};
        ClientToScreen(hwnd_of(w), &origin);
        SetCursorPos(origin.x + 20, origin.y + 30);
        XSync(display, True);
        return w;
    }

    POINT origin{};
};

struct ButtonSeen {
    int type;
    unsigned button;
    unsigned state;
    bool operator==(const ButtonSeen&) const = default;
};

void PrintTo(const ButtonSeen& b, std::ostream* os) {
    *os << "{" << b.type << " button " << b.button << " state 0x" << std::hex << b.state << "}";
}

std::vector<ButtonSeen> buttons(const std::vector<XEvent>& list) {
    std::vector<ButtonSeen> seen;
    for (const XEvent& e : list) {
        if (e.type == ButtonPress || e.type == ButtonRelease) {
            seen.push_back({e.type, e.xbutton.button, e.xbutton.state});
        }
    }
    return seen;
}

constexpr long button_masks = ButtonPressMask | ButtonReleaseMask;

// As in X, `state` is the state before the event: a press does not have
// its own button, a release does.
TEST_F(Mouse, CaptureFromTheFirstPressToTheLastRelease) {
    const Window w = window(button_masks);
    HWND hwnd = hwnd_of(w);
    mouse(MOUSEEVENTF_LEFTDOWN);
    XSync(display, False);
    EXPECT_EQ(GetCapture(), hwnd);
    mouse(MOUSEEVENTF_RIGHTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    XSync(display, False);
    EXPECT_EQ(GetCapture(), hwnd); // the right button is still down
    mouse(MOUSEEVENTF_RIGHTUP);
    const auto seen = events();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(buttons(seen), (std::vector<ButtonSeen>{
                                 {ButtonPress, 1, 0},
                                 {ButtonPress, 3, Button1Mask},
                                 {ButtonRelease, 1, Button1Mask | Button3Mask},
                                 {ButtonRelease, 3, Button3Mask},
                             }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].xbutton.window, w);
    EXPECT_EQ(seen[0].xbutton.x, 20);
    EXPECT_EQ(seen[0].xbutton.y, 30);
    EXPECT_EQ(seen[0].xbutton.x_root, origin.x + 20);
    EXPECT_EQ(seen[0].xbutton.y_root, origin.y + 30);
    EXPECT_EQ(seen[0].xbutton.root, 1u);
    EXPECT_EQ(seen[0].xbutton.same_screen, True);
}

TEST_F(Mouse, MiddleButtonAndModifiers) {
    window(button_masks);
    key(VK_SHIFT, false);
    mouse(MOUSEEVENTF_MIDDLEDOWN);
    mouse(MOUSEEVENTF_MIDDLEUP);
    key(VK_SHIFT, true);
    EXPECT_EQ(buttons(events()), (std::vector<ButtonSeen>{
                                     {ButtonPress, 2, ShiftMask},
                                     {ButtonRelease, 2, ShiftMask | Button2Mask},
                                 }));
}

TEST_F(Mouse, DragOutsideTheWindowKeepsReportingToIt) {
    const Window w = window(button_masks | ButtonMotionMask);
    mouse(MOUSEEVENTF_MOVE, 5, 0); // no button held: not selected
    EXPECT_TRUE(events().empty());
    mouse(MOUSEEVENTF_LEFTDOWN);
    XSync(display, False);             // the press is handled before the hand moves on
    mouse(MOUSEEVENTF_MOVE, 235, -70); // to (260, -40): right of and above the window
    mouse(MOUSEEVENTF_LEFTUP);
    const auto seen = events();
    ASSERT_EQ(types(seen), (std::vector<int>{ButtonPress, MotionNotify, ButtonRelease}));
    const XMotionEvent& m = seen[1].xmotion;
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.x, 260);
    EXPECT_EQ(m.y, -40);
    EXPECT_EQ(m.x_root, origin.x + 260);
    EXPECT_EQ(m.state, unsigned(Button1Mask));
    EXPECT_EQ(m.is_hint, 0);
    EXPECT_EQ(seen[2].xbutton.x, 260);
}

// A second button pressed while a drag is outside the window reaches the
// window with its release, as in X, where the first press grabbed the
// pointer.
TEST_F(Mouse, PressDuringADragOutsideTheWindowIsReported) {
    const Window w = window(button_masks);
    mouse(MOUSEEVENTF_LEFTDOWN);
    XSync(display, False);
    mouse(MOUSEEVENTF_MOVE, 400, 0); // to (420, 30), right of the window
    mouse(MOUSEEVENTF_RIGHTDOWN);
    mouse(MOUSEEVENTF_RIGHTUP);
    mouse(MOUSEEVENTF_LEFTUP);
    const auto seen = events();
    EXPECT_EQ(buttons(seen), (std::vector<ButtonSeen>{
                                 {ButtonPress, 1, 0},
                                 {ButtonPress, 3, Button1Mask},
                                 {ButtonRelease, 3, Button1Mask | Button3Mask},
                                 {ButtonRelease, 1, Button1Mask},
                             }));
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].xbutton.window, w);
        EXPECT_EQ(seen[i].xbutton.x, 420);
        EXPECT_EQ(seen[i].xbutton.x_root, origin.x + 420);
    }
}

TEST_F(Mouse, MotionMasksFollowX) {
    struct Case {
        long mask;
        bool reported_free;
        bool reported_held;
    };
    const Case cases[] = {
        {0, false, false},
        {PointerMotionMask, true, true},
        {ButtonMotionMask, false, true},
        {Button1MotionMask, false, true},
        {Button3MotionMask, false, false},
        {ButtonPressMask, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const Window w = window(c.mask);
        mouse(MOUSEEVENTF_MOVE, 3, 0);
        EXPECT_EQ(!events().empty(), c.reported_free);
        mouse(MOUSEEVENTF_LEFTDOWN);
        XSync(display, True);
        mouse(MOUSEEVENTF_MOVE, 3, 0);
        const auto held = events();
        EXPECT_EQ(types(held),
                  c.reported_held ? std::vector<int>{MotionNotify} : std::vector<int>{});
        mouse(MOUSEEVENTF_LEFTUP);
        XDestroyWindow(display, w);
        XSync(display, True);
    }
}

// One notch is 120; a small delta still scrolls one notch, larger ones one
// per whole 120. Each notch is a press and a release of its button, the
// release with the button in its state, at the pointer's place in the
// window and on the screen.
TEST_F(Mouse, WheelNotches) {
    struct Case {
        int delta;
        unsigned button;
        int notches;
    };
    const Case cases[] = {{120, 4, 1}, {360, 4, 3},  {200, 4, 1},  {239, 4, 1},
                          {240, 4, 2}, {-120, 5, 1}, {-480, 5, 4}, {30, 4, 1}};
    const Window w = window(button_masks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(c.delta));
        const auto seen = events();
        std::vector<ButtonSeen> expected;
        for (int i = 0; i < c.notches; ++i) {
            expected.push_back({ButtonPress, c.button, 0});
            expected.push_back({ButtonRelease, c.button, unsigned(Button1Mask) << (c.button - 1)});
        }
        EXPECT_EQ(buttons(seen), expected);
        for (const XEvent& e : seen) {
            EXPECT_EQ(e.xbutton.window, w);
            EXPECT_EQ(e.xbutton.x, 20);
            EXPECT_EQ(e.xbutton.y, 30);
            EXPECT_EQ(e.xbutton.x_root, origin.x + 20);
            EXPECT_EQ(e.xbutton.y_root, origin.y + 30);
        }
    }
}

// As in X, the wheel's buttons go to the window under the pointer, not to
// the one with the focus; over the desktop to none of ours; during a drag
// to the window holding the pointer.
TEST_F(Mouse, WheelGoesToTheWindowUnderThePointer) {
    const Window focused = window(button_masks);
    const Window other = shown_window(400, 100, 100, 80, button_masks);
    XRaiseWindow(display, focused);
    POINT o{0, 0};
    ClientToScreen(hwnd_of(other), &o);
    XSync(display, True);
    auto wheel_windows = [&] {
        std::vector<Window> got;
        for (const XEvent& e : events()) {
            if (e.type == ButtonPress && e.xbutton.button == Button4) {
                got.push_back(e.xbutton.window);
                EXPECT_EQ(e.xbutton.x_root, o.x + e.xbutton.x) << "in the window it went to";
            }
        }
        return got;
    };
    SetCursorPos(o.x + 10, o.y + 10);
    mouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
    EXPECT_EQ(wheel_windows(), std::vector<Window>{other});
    SetCursorPos(o.x + 10, 1000);
    mouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
    EXPECT_EQ(wheel_windows(), std::vector<Window>{});
    // A drag from the focused window over the other one.
    SetCursorPos(origin.x + 20, origin.y + 30);
    mouse(MOUSEEVENTF_LEFTDOWN);
    XSync(display, True);
    SetCursorPos(o.x + 10, o.y + 10);
    mouse(MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA);
    std::vector<Window> got;
    for (const XEvent& e : events()) {
        if (e.type == ButtonPress && e.xbutton.button == Button4) {
            got.push_back(e.xbutton.window);
        }
    }
    EXPECT_EQ(got, std::vector<Window>{focused});
    mouse(MOUSEEVENTF_LEFTUP);
}

// Each press of a double click is a ButtonPress, as X reports it; the
// program sees the timing in `time`.
TEST_F(Mouse, DoubleClickIsTwoPresses) {
    window(button_masks);
    for (int i = 0; i < 2; ++i) {
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
    }
    EXPECT_EQ(buttons(events()), (std::vector<ButtonSeen>{
                                     {ButtonPress, 1, 0},
                                     {ButtonRelease, 1, Button1Mask},
                                     {ButtonPress, 1, 0},
                                     {ButtonRelease, 1, Button1Mask},
                                 }));
    EXPECT_EQ(GetCapture(), nullptr);
}

// A program reading only exposures does not accumulate input events.
TEST_F(Mouse, UnselectedButtonsAreNotQueuedButStillCapture) {
    const Window w = window(ExposureMask);
    mouse(MOUSEEVENTF_LEFTDOWN);
    XSync(display, False);
    EXPECT_EQ(GetCapture(), hwnd_of(w));
    mouse(MOUSEEVENTF_MOVE, 4, 4);
    mouse(MOUSEEVENTF_WHEEL, 0, 0, 120);
    mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    XSelectInput(display, w, ButtonReleaseMask);
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(types(events()), std::vector<int>{ButtonRelease});
}

} // namespace
} // namespace tarn::test
