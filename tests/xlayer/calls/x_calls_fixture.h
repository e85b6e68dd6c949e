// What the tests of the calls programs written for other Xlibs make share:
// the display, windows, Xlib's `long` and a log of X errors. Built against
// the system's Xlib (under the test run's X server) and against Tarn.
#pragma once

#include "support/x_display.h"

#include <X11/Xlib.h>

#include <type_traits>
#include <vector>

// Xlib's `long` and `unsigned long`: 64 bits on the system's Xlib here,
// 32 bits on Tarn. Format-32 property data is made of XLong.
using XLong = std::remove_reference_t<decltype(XClientMessageEvent{}.data.l[0])>;
using XULong = decltype(XColor{}.pixel);

// Whether the test is built on Tarn, which reports failures by its return
// values where the X server reports an X error.
#ifdef TARN_X11_XLIB_H
inline constexpr bool on_tarn = true;
#else
inline constexpr bool on_tarn = false;
#endif

class XCallsTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        errors().clear();
        previous_handler = XSetErrorHandler(&XCallsTest::record_error);
    }
    void TearDown() override {
        if (display != nullptr) {
            XSync(display, False);
            for (Window w : windows) {
                XDestroyWindow(display, w);
            }
            XSync(display, True);
        }
        XSetErrorHandler(previous_handler);
        XDisplayTest::TearDown();
    }

    Window root() const { return RootWindow(display, screen); }

    // A window of the default depth and visual, kept until the test ends.
    Window window(int x = 10, int y = 10, unsigned width = 64, unsigned height = 48) {
        const Window w =
            XCreateSimpleWindow(display, root(), x, y, width, height, 0,
                                BlackPixel(display, screen), WhitePixel(display, screen));
        windows.push_back(w);
        return w;
    }

    // The error codes reported since the last call, after a round trip.
    std::vector<int> take_errors() {
        XSync(display, False);
        std::vector<int> seen = errors();
        errors().clear();
        return seen;
    }

    std::vector<Window> windows;

private:
    static std::vector<int>& errors() {
        static std::vector<int> seen;
        return seen;
    }
    static int record_error(Display*, XErrorEvent* event) {
        errors().push_back(event->error_code);
        return 0;
    }
    XErrorHandler previous_handler = nullptr;
};
