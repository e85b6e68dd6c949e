// Calls given a resource that no longer exists: a freed GC, a GC of a
// display since closed, a freed pixmap, a destroyed window, a freed font, a
// destroyed image. Each call returns its failure value, reads nothing of
// the dead resource (the sanitizer build reports any such read) and draws
// nothing on the live target.
#include "graphics_fixture.h"

#include "graphics/gdi/gc_table.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

constexpr unsigned side = 8;
constexpr uint32_t ink = 0x00C0FFEE;

// The table's calls reach the fixture from outside it.
class StaleResourceTest : public GraphicsTest {
public:
    using GraphicsTest::display;
    using GraphicsTest::gc;
    using GraphicsTest::pixmap;

    // A 32-bit side x side image of `ink`, owning its data.
    XImage* ink_image() {
        auto* data = static_cast<uint32_t*>(std::malloc(side * side * 4));
        for (unsigned i = 0; i < side * side; ++i) {
            data[i] = ink;
        }
        return XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0,
                            reinterpret_cast<char*>(data), side, side, 32, 0);
    }

    GC freed_gc() {
        GC g = gc(ink);
        EXPECT_EQ(XFreeGC(display, g), 1);
        return g;
    }

    // A GC made on a display that has since been closed, the display open
    // again and `target` remade on it.
    GC gc_of_closed_display(Pixmap& target) {
        GC old = gc(ink);
        XCloseDisplay(display);
        display = XOpenDisplay(nullptr);
        target = pixmap(side, side);
        return old;
    }

    Pixmap freed_pixmap() {
        Pixmap p = pixmap(side, side, 0x123456);
        EXPECT_EQ(XFreePixmap(display, p), 1);
        return p;
    }

    Window destroyed_window() {
        Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, side, side, 0, 0, 0);
        EXPECT_EQ(XDestroyWindow(display, w), 1);
        return w;
    }

    XFontStruct* freed_font() {
        XFontStruct* f = XLoadQueryFont(display, "fixed");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(XFreeFont(display, f), 1);
        return f;
    }

    XImage* destroyed_image() {
        XImage* image = ink_image();
        EXPECT_NE(image, nullptr);
        EXPECT_EQ(XDestroyImage(image), 1);
        return image;
    }
};

struct Case {
    std::string name;
    // Makes the dead resource, calls with it on `target` (a live pixmap of
    // 0 pixels, which the call may remake) and returns the call's result.
    std::function<long(StaleResourceTest&, Pixmap& target)> call;
    long failure;
};

