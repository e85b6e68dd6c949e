/*
 * Checks the pilot scene: its sample media, layout, styles, mouse presses, zoom and two painting
 * shortcuts. The fixture creates a window and a PilotScene on the test display before each test,
 * and tests that need another theme or environment set it first and then build a new scene,
 * because the styles take their colours at construction. Presses and zooms change the scene's
 * public state, which the tests read back directly. The shortcut tests paint one scene twice into
 * pixmaps, once with the saving and once without, and require the same pixels. Fonts, the current
 * theme and the call counters outlive a scene, so the teardown resets them.
 */
#include <gtest/gtest.h>

#include "app/sample_data.h"
#include "app/scene.h"
#include "app/theme_catalogue.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "components/framework/theme.h"
#include "support/pixels.h"
#include "support/x_call_counts.h"
#include "support/x_display.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace orrery;

namespace {

// The list is two runs joined: positions 0 to 23 are numbered from 1, positions 24 to 223 from
// 000, and the index starts again at 1 in the second run. Position 31 is therefore photo-007 (31 -
// 24 = 7) with index 8. The cases include both ends of each run, where an off-by-one would show.
TEST(SampleData, PhotosAndClip) {
    const std::vector<MediaItem> items = sample_photos();
    ASSERT_EQ(items.size(), 224u);
    struct Expected {
        size_t at;
        const char* name;
        int width, height, index;
    };
    const Expected cases[] = {
        {0, "photo-1.ppm", 640, 400, 1},       {3, "photo-4.ppm", 640, 400, 4},
        {23, "photo-24.ppm", 640, 400, 24},    {24, "photo-000.jpg", 640, 400, 1},
        {25, "photo-001.jpg", 720, 460, 2},    {31, "photo-007.jpg", 800, 460, 8},
        {223, "photo-199.jpg", 960, 460, 200},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        const MediaItem& item = items[e.at];
        EXPECT_EQ(item.name, e.name);
        EXPECT_EQ(item.path, "");
        EXPECT_EQ(item.width, e.width);
        EXPECT_EQ(item.height, e.height);
        EXPECT_EQ(item.index, e.index);
        EXPECT_FALSE(item.is_video);
        EXPECT_EQ(item.duration, 0.0);
    }
    const MediaItem clip = sample_clip();
    EXPECT_EQ(clip.name, "clip.mp4");
    EXPECT_EQ(clip.path, "");
    EXPECT_EQ(clip.width, 1280);
    EXPECT_EQ(clip.height, 720);
    EXPECT_EQ(clip.index, 99);
    EXPECT_TRUE(clip.is_video);
    EXPECT_EQ(clip.duration, 95.0);
}

// How many pixels of two window-sized frames differ.
int differing_pixels(const Pixels& a, const Pixels& b) {
    int differing = 0;
    // Both frames are read over the full window size without a look at their own, so callers first
    // assert the widths: a failed read gives them a 0 by 0 Pixels.
    for (int y = 0; y < pilot_window_height; ++y) {
        for (int x = 0; x < pilot_window_width; ++x) {
            differing += a(x, y) != b(x, y);
        }
    }
    return differing;
}

class SceneTest : public XDisplayTest {
protected:
    void SetUp() override {
        XDisplayTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the display is used.
        if (HasFatalFailure()) {
            return;
        }
        x_calls::reset();
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, pilot_window_width,
                                     pilot_window_height, 1, BlackPixel(display, screen),
                                     WhitePixel(display, screen));
        // The scene is built with the current theme and loads its font here, so a test that
        // changes either must build its own scene afterwards.
        scene = std::make_unique<PilotScene>(display, screen, window, DefaultGC(display, screen));
    }
    void TearDown() override {
        // The scene goes first, since its styles hold pointers to fonts that release_fonts frees;
        // the display those fonts belong to is given up last, by the base class.
        scene.reset();
        release_fonts(display);
        set_current_theme(nullptr);
        x_calls::reset();
        XDisplayTest::TearDown();
    }
    // Gives the pixel value the display's colormap has for an 8-bit colour, so expectations hold
    // for any visual layout. X wants 16-bit channels, hence the shift: 225 becomes 57600.
    uint32_t pixel(int r, int g, int b) {
        XColor color{};
        color.red = static_cast<unsigned short>(r << 8);
        color.green = static_cast<unsigned short>(g << 8);
        color.blue = static_cast<unsigned short>(b << 8);
        XAllocColor(display, DefaultColormap(display, screen), &color);
        return static_cast<uint32_t>(color.pixel);
    }

