// A fixture for painting components into a TrueColorPixmapTest's pixmap and
// GC: a style set with one "default" style as the pilot builds it without a
// theme, and the core font "fixed" to give that style. Ordinary Xlib calls
// only, so it runs on either Xlib.
#pragma once

#include "app/window_size.h"
#include "components/framework/component.h"
#include "components/framework/theme.h"
#include "components/pictures/media_item.h"
#include "support/true_color_pixmap_test.h"

#include <X11/Xutil.h>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace orrery;

template <int Width, int Height>
class ComponentPaintTest : public TrueColorPixmapTest<Width, Height> {
protected:
    using Canvas = TrueColorPixmapTest<Width, Height>;
    using Canvas::display;
    using Canvas::gc;
    using Canvas::pixmap;
    using Canvas::screen;

    void SetUp() override {
        Canvas::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        styles.display = display;
        styles.screen = screen;
        styles.window = pixmap;
        styles.gc = gc;
        Style style;
        style.fill_rgb = {225, 225, 225};
        style.border_rgb = {120, 120, 120};
        style.stroke_rgb = {60, 60, 60};
        style.text_rgb = {20, 20, 20};
        style.fill_pixel = rgb_pixel(225, 225, 225);
        style.border_pixel = rgb_pixel(120, 120, 120);
        style.stroke_pixel = rgb_pixel(60, 60, 60);
        style.text_pixel = rgb_pixel(20, 20, 20);
        style.smooth = true;
        style.radius = 18;
        style.name = "default";
        styles.styles.push_back(style);
    }

    void TearDown() override {
        set_current_theme(nullptr);
        if (font != nullptr) {
            XFreeFont(display, font);
        }
        Canvas::TearDown();
    }

    // Fills `component`'s base as the pilot does, at the given rectangle.
    void place(XComponent& component, const ::Box& rect, const char* name) {
        component.display = display;
        component.screen = screen;
        component.window = pixmap;
        component.gc = gc;
        component.styles = &styles;
        component.bounds = orrery::Box{rect.left, rect.top, rect.right, rect.bottom};
        component.visible = true;
        component.name = name;
    }

    // Gives the style the core font "fixed" (ascent + descent 13: line
    // height 16), loaded once and kept in `font`.
    void use_fixed_font() {
        if (font == nullptr) {
            font = XLoadQueryFont(display, "fixed");
        }
        ASSERT_NE(font, nullptr) << "the core font \"fixed\" is missing (xfonts-base)";
        use_font(font);
    }
    // Gives the style `chosen`, not owned; null takes its font away.
    void use_font(XFontStruct* chosen) { styles.styles[0].font = chosen; }

    // Where a text drawn in `font` with its baseline's left end at (x, y) may
    // put ink.
    ::Box text_box(int x, int y, size_t length) const {
        return ::Box{x, y - font->ascent, x + font->max_bounds.width * static_cast<int>(length),
                     y + font->descent};
    }

    // Whether the ink of `colour` inside the text's box is exactly what
    // XDrawString of `text` in `font` puts there (glyph shapes are the
    // font's; only their place and the string are checked). Where the font
    // is smoothed, pixels it covers only in part are blends and are left
    // out; an X server's bitmap fonts cover every pixel fully or not at all.
    ::testing::AssertionResult text_drawn(const Pixels& pixels, int x, int y,
                                          const std::string& text, uint32_t colour) {
        const ::Box box = text_box(x, y, text.size());
        const int w = box.right - box.left, h = box.bottom - box.top;
        Pixmap reference = XCreatePixmap(display, pixmap, w, h, static_cast<unsigned>(this->depth));
        GC own = XCreateGC(display, reference, 0, nullptr);
        XSetForeground(display, own, 0);
        XFillRectangle(display, reference, own, 0, 0, w, h);
        XSetForeground(display, own, 0xFFFFFF);
        XSetFont(display, own, font->fid);
        XDrawString(display, reference, own, x - box.left, y - box.top, text.data(),
                    static_cast<int>(text.size()));
        XImage* image = XGetImage(display, reference, 0, 0, w, h, AllPlanes, ZPixmap);
        XFreeGC(display, own);
        XFreePixmap(display, reference);
        if (image == nullptr) {
            return ::testing::AssertionFailure() << "no reference image";
        }
        int wrong = 0, ink = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const uint32_t coverage = XGetPixel(image, i, j) & 0xFFFFFF;
                if (coverage != 0 && coverage != 0xFFFFFF) {
                    continue;
                }
                const bool expected = coverage != 0;
                ink += expected;
                wrong += expected != (pixels(box.left + i, box.top + j) == colour);
            }
        }
        XDestroyImage(image);
        if (ink == 0 || wrong != 0) {
            return ::testing::AssertionFailure() << "\"" << text << "\": " << wrong << " of "
                                                 << w * h << " pixels differ, " << ink << " inked";
        }
        return ::testing::AssertionSuccess();
    }

    StyleSet styles;
    XFontStruct* font = nullptr;
};

// Whole components painted at their places in a pixmap of the pilot's
// window size.
using PilotWindowPaintTest = ComponentPaintTest<pilot_window_width, pilot_window_height>;

// Pixels of `picture` placed with its top-left at (x, y) that differ from
// it, leaving out squares of side `corner` in the picture's four corners.
inline int mismatches(const Pixels& pixels, const RgbImage& picture, int x, int y, int corner = 0) {
    int wrong = 0;
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            const bool in_corner = (px < corner || px >= picture.width - corner) &&
                                   (py < corner || py >= picture.height - corner);
            if (in_corner) {
                continue;
            }
            const uint8_t* rgb =
                &picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 3];
            wrong += pixels(x + px, y + py) != rgb_pixel(rgb[0], rgb[1], rgb[2]);
        }
    }
    return wrong;
}
