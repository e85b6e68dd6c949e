// Pictures on screens whose pixels are not 0x00RRGGBB words, each on its own
// X server: put_rgb_image packs every pixel for the screen's own layout, so
// what the server holds is each colour cut to the screen's channel widths.
#include <gtest/gtest.h>

#include "components/framework/component.h"
#include "components/framework/painting.h"
#include "support/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <string>

using namespace orrery;

namespace {

// A picture whose pixels differ in every channel's top and low bits.
RgbImage pattern(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<uint8_t>(x * 37 + y));
            image.pixels.push_back(static_cast<uint8_t>(y * 53 + 255 - x));
            image.pixels.push_back(static_cast<uint8_t>((x ^ y) * 29 + 128));
        }
    }
    return image;
}

// The screen's value of an 8-bit channel `value` in `mask`: its top bits, or
// for channels wider than 8 bits the value with its top bits repeated below.
uint32_t channel_value(uint32_t mask, uint8_t value) {
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    int bits = 0;
    while (((mask >> (shift + bits)) & 1) != 0) {
        ++bits;
    }
    uint32_t v = value;
    if (bits <= 8) {
        v >>= 8 - bits;
    } else {
        v = v << (bits - 8) | v >> (16 - bits);
    }
    return v << shift;
}

TEST(PicturesOnOtherScreens, EachPixelIsPackedForTheScreensLayout) {
    struct Case {
        const char* screen;
        int depth;
    };
    const Case cases[] = {
        {"640x480x16", 16}, {"640x480x15", 15}, {"640x480x30", 30}, {"640x480x24", 24}};
    constexpr int width = 120, height = 80;
    constexpr uint32_t background = 0;
    struct Placement {
        RgbImage image;
        int x, y;
    };
    // Odd sizes, and pictures over each edge of the drawable.
    const Placement placements[] = {{pattern(37, 23), 5, 7},
                                    {pattern(1, 1), 60, 3},
                                    {pattern(21, 9), -6, 60},
                                    {pattern(13, 17), 111, -5},
                                    {pattern(9, 11), 100, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        PrivateXServer server(c.screen);
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        ASSERT_EQ(DefaultDepth(display, screen), c.depth);
        const Visual* visual = DefaultVisual(display, screen);
        const Pixmap canvas = XCreatePixmap(display, RootWindow(display, screen), width, height,
                                            static_cast<unsigned>(c.depth));
        const GC gc = XCreateGC(display, canvas, 0, nullptr);
        XSetForeground(display, gc, background);
        XFillRectangle(display, canvas, gc, 0, 0, width, height);

        XComponent component;
        component.display = display;
        component.screen = screen;
        component.window = canvas;
        component.gc = gc;
        for (const Placement& p : placements) {
            put_rgb_image(component, p.image, p.x, p.y);
        }

        XImage* shown = XGetImage(display, canvas, 0, 0, width, height, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        const auto red = static_cast<uint32_t>(visual->red_mask);
        const auto green = static_cast<uint32_t>(visual->green_mask);
        const auto blue = static_cast<uint32_t>(visual->blue_mask);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t expected = background;
                for (const Placement& p : placements) {
                    const int i = x - p.x, j = y - p.y;
                    if (i >= 0 && j >= 0 && i < p.image.width && j < p.image.height) {
                        const uint8_t* rgb =
                            &p.image.pixels[(static_cast<size_t>(j) * p.image.width + i) * 3];
                        expected = channel_value(red, rgb[0]) | channel_value(green, rgb[1]) |
                                   channel_value(blue, rgb[2]);
                    }
                }
                const auto value = static_cast<uint32_t>(XGetPixel(shown, x, y));
                wrong += (value & (red | green | blue)) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        XDestroyImage(shown);
        XFreeGC(display, gc);
        XFreePixmap(display, canvas);
        XCloseDisplay(display);
    }
}

} // namespace