    Window window = 0;
    std::unique_ptr<PilotScene> scene;
};

TEST_F(SceneTest, LayoutAndStartingState) {
    struct Box {
        const XComponent& component;
        const char* name;
        int left, top, right, bottom;
    };
    // The boxes leave a margin of 12 at the left and top and 16 between panels: the grid ends at
    // 724 and the preview starts at 740, the preview ends at 430 and the player starts at 446.
    const Box boxes[] = {
        {scene->grid, "XThumbnailGrid", 12, 12, 724, 748},
        {scene->preview, "XImagePreview", 740, 12, 1188, 430},
        {scene->player, "XVideoPlayer", 740, 446, 1188, 748},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(box.component.name, box.name);
        // The local Box hides the library's type of the same name, so that one needs its namespace
        // here.
        EXPECT_EQ(box.component.bounds, (orrery::Box{box.left, box.top, box.right, box.bottom}));
        EXPECT_TRUE(box.component.visible);
        // Compared by address: all three components must point at the scene's one style set, not
        // at copies, so that a change to it reaches each of them.
        EXPECT_EQ(box.component.styles, &scene->styles);
        EXPECT_EQ(box.component.window, window);
    }
    EXPECT_EQ(scene->grid.items.size(), 224u);
    EXPECT_EQ(scene->grid.thumb_size, 128);
    EXPECT_EQ(scene->grid.scroll, 0);
    // Selection counts from 0, so 3 is photo-4.ppm, the item the preview must already hold.
    EXPECT_EQ(scene->grid.selected, 3);
    EXPECT_EQ(scene->grid.cache.budget_bytes(), 8388608u);
    EXPECT_EQ(scene->preview.item.name, "photo-4.ppm");
    EXPECT_EQ(scene->preview.zoom, 1.0);
    EXPECT_EQ(scene->player.item.name, "clip.mp4");
    EXPECT_DOUBLE_EQ(scene->player.position, 33.25);
    EXPECT_EQ(scene->player.volume, 0.8);
    EXPECT_FALSE(scene->player.playing);
}

TEST_F(SceneTest, DefaultStyleWithoutTheme) {
    ASSERT_EQ(scene->styles.styles.size(), 1u);
    // No theme has been set at this point, so these are the built-in fallback colours. Each is
    // checked twice, as RGB and as the pixel the colormap gives for it.
    const Style& style = scene->styles.styles[0];
    EXPECT_EQ(style.name, "default");
    EXPECT_EQ(scene->styles.current, 0);
    EXPECT_NE(style.font, nullptr);
    EXPECT_TRUE(style.smooth);
    EXPECT_EQ(style.radius, 18);
    EXPECT_EQ(style.line_width, 1);
    EXPECT_EQ(style.fill_rgb, (Rgb{225, 225, 225}));
    EXPECT_EQ(style.border_rgb, (Rgb{120, 120, 120}));
    EXPECT_EQ(style.stroke_rgb, (Rgb{60, 60, 60}));
    EXPECT_EQ(style.text_rgb, (Rgb{20, 20, 20}));
    EXPECT_EQ(style.fill_pixel, pixel(225, 225, 225));
    EXPECT_EQ(style.border_pixel, pixel(120, 120, 120));
    EXPECT_EQ(style.stroke_pixel, pixel(60, 60, 60));
    EXPECT_EQ(style.text_pixel, pixel(20, 20, 20));
}

TEST_F(SceneTest, DefaultStyleTakesThemeSlots) {
    // Setting a theme does not recolour this scene for the test, so the old one is dropped and
    // another is built once the theme is in place.
    scene.reset();
    // Static, so that the address handed to set_current_theme stays valid after the test body,
    // until TearDown puts null back. The slots hold different colours, so a style field filled
    // from the wrong slot shows.
    static const Theme theme = {
        "test",
        "Test",
        "A test theme.",
        true,
        {{1, 2, 3}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {0, 0, 0}, {100, 110, 120}}};
    set_current_theme(&theme);
    scene = std::make_unique<PilotScene>(display, screen, window, DefaultGC(display, screen));
    ASSERT_EQ(scene->styles.styles.size(), 1u);
    const Style& style = scene->styles.styles[0];
    EXPECT_EQ(style.fill_rgb, (Rgb{40, 50, 60}));      // surface
    EXPECT_EQ(style.border_rgb, (Rgb{100, 110, 120})); // border
    EXPECT_EQ(style.stroke_rgb, (Rgb{10, 20, 30}));    // fg
    EXPECT_EQ(style.text_rgb, (Rgb{10, 20, 30}));      // fg
    EXPECT_EQ(style.fill_pixel, pixel(40, 50, 60));
}

