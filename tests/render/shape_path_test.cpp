/*
 * Checks the choices behind a smooth shape as plain values, with nothing drawn: how two colours
 * mix, whether the smooth path is taken, which radius fits and which colours shade it. The path
 * choice depends on process-wide state, a configuration switch and an environment variable, so its
 * tests run in a fixture that puts both back. The other tests pass their whole input as arguments
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "render/rgb.h"
#include "render/shape_path.h"
#include "render/shape_style.h"
#include "render/smooth_shape_config.h"

#include <cstdlib>
#include <optional>

using namespace orrery;

namespace {

TEST(MixRgb, RoundsHalvesAwayFromZero) {
    struct Case {
        Rgb a, b;
        double t;
        Rgb expected;
    };
    // Each channel is a + (b - a) * t, rounded and then limited to 0..255. With t = 0.25, red goes
    // 100 + 100 * 0.25 = 125 and green 200 - 200 * 0.25 = 150.
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 0.0, {0, 0, 0}},
        {{0, 0, 0}, {255, 255, 255}, 1.0, {255, 255, 255}},
        {{0, 1, 3}, {1, 0, 0}, 0.5, {1, 1, 2}},     // 0.5 -> 1, 0.5 -> 1, 1.5 -> 2
        {{1, 10, 100}, {0, 0, 0}, 0.5, {1, 5, 50}}, // 0.5 -> 1
        {{100, 200, 40}, {200, 0, 40}, 0.25, {125, 150, 40}},
        {{0, 0, 0}, {100, 100, 100}, 2.0, {200, 200, 200}}, // t beyond 1 extrapolates
        {{0, 0, 0}, {200, 100, 50}, 2.0, {255, 200, 100}},  // and is kept within 255
        {{100, 0, 50}, {0, 0, 0}, 2.0, {0, 0, 0}},          // and above 0
    };
    for (const Case& c : cases) {
        const Rgb got = mix_rgb(c.a, c.b, c.t);
        EXPECT_EQ(got, c.expected) << "t " << c.t << " gives " << int{got.red} << ", "
                                   << int{got.green} << ", " << int{got.blue};
    }
}

TEST(RoundedSwitch, OnlyExactZeroOrOffTurnTheSmoothPathOff) {
    struct Case {
        const char* value;
        bool disabled;
    };
    // The match is exact: case, a trailing space or an extra letter makes it fail, and a null
    // pointer counts as not disabled.
    const Case cases[] = {
        {"0", true}, {"off", true}, {"OFF", false}, {"Off", false},  {"false", false},
        {"", false}, {"1", false},  {"0 ", false},  {"offf", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so the unset case prints a substitute text.
        EXPECT_EQ(rounded_disabled_by(c.value), c.disabled) << (c.value ? c.value : "(unset)");
    }
}

// Restores the process-wide switch and TARN_ROUNDED after each test.
class ShapePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("TARN_ROUNDED")) {
            saved_rounded = value;
        }
    }
    void TearDown() override {
        // Off is the state the first test below expects at its start, so it must hold again
        // whichever test ran before.
        smooth_shape_config().enabled = false;
        if (saved_rounded) {
            setenv("TARN_ROUNDED", saved_rounded->c_str(), 1);
        } else {
            unsetenv("TARN_ROUNDED");
        }
    }
    // Holds a copy, since a later setenv may invalidate the pointer from getenv. Empty optional
    // means the variable was unset, which differs from set to an empty string.
    std::optional<std::string> saved_rounded;
};

TEST_F(ShapePathTest, MasterSwitchThenEnvironmentThenStyle) {
    // Must come before the loop, which changes the switch.
    EXPECT_FALSE(smooth_shape_config().enabled) << "the system starts with the smooth path off";
    struct Case {
        bool enabled;
        const char* rounded; // null: unset
        bool smooth;
        ShapePath expected;
    };
    // Smooth needs all three to agree: the switch on, the variable not disabling, and the style
    // asking. The variable can veto but never enable, as the rows with "1" and "on" show.
    const Case cases[] = {
        {false, nullptr, true, ShapePath::plain}, {false, "1", true, ShapePath::plain},
        {false, "on", true, ShapePath::plain},    {true, nullptr, true, ShapePath::smooth},
        {true, nullptr, false, ShapePath::plain}, {true, "off", true, ShapePath::plain},
        {true, "0", true, ShapePath::plain},      {true, "OFF", true, ShapePath::smooth},
        {true, "false", true, ShapePath::smooth}, {true, "", true, ShapePath::smooth},
        {true, "off", false, ShapePath::plain},
    };
    for (const Case& c : cases) {
        smooth_shape_config().enabled = c.enabled;
        if (c.rounded) {
            setenv("TARN_ROUNDED", c.rounded, 1);
        } else {
            // Without this the value of the previous row would stay in force: "on" comes just
            // before a row that needs the variable unset.
            unsetenv("TARN_ROUNDED");
        }
        ShapeStyle style;
        style.smooth = c.smooth;
        EXPECT_EQ(choose_shape_path(style), c.expected)
            << "enabled " << c.enabled << ", TARN_ROUNDED " << (c.rounded ? c.rounded : "(unset)")
            << ", smooth " << c.smooth;
    }
}

TEST_F(ShapePathTest, EnvironmentIsReadOnEveryCall) {
    smooth_shape_config().enabled = true;
    ShapeStyle style;
    style.smooth = true;
    setenv("TARN_ROUNDED", "off", 1);
    EXPECT_EQ(choose_shape_path(style), ShapePath::plain);
    // A value cached at the first call would still give the plain path here.
    setenv("TARN_ROUNDED", "on", 1);
    EXPECT_EQ(choose_shape_path(style), ShapePath::smooth);
}

TEST(SmoothRadius, FromFontHeightBoundedAndFittedToTheShape) {
    struct Case {
        int font_height; // ascent + descent; -1: no font
        int w, h;
        int expected;
    };
    // The font height is held within 16..40, then multiplied by 0.65 when the width is at least
    // 300 or the height at least 90, else by 0.5. The rounded result is capped at half the shorter
    // side: 50 becomes 40, times 0.5 is 20, and a 30 x 20 shape lowers it to 10.
    const Case cases[] = {
        {13, 400, 300, 10},                   // base 16 x 0.65 = 10.4
        {13, 392, 12, 6},                     // 10, lowered to half the height
        {13, 120, 60, 8},                     // small factor: 16 x 0.5
        {-1, 120, 60, 8},                     // no font: base 16
        {50, 300, 100, 26},                   // base lowered to 40; 26
        {50, 200, 60, 20},  {50, 30, 20, 10}, // 20, lowered to half the height
        {30, 299, 89, 15},                    // just below both large thresholds
        {30, 100, 90, 20},                    // large factor from the height alone
        {17, 100, 60, 9},                     // 8.5 rounds away from zero
        {13, 7, 40, 3},                       // half of 7 truncates to 3
        {13, -10, 40, 0},                     // an inverted shape never gets a negative radius
    };
    for (const Case& c : cases) {
        ShapeStyle style;
        // The style expresses a missing font as height 0; -1 is just this table's marker.
        style.font_height = c.font_height >= 0 ? c.font_height : 0;
        style.radius = 99; // the smooth path ignores it
        EXPECT_EQ(smooth_radius(style, c.w, c.h), c.expected)
            << "font " << c.font_height << ", " << c.w << " x " << c.h;
    }
}

TEST(SmoothShading, LightensTopDarkensBottomOutlinesInStroke) {
    ShapeStyle style;
    style.fill_rgb = {20, 40, 60};
    style.stroke_rgb = {1, 2, 3};
    const SmoothShading shading = smooth_shading(style);
    // The top moves 7% towards white: 20 + 235 * 0.07 = 36.45. The bottom values fit 5% towards
    // black: 20 * 0.95 = 19.
    EXPECT_EQ(shading.top, (Rgb{36, 55, 74})); // 36.45, 55.05, 73.65
    EXPECT_EQ(shading.bottom, (Rgb{19, 38, 57}));
    EXPECT_EQ(shading.outline, (Rgb{1, 2, 3}));
}

} // namespace
