// The smooth renderer on screens whose pixels are not 0x00RRGGBB words, each
// on its own X server: it declines, so the plain path draws instead of
// colours misread by the server.
#include <gtest/gtest.h>

#include "render/shape_cache.h"
#include "render/smooth_rounded_rect.h"
#include "support/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string>

using namespace orrery;

namespace {

TEST(SmoothShapeScreens, DeclinesScreensWithoutEightBitChannels) {
    struct Case {
        const char* screen;
        int depth;
    };
    const Case cases[] = {{"640x480x30", 30}, {"640x480x16", 16}, {"640x480x24", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        PrivateXServer server(c.screen);
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        ASSERT_EQ(DefaultDepth(display, screen), c.depth);
        Pixmap canvas = XCreatePixmap(display, RootWindow(display, screen), 200, 100,
                                      static_cast<unsigned>(c.depth));
        GC gc = XCreateGC(display, canvas, 0, nullptr);
        SmoothShapeRequest request;
        request.bounds = orrery::Box{20, 20, 120, 70};
        request.radius = 8;
        request.top_rgb = {227, 227, 227};
        request.bottom_rgb = {227, 227, 227};
        request.outline_rgb = {227, 227, 227};
        const bool drawn = smooth_rounded_rect(display, canvas, gc, request);
        EXPECT_EQ(drawn, c.depth == 24);
        EXPECT_EQ(shape_cache().size(), c.depth == 24 ? 1u : 0u);
        if (drawn) {
            // The grey comes back as it was given.
            XImage* image = XGetImage(display, canvas, 70, 45, 1, 1, AllPlanes, ZPixmap);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xE3E3E3u);
            XDestroyImage(image);
        }
        release_smooth_shapes(display);
        XFreeGC(display, gc);
        XFreePixmap(display, canvas);
        XCloseDisplay(display);
    }
}

} // namespace
