/*
 * Drives the Xlib calls on a display the fixture opens, and checks them three ways: by the layer's
 * drawable records, by the pixels the host shows for a window, and by the process's count of GDI
 * objects. Drawing goes into a window's own pixels first and reaches the host at XFlush, so the
 * pixel tests draw, flush and then read the host's image. Ids are compared as exact numbers, which
 * holds only while a new display counts from the root's 1. A test that closes the display must
 * therefore open it again into `display` before it goes on using it.
 */
#include "xlayer_fixture.h"

#include "display/dc_pool.h"
#include "display/drawables.h"
#include "display/surface.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

using DisplayTest = XLayerTest;

// The display name is ignored while a display is open: ":7" gives back the same pointer, not a
// second display.
TEST_F(DisplayTest, OneDisplayWithRootDefaultGcAndVisual) {
    EXPECT_EQ(XOpenDisplay(":7"), display);
    EXPECT_EQ(RootWindow(display, 0), 1u);
    EXPECT_NE(DefaultGC(display, 0), nullptr);
    EXPECT_EQ(DefaultGC(nullptr, 0), nullptr);
    EXPECT_EQ(DefaultVisual(nullptr, 0), nullptr);
    Visual* v = DefaultVisual(display, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->visualid, 0x21u);
    EXPECT_EQ(v->c_class, TrueColor);
    EXPECT_EQ(v->red_mask, 0xFF0000u);
    EXPECT_EQ(v->green_mask, 0x00FF00u);
    EXPECT_EQ(v->blue_mask, 0x0000FFu);
    EXPECT_EQ(DefaultDepth(display, 0), 32);
    EXPECT_EQ(DefaultColormap(display, 0), 1u);
    EXPECT_EQ(BlackPixel(display, 0), 0u);
    EXPECT_EQ(WhitePixel(display, 0), 0xFFFFFFu);
    EXPECT_EQ(DisplayWidth(display, 0), 1920);
    EXPECT_EQ(DisplayHeight(display, 0), 1080);
    unsigned width = 0, height = 0, depth = 0;
    EXPECT_EQ(XGetGeometry(display, 1, nullptr, nullptr, nullptr, &width, &height, nullptr, &depth),
              1);
    EXPECT_EQ(width, 1920u);
    EXPECT_EQ(height, 1080u);
    EXPECT_EQ(depth, 32u);
    // The outputs start at 7 so that a sum of 0 shows the failed query cleared them; left alone
    // they would add up to 21.
    int opcode = 7, event = 7, error = 7;
    EXPECT_EQ(XQueryExtension(display, "SHAPE", &opcode, &event, &error), False);
    EXPECT_EQ(opcode + event + error, 0);
}

