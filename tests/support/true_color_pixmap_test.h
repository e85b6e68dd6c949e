// A test fixture with a Width x Height pixmap to draw into and read back
// exactly. Runs on true-colour screens whose pixel value is 0x00RRGGBB (an X
// server's depth 24, Tarn's depth 32); elsewhere the test is skipped.
// Ordinary Xlib calls only, so it runs on either Xlib.
#pragma once

#include "support/pixels.h"
#include "support/x_display.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

template <int Width, int Height>
class TrueColorPixmapTest : public XDisplayTest {
protected:
    static constexpr int canvas_width = Width;
    static constexpr int canvas_height = Height;
    static constexpr uint32_t background = 0x102030;

    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Visual* visual = DefaultVisual(display, screen);
        depth = DefaultDepth(display, screen);
        if (visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
            visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
            visual->blue_mask != 0xFF) {
            GTEST_SKIP() << "needs a 24-bit true-colour screen";
        }
        pixmap = XCreatePixmap(display, RootWindow(display, screen), canvas_width, canvas_height,
                               static_cast<unsigned>(depth));
        ASSERT_NE(pixmap, 0u);
        gc = XCreateGC(display, pixmap, 0, nullptr);
        ASSERT_NE(gc, nullptr);
        clear();
    }

    void TearDown() override {
        if (gc != nullptr) {
            XFreeGC(display, gc);
        }
        if (pixmap != 0) {
            XFreePixmap(display, pixmap);
        }
        XDisplayTest::TearDown();
    }

    // Paints the whole canvas in `background` with a GC of its own, so the
    // state of `gc` is the test's.
    void clear() {
        GC own = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, own, background);
        XFillRectangle(display, pixmap, own, 0, 0, canvas_width, canvas_height);
        XFreeGC(display, own);
    }

    // The canvas as drawn so far; all 0 (and a failure) when it cannot be read.
    Pixels read() {
        XSync(display, False);
        std::optional<Pixels> pixels = read_pixels(display, pixmap, canvas_width, canvas_height);
        EXPECT_TRUE(pixels.has_value()) << "XGetImage failed";
        if (!pixels) {
            return Pixels(canvas_width, canvas_height,
                          std::vector<uint32_t>(static_cast<size_t>(canvas_width) * canvas_height));
        }
        return std::move(*pixels);
    }

    int depth = 0; // the screen's, and the canvas's
    Pixmap pixmap = 0;
    GC gc = nullptr;
};
