// Closing the display: everything it owned goes, whichever folder made it.
#include "xlayer_fixture.h"

#include "fonts/font_registry.h"
#include "graphics/gc.h"
#include "graphics/gdi/gdi_caches.h"

namespace tarn::test {
namespace {

using CloseDisplayTest = XLayerTest;

// The display's GCs, fonts and cached pens go with it; the atoms, like the
// serials, go on.
TEST_F(CloseDisplayTest, AReopenedDisplayStartsWithNoneOfTheOldDisplaysObjects) {
    const Window w = XCreateSimpleWindow(display, 1, 0, 0, 10, 10, 0, 0, 0);
    GC gc = XCreateGC(display, w, 0, nullptr);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    XDrawLine(display, w, gc, 0, 0, 5, 5);
    const Atom atom = XInternAtom(display, "TARN_TEST_ATOM", False);
    EXPECT_GT(xlayer::live_gc_count(layer_state()), 1u);
    EXPECT_GT(xlayer::pen_cache(layer_state()).size(), 0u);
    EXPECT_EQ(xlayer::font_registry(layer_state()).size(), 1u);

    XCloseDisplay(display);
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(xlayer::live_gc_count(layer_state()), 1u); // the new default GC
    EXPECT_EQ(xlayer::pen_cache(layer_state()).size(), 0u);
    EXPECT_EQ(xlayer::font_registry(layer_state()).size(), 0u);
    EXPECT_EQ(drawable_record(w), nullptr);
    EXPECT_EQ(XInternAtom(display, "TARN_TEST_ATOM", True), atom);
}

} // namespace
} // namespace tarn::test