// Windows and pixmaps draw from one counter. The root holds 1, so the windows get 2 and 3 and the
// pixmap 4, and after a reopen the first window is 2 again.
TEST_F(DisplayTest, IdsCountUpAndCloseForgetsThemAndTheirGdiObjects) {
    const Window first = XCreateSimpleWindow(display, 1, 0, 0, 40, 30, 0, 0, 0x123456);
    const Window second = XCreateSimpleWindow(display, 1, 0, 0, 20, 10, 0, 0, 0);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(second, 3u);
    EXPECT_EQ(XCreatePixmap(display, first, 4, 4, 32), 4u); // one id space
    XMapWindow(display, first);
    // This GC is never freed here, so closing the display has to free it for the GDI count below
    // to match.
    XCreateGC(display, first, 0, nullptr);
    XCloseDisplay(display);
    for (XID id : {1u, 2u, 3u, 4u}) {
        EXPECT_EQ(drawable_record(id), nullptr) << id;
        EXPECT_EQ(XGetGeometry(display, id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
                  0)
            << id;
    }
    // Counted while no display is open; reopening first would add the new display's own objects.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi_objects_before);
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(XCreateSimpleWindow(display, 1, 0, 0, 5, 5, 0, 0, 0), 2u);
}

// The create call is given a null display after the close and has to open one itself. Id 2 shows
// that the root was made first, and the XOpenDisplay after it returns that same display.
TEST_F(DisplayTest, CreateWithoutDisplayOpensIt) {
    XCloseDisplay(display);
    const Window w = XCreateSimpleWindow(nullptr, 1, 0, 0, 10, 10, 0, 0, 0);
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(w, 2u);
    EXPECT_NE(drawable_record(1), nullptr);
}

// GDI allows a process 10000 objects by default. A window that left two behind would need 12000
// here and fail before the loop ends.
TEST_F(DisplayTest, ManyDialogsStayWithinTheGdiQuota) {
    for (int i = 0; i < 6000; ++i) {
        const Window w = XCreateSimpleWindow(display, 1, 0, 0, 8, 8, 0, 0, 0);
        ASSERT_NE(w, 0u) << i;
        XDestroyWindow(display, w);
    }
    EXPECT_NE(XCreateSimpleWindow(display, 1, 0, 0, 8, 8, 0, 0, 0), 0u);
}

// Brushes that use up the process's GDI objects but `spare` of them.
class GdiQuotaFiller {
public:
    // Creates brushes until GDI refuses one, then deletes the last `spare` of them. With a spare
    // of 1, exactly one more object can be made.
    explicit GdiQuotaFiller(int spare) {
        for (;;) {
            HBRUSH b = CreateSolidBrush(0);
            if (b == nullptr) {
                break;
            }
            brushes_.push_back(b);
        }
        for (int i = 0; i < spare && !brushes_.empty(); ++i) {
            DeleteObject(brushes_.back());
            brushes_.pop_back();
        }
    }
    // Gives the room back at the end of the scope, so object counts compared with an earlier one
    // must be taken after that.
    ~GdiQuotaFiller() {
        for (HBRUSH b : brushes_) {
            DeleteObject(b);
        }
    }
    // Tells a real fill from a process that could make hardly any brushes, where the test would
    // prove little.
    bool filled() const { return brushes_.size() > 1000; }

private:
    std::vector<HBRUSH> brushes_;
};

// A window holds no GDI object: its pixels are the system's, drawn through a
// DC of the window, which GDI does not count. With no room for any object,
// windows are still made, shown, resized and cleared, with the right pixels,
// and leave nothing behind.
TEST_F(DisplayTest, WindowsNeedNoRoomForGdiObjects) {
    const Window kept = XCreateSimpleWindow(display, 1, 0, 0, 30, 20, 0, 0, 0x445566);
    XMapWindow(display, kept);
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    {
        GdiQuotaFiller filler(0);
        ASSERT_TRUE(filler.filled());
        // Taken with the filler in place, so the check at the end of the block also catches an
        // object made and kept in the meantime.
        const DWORD full = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        const Window made = XCreateSimpleWindow(display, 1, 0, 0, 10, 10, 0, 0, 0x112233);
        ASSERT_NE(made, 0u);
        XMapWindow(display, made);
        EXPECT_EQ(XResizeWindow(display, kept, 60, 40), 1);
        EXPECT_EQ(drawable_record(kept)->width, 60);
        // Changes only what later clears paint. The 5 by 5 corner gets the new colour, while the
        // rest keeps 0x445566, including the part the resize added before this call.
        XSetWindowBackground(display, kept, 0x778899);
        EXPECT_EQ(XClearArea(display, kept, 0, 0, 5, 5, False), 1);
        XFlush(display);
        host::ClientImage image;
        ASSERT_TRUE(host::read_client_pixels(hwnd_of(kept), image));
        ASSERT_EQ(image.width, 60);
        ASSERT_EQ(image.height, 40);
        EXPECT_EQ(image.pixels[0], 0x778899u);
        // Index x + y * width: 10 + 10 * 60 is the point (10, 10), inside the old 30 by 20 window
        // but outside the cleared corner. The next check is at (50, 30), beyond the old size.
        EXPECT_EQ(image.pixels[10 + 10 * 60], 0x445566u);
        EXPECT_EQ(image.pixels[50 + 30 * 60], 0x445566u); // uncovered by the resize
        ASSERT_TRUE(host::read_client_pixels(hwnd_of(made), image));
        EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0x112233u), 100);
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), full);
        XDestroyWindow(display, made);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    {
        GdiQuotaFiller filler(1);
        EXPECT_NE(XCreateSimpleWindow(display, 1, 0, 0, 10, 10, 0, 0, 0), 0u);
    }
}

