// A fixture for painting whole components at their places in the pilot's
// 1200 x 760 window: a pixmap of that size read back with XGetImage, a style
// set with one "default" style, and the core font "fixed" to give it.
// Ordinary Xlib calls only, so it runs on either Xlib.
#pragma once

#include "components/component.h"
#include "components/theme.h"
#include "support/x_display.h"

#include <X11/Xutil.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Named apart so that other fixtures of the same test program cannot clash.
namespace pilot_canvas {

inline uint32_t rgb_value(int red, int green, int blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

// Pixels read back as 0x00RRGGBB; positions outside read as 0xFFFFFFFF.
class WindowPixels {
public:
    WindowPixels(int width, int height, std::vector<uint32_t> values)
        : width_(width), height_(height), values_(std::move(values)) {}
    uint32_t operator()(int x, int y) const {
        if (x < 0 || x >= width_ || y < 0 || y >= height_) {
            return 0xFFFFFFFFu;
        }
        return values_[static_cast<size_t>(y) * width_ + x];
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> values_;
};

// An axis-aligned box, right and bottom exclusive.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class WindowCanvasTest : public XDisplayTest {
protected:
    static constexpr int canvas_width = 1200;
    static constexpr int canvas_height = 760;
    static constexpr uint32_t background = 0x102030;

    void SetUp() override {
        XDisplayTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Visual* visual = DefaultVisual(display, screen);
        if (visual->c_class != TrueColor || DefaultDepth(display, screen) != 24 ||
            visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
            visual->blue_mask != 0xFF) {
            GTEST_SKIP() << "needs a 24-bit true-colour screen";
        }
        pixmap =
            XCreatePixmap(display, RootWindow(display, screen), canvas_width, canvas_height, 24);
        ASSERT_NE(pixmap, 0u);
        gc = XCreateGC(display, pixmap, 0, nullptr);
        ASSERT_NE(gc, nullptr);
        clear();

        styles.display = display;
        styles.screen = screen;
        styles.window = pixmap;
        styles.gc = gc;
        Style style;
        style.fill_rgb = {225, 225, 225};
        style.fill_pixel = rgb_value(225, 225, 225);
        style.border_pixel = rgb_value(120, 120, 120);
        style.stroke_pixel = rgb_value(60, 60, 60);
        style.text_pixel = rgb_value(20, 20, 20);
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
        if (gc != nullptr) {
            XFreeGC(display, gc);
        }
        if (pixmap != 0) {
            XFreePixmap(display, pixmap);
        }
        XDisplayTest::TearDown();
    }

    // Fills `component`'s base as the pilot does, at the given rectangle.
    void place(XComponent& component, int left, int top, int right, int bottom, const char* name) {
        component.display = display;
        component.screen = screen;
        component.window = pixmap;
        component.gc = gc;
        component.styles = &styles;
        component.left = left;
        component.top = top;
        component.right = right;
        component.bottom = bottom;
        component.visible = true;
        component.name = name;
    }

    // Gives the style the core font "fixed" (ascent + descent 13: line height 16).
    void use_fixed_font() {
        if (font == nullptr) {
            font = XLoadQueryFont(display, "fixed");
        }
        ASSERT_NE(font, nullptr) << "the core font \"fixed\" is missing (xfonts-base)";
        styles.styles[0].font = font;
    }
    void drop_font() { styles.styles[0].font = nullptr; }

    // Where a text drawn with its baseline's left end at (x, y) may put ink.
    Box text_box(int x, int y, size_t length) const {
        return Box{x, y - font->ascent, x + font->max_bounds.width * static_cast<int>(length),
                   y + font->descent};
    }

    // Whether the ink of `colour` inside the text's box is exactly what
    // XDrawString of `text` with the same font puts there (glyph shapes are
    // the font's; only their place and the string are checked).
    ::testing::AssertionResult text_drawn(const WindowPixels& pixels, int x, int y,
                                          const std::string& text, uint32_t colour) {
        const Box box = text_box(x, y, text.size());
        const int w = box.right - box.left, h = box.bottom - box.top;
        Pixmap reference = XCreatePixmap(display, pixmap, w, h, 24);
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
                const bool expected = (XGetPixel(image, i, j) & 0xFFFFFF) != 0;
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

    void clear() {
        GC own = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, own, background);
        XFillRectangle(display, pixmap, own, 0, 0, canvas_width, canvas_height);
        XFreeGC(display, own);
    }

    WindowPixels read() {
        XSync(display, False);
        XImage* image =
            XGetImage(display, pixmap, 0, 0, canvas_width, canvas_height, AllPlanes, ZPixmap);
        std::vector<uint32_t> values(static_cast<size_t>(canvas_width) * canvas_height, 0);
        EXPECT_NE(image, nullptr);
        if (image != nullptr) {
            for (int y = 0; y < canvas_height; ++y) {
                for (int x = 0; x < canvas_width; ++x) {
                    values[static_cast<size_t>(y) * canvas_width + x] =
                        static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
                }
            }
            XDestroyImage(image);
        }
        return WindowPixels(canvas_width, canvas_height, std::move(values));
    }

    Pixmap pixmap = 0;
    GC gc = nullptr;
    StyleSet styles;
    XFontStruct* font = nullptr;
};

// Counts, within `area`, pixels of `colour` inside and outside `allowed`
// boxes, skipping pixels in `ignored`.
struct InkCount {
    int inside = 0;
    int outside = 0;
};
inline InkCount count_ink(const WindowPixels& pixels, const Box& area, uint32_t colour,
                          const std::vector<Box>& allowed, const std::vector<Box>& ignored = {}) {
    InkCount count;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (pixels(x, y) != colour) {
                continue;
            }
            bool skip = false;
            for (const Box& box : ignored) {
                skip = skip || box.contains(x, y);
            }
            if (skip) {
                continue;
            }
            bool in = false;
            for (const Box& box : allowed) {
                in = in || box.contains(x, y);
            }
            (in ? count.inside : count.outside) += 1;
        }
    }
    return count;
}

} // namespace pilot_canvas