TEST_F(SceneTest, NoLoadableFontIsReportedAndLeavesTheSetEmpty) {
    // A connection of its own: the fixture's already has its font cached.
    // Tarn has one connection per process; there the fixture's fonts are
    // let go instead.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // Decides who owns the connection: a shared one must not be closed here, because the fixture
    // still uses it and closes it itself.
    const bool one_connection = other == display;
    if (one_connection) {
        release_fonts(display);
    }
    const Window other_window =
        XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, pilot_window_width,
                            pilot_window_height, 1, 0, 0xFFFFFF);
    // Set up only after the fixture's scene has loaded its font, so the count below belongs to the
    // second scene alone.
    x_calls::reset();
    x_calls::fail_load_query_font = true;
    testing::internal::CaptureStdout();
    auto lonely = std::make_unique<PilotScene>(other, DefaultScreen(other), other_window,
                                               DefaultGC(other, DefaultScreen(other)));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Failed to load any font (tried: -misc-fixed-medium-r-normal--13-*, fixed, "
                   "helvetica)\n");
    EXPECT_TRUE(lonely->styles.styles.empty());
    EXPECT_EQ(lonely->styles.current, 0);
    // One attempt for each of the three names in the message, in a single pass without retries.
    EXPECT_EQ(x_calls::load_query_font, 3);
    // The components still paint.
    lonely->paint();
    // Xlib buffers requests; the sync makes the server handle the painting now, so any X error
    // from it arrives while this test is still running.
    XSync(other, False);
    // The scene has to go before its connection is closed.
    lonely.reset();
    if (!one_connection) {
        XCloseDisplay(other);
    }
}

