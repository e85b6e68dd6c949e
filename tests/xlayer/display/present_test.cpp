// Presenting windows: a window is drawn through a DC of the window, which a
// flush releases, handing the drawn buffer to the host instead of copying
// it. Whatever the path, after XFlush the host shows exactly the window's
// pixels.
#include "xlayer_fixture.h"

#include "display/drawables.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

using PresentTest = XLayerTest;

// How frames reached the host since `before`: handed over, copied, shown again.
struct Presented {
    uint64_t handed_over, copied, reshown;
    friend bool operator==(const Presented&, const Presented&) = default;
};

Presented since(const host::PresentationCounts& before) {
    const host::PresentationCounts now = host::presentation_counts();
    return Presented{now.handed_over - before.handed_over, now.copied - before.copied,
                     now.reshown - before.reshown};
}

std::ostream& operator<<(std::ostream& out, const Presented& p) {
    return out << p.handed_over << " handed over, " << p.copied << " copied, " << p.reshown
               << " shown again";
}

host::ClientImage shown(Window w) {
    host::ClientImage image;
    const xlayer::DrawableRecord* r = drawable_record(w);
    EXPECT_TRUE(r != nullptr && host::read_client_pixels(r->hwnd, image));
    return image;
}

uint32_t at(const host::ClientImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

TEST_F(PresentTest, AFlushHandsTheDrawnBufferOverWithoutACopy) {
    const Window w = shown_window(0, 0, 40, 30, 0, 0x202020);
    XFlush(display);
    for (bool whole : {true, false, true}) {
        SCOPED_TRACE(whole ? "whole window" : "part of it");
        const uint32_t colour = whole ? 0x3366CC : 0xCC6633;
        const host::PresentationCounts before = host::presentation_counts();
        fill(w, colour, 0, 0, whole ? 40 : 10, 30);
        XFlush(display);
        EXPECT_EQ(since(before), (Presented{1, 0, 0}));
        EXPECT_EQ(drawable_record(w)->hdc, nullptr); // released
        const host::ClientImage image = shown(w);
        EXPECT_EQ(at(image, 5, 5), colour);
        EXPECT_EQ(image.pixels, read_pixels(w, 40, 30));
    }
}

// Nothing drawn since the last flush: no DC is taken and nothing presented,
// also after the pixels were read (which takes a DC but draws nothing).
TEST_F(PresentTest, AFlushWithNothingDrawnTakesNoDcAndPresentsNothing) {
    const Window w = shown_window(0, 0, 40, 30, 0, 0x202020);
    fill(w, 0x445566, 5, 5, 10, 10);
    XFlush(display);
    const host::PresentationCounts before = host::presentation_counts();
    XFlush(display);
    EXPECT_EQ(drawable_record(w)->hdc, nullptr);
    EXPECT_EQ(since(before), (Presented{0, 0, 0}));
    const std::vector<uint32_t> pixels = read_pixels(w, 40, 30);
    XFlush(display);
    EXPECT_EQ(since(before), (Presented{0, 0, 0}));
    EXPECT_EQ(shown(w).pixels, pixels);
}

// A released DC keeps nothing, and the next one may have the same handle:
// what the layer knew of the old one must not be trusted. The same GC
// draws in the same colours, and through the same clip, after a flush.
TEST_F(PresentTest, AGcDrawsTheSameAfterAFlush) {
    const Window w = shown_window(0, 0, 40, 30, 0, 0x000000);
    GC gc = XCreateGC(display, w, 0, nullptr);
    XSetForeground(display, gc, 0x12AB34);
    XSetBackground(display, gc, 0x561278);
    XSetLineAttributes(display, gc, 3, LineSolid, CapButt, JoinMiter);
    XRectangle clip{0, 0, 40, 20};
    XSetClipRectangles(display, gc, 0, 0, &clip, 1, Unsorted);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const int x = frame * 12;
        XFillRectangle(display, w, gc, x, 0, 10, 30);             // cut at row 20
        XDrawLine(display, w, gc, 0, 25 - frame, 39, 25 - frame); // clipped away
        XDrawLine(display, w, gc, 0, 10 + frame, 39, 10 + frame);
        XFlush(display);
        const host::ClientImage image = shown(w);
        EXPECT_EQ(at(image, x + 5, 5), 0x12AB34u);
        EXPECT_EQ(at(image, x + 5, 25), 0u);
        EXPECT_EQ(at(image, 38, 10 + frame), 0x12AB34u);
        EXPECT_EQ(at(image, 38, 25 - frame), 0u);
    }
    XFreeGC(display, gc);
}

// Another thread's flush while this thread holds the window's DC shows the
// window's pixels too (the host is given a copy, as another DC still draws
// on them); the DC stays this thread's to release at its own flush.
TEST_F(PresentTest, AFlushFromAnotherThreadShowsThePixelsToo) {
    const Window w = shown_window(0, 0, 30, 20, 0, 0x000000);
    XFlush(display);
    fill(w, 0xAA0000, 0, 0, 30, 20);
    const HDC held = drawable_record(w)->hdc;
    ASSERT_NE(held, nullptr);
    host::PresentationCounts before = host::presentation_counts();
    std::thread([&] { XFlush(display); }).join();
    EXPECT_EQ(since(before), (Presented{0, 1, 0}));
    EXPECT_EQ(at(shown(w), 29, 19), 0xAA0000u);
    EXPECT_EQ(drawable_record(w)->hdc, held);

    // The other thread draws through the same DC; this thread's flush
    // releases it and hands the buffer over.
    std::thread([&] { fill(w, 0x00BB00, 0, 0, 5, 5); }).join();
    before = host::presentation_counts();
    XFlush(display);
    EXPECT_EQ(since(before), (Presented{1, 0, 0}));
    EXPECT_EQ(drawable_record(w)->hdc, nullptr);
    const host::ClientImage image = shown(w);
    EXPECT_EQ(at(image, 2, 2), 0x00BB00u);
    EXPECT_EQ(at(image, 29, 19), 0xAA0000u);
}

} // namespace
} // namespace tarn::test