// A window that Win32 refuses to create takes its new surface along.
TEST_F(DisplayTest, FailedWindowCreationFreesItsSurface) {
    // Win32 unregisters a class only when no window of it is left, so this comes before the test
    // makes any. Without the class, window creation fails.
    ASSERT_TRUE(UnregisterClassW(u"TarnXWin32", GetModuleHandleW(nullptr)));
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_EQ(XCreateSimpleWindow(display, 1, 0, 0, 10, 10, 0, 0, 0), 0u);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    XCloseDisplay(display);
    display = XOpenDisplay(nullptr); // registers the class again
    EXPECT_EQ(XCreateSimpleWindow(display, 1, 0, 0, 10, 10, 0, 0, 0), 2u);
}

TEST_F(DisplayTest, FlushPresentsEveryMappedWindow) {
    const Window shown = XCreateSimpleWindow(display, 1, 0, 0, 4, 3, 0, 0, 0x102030);
    const Window hidden = XCreateSimpleWindow(display, 1, 0, 0, 4, 3, 0, 0, 0x405060);
    XMapWindow(display, shown);
    // One pixel at (1, 1), which is index 1 + 1 * 4 = 5 in the image of the 4 by 3 window.
    fill(shown, 0xFFEEDD, 1, 1, 1, 1);
    EXPECT_EQ(XFlush(display), 0);
    host::ClientImage image;
    ASSERT_TRUE(host::read_client_pixels(hwnd_of(shown), image));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.pixels[0], 0x102030u);
    EXPECT_EQ(image.pixels[5], 0xFFEEDDu);
    // The window was never mapped, so its background must not have reached the host, though the
    // flush ran with it present.
    host::ClientImage never;
    ASSERT_TRUE(host::read_client_pixels(hwnd_of(hidden), never));
    for (uint32_t p : never.pixels) {
        EXPECT_NE(p, 0x405060u);
    }

    // Clearing changes the window's pixels only; the screen has them at the
    // next flush.
    XSelectInput(display, shown, ExposureMask);
    // Two clears in two colours: the whole window, then only the pixel at (0, 0). Indexes 0 and 5
    // then tell which clear reached the screen.
    XSetWindowBackground(display, shown, 0x0A0B0C);
    EXPECT_EQ(XClearWindow(display, shown), 1);
    XSetWindowBackground(display, shown, 0x0D0E0F);
    EXPECT_EQ(XClearArea(display, shown, 0, 0, 1, 1, False), 1);
    // Clearing with exposures False queues no Expose event although they are selected. XPending
    // must not present either, as the host still has the old pixels below.
    EXPECT_EQ(XPending(display), 0);
    ASSERT_TRUE(host::read_client_pixels(hwnd_of(shown), image));
    EXPECT_EQ(image.pixels[0], 0x102030u);
    EXPECT_EQ(image.pixels[5], 0xFFEEDDu);
    XFlush(display);
    ASSERT_TRUE(host::read_client_pixels(hwnd_of(shown), image));
    EXPECT_EQ(image.pixels[0], 0x0D0E0Fu);
    EXPECT_EQ(image.pixels[5], 0x0A0B0Cu);
}

