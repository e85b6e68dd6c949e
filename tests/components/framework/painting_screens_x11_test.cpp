// Pictures on screens whose pixels are not 0x00RRGGBB words, each on its own
// X server: put_rgb_image packs every pixel for the screen's own layout, so
// what the server holds is each colour cut to the screen's channel widths.
#include <gtest/gtest.h>

#include "components/framework/component.h"
#include "components/framework/painting.h"
#include "components/framework/screen_picture.h"
#include "components/pictures/picture_part.h"
#include "components/preview/image_preview.h"
#include "support/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// A picture whose pixels differ in every channel's top and low bits.
RgbImage pattern(int width, int height) {
    // Pixels go in row by row from the top, three bytes each in the order red, green, blue. The
    // index (y * width + x) * 3 used in the checks depends on that order.
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low eight bits, so steep slopes wrap instead of saturating: at x
            // = 7, y = 0 the red sum is 259 and the byte is 3. Neighbouring pixels thus differ in
            // high and low bits alike.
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
    // The mask needs at least one set bit, because the first loop stops only on one. For 0x07E0 it
    // stops at shift 5, and the second loop then counts 6 bits.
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
        // For the mask 0xF800 the channel is 5 bits wide, so 0x2E becomes 0x2E >> 3 = 5, and
        // shifting by 11 gives 0x2800.
        v >>= 8 - bits;
    } else {
        // A 10-bit channel turns 0x80 into 0x200 | 0x2 = 0x202, so 0 stays 0 and 255 reaches the
        // full 1023.
        v = v << (bits - 8) | v >> (16 - bits);
    }
    return v << shift;
}

// The expected pixels are worked out by channel_value from the visual's masks, independently of
// the packing under test, and compared with what the server returns.
TEST(PicturesOnOtherScreens, EachPixelIsPackedForTheScreensLayout) {
    struct Case {
        const char* screen;
        int depth;
    };
    const Case cases[] = {
        {"640x480x16", 16}, {"640x480x15", 15}, {"640x480x30", 30}, {"640x480x24", 24}};
    constexpr int width = 120, height = 80;
    constexpr uint32_t background = 0;
    // x and y are where the picture's top-left pixel goes on the canvas and may be negative. No
    // two placements overlap, so a fault in one picture cannot be hidden under another.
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
        // A fatal assertion leaves the whole test, so the screens after a failing one are not
        // tried.
        ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
        Display* display = XOpenDisplay(server.name().c_str());
        ASSERT_NE(display, nullptr);
        const int screen = DefaultScreen(display);
        // Without this check a server that came up at another depth would let the case pass while
        // testing the wrong layout.
        ASSERT_EQ(DefaultDepth(display, screen), c.depth);
        const Visual* visual = DefaultVisual(display, screen);
        // A pixmap can be read back without being mapped or uncovered, as a window would have to
        // be. It must have the screen's depth to match the visual whose masks are used below.
        const Pixmap canvas = XCreatePixmap(display, RootWindow(display, screen), width, height,
                                            static_cast<unsigned>(c.depth));
        const GC gc = XCreateGC(display, canvas, 0, nullptr);
        // A new pixmap's contents are undefined, so it is filled first; otherwise the pixels
        // around the pictures could not be compared with the background.
        XSetForeground(display, gc, background);
        XFillRectangle(display, canvas, gc, 0, 0, width, height);

        XComponent component;
        component.display = display;
        component.screen = screen;
        // A pixmap and a window are both drawables to Xlib, so the component can draw into the
        // pixmap through its window field.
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
                    // Canvas position turned into picture position: for the picture at x = -6,
                    // canvas column 0 is picture column 6, and its first six columns are never
                    // looked up.
                    const int i = x - p.x, j = y - p.y;
                    if (i >= 0 && j >= 0 && i < p.image.width && j < p.image.height) {
                        const uint8_t* rgb =
                            &p.image.pixels[(static_cast<size_t>(j) * p.image.width + i) * 3];
                        expected = channel_value(red, rgb[0]) | channel_value(green, rgb[1]) |
                                   channel_value(blue, rgb[2]);
                    }
                }
                const auto value = static_cast<uint32_t>(XGetPixel(shown, x, y));
                // Bits outside the three masks carry no colour, so they are left out of the
                // comparison. Mismatches are counted to give one failure per screen instead of one
                // per pixel.
                wrong += (value & (red | green | blue)) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        XDestroyImage(shown);
        XFreeGC(display, gc);
        XFreePixmap(display, canvas);
        // The connection is closed inside the loop body, while the server it talks to is still
        // running; the server object ends with the iteration.
        XCloseDisplay(display);
    }
}

// What a drawable shows, read back as pixel values.
std::vector<uint32_t> shown_values(Display* display, Drawable drawable, int width, int height) {
    // Values are stored row by row from the top. A failed read gives an empty vector, which a
    // caller can tell from a blank canvas by its size.
    std::vector<uint32_t> values;
    XImage* shown = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (shown == nullptr) {
        return values;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            values.push_back(static_cast<uint32_t>(XGetPixel(shown, x, y)));
        }
    }
    XDestroyImage(shown);
    return values;
}

// A canvas on a private server of one depth.
struct DepthCanvas {
    // Declared first so that it is destroyed last: the destructor body closes the connection
    // before this member goes away.
    PrivateXServer server;
    Display* display = nullptr;
    Pixmap canvas = 0;
    GC gc = nullptr;
    XComponent component;
    int width, height;

