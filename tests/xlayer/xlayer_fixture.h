// A fixture for tests of the X layer: the display is closed before and
// after each test, and the window manager is left as the Win32 fixture
// leaves it (no keys or buttons down, nothing queued, Caps Lock off).
#pragma once

// The test framework before any X header: X's None would clash with it.
#include <gtest/gtest.h>

#include "display/drawables.h"
#include "win32/host/client_pixels.h"
#include "win32/user/window_fixture.h"

#include "tarn_headers_check.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tarn::test {

class XLayerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        XCloseDisplay(nullptr);
        gdi_objects_before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }

    void TearDown() override {
        XCloseDisplay(display);
        WindowTest::TearDown();
    }

    // A window of client size `width` x `height`, shown at (x, y), selecting
    // `mask`, with everything it queued while being shown discarded.
    Window shown_window(int x, int y, unsigned width, unsigned height, long mask,
                        uint32_t background = 0) {
        const Window w = XCreateSimpleWindow(display, RootWindow(display, 0), x, y, width, height,
                                             0, 0, background);
        EXPECT_NE(w, 0u);
        XSelectInput(display, w, static_cast<int32_t>(mask));
        XMapWindow(display, w);
        XSync(display, True);
        return w;
    }

    // Every event queued now, in order.
    std::vector<XEvent> events() {
        std::vector<XEvent> all;
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            all.push_back(e);
        }
        return all;
    }

    std::vector<int> types(const std::vector<XEvent>& list) {
        std::vector<int> t;
        for (const XEvent& e : list) {
            t.push_back(e.type);
        }
        return t;
    }

    static HWND hwnd_of(Window w) {
        const xlayer::DrawableRecord* r = xlayer::find_drawable(w);
        return r != nullptr ? r->hwnd : nullptr;
    }

    Display* display = nullptr;
    DWORD gdi_objects_before = 0;
};

} // namespace tarn::test
