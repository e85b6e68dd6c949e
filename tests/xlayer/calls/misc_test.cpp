// Windows with attributes, cursors, the pointer, the connection's modes and
// image layout, on both Xlibs.
#include "x_calls_fixture.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <set>

namespace {

using Calls = XCallsTest;

// Exercises calls that stand apart from each other: windows made with attributes, font cursors,
// pointer queries, synchronous mode, the screen's description and XInitImage. Most tests ask for
// the same fact by two routes, or give outputs impossible starting values, so that an answer not
// written is noticed. is_expose_of is the predicate with which a test waits for its window's first
// Expose; its arg points to the Window. XInitImage works on a plain struct, so its test needs no
// fixture and no display.
Bool is_expose_of(Display*, XEvent* event, XPointer arg) {
    return event->type == Expose && event->xany.window == *reinterpret_cast<Window*>(arg);
}

// ico's way: a window made with its attributes, mapped, then its first
// Expose found by predicate; the window shows its background.
TEST_F(Calls, CreateWindowWithAttributesAsIcoDoes) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
    attributes.background_pixel = 0x336699;
    attributes.border_pixel = WhitePixel(display, screen);
    // Only the three attributes named in the value mask count; the struct's other members are
    // ignored.
    Window w = XCreateWindow(display, root(), 20, 30, 80, 60, 0, DefaultDepth(display, screen),
                             InputOutput, DefaultVisual(display, screen),
                             CWEventMask | CWBackPixel | CWBorderPixel, &attributes);
    ASSERT_NE(w, 0u);
    // Not made through window(), so it is entered in the fixture's list by hand.
    windows.push_back(w);
    XWindowAttributes seen{};
    ASSERT_NE(XGetWindowAttributes(display, w, &seen), 0);
    EXPECT_EQ(seen.your_event_mask, attributes.event_mask);
    EXPECT_EQ(seen.width, 80);
    EXPECT_EQ(seen.height, 60);

    XMapWindow(display, w);
    XEvent event{};
    // Waits for the Expose and leaves other events, such as the MapNotify selected above, in the
    // queue.
    XIfEvent(display, &event, is_expose_of, reinterpret_cast<XPointer>(&w));
    EXPECT_EQ(event.type, Expose);
    EXPECT_EQ(event.xany.window, w);
    // The point (40, 30) is the middle of the 80 by 60 window. It is read after the Expose, when
    // the background has been painted.
    XImage* image = XGetImage(display, w, 40, 30, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The mask leaves out the top byte of a 32-bit pixel, which holds no colour.
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, attributes.background_pixel & 0xFFFFFF);
    XDestroyImage(image);

    XSetWindowAttributes change{};
    change.event_mask = KeyPressMask;
    XChangeWindowAttributes(display, w, CWEventMask, &change);
    ASSERT_NE(XGetWindowAttributes(display, w, &seen), 0);
    // The new mask replaces the old one whole, so Exposure and StructureNotify are no longer
    // selected.
    EXPECT_EQ(seen.your_event_mask, KeyPressMask);
}

TEST_F(Calls, CreateWindowRefusesADepthTheScreenLacks) {
    XSetWindowAttributes attributes{};
    const Window w = XCreateWindow(display, root(), 0, 0, 10, 10, 0, 7, InputOutput,
                                   DefaultVisual(display, screen), 0, &attributes);
    const std::vector<int> errors = take_errors();
    // Xlib returns an id even for a window that the server refuses, so a nonzero result does not
    // mean success there.
    if (w != 0) {
        windows.push_back(w);
    }
    EXPECT_TRUE(on_tarn ? w == 0 : errors == std::vector<int>{BadMatch});
}

