/*
 * Checks how a component's shared StyleSet and the current theme become the values painters use:
 * the current style, the renderer's shape fields, theme colours, line height and derived styles.
 * The first tests build sets and fonts in memory and open no display; MakeStyleTest needs one,
 * because it compares allocated pixels. A component refers to its set by pointer, so each set here
 * is a local that must outlive the calls made through the component. The theme is process-wide
 * state, so tests that set it put it back or clear it.
 */
#include <gtest/gtest.h>

#include "components/framework/component.h"
#include "components/framework/pixel_cache.h"
#include "components/framework/style_set.h"
#include "components/framework/theme.h"
#include "support/test_theme.h"
#include "support/x_display.h"

#include <string>

using namespace orrery;

namespace {

// Fields other than the name and font keep Style's defaults. The font is held as a bare pointer,
// so the caller's XFontStruct has to live as long as the style.
Style named_style(const std::string& name, XFontStruct* font = nullptr) {
    Style style;
    style.name = name;
    style.font = font;
    return style;
}

TEST(CurrentStyle, OutOfRangeIndexIsRepairedInTheSharedSet) {
    struct Case {
        int count;
        int current;
        const char* name; // of the style returned; empty: the blank style
        int current_after;
    };
    const Case cases[] = {
        {3, 1, "s1", 1},    {3, 2, "s2", 2}, {3, -1, "s0", 0}, {3, 3, "s0", 0},
        {3, 1000, "s0", 0}, {0, 0, "", 0},   {0, 5, "", 5}, // an empty set has nothing to repair
    };
    for (const Case& c : cases) {
        // A new set for each case, since current_style() writes the repaired index back into it:
        // with 3 styles, -1, 3 and 1000 become 0.
        StyleSet set;
        for (int i = 0; i < c.count; ++i) {
            set.styles.push_back(named_style(std::string(1, 's').append(std::to_string(i))));
        }
        set.current = c.current;
        XComponent component;
        component.styles = &set;
        Style style = current_style(component);
        EXPECT_EQ(style.name, c.name) << c.count << " styles, current " << c.current;
        EXPECT_EQ(set.current, c.current_after) << c.count << " styles, current " << c.current;

        // A copy: changing it leaves the stored style alone.
        style.name = "changed";
        // An empty set keeps its index, 5 in the last case, so indexing it would run past the end.
        // With styles present the index has been repaired by now: 1000 reads styles[0], still "s0"
        // after the copy was renamed.
        if (c.count > 0) {
            EXPECT_EQ(set.styles[static_cast<size_t>(set.current)].name, c.name);
        }
    }
}

TEST(CurrentStyle, BlankWithoutAStyleSet) {
    XComponent component; // styles is null
    const Style style = current_style(component);
    EXPECT_EQ(style.fill_pixel, 0u);
    EXPECT_EQ(style.line_width, 1);
    EXPECT_EQ(style.font, nullptr);
    EXPECT_EQ(line_height(component), 16);
}

// The renderer reads each shape field from the matching style field, with
// the font's whole height (ascent + descent) for its radius, 0 without one.
TEST(ShapeStyle, CarriesTheFieldsTheRendererReads) {
    XFontStruct font{};
    font.ascent = 11;
    font.descent = 4;
    Style style;
    style.fill_pixel = 0x102030;
    style.stroke_pixel = 0x405060;
    // Border and text get values of their own, so a shape field read from the wrong style pixel
    // shows up as a mismatch.
    style.border_pixel = 0x777777;
    style.text_pixel = 0x888888;
    style.fill_rgb = {16, 32, 48};
    style.stroke_rgb = {64, 80, 96};
    style.smooth = true;
    style.radius = 7;
    style.line_width = 3;
    style.font = &font;
    const ShapeStyle shape = shape_style(style);
    EXPECT_EQ(shape.fill_pixel, 0x102030u);
    EXPECT_EQ(shape.stroke_pixel, 0x405060u);
    EXPECT_EQ(shape.fill_rgb, (Rgb{16, 32, 48}));
    EXPECT_EQ(shape.stroke_rgb, (Rgb{64, 80, 96}));
    EXPECT_TRUE(shape.smooth);
    EXPECT_EQ(shape.radius, 7);
    EXPECT_EQ(shape.line_width, 3);
    EXPECT_EQ(shape.font_height, 15);
    style.font = nullptr;
    EXPECT_EQ(shape_style(style).font_height, 0);
}

// Without a theme, painters take the default theme's colours.
TEST(ThemeColor, WithoutAThemeIsTheDefaultTheme) {
    // The checks below are EXPECTs, which carry on after a failure, so the saved theme is put back
    // at the end either way.
    const Theme* saved = current_theme();
    set_current_theme(nullptr);
    for (int slot = 0; slot <= static_cast<int>(ThemeSlot::muted); ++slot) {
        EXPECT_EQ(theme_color(static_cast<ThemeSlot>(slot)), default_theme().colors[slot]) << slot;
    }
    EXPECT_EQ(theme_color(ThemeSlot::muted), (Rgb{100, 100, 100}));
    // With no theme set, a fallback passed by the caller wins over the default theme's colour.
    EXPECT_EQ(theme_color(ThemeSlot::fg, Rgb{1, 2, 3}), (Rgb{1, 2, 3}));
    set_current_theme(saved);
}

TEST(LineHeight, FontHeightRaisedToSixteen) {
    struct Case {
        int ascent, descent; // -1: no font
        int expected;
    };
    // 9 + 3 = 12 is raised to 16, 11 + 5 meets the minimum exactly and 13 + 4 = 17 is kept.
    const Case cases[] = {{9, 3, 16}, {15, 5, 20}, {11, 5, 16}, {13, 4, 17}, {-1, -1, 16}};
    for (const Case& c : cases) {
        XFontStruct font{};
        font.ascent = c.ascent;
        font.descent = c.descent;
        StyleSet set;
        set.styles.push_back(named_style("default", c.ascent < 0 ? nullptr : &font));
        XComponent component;
        component.styles = &set;
        EXPECT_EQ(line_height(component), c.expected) << c.ascent << " + " << c.descent;
    }
    StyleSet empty;
    XComponent component;
    component.styles = &empty;
    EXPECT_EQ(line_height(component), 16);
}

class MakeStyleTest : public XDisplayTest {
protected:
    // Clears a theme the test may have set, so that it does not reach the next test.
    void TearDown() override {
        set_current_theme(nullptr);
        XDisplayTest::TearDown();
    }
    uint32_t pixel(Rgb rgb) { return alloc_pixel(display, screen, rgb.red, rgb.green, rgb.blue); }
};

TEST_F(MakeStyleTest, OnAnEmptySetIsTheBlankStyleWithNewPixelsAndRadius) {
    StyleSet set;
    set.display = display;
    set.screen = screen;
    XComponent component;
    component.styles = &set;

    const Style style = make_style(component, {200, 10, 30}, {1, 2, 3}, 7);
    EXPECT_EQ(style.fill_pixel, pixel({200, 10, 30}));
    EXPECT_EQ(style.text_pixel, pixel({1, 2, 3}));
    // No theme is set, so the stroke falls back to a grey of 120; the next test gets the theme's
    // border colour instead.
    EXPECT_EQ(style.stroke_pixel, pixel({120, 120, 120}));
    EXPECT_EQ(style.border_pixel, 0u);
    EXPECT_EQ(style.radius, 7);
    EXPECT_EQ(style.line_width, 1);
    EXPECT_FALSE(style.smooth);
    EXPECT_EQ(style.font, nullptr);
    EXPECT_EQ(style.name, "");
    EXPECT_EQ(style.border_rgb, (Rgb{0, 0, 0}));
    // The triplets follow the pixels, so a smooth shape gets the same colours.
    EXPECT_EQ(style.fill_rgb, (Rgb{200, 10, 30}));
    EXPECT_EQ(style.text_rgb, (Rgb{1, 2, 3}));
    EXPECT_EQ(style.stroke_rgb, (Rgb{120, 120, 120}));
}

TEST_F(MakeStyleTest, KeepsTheCurrentStyleAndStrokesInTheThemeBorder) {
    set_current_theme(&test_theme());

    XFontStruct font{};
    StyleSet set;
    set.display = display;
    set.screen = screen;
    Style base = named_style("default", &font);
    base.smooth = true;
    base.line_width = 3;
    base.radius = 18;
    // Differs from the theme's border {90, 91, 92}, which shows that make_style() gives the theme
    // colour to the stroke and leaves the border fields alone. 0x123456 is {18, 52, 86}.
    base.border_pixel = 0x123456;
    base.border_rgb = {18, 52, 86};
    set.styles.push_back(base);
    XComponent component;
    component.styles = &set;

    const Style style = make_style(component, {9, 8, 7}, {6, 5, 4}, 2);
    EXPECT_EQ(style.stroke_pixel, pixel({90, 91, 92}));
    EXPECT_EQ(style.stroke_rgb, (Rgb{90, 91, 92}));
    EXPECT_EQ(style.radius, 2);
    EXPECT_EQ(style.name, "default");
    EXPECT_EQ(style.font, &font);
    EXPECT_TRUE(style.smooth);
    EXPECT_EQ(style.line_width, 3);
    EXPECT_EQ(style.border_pixel, 0x123456u);
    EXPECT_EQ(style.border_rgb, (Rgb{18, 52, 86}));
    EXPECT_EQ(set.styles[0].radius, 18) << "the stored style is never changed";
}

} // namespace
