// A test fixture holding one display connection, opened from $DISPLAY (the
// test script provides an X server) or, in the layer build, in process.
#pragma once

// gtest comes before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

class XDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display; run the tests through scripts/test";
        screen = DefaultScreen(display);
    }
    void TearDown() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Display* display = nullptr;
    int screen = 0;
};