    // On failure the constructor returns early with display still null. Users must check display
    // before calling clear() or shown(), which use it directly.
    DepthCanvas(const char* screen, int w, int h) : server(screen), width(w), height(h) {
        if (server.name().empty()) {
            return;
        }
        display = XOpenDisplay(server.name().c_str());
        if (display == nullptr) {
            return;
        }
        const int s = DefaultScreen(display);
        canvas = XCreatePixmap(display, RootWindow(display, s), static_cast<unsigned>(w),
                               static_cast<unsigned>(h),
                               static_cast<unsigned>(DefaultDepth(display, s)));
        gc = XCreateGC(display, canvas, 0, nullptr);
        component.display = display;
        component.screen = s;
        component.window = canvas;
        component.gc = gc;
        // The bounds cover the whole canvas, with its top-left corner as origin.
        component.bounds = orrery::Box{0, 0, w, h};
        clear();
    }
    ~DepthCanvas() {
        // Once display is set the constructor runs to its end, so a non-null display also means
        // that the pixmap and the GC were made.
        if (display != nullptr) {
            XFreeGC(display, gc);
            XFreePixmap(display, canvas);
            XCloseDisplay(display);
        }
    }
    void clear() {
        XSetForeground(display, gc, 0);
        XFillRectangle(display, canvas, gc, 0, 0, static_cast<unsigned>(width),
                       static_cast<unsigned>(height));
    }
    std::vector<uint32_t> shown() { return shown_values(display, canvas, width, height); }
};

// The same request is drawn twice on one canvas, first as a whole RGB part through put_rgb_image,
// then through ScreenPicture, and the two readings must match pixel for pixel.
TEST(PicturesOnOtherScreens, OnePassShowsWhatTheTwoPassesShowedOnEachLayout) {
    constexpr int width = 120, height = 80;
    const RgbImage picture = pattern(57, 43);
    struct Placement {
        PictureRequest request;
        int x, y;
    };
    // Scaled up and down, odd widths, and over each edge (cut to the canvas).
    const Placement placements[] = {{{.width = 57}, 5, 7},
                                    {{.width = 57, .height = 90}, -20, -30},
                                    {{.width = 57, .height = 11}, 90, 75},
                                    {{.width = 57, .height = 43}, 100, -9}};
    for (const char* screen : {"640x480x16", "640x480x15", "640x480x30", "640x480x24"}) {
        SCOPED_TRACE(screen);
        DepthCanvas c(screen, width, height);
        ASSERT_NE(c.display, nullptr) << "Xvfb did not start";
        for (const Placement& p : placements) {
            SCOPED_TRACE(p.x);
            PictureRequest request = p.request;
            // The canvas expressed in the picture's own coordinates. For the placement at -20, -30
            // this is {20, 30, 140, 110}, the region that lands on the 120 by 80 canvas.
            request.part = orrery::Box{-p.x, -p.y, width - p.x, height - p.y};
            c.clear();
            const PicturePart part = cut_part(picture, request);
            ASSERT_NE(part.image.width, 0);
            // The cut part starts at part.left, part.top within the whole picture, so that offset
            // is added here. ScreenPicture::put below takes the whole picture's position instead.
            put_rgb_image(c.component, part.image, static_cast<int32_t>(p.x + part.left),
                          static_cast<int32_t>(p.y + part.top));
            const std::vector<uint32_t> two_passes = c.shown();
            // Without this the first drawing would still be there, and a put that drew nothing
            // would pass.
            c.clear();
            ScreenPicture one_pass;
            ASSERT_TRUE(one_pass.make(
                c.component, [&](PictureRows& rows) { return cut_rows(picture, request, rows); }));
            one_pass.put(c.component, p.x, p.y);
            const std::vector<uint32_t> shown = c.shown();
            ASSERT_EQ(shown.size(), two_passes.size());
            EXPECT_TRUE(shown == two_passes);
            // Two blank canvases would also be equal, so at least one pixel must differ from the
            // cleared value 0.
            EXPECT_NE(std::count(shown.begin(), shown.end(), 0u), long(shown.size()));
        }
    }
}

// The first paint leaves the preview with whatever it keeps from a 24-bit screen. After the move
// it must look like a preview that has only known the 16-bit one.
TEST(PicturesOnOtherScreens, APreviewMovedToAnotherScreenMakesItsPictureForIt) {
    constexpr int width = 480, height = 440;
    DepthCanvas deep("640x480x24", width, height);
    DepthCanvas shallow("640x480x16", width, height);
    ASSERT_NE(deep.display, nullptr);
    ASSERT_NE(shallow.display, nullptr);
    auto on = [](XImagePreview& preview, const DepthCanvas& c) {
        // Assigns only the XComponent part, so the preview's own members survive the move. The
        // bounds must be set after it, because this assignment overwrites them with the canvas
        // box.
        static_cast<XComponent&>(preview) = c.component;
        preview.bounds = orrery::Box{20, 10, 460, 420};
        preview.item =
            MediaItem{.name = "photo-4.ppm", .path = "", .width = 640, .height = 400, .index = 4};
    };
    XImagePreview moved;
    on(moved, deep);
    moved.paint();
    on(moved, shallow);
    moved.paint();
    // Read before the clear below, since both previews paint on the same canvas.
    const std::vector<uint32_t> after_move = shallow.shown();

    shallow.clear();
    XImagePreview fresh;
    on(fresh, shallow);
    fresh.paint();
    EXPECT_TRUE(after_move == shallow.shown());
}

} // namespace