TEST_F(Calls, FontCursorsAreDefinedOnWindows) {
    const Window w = window();
    std::set<Cursor> made;
    // Shapes are even numbers, since the font stores each cursor's mask right after its glyph. The
    // last one is 154 - 2 = 152.
    for (unsigned shape : {XC_X_cursor, XC_arrow, XC_xterm, XC_watch, XC_crosshair, XC_hand2,
                           XC_fleur, XC_left_ptr, XC_num_glyphs - 2}) {
        SCOPED_TRACE(shape);
        const Cursor c = XCreateFontCursor(display, shape);
        EXPECT_NE(c, Cursor(None));
        made.insert(c);
        EXPECT_EQ(XDefineCursor(display, w, c), 1);
    }
    // 152 is also XC_xterm, so that shape is made twice: nine different ids show that each call
    // gives a cursor of its own.
    EXPECT_EQ(made.size(), 9u);
    EXPECT_EQ(XUndefineCursor(display, w), 1);
    for (Cursor c : made) {
        XFreeCursor(display, c);
    }
    EXPECT_TRUE(take_errors().empty());
    // The standard cursor font's numbering.
    EXPECT_EQ(XC_arrow, 2);
    EXPECT_EQ(XC_left_ptr, 68);
    EXPECT_EQ(XC_watch, 150);
    EXPECT_EQ(XC_xterm, 152);
    EXPECT_EQ(XC_num_glyphs, 154);

    // A glyph past the font is no cursor.
    const Cursor none = XCreateFontCursor(display, XC_num_glyphs + 2);
    const std::vector<int> errors = take_errors();
    EXPECT_TRUE(on_tarn ? none == None : errors == std::vector<int>{BadValue});
}

TEST_F(Calls, QueryPointerOnTheRootAndOnAWindow) {
    // The position sets the bounds at the end: with a border of 1, a pointer at root x 100 is at
    // 59 in the window, within the limit of 100 - 40 = 60.
    const Window w = window(40, 50);
    XMapWindow(display, w);
    XSync(display, False);
    // Starting values that differ from the expected answers, such as child 1 where the window's
    // answer is None, show that each output was written.
    Window root_seen = 0, child = 1;
    int root_x = -1, root_y = -1, win_x = -2, win_y = -2;
    unsigned mask = 12345;
    ASSERT_EQ(
        XQueryPointer(display, root(), &root_seen, &child, &root_x, &root_y, &win_x, &win_y, &mask),
        True);
    EXPECT_EQ(root_seen, root());
    // For the root itself, window and root coordinates are the same.
    EXPECT_EQ(win_x, root_x);
    EXPECT_EQ(win_y, root_y);
    EXPECT_GE(root_x, 0);
    EXPECT_LT(root_x, DisplayWidth(display, screen));
    EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask), 0u);

    int wx = 0, wy = 0, rx = 0, ry = 0;
    ASSERT_EQ(XQueryPointer(display, w, &root_seen, &child, &rx, &ry, &wx, &wy, &mask), True);
    EXPECT_EQ(root_seen, root());
    EXPECT_EQ(child, Window(None)); // the window has no subwindows
    // Holds only while the pointer rests between the two queries, as does the next check.
    EXPECT_EQ(rx, root_x);
    EXPECT_EQ(ry, root_y);
    // Relative to the window's inside, which lies at or right of and below
    // the position it was made at.
    EXPECT_LE(wx, rx - 40);
    EXPECT_LE(wy, ry - 50);
}

// Never needs to run here; its address is what the test looks for when XSetAfterFunction returns
// the previous function.
int count_calls(Display*) {
    return 0;
}