TEST_F(SceneTest, PressesRouteToGridSeekBarAndPlayButton) {
    struct Case {
        const char* label;
        int x, y;
        unsigned button;
        bool repaint;
        double position; // expected afterwards
        bool playing;
    };
    const double start = 33.25;
    // The seek bar spans x 756 to 1172, 416 pixels for 95 seconds, and y 684 to 708, all ends
    // included. A press at x 800 is 44 pixels in, so it seeks to 44 / 416 * 95, about 10.05
    // seconds. The play zone reaches to x 815 and y 736; one pixel further in either direction
    // must change nothing and ask for no repaint.
    const Case cases[] = {
        {"seek near the start", 760, 690, 1, true, 4.0 / 416.0 * 95.0, false},
        {"seek", 800, 690, 1, true, 44.0 / 416.0 * 95.0, false},
        {"seek at the left end", 756, 684, 2, true, 0.0, false},
        {"seek at the right end", 1172, 708, 1, true, 95.0, false},
        {"left of the seek bar", 755, 690, 1, false, start, false},
        {"below the seek bar", 900, 709, 1, false, start, false},
        {"play", 770, 720, 1, true, start, true},
        {"play with the right button", 770, 720, 3, true, start, true},
        {"play zone corner", 815, 736, 1, true, start, true},
        {"right of the play zone", 816, 720, 1, false, start, false},
        {"below the play zone", 770, 737, 1, false, start, false},
        {"video area", 960, 579, 1, false, start, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Earlier cases move the position and start playback, so each begins again from the same
        // state.
        scene->player.position = start;
        scene->player.playing = false;
        EXPECT_EQ(scene->press(c.x, c.y, c.button), c.repaint);
        // A tolerance is needed because the scene may multiply and divide in another order than
        // the table does.
        EXPECT_NEAR(scene->player.position, c.position, 1e-9);
        EXPECT_EQ(scene->player.playing, c.playing);
    }
}

TEST_F(SceneTest, GridPressSelectsIntoThePreview) {
    // The first tile's square starts at (12 + 16, 12 + 72).
    EXPECT_TRUE(scene->press(30, 90, 1));
    // The scene starts with item 3 selected, so 0 proves that the press had an effect.
    EXPECT_EQ(scene->grid.selected, 0);
    EXPECT_EQ(scene->preview.item.name, "photo-1.ppm");
    // A press that hits no tile repaints nothing but copies the selection again.
    scene->preview.item = MediaItem{"elsewhere", "", 1, 1, 0, false, 0.0};
    // The first tile spans 128 pixels from x 28, so x 160 is 4 pixels past its right edge, in the
    // gap before the next one.
    EXPECT_FALSE(scene->press(28 + 128 + 4, 90, 1));
    EXPECT_EQ(scene->grid.selected, 0);
    EXPECT_EQ(scene->preview.item.name, "photo-1.ppm");
    // The wheel is the grid's, whatever the position.
    EXPECT_TRUE(scene->press(900, 700, 5));
    EXPECT_EQ(scene->player.position, 33.25);
}

TEST_F(SceneTest, ZoomStaysWithinItsLimits) {
    struct Case {
        double from, factor, to;
    };
    // Results are clamped to 0.1 and 8: 7.0 x 1.25 is 8.75 and becomes 8, 0.11 x 0.8 is 0.088 and
    // becomes 0.1. A zoom already at a limit stays there.
    const Case cases[] = {
        {1.0, 1.25, 1.25}, {7.0, 1.25, 8.0}, {8.0, 1.25, 8.0},
        {0.11, 0.8, 0.1},  {0.1, 0.8, 0.1},  {1.0, 0.8, 0.8},
    };
    for (const Case& c : cases) {
        scene->preview.zoom = c.from;
        scene->zoom(c.factor);
        EXPECT_DOUBLE_EQ(scene->preview.zoom, c.to) << c.from << " x " << c.factor;
    }
    scene->preview.zoom = 1.0;
    // Twenty steps would reach about 86 unclamped. The thirty steps down then start from exactly
    // 8, so no overshoot may be remembered. After clamping the values are the limits themselves,
    // which allows an exact comparison.
    for (int i = 0; i < 20; ++i) {
        scene->zoom(1.25);
    }
    EXPECT_EQ(scene->preview.zoom, 8.0);
    for (int i = 0; i < 30; ++i) {
        scene->zoom(0.8);
    }
    EXPECT_EQ(scene->preview.zoom, 0.1);
}

// Where the preview's picture covers the whole window, the background and
// the grid are left out, and the frame is the same as with everything
// painted: at each zoom, for the selected photo and another of other size.
TEST_F(SceneTest, WhatThePictureHidesIsLeftOutAndTheFrameStaysTheSame) {
    // X lets a GC draw only on drawables of its own root and depth. The scene was given the
    // default GC, so the pixmaps take the default depth.
    const int depth = DefaultDepth(display, screen);
    const auto frame = [&](bool everything) {
        // A new pixmap has undefined contents, so an area wrongly left unpainted is likely to show
        // up as differing pixels.
        const Pixmap target = XCreatePixmap(display, window, pilot_window_width,
                                            pilot_window_height, static_cast<unsigned>(depth));
        GC gc = XCreateGC(display, target, 0, nullptr);
        XSetForeground(display, gc, 0x2E3440);
        if (everything || !scene->hides_window()) {
            XFillRectangle(display, target, gc, 0, 0, pilot_window_width, pilot_window_height);
        }
        if (everything) {
            // The components paint into their window member, so the full frame points them and the
            // styles at the pixmap and then back at the real window; otherwise later painting
            // would go to a freed pixmap.
            scene->styles.window = scene->grid.window = scene->preview.window =
                scene->player.window = target;
            scene->grid.paint();
            scene->preview.paint();
            scene->player.paint();
            scene->styles.window = scene->grid.window = scene->preview.window =
                scene->player.window = window;
        } else {
            scene->paint_into(target);
        }
        Pixels pixels = read_pixels(display, target, pilot_window_width, pilot_window_height)
                            .value_or(Pixels(0, 0, {}));
        XFreeGC(display, gc);
        XFreePixmap(display, target);
        return pixels;
    };
    int hidden = 0;
    for (size_t item : {size_t{3}, size_t{30}}) {
        scene->preview.item = scene->grid.items.at(item);
        scene->preview.zoom = 1.0;
        // Six zoom levels for each item, four factors of 1.25 apart: 1, about 2.44, about 5.96,
        // then 8 three times because of the limit.
        for (int step = 0; step <= 20; step += 4) {
            SCOPED_TRACE("item " + std::to_string(item) + ", zoom " +
                         std::to_string(scene->preview.zoom));
            hidden += scene->hides_window();
            const Pixels left_out = frame(false);
            const Pixels all = frame(true);
            // Stops the test if a frame could not be read, before the comparison indexes into an
            // empty one.
            ASSERT_EQ(left_out.width(), pilot_window_width);
            ASSERT_EQ(all.width(), pilot_window_width);
            EXPECT_EQ(differing_pixels(left_out, all), 0);
            for (int i = 0; i < 4; ++i) {
                scene->zoom(1.25);
            }
        }
    }
    // At zoom 1 nothing is hidden; near zoom 8 the window is.
    EXPECT_GT(hidden, 0);
    // Two items at six levels make 12 frames, so some but not all of them must have taken the
    // shortcut. Without both bounds the comparison could pass with only one path exercised.
    EXPECT_LT(hidden, 12);
    scene->preview.zoom = 1.0;
    EXPECT_FALSE(scene->hides_window());
    // A picture read from a file may fall short of its size: it hides nothing.
    scene->preview.zoom = 8.0;
    EXPECT_TRUE(scene->hides_window());
    scene->preview.item.path = "/nonexistent/picture.ppm";
    EXPECT_FALSE(scene->hides_window());
    scene->preview.item.path.clear();
    scene->preview.visible = false;
    EXPECT_FALSE(scene->hides_window());
}

// The background is filled only where no panel paints over it, and the
// frame is the same as with the whole window filled first: in every theme,
// on the smooth and the plain path of the panels' shapes.
TEST_F(SceneTest, TheBackgroundUnderThePanelsIsLeftOutAndTheFrameStaysTheSame) {
    const int depth = DefaultDepth(display, screen);
    const orrery::Box whole{0, 0, pilot_window_width, pilot_window_height};
    const auto frame = [&](bool whole_background) {
        const Pixmap target = XCreatePixmap(display, window, pilot_window_width,
                                            pilot_window_height, static_cast<unsigned>(depth));
        GC gc = XCreateGC(display, target, 0, nullptr);
        const Rgb bg = theme_color(ThemeSlot::bg);
        XSetForeground(display, gc, pixel(bg.red, bg.green, bg.blue));
        // The fill is the sole difference between the two frames; paint_into runs the same way for
        // both.
        const std::vector<orrery::Box> parts =
            whole_background ? std::vector<orrery::Box>{whole} : scene->background_parts(whole);
        for (const orrery::Box& part : parts) {
            XFillRectangle(display, target, gc, static_cast<int>(part.left),
                           static_cast<int>(part.top), static_cast<unsigned>(part.width()),
                           static_cast<unsigned>(part.height()));
        }
        scene->paint_into(target);
        Pixels pixels = read_pixels(display, target, pilot_window_width, pilot_window_height)
                            .value_or(Pixels(0, 0, {}));
        XFreeGC(display, gc);
        XFreePixmap(display, target);
        return pixels;
    };
    for (const char* rounded : {"on", "0"}) {
        // Set before the scene is built, so that construction and painting see the same value.
        setenv("TARN_ROUNDED", rounded, 1);
        for (const Theme& theme : theme_catalogue()) {
            SCOPED_TRACE(std::string(theme.id) + ", TARN_ROUNDED=" + rounded);
            set_current_theme(&theme);
            scene.reset();
            scene =
                std::make_unique<PilotScene>(display, screen, window, DefaultGC(display, screen));
            // No part reaches into the middle of a panel.
            for (const orrery::Box& part : scene->background_parts(whole)) {
                // The casts give the three different component types one common pointer type,
                // which the braced list needs.
                for (const XComponent* c : {static_cast<const XComponent*>(&scene->grid),
                                            static_cast<const XComponent*>(&scene->preview),
                                            static_cast<const XComponent*>(&scene->player)}) {
                    // The centre is tested, not the whole panel: for the grid that is (368, 380).
                    // A part may still overlap a panel's edge; whether the right pixels were
                    // filled is left to the frame comparison.
                    EXPECT_FALSE(part.contains((c->bounds.left + c->bounds.right) / 2,
                                               (c->bounds.top + c->bounds.bottom) / 2));
                }
            }
            const Pixels left_out = frame(false);
            const Pixels all = frame(true);
            ASSERT_EQ(left_out.width(), pilot_window_width);
            ASSERT_EQ(all.width(), pilot_window_width);
            EXPECT_EQ(differing_pixels(left_out, all), 0);
        }
    }
    // The environment belongs to the process, so the variable would otherwise reach the tests that
    // run later.
    unsetenv("TARN_ROUNDED");
}

} // namespace
