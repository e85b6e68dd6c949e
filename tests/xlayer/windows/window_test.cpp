/*
 * Drives windows through Xlib calls and checks the effect from several sides: the Win32 window
 * behind the X id, the attributes X reports, the pixels read back and the layer's own drawable
 * record. The fixture reopens the display for each test, so ids start afresh, with the root window
 * as 1 and the first window created as 2. Sizes given to X are client sizes, while positions are
 * those of the outer frame. Tests that look for leaks take their GDI object count before creating
 * anything and compare it after the failed or undone creation.
 */
#include "xlayer_fixture.h"

#include "display/drawables.h"
#include "display/surface.h"

#include <cstring>

namespace tarn::test {
namespace {

using WindowLifeTest = XLayerTest;

TEST_F(WindowLifeTest, NewWindowIsHiddenFilledWithItsBackgroundAndTitledTarn) {
    const Window w = XCreateSimpleWindow(display, 1, 100, 50, 1200, 760, 0, 0, 0x336699);
    ASSERT_NE(w, 0u);
    HWND hwnd = hwnd_of(w);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // WS_OVERLAPPEDWINDOW is several bits, so the masked style is compared with the whole mask; a
    // nonzero test would pass with one of them set.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(style & WS_VISIBLE, 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE), 0);
    // The window's user data holds the X id, the way back from an HWND to its drawable.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), LONG_PTR(w));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE),
              reinterpret_cast<LONG_PTR>(GetModuleHandleW(nullptr)));
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right - client.left, 1200);
    EXPECT_EQ(client.bottom - client.top, 760);
    char16_t title[16] = {};
    GetWindowTextW(hwnd, title, 16);
    EXPECT_EQ(std::u16string(title), u"Tarn");
    // The title goes in as UTF-8 and must come out as UTF-16. The literal is split before the last
    // letter because "e" is a hex digit and would otherwise extend the \x9f escape.
    XStoreName(display, w,
               "Gr\xc3\xbc\xc3\x9f"
               "e");
    GetWindowTextW(hwnd, title, 16);
    EXPECT_EQ(std::u16string(title), u"Gr\u00fc\u00dfe");

    // The window has not been mapped yet, so its background must be painted at creation, not on
    // first showing.
    const std::vector<uint32_t> pixels = read_pixels(w, 1200, 760);
    ASSERT_EQ(pixels.size(), size_t(1200) * 760);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // ASSERT stops at the first wrong pixel; EXPECT could report 912000 failures.
        ASSERT_EQ(pixels[i], 0x336699u) << i;
    }
    XWindowAttributes a;
    ASSERT_EQ(XGetWindowAttributes(display, w, &a), 1);
    EXPECT_EQ(a.map_state, IsUnmapped);
    XMapWindow(display, w);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    ASSERT_EQ(XGetWindowAttributes(display, w, &a), 1);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(a.width, 1200);
    EXPECT_EQ(a.height, 760);
    EXPECT_EQ(a.depth, 32);
    EXPECT_EQ(a.c_class, InputOutput);
    EXPECT_EQ(a.visual, DefaultVisual(display, 0));
    EXPECT_EQ(XGetWindowAttributes(display, w, nullptr), 0);
    XUnmapWindow(display, w);
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

