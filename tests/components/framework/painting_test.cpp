/*
 * Computes a panel style and draws panels, labels and RGB images into a 440 by 340 canvas, then
 * compares the pixels read back with expected colours. A drawing test usually sets a theme or
 * font, calls one painting function and takes a snapshot with read(), which later drawing does not
 * belong to. The component, its style set, the current theme and the GC are shared within a test,
 * so each loop sets the ones its case depends on before drawing.
 */
#include <gtest/gtest.h>

#include "components/framework/painting.h"
#include "components/framework/pixel_cache.h"
#include "components/framework/theme.h"
#include "support/component_paint_test.h"
#include "support/test_theme.h"

#include <cmath>
#include <string>

using namespace orrery;

namespace {

// A component drawing into the canvas, with one "default" style as the pilot
// builds it (its own fill differs from the panel's).
class PaintingTest : public ComponentPaintTest<440, 340> {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the component is placed.
    void SetUp() override {
        ComponentPaintTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The component gets an empty box; the tests pass positions and boxes to the painting
        // calls themselves.
        place(component, ::Box{0, 0, 0, 0}, "XTestComponent");
    }

    XComponent component;
};

// The expected radii fit 0.65 of the line height with a floor of 10: 12 gives 7.8 and so 10, 20
// gives 13, and 30 gives 19.5, rounded to 20. Having no font gives the floor too.
TEST_F(PaintingTest, PanelStyleTakesThemeColoursAndARadiusFromTheLineHeight) {
    const Theme& theme = test_theme();
    struct Case {
        const Theme* theme;
        int font_height; // -1: no font
        uint32_t fill, text, stroke;
        int radius;
    };
    const Case cases[] = {
        {nullptr, 12, rgb_pixel(246, 248, 250), rgb_pixel(20, 20, 20), rgb_pixel(120, 120, 120),
         10},
        {nullptr, 20, rgb_pixel(246, 248, 250), rgb_pixel(20, 20, 20), rgb_pixel(120, 120, 120),
         13},
        {nullptr, -1, rgb_pixel(246, 248, 250), rgb_pixel(20, 20, 20), rgb_pixel(120, 120, 120),
         10},
        {&theme, 30, rgb_pixel(30, 40, 50), rgb_pixel(230, 231, 232), rgb_pixel(90, 91, 92),
         20}, // 19.5 rounds away from zero
    };
    for (const Case& c : cases) {
        set_current_theme(c.theme);
        // Only ascent and descent are filled in, and they add up to the wanted line height, such
        // as 9 + 3 = 12. The struct is no font of the server, so it serves for measuring and not
        // for drawing.
        XFontStruct fake{};
        fake.ascent = c.font_height - 3;
        fake.descent = 3;
        use_font(c.font_height < 0 ? nullptr : &fake);
        const Style style = panel_style(component);
        const std::string label =
            std::string(c.theme ? "theme" : "no theme") + ", font " + std::to_string(c.font_height);
        EXPECT_EQ(style.fill_pixel, c.fill) << label;
        EXPECT_EQ(style.text_pixel, c.text) << label;
        EXPECT_EQ(style.stroke_pixel, c.stroke) << label;
        EXPECT_EQ(style.radius, c.radius) << label;
        EXPECT_EQ(style.name, "default") << label;
        // The style in the set must keep its own fill: panel_style returns changed values without
        // writing them back.
        EXPECT_EQ(styles.styles[0].fill_pixel, rgb_pixel(225, 225, 225)) << label;
    }
}

// Probes lie on the middle of each side, just inside, just outside and on a corner, so that the
// box's exact extent is fixed as well as its colours.
TEST_F(PaintingTest, PanelIsFilledInSurfaceAndOutlinedInBorder) {
    const Theme& theme = test_theme();
    struct Case {
        const Theme* theme;
        uint32_t fill, outline;
    };
    const Case cases[] = {
        {nullptr, rgb_pixel(246, 248, 250), rgb_pixel(120, 120, 120)},
        {&theme, rgb_pixel(30, 40, 50), rgb_pixel(90, 91, 92)},
    };
    for (const Case& c : cases) {
        set_current_theme(c.theme);
        clear();
        paint_panel(component, orrery::Box{20, 20, 220, 120}); // no font: radius 10
        const Pixels pixels = read();
        const char* label = c.theme ? "theme" : "no theme";
        EXPECT_EQ(pixels(120, 70), c.fill) << label;
        // Row 21 already has the fill colour, which makes the outline one pixel thick.
        EXPECT_EQ(pixels(120, 21), c.fill) << label;
        EXPECT_EQ(pixels(120, 20), c.outline) << label;
        // The box's far edges are part of the panel: the outline runs along row 120 and column
        // 220, and row 121 is untouched.
        EXPECT_EQ(pixels(120, 120), c.outline) << label;
        EXPECT_EQ(pixels(20, 70), c.outline) << label;
        EXPECT_EQ(pixels(220, 70), c.outline) << label;
        EXPECT_EQ(pixels(120, 121), background) << label;
        // With radius 10 the corner's arc is centred near (30, 30), about 14 pixels from this
        // point, so the point stays outside the panel.
        EXPECT_EQ(pixels(20, 20), background) << "rounded corner, " << label;
    }
}

// The set has a display and a screen but no style to start from. The panel must then use the
// colours it has without a theme.
TEST_F(PaintingTest, PanelWithoutAnyStyleStillDraws) {
    StyleSet empty;
    empty.display = display;
    empty.screen = screen;
    component.styles = &empty;
    paint_panel(component, orrery::Box{20, 20, 220, 120});
    const Pixels pixels = read();
    EXPECT_EQ(pixels(120, 70), rgb_pixel(246, 248, 250));
    EXPECT_EQ(pixels(120, 20), rgb_pixel(120, 120, 120));
    EXPECT_EQ(pixels(20, 20), background);
}

TEST_F(PaintingTest, LabelNeedsAFontAndText) {
    // A fatal failure inside the helper would not stop this test by itself; the macro makes it do
    // so.
    ASSERT_NO_FATAL_FAILURE(use_fixed_font());
    const uint32_t ink = rgb_pixel(250, 200, 10);
    struct Case {
        bool with_font;
        std::string text;
        bool drawn;
    };
    const Case cases[] = {
        {true, "Orrery", true},
        {true, "", false},
        {false, "Orrery", false},
        {true, std::string("a\0b", 3), true}, // bytes are drawn as given
    };
    const int x = 50, y = 100;
    // A marker colour, neither the ink nor the background. The point drawn after draw_label shows
    // which foreground the GC was left with.
    const uint32_t earlier = rgb_pixel(1, 2, 3);
    for (const Case& c : cases) {
        clear();
        use_font(c.with_font ? font : nullptr);
        XSetForeground(display, gc, earlier);
        draw_label(component, x, y, c.text, {250, 200, 10});
        // The shared GC is changed only when text is drawn.
        XDrawPoint(display, pixmap, gc, 400, 300);
        const Pixels pixels = read();
        EXPECT_EQ(pixels(400, 300), c.drawn ? ink : earlier)
            << "font " << c.with_font << ", text size " << c.text.size();
        // Ink only inside the text's box: from the baseline's left end,
        // ascent above to descent below, at most max_bounds.width per byte.
        // Smoothed glyphs blend their edges with the background.
        const ::Box box = text_box(x, y, c.text.size());
        // Pixels of pure ink inside the box count as inside; anything outside the box or off the
        // line between background and ink counts as outside. Blended edge pixels in the box count
        // in neither.
        int inside = 0, outside = 0;
        for (int py = 0; py < pixels.height(); ++py) {
            for (int px = 0; px < pixels.width(); ++px) {
                const uint32_t pixel = pixels(px, py);
                // The probe point at (400, 300) is not part of the label, so it is skipped.
                if (pixel == background || (px == 400 && py == 300)) {
                    continue;
                }
                if (!box.contains(px, py) || !is_blend(pixel, background, ink)) {
                    outside += 1;
                } else if (pixel == ink) {
                    inside += 1;
                }
            }
        }
        EXPECT_EQ(inside > 0, c.drawn) << "font " << c.with_font << ", text size " << c.text.size();
        EXPECT_EQ(outside, 0) << "font " << c.with_font << ", text size " << c.text.size();
    }
}

// The byte casts wrap, so values stay spread out in larger pictures: blue is 255 where x equals y
// and 260 - 256 = 4 where x ^ y is 1.
RgbImage pattern(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<uint8_t>(x * 7 + 1));
            image.pixels.push_back(static_cast<uint8_t>(y * 13 + 2));
            image.pixels.push_back(static_cast<uint8_t>((x ^ y) * 5 + 255));
        }
    }
    return image;
}