// A flush shows the surface whatever changed it since the last flush: every
// drawing path, each direct write of the pixels, a new size, a map after an
// unmap. A second flush with nothing drawn in between keeps showing it.
TEST_F(DisplayTest, EachFlushShowsWhatChangedSinceTheLastOne) {
    const Window w = XCreateSimpleWindow(display, 1, 0, 0, 24, 16, 0, 0, 0x101010);
    XMapWindow(display, w);
    GC gc = XCreateGC(display, w, 0, nullptr);
    const Pixmap pixmap = XCreatePixmap(display, w, 6, 6, 24);
    XSetForeground(display, gc, 0x00AA55);
    XFillRectangle(display, pixmap, gc, 0, 0, 6, 6);
    // Twelve different values, so a put that shifts or swaps pixels cannot look right by chance.
    uint32_t picture[4 * 3];
    for (uint32_t i = 0; i < 12; ++i) {
        picture[i] = 0x300000 + i;
    }
    XImage* image = XCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(picture), 4, 3, 32, 0);
    ASSERT_NE(image, nullptr);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    XRectangle clip{0, 0, 3, 3};

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    uint32_t colour = 0x200000;
    // A new colour for each drawing, so that it changes pixels even where an earlier one has been;
    // the first is 0x210203.
    const auto next_colour = [&] {
        colour += 0x010203;
        XSetForeground(display, gc, colour);
    };
    const std::vector<Change> changes = {
        {"fill", [&] { next_colour(), XFillRectangle(display, w, gc, 2, 3, 5, 4); }},
        {"point", [&] { next_colour(), XDrawPoint(display, w, gc, 20, 1); }},
        {"line", [&] { next_colour(), XDrawLine(display, w, gc, 0, 15, 23, 0); }},
        {"put", [&] { XPutImage(display, w, gc, image, 0, 0, 9, 9, 4, 3); }},
        {"put through a clip",
         [&] {
             // The clip covers 0 to 2 both ways and the put starts at (1, 1), so only 2 by 2 of
             // its 3 by 3 pixels land. The mask is taken off again, or it would cut the changes
             // that follow.
             XSetClipRectangles(display, gc, 0, 0, &clip, 1, Unsorted);
             XPutImage(display, w, gc, image, 1, 0, 1, 1, 3, 3);
             XSetClipMask(display, gc, None);
         }},
        {"copy from a pixmap", [&] { XCopyArea(display, pixmap, w, gc, 0, 0, 6, 6, 15, 8); }},
        {"copy within", [&] { XCopyArea(display, w, w, gc, 0, 0, 10, 8, 12, 6); }},
        {"text",
         [&] {
             if (font != nullptr) {
                 XSetFont(display, gc, font->fid);
             }
             next_colour();
             XDrawString(display, w, gc, 1, 12, "Ab", 2);
         }},
        {"clear area",
         [&] {
             XSetWindowBackground(display, w, 0x0C0B0A);
             XClearArea(display, w, 4, 4, 3, 3, False);
         }},
        {"clear window",
         [&] {
             XSetWindowBackground(display, w, 0x0A0B0C);
             XClearWindow(display, w);
         }},
        {"resize", [&] { XResizeWindow(display, w, 30, 12); }},
        {"fill after resize", [&] { next_colour(), XFillRectangle(display, w, gc, 25, 2, 4, 4); }},
        {"unmap, draw, map",
         [&] {
             // Nothing is shown while the window is unmapped; the fill must still be there once it
             // is mapped and flushed.
             XUnmapWindow(display, w);
             next_colour();
             XFillRectangle(display, w, gc, 0, 0, 3, 3);
             XMapWindow(display, w);
         }},
    };
    // Compares the host's image with the window's own pixels rather than with fixed colours, so
    // one check serves all the changes. The sizes are asserted first because the loop indexes both
    // arrays together.
    const auto expect_shown = [&](const std::string& when) {
        const xlayer::DrawableRecord* r = drawable_record(w);
        host::ClientImage shown;
        ASSERT_TRUE(host::read_client_pixels(hwnd_of(w), shown)) << when;
        ASSERT_EQ(shown.width, r->width) << when;
        ASSERT_EQ(shown.height, r->height) << when;
        const std::vector<uint32_t> pixels =
            read_pixels(w, static_cast<unsigned>(r->width), static_cast<unsigned>(r->height));
        ASSERT_EQ(pixels.size(), shown.pixels.size()) << when;
        int wrong = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            wrong += shown.pixels[i] != pixels[i];
        }
        EXPECT_EQ(wrong, 0) << when;
    };
    XFlush(display);
    expect_shown("first flush");
    for (const Change& change : changes) {
        change.make();
        XFlush(display);
        expect_shown(change.name);
        XFlush(display);
        expect_shown(std::string(change.name) + ", flushed again");
    }
    // The pixels are an array on the stack, and XDestroyImage would free them as heap memory.
    image->data = nullptr;
    XDestroyImage(image);
    if (font != nullptr) {
        XFreeFont(display, font);
    }
    XFreePixmap(display, pixmap);
    XFreeGC(display, gc);
}