TEST_F(StaleResourceTest, CallsOnDeadResourcesFailAndTouchNothing) {
    using T = StaleResourceTest;
    XPoint path[3] = {{0, 0}, {7, 7}, {0, 7}};
    const std::vector<Case> cases = {
        {"XFillRectangle, freed GC",
         [](T& t, Pixmap& p) {
             return XFillRectangle(t.display, p, t.freed_gc(), 0, 0, side, side);
         },
         0},
        {"XPutImage, freed GC",
         [](T& t, Pixmap& p) {
             XImage* image = t.ink_image();
             long r = XPutImage(t.display, p, t.freed_gc(), image, 0, 0, 0, 0, side, side);
             XDestroyImage(image);
             return r;
         },
         0},
        {"XDrawLines, freed GC",
         [&](T& t, Pixmap& p) {
             return XDrawLines(t.display, p, t.freed_gc(), path, 3, CoordModeOrigin);
         },
         0},
        {"XDrawString, freed GC",
         [](T& t, Pixmap& p) { return XDrawString(t.display, p, t.freed_gc(), 1, 7, "x", 1); }, 0},
        {"XCopyArea, freed GC",
         [](T& t, Pixmap& p) {
             Pixmap source = t.pixmap(side, side, ink);
             return XCopyArea(t.display, source, p, t.freed_gc(), 0, 0, side, side, 0, 0);
         },
         0},
        {"XFillRectangle, GC of a closed display",
         [](T& t, Pixmap& p) {
             GC old = t.gc_of_closed_display(p);
             return XFillRectangle(t.display, p, old, 0, 0, side, side);
         },
         0},
        {"XPutImage, GC of a closed display",
         [](T& t, Pixmap& p) {
             GC old = t.gc_of_closed_display(p);
             XImage* image = t.ink_image();
             long r = XPutImage(t.display, p, old, image, 0, 0, 0, 0, side, side);
             XDestroyImage(image);
             return r;
         },
         0},
        {"XSetForeground then XFillArc, default GC of a closed display",
         [](T& t, Pixmap& p) {
             GC old_default = DefaultGC(t.display, 0);
             t.gc_of_closed_display(p);
             XSetForeground(t.display, old_default, ink);
             return XFillArc(t.display, p, old_default, 0, 0, side, side, 0, 360 * 64);
         },
         0},
        {"XFillRectangle on a freed pixmap",
         [](T& t, Pixmap&) {
             return XFillRectangle(t.display, t.freed_pixmap(), t.gc(ink), 0, 0, side, side);
         },
         0},
        {"XCopyArea from a freed pixmap",
         [](T& t, Pixmap& p) {
             return XCopyArea(t.display, t.freed_pixmap(), p, t.gc(ink), 0, 0, side, side, 0, 0);
         },
         0},
        {"XGetImage of a freed pixmap",
         [](T& t, Pixmap&) {
             return long{XGetImage(t.display, t.freed_pixmap(), 0, 0, side, side, AllPlanes,
                                   ZPixmap) != nullptr};
         },
         0},
        {"XGetGeometry of a freed pixmap",
         [](T& t, Pixmap&) {
             unsigned w = 0, h = 0;
             return long{XGetGeometry(t.display, t.freed_pixmap(), nullptr, nullptr, nullptr, &w,
                                      &h, nullptr, nullptr)};
         },
         0},
        {"XFreePixmap twice",
         [](T& t, Pixmap&) { return long{XFreePixmap(t.display, t.freed_pixmap())}; }, 0},
        {"XPutImage on a destroyed window",
         [](T& t, Pixmap&) {
             XImage* image = t.ink_image();
             long r = XPutImage(t.display, t.destroyed_window(), t.gc(ink), image, 0, 0, 0, 0, side,
                                side);
             XDestroyImage(image);
             return r;
         },
         0},
        {"XDrawRectangle on a destroyed window",
         [](T& t, Pixmap&) {
             return XDrawRectangle(t.display, t.destroyed_window(), t.gc(ink), 0, 0, 3, 3);
         },
         0},
        {"XCopyArea from a destroyed window",
         [](T& t, Pixmap& p) {
             return XCopyArea(t.display, t.destroyed_window(), p, t.gc(ink), 0, 0, side, side, 0,
                              0);
         },
         0},
        {"XClearArea of a destroyed window",
         [](T& t, Pixmap&) {
             return XClearArea(t.display, t.destroyed_window(), 0, 0, 0, 0, True);
         },
         0},
        {"XTextWidth of a freed font",
         [](T& t, Pixmap&) { return long{XTextWidth(t.freed_font(), "abc", 3)}; }, 0},
        {"XFreeFont twice",
         [](T& t, Pixmap&) { return long{XFreeFont(t.display, t.freed_font())}; }, 0},
        {"XPutImage of a destroyed image",
         [](T& t, Pixmap& p) {
             return XPutImage(t.display, p, t.gc(ink), t.destroyed_image(), 0, 0, 0, 0, side, side);
         },
         0},
        {"XGetPixel of a destroyed image",
         [](T& t, Pixmap&) { return long{XGetPixel(t.destroyed_image(), 1, 1)}; }, 0},
        {"XPutPixel into a destroyed image",
         [](T& t, Pixmap&) { return long{XPutPixel(t.destroyed_image(), 1, 1, ink)}; }, 0},
        {"XDestroyImage twice",
         [](T& t, Pixmap&) { return long{XDestroyImage(t.destroyed_image())}; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixmap target = pixmap(side, side);
        EXPECT_EQ(c.call(*this, target), c.failure);
        EXPECT_EQ(drawn(target, side, side), PixelSet{});
        EXPECT_EQ(XPending(display), 0); // no Expose for a window that is gone
    }
}

// A call that failed on a dead GC leaves the layer working: the next call
// with a live GC draws.
TEST_F(StaleResourceTest, ALiveGcDrawsAfterADeadOneFailed) {
    Pixmap target = pixmap(side, side);
    GC dead = freed_gc();
    GC live = gc(ink);
    EXPECT_NE(dead, live); // a freed GC's handle is never handed out again
    EXPECT_EQ(XFillRectangle(display, target, dead, 0, 0, side, side), 0);
    EXPECT_EQ(XFillRectangle(display, target, live, 0, 0, 2, 2), 1);
    EXPECT_EQ(drawn(target, side, side), block(0, 0, 1, 1));
}

// GC handles are never reused, within a display or across displays, so an
// old handle can never name a newer GC.
TEST_F(StaleResourceTest, GcHandlesAreNeverReused) {
    std::vector<GC> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            GC g = gc(ink);
            for (GC old : seen) {
                ASSERT_NE(g, old);
                EXPECT_EQ(xlayer::find_gc(layer_state(), old), nullptr);
            }
            seen.push_back(g);
            XFreeGC(display, g);
        }
        XCloseDisplay(display);
        display = XOpenDisplay(nullptr);
    }
}

} // namespace
} // namespace tarn::test