TEST_F(Calls, SynchronizeAndAfterFunctionsReturnThePreviousOne) {
    // Each call returns the after function it replaces. None is set at first, switching off gives
    // back the one that synchronous mode had installed, and after that the slot is empty again, so
    // the order of these four calls matters.
    EXPECT_EQ(XSynchronize(display, True), nullptr);
    const auto sync_function = XSynchronize(display, False);
    EXPECT_NE(sync_function, nullptr);
    EXPECT_EQ(XSetAfterFunction(display, count_calls), nullptr);
    EXPECT_EQ(XSetAfterFunction(display, nullptr), count_calls);
    EXPECT_NE(XInitThreads(), 0);
    EXPECT_EQ(XBell(display, 0), 1);
    // The percentage runs from -100 to 100, so this is its lower end.
    EXPECT_EQ(XBell(display, -100), 1);
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(Calls, ImageLayoutOfTheScreen) {
    EXPECT_EQ(BitmapPad(display), 32);
    EXPECT_EQ(BitmapUnit(display), 32);
    EXPECT_EQ(BitmapBitOrder(display), LSBFirst);
    EXPECT_EQ(ImageByteOrder(display), LSBFirst);
}

TEST_F(Calls, ScreenOfDisplayDescribesTheDefaultScreen) {
    Screen* s = DefaultScreenOfDisplay(display);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, ScreenOfDisplay(display, screen));
    EXPECT_GE(ScreenCount(display), 1);
    EXPECT_EQ(XScreenNumberOfScreen(s), screen);
    EXPECT_EQ(DisplayOfScreen(s), display);
    EXPECT_EQ(RootWindowOfScreen(s), root());
    EXPECT_EQ(DefaultVisualOfScreen(s), DefaultVisual(display, screen));
    EXPECT_EQ(DefaultDepthOfScreen(s), DefaultDepth(display, screen));
    EXPECT_EQ(DefaultColormapOfScreen(s), DefaultColormap(display, screen));
    EXPECT_EQ(DefaultGCOfScreen(s), DefaultGC(display, screen));
    EXPECT_EQ(BlackPixelOfScreen(s), BlackPixel(display, screen));
    EXPECT_EQ(WhitePixelOfScreen(s), WhitePixel(display, screen));
    EXPECT_EQ(WidthOfScreen(s), DisplayWidth(display, screen));
    EXPECT_EQ(HeightOfScreen(s), DisplayHeight(display, screen));
    // The members say the same.
    EXPECT_EQ(s->root, root());
    EXPECT_EQ(s->width, DisplayWidth(display, screen));
    EXPECT_EQ(s->root_depth, DefaultDepth(display, screen));
    EXPECT_EQ(s->root_visual, DefaultVisual(display, screen));
    EXPECT_GT(s->mwidth, 0);
    // The root visual must be an entry of the screen's own depth lists, under the root's depth.
    // Addresses are compared, so an equal copy elsewhere does not count.
    bool default_visual_listed = false;
    for (int i = 0; i < s->ndepths; ++i) {
        for (int v = 0; v < s->depths[i].nvisuals; ++v) {
            default_visual_listed =
                default_visual_listed ||
                (s->depths[i].depth == s->root_depth && &s->depths[i].visuals[v] == s->root_visual);
        }
    }
    EXPECT_TRUE(default_visual_listed);
}

TEST(InitImage, RowLengthsAndRefusals) {
    const struct {
        const char* name;
        // A given_row of 0 asks XInitImage to work out the row: width times bits_per_pixel,
        // rounded up to a multiple of the pad, in bytes. A bitmap 17 wide with a 16-bit pad takes
        // 32 bits, so 4 bytes; 33 one-bit pixels with a 32-bit pad take 64 bits, so 8. A row of
        // 100 is more than the 40 needed and is kept.
        int format, depth, bits_per_pixel, width, pad, given_row;
        Status status;
        int row;
    } cases[] = {
        {"32-bit pixels", ZPixmap, 24, 32, 10, 32, 0, 1, 40},
        {"32-bit pixels, byte pad", ZPixmap, 24, 32, 10, 8, 0, 1, 40},
        {"row given", ZPixmap, 24, 32, 10, 32, 100, 1, 100},
        {"bitmap, byte pad", XYBitmap, 1, 1, 10, 8, 0, 1, 2},
        {"bitmap, 16-bit pad", XYBitmap, 1, 1, 17, 16, 0, 1, 4},
        {"bitmap, 32-bit pad", XYBitmap, 1, 1, 10, 32, 0, 1, 4},
        {"1-bit pixels", ZPixmap, 1, 1, 33, 32, 0, 1, 8},
        {"no depth", ZPixmap, 0, 32, 10, 32, 0, 0, 0},
        {"pad of 7", ZPixmap, 24, 32, 10, 7, 0, 0, 0},
        {"bitmap of depth 24", XYBitmap, 24, 32, 10, 32, 0, 0, 0},
        {"unknown format", 5, 24, 32, 10, 32, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XImage image{};
        image.width = c.width;
        image.height = 4;
        image.format = c.format;
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = c.pad;
        image.depth = c.depth;
        image.bits_per_pixel = c.bits_per_pixel;
        image.bytes_per_line = c.given_row;
        image.red_mask = 0xFF0000;
        image.green_mask = 0xFF00;
        image.blue_mask = 0xFF;
        // Only zero against nonzero is compared, not the exact status.
        EXPECT_EQ(XInitImage(&image) != 0, c.status != 0);
        if (c.status != 0) {
            EXPECT_EQ(image.bytes_per_line, c.row);
        } else {
            EXPECT_EQ(image.bytes_per_line, c.given_row); // left as it was
        }
    }
}

} // namespace