// Drawing GDI has batched lands in the surface when the program flushes,
// also with no window to present.
TEST_F(DisplayTest, FlushWithoutMappedWindowsCompletesGdiDrawing) {
    const Pixmap p = XCreatePixmap(display, 1, 8, 8, 24);
    xlayer::DrawableRecord* r = drawable_record(p);
    // Empties the batch first, so that the fill below starts a new one and is still waiting when
    // the pixel is read.
    GdiFlush();
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT all{0, 0, 8, 8};
    FillRect(xlayer::surface_dc(layer_state(), *r), &all, brush);
    EXPECT_EQ(r->pixels[0], 0u); // batched
    EXPECT_EQ(XFlush(display), 0);
    // GDI's RGB puts red in the low byte (0x563412), while the surface keeps red on top, hence
    // 0x123456.
    EXPECT_EQ(r->pixels[0], 0x123456u);
    DeleteObject(brush);
    XFreePixmap(display, p);
}

// The return values differ by call: the first four give 0 for an unknown id, the rest 1 as if
// done. None of them may make a record for 77.
TEST_F(DisplayTest, CallsOnUnknownIdsChangeNothing) {
    XWindowAttributes a;
    EXPECT_EQ(XGetWindowAttributes(display, 77, &a), 0);
    EXPECT_EQ(XMapWindow(display, 77), 0);
    EXPECT_EQ(XUnmapWindow(display, 77), 0);
    EXPECT_EQ(XClearWindow(display, 77), 0);
    EXPECT_EQ(XStoreName(display, 77, "x"), 1);
    EXPECT_EQ(XSelectInput(display, 77, ExposureMask), 1);
    EXPECT_EQ(XMoveWindow(display, 77, 1, 1), 1);
    EXPECT_EQ(XRaiseWindow(display, 77), 1);
    EXPECT_EQ(XSetWindowBackground(display, 77, 1), 1);
    EXPECT_EQ(drawable_record(77), nullptr);
    EXPECT_EQ(drawable_record(0), nullptr);
}

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

// Returns the number of calls so far, this one included, so a direct call that gives 1 proves
// nothing called it before.
int count_error(Display*, XErrorEvent*) {
    static int calls = 0;
    return ++calls;
}
int other_error(Display*, XErrorEvent*) {
    return 0;
}
int count_io_error(Display*) {
    return 1;
}

// Tarn reports no errors: handlers are kept and handed back, never called.
TEST_F(DisplayTest, ErrorHandlersAreKeptAndReturned) {
    const XErrorHandler original = XSetErrorHandler(count_error);
    EXPECT_EQ(XSetErrorHandler(other_error), count_error);
    // An unknown drawable and a pointer that is no GC: two calls an X server would answer with
    // errors, which the XSync would bring in.
    XGetGeometry(display, 4242, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int not_a_gc = 0;
    XFreeGC(display, reinterpret_cast<GC>(&not_a_gc));
    XSync(display, False);
    EXPECT_EQ(XSetErrorHandler(original), other_error);
    EXPECT_EQ(count_error(nullptr, nullptr), 1); // it was never called before
    const XIOErrorHandler io = XSetIOErrorHandler(count_io_error);
    EXPECT_EQ(XSetIOErrorHandler(io), count_io_error);
}

} // namespace
} // namespace tarn::test
