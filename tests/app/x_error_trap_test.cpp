// The pilot's error traps on each Xlib: X errors of trapped requests are
// counted instead of ending the program, errors about a window another
// client destroyed are dropped and every other error reaches the handler
// set before; a capture of a window that is gone fails without an exit.
#include "support/x_display.h"

#include "app/capture.h"
#include "app/x_error_trap.h"

#include <X11/Xlib.h>

#include <vector>

using namespace orrery;

namespace {

// An id no client was given.
constexpr XID unknown_id = 0x1234567;

std::vector<XErrorEvent>& seen() {
    static std::vector<XErrorEvent> errors;
    return errors;
}

int record(Display* /*display*/, XErrorEvent* event) {
    seen().push_back(*event);
    return 0;
}

class ErrorTrapTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        seen().clear();
        previous = XSetErrorHandler(record);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 30, 30, 0, 0, 0);
        XSync(display, False);
    }
    void TearDown() override {
        XSync(display, False);
        XSetErrorHandler(previous);
        seen().clear();
        XDisplayTest::TearDown();
    }
    XErrorHandler previous = nullptr;
    Window window = 0;
};

TEST_F(ErrorTrapTest, ATrapCountsTheErrorsOfItsRequestsOnly) {
    XMapWindow(display, unknown_id); // before the trap: the handler's
    {
        XErrorTrap trap(display);
        EXPECT_FALSE(trap.caught());
        XFreePixmap(display, unknown_id);
        EXPECT_TRUE(trap.caught());
    }
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].error_code, BadWindow);
    // The handler from before the trap is back.
    XUnmapWindow(display, unknown_id);
    XSync(display, False);
    EXPECT_EQ(seen().size(), 2u);
}

TEST_F(ErrorTrapTest, ErrorsAboutADestroyedWindowAreDroppedAndOthersPassOn) {
    GC gc = XCreateGC(display, window, 0, nullptr);
    {
        const DestroyedWindowErrors destroyed(window);
        XDestroyWindow(display, window);                 // as another client might
        XFillRectangle(display, window, gc, 0, 0, 2, 2); // BadDrawable: dropped
        XMapWindow(display, window);                     // BadWindow: dropped
        XMapWindow(display, unknown_id);                 // another window's: passed on
        XSync(display, False);
    }
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].error_code, BadWindow);
    EXPECT_EQ(seen()[0].resourceid, unknown_id);
    XFreeGC(display, gc);
}

TEST_F(ErrorTrapTest, CapturingAWindowThatIsGoneFailsWithoutAnExit) {
    const Window gone = window;
    XDestroyWindow(display, gone);
    XSync(display, False);
    for (Window w : {gone, Window{unknown_id}}) {
        int paints = 0;
        const FrameCapture capture = capture_frame(display, w, [&](Drawable) { ++paints; });
        EXPECT_FALSE(capture.ppm.has_value()) << w;
        EXPECT_FALSE(capture.failure.empty()) << w;
        EXPECT_EQ(paints, 0) << w;
    }
    EXPECT_TRUE(seen().empty()); // the trap's, not the handler's
}

} // namespace