// Every member: those the layer fills, and zero for all the others, over
// whatever the caller's structure held.
TEST_F(WindowLifeTest, WindowAttributesOfAWindowTheRootAndAPixmap) {
    const Window w = XCreateSimpleWindow(display, 1, 70, 40, 90, 60, 0, 0, 0);
    XSelectInput(display, w, ExposureMask | KeyPressMask);
    XMapWindow(display, w);
    const Pixmap bitmap = XCreatePixmap(display, w, 12, 7, 1);
    struct Case {
        Window id;
        int x, y, width, height, depth;
        int map_state;
        int32_t mask;
    };
    // The root and a pixmap are accepted as well as a window; both report position 0,0, an
    // unmapped state and no event mask.
    const Case cases[] = {
        {w, 70, 40, 90, 60, 32, IsViewable, ExposureMask | KeyPressMask},
        {1, 0, 0, 1920, 1080, 32, IsUnmapped, 0},
        {bitmap, 0, 0, 12, 7, 1, IsUnmapped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        XWindowAttributes a;
        std::memset(&a, 0xA5, sizeof a);
        ASSERT_EQ(XGetWindowAttributes(display, c.id, &a), 1);
        XWindowAttributes expected;
        // Cleared with memset because the memcmp below compares whole structures, including any
        // padding between members.
        std::memset(&expected, 0, sizeof expected);
        expected.x = c.x;
        expected.y = c.y;
        expected.width = c.width;
        expected.height = c.height;
        expected.depth = c.depth;
        expected.visual = DefaultVisual(display, 0);
        expected.root = 1;
        expected.c_class = InputOutput;
        expected.colormap = 1;
        expected.map_state = c.map_state;
        expected.all_event_masks = c.mask;
        expected.your_event_mask = c.mask;
        EXPECT_EQ(std::memcmp(&a, &expected, sizeof a), 0)
            << a.x << "," << a.y << " " << a.width << "x" << a.height << " map_state "
            << a.map_state << " mask " << a.your_event_mask << " gravity " << a.bit_gravity;
    }
    XUnmapWindow(display, w);
    XWindowAttributes a;
    XGetWindowAttributes(display, w, &a);
    EXPECT_EQ(a.map_state, IsUnmapped);
}

TEST_F(WindowLifeTest, RejectedSizesCreateNothing) {
    // A rejected creation that had already made a backing store would raise this count.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Covers zero in either dimension, a negative size that turns into 4294967291 as unsigned, and
    // a positive width that is merely too large.
    for (auto [width, height] : {std::pair{0u, 10u}, std::pair{10u, 0u},
                                 std::pair{unsigned(-5), 10u}, std::pair{40000u, 10u}}) {
        EXPECT_EQ(XCreateSimpleWindow(display, 1, 0, 0, width, height, 0, 0, 0), 0u)
            << width << " x " << height;
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    // The smallest size is accepted, and it gets id 2, so the four failures used up no ids.
    EXPECT_EQ(XCreateSimpleWindow(display, 1, 0, 0, 1, 1, 0, 0, 0), 2u);
}

TEST_F(WindowLifeTest, DestroyedWindowReleasesItsBackingStoreAndItsRecord) {
    // Both counts are taken before the window exists, so equality afterwards means that nothing of
    // it is left.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const size_t records = layer_state().drawables().size();
    const Window w = XCreateSimpleWindow(display, 1, 0, 0, 64, 48, 0, 0, 0);
    HWND hwnd = hwnd_of(w);
    EXPECT_EQ(XDestroyWindow(display, w), 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    // Nothing of the window is kept: its id no longer names a drawable.
    EXPECT_EQ(layer_state().drawables().size(), records);
    // The value 7 is a marker: a failed query must leave the caller's variables untouched.
    unsigned width = 7, height = 7;
    EXPECT_EQ(
        XGetGeometry(display, w, nullptr, nullptr, nullptr, &width, &height, nullptr, nullptr), 0);
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 7u);
    // Calls on a dead id do not all fail alike: mapping, unmapping, resizing and clearing return
    // 0, while moving, raising and naming return 1 and do nothing visible here.
    EXPECT_EQ(XMapWindow(display, w), 0);
    EXPECT_EQ(XUnmapWindow(display, w), 0);
    EXPECT_EQ(XResizeWindow(display, w, 10, 10), 0);
    EXPECT_EQ(XClearWindow(display, w), 0);
    EXPECT_EQ(XMoveWindow(display, w, 1, 1), 1);
    EXPECT_EQ(XRaiseWindow(display, w), 1);
    EXPECT_EQ(XStoreName(display, w, "gone"), 1);
    EXPECT_EQ(XDestroyWindow(display, w), 0);   // destroyed before
    EXPECT_EQ(XDestroyWindow(display, 999), 0); // unknown
    // The root window is not destroyed, and a pixmap is no window (that
    // is BadWindow): their surfaces stay.
    const Pixmap pixmap = XCreatePixmap(display, 1, 4, 4, 32);
    ASSERT_NE(pixmap, 0u);
    // Destroying the root reports success although it has no effect, unlike the pixmap, which
    // returns 0.
    EXPECT_EQ(XDestroyWindow(display, 1), 1);
    EXPECT_EQ(XDestroyWindow(display, pixmap), 0);
    for (XID id : {XID{1}, pixmap}) {
        EXPECT_TRUE(drawable_record(id)->has_surface()) << id;
    }
}

TEST_F(WindowLifeTest, ResizeKeepsTheTopLeftPixels) {
    const Window w = XCreateSimpleWindow(display, 1, 0, 0, 20, 10, 0, 0, 0x0000FF);
    // Marks the two opposite corners, (0,0) and (19,9); the second lies outside the smaller size
    // and is cut off.
    fill(w, 0xABCDEF, 0, 0, 1, 1);
    fill(w, 0x111111, 19, 9, 1, 1);
    // Changing the background repaints nothing: old pixels stay blue, and green appears only in
    // areas gained later.
    XSetWindowBackground(display, w, 0x00FF00);
    EXPECT_EQ(XResizeWindow(display, w, 10, 5), 1);
    const xlayer::DrawableRecord* r = drawable_record(w);
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->height, 5);
    RECT client{};
    GetClientRect(hwnd_of(w), &client);
    EXPECT_EQ(client.right, 10);
    EXPECT_EQ(client.bottom, 5);
    std::vector<uint32_t> pixels = read_pixels(w, 10, 5);
    ASSERT_EQ(pixels.size(), 50u);
    EXPECT_EQ(pixels[0], 0xABCDEFu);
    // Index 49 is the last pixel, (9,4), still blue from the original fill.
    EXPECT_EQ(pixels[9 + 4 * 10], 0x0000FFu);
    EXPECT_EQ(XResizeWindow(display, w, 30, 6), 1);
    pixels = read_pixels(w, 30, 6);
    ASSERT_EQ(pixels.size(), 180u);
    EXPECT_EQ(pixels[0], 0xABCDEFu);
    EXPECT_EQ(pixels[9 + 4 * 30], 0x0000FFu);
    // Column 10 was blue before the shrink. It comes back green, so cut pixels are lost and
    // growing fills with the current background.
    EXPECT_EQ(pixels[10 + 0 * 30], 0x00FF00u); // new area: the background
    EXPECT_EQ(pixels[0 + 5 * 30], 0x00FF00u);
    EXPECT_EQ(pixels[29 + 5 * 30], 0x00FF00u);
    // The same size again changes nothing.
    EXPECT_EQ(XResizeWindow(display, w, 30, 6), 1);
    // Compares the whole image, so a needless refill would show.
    EXPECT_EQ(read_pixels(w, 30, 6), pixels);
    EXPECT_EQ(XResizeWindow(display, w, 0, 6), 0);
    // The refused resize leaves the earlier width in the record.
    EXPECT_EQ(drawable_record(w)->width, 30);
    EXPECT_EQ(XResizeWindow(display, 999, 10, 10), 0);
}

TEST_F(WindowLifeTest, MoveAndRaisePlaceTheOuterWindow) {
    // Both windows start at the same place and b is mapped last, so raising a has to change which
    // is in front.
    const Window a = XCreateSimpleWindow(display, 1, 10, 20, 50, 40, 0, 0, 0);
    const Window b = XCreateSimpleWindow(display, 1, 10, 20, 50, 40, 0, 0, 0);
    XMapWindow(display, a);
    XMapWindow(display, b);
    XMoveWindow(display, a, 300, 200);
    RECT outer{};
    GetWindowRect(hwnd_of(a), &outer);
    EXPECT_EQ(outer.left, 300);
    EXPECT_EQ(outer.top, 200);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, a, &attributes);
    EXPECT_EQ(attributes.x, 300);
    EXPECT_EQ(attributes.y, 200);
    XRaiseWindow(display, a);
    // Raising also makes the window the foreground one.
    EXPECT_EQ(GetForegroundWindow(), hwnd_of(a));
    EXPECT_EQ(XMoveResizeWindow(display, b, 5, 6, 70, 30), 1);
    GetWindowRect(hwnd_of(b), &outer);
    EXPECT_EQ(outer.left, 5);
    // The position applies to the outer frame, but the width of 70 is the drawable's own.
    EXPECT_EQ(drawable_record(b)->width, 70);
}

} // namespace
} // namespace tarn::test