// All pictures are put before the one read, so a later put that disturbed an earlier picture would
// be seen. They lie far enough apart for each to have a background border.
TEST_F(PaintingTest, RgbImagePixelsArriveExactly) {
    struct Placement {
        RgbImage image;
        int x, y;
    };
    // Large, then smaller, then larger again: the scratch buffer is reused.
    // The last ones hang over the canvas's edges: only what lies on it shows.
    const Placement placements[] = {
        {pattern(37, 23), 10, 20},  {pattern(3, 2), 300, 5},    {pattern(1, 1), 0, 0},
        {pattern(61, 9), 200, 300}, {pattern(17, 11), -9, 150}, {pattern(5, 33), 100, -20},
        {pattern(29, 7), 420, 60},  {pattern(9, 13), 380, 330}, {pattern(4, 4), -2, 338}};
    for (const Placement& p : placements) {
        put_rgb_image(component, p.image, p.x, p.y);
    }
    const Pixels pixels = read();
    for (const Placement& p : placements) {
        int wrong = 0;
        // The loops start at -1 and run one past the end to take in a one-pixel frame around the
        // picture. A row or column too many would show up there.
        for (int y = -1; y <= p.image.height; ++y) {
            for (int x = -1; x <= p.image.width; ++x) {
                const int px = p.x + x, py = p.y + y;
                // For pictures over an edge, the positions off the canvas have no pixel to
                // compare.
                if (px < 0 || py < 0 || px >= canvas_width || py >= canvas_height) {
                    continue;
                }
                uint32_t expected = background;
                if (x >= 0 && y >= 0 && x < p.image.width && y < p.image.height) {
                    // Three bytes per pixel, row after row: in the 37-wide picture the pixel at x
                    // = 2, y = 1 starts at byte (37 + 2) * 3 = 117.
                    const uint8_t* rgb = &p.image.pixels[(y * p.image.width + x) * 3];
                    expected = rgb_pixel(rgb[0], rgb[1], rgb[2]);
                }
                wrong += pixels(px, py) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << p.image.width << " x " << p.image.height;
    }
}

// One image is default-made and the others each break one condition: positive width, positive
// height, and enough bytes for the size.
TEST_F(PaintingTest, UnusableImagesDrawNothing) {
    RgbImage no_image;
    RgbImage zero_width = pattern(4, 4);
    zero_width.width = 0;
    RgbImage negative = pattern(4, 4);
    negative.height = -4;
    RgbImage short_raster = pattern(4, 4);
    // One byte short, 47 instead of 48, so that even the smallest shortage must be refused.
    short_raster.pixels.resize(4 * 4 * 3 - 1);
    for (const RgbImage* image : {&no_image, &zero_width, &negative, &short_raster}) {
        put_rgb_image(component, *image, 10, 10);
    }
    // The checked area surrounds the place at (10, 10) where a 4 by 4 picture would have landed.
    EXPECT_EQ(count_other_than(read(), {0, 0, 30, 30}, background), 0);
}

} // namespace
