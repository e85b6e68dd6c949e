/*
 * Checks the video player at three levels: the texts and widths it computes, the places of its
 * parts for one fixed rectangle, and the pixels it leaves after painting. The paint tests set the
 * player's public fields, clear the canvas, paint and read the canvas back, then probe single
 * pixels or count those of one colour inside and outside given boxes. Those counts work because
 * each colour looked for belongs to few parts, so several tests choose a position or playing state
 * that keeps other parts from using it. Expected coordinates are written out for pilot_rect, so a
 * change of layout shows up in both the layout and the paint tests.
 */
#include <gtest/gtest.h>

#include "components/player/player_layout.h"
#include "components/player/player_text.h"
#include "components/player/video_player.h"
#include "support/component_paint_test.h"
#include "support/test_theme.h"
#include "support/xlib_rules.h"

#include <limits>
#include <string>

using namespace orrery;

namespace {

// 448 wide and 302 high; the layout tests pass the same numbers. The leading :: picks the global
// Box, as orrery has a Box of its own, which the layout uses.
constexpr ::Box pilot_rect{740, 446, 1188, 748};
const uint32_t panel_surface = rgb_pixel(246, 248, 250);

// Seconds and percent are cut, not rounded: 59.99 shows as 0:59 and 0.555 as 55%. Minutes run on
// past 60 without an hour part, so 3725.9 is 62:05. The symbol shows what a press would do, hence
// ">" while paused. The saturated time is 2147483647 seconds, which is 35791394 minutes and 7
// seconds.
TEST(PlayerText, TimeLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Transport transport;
        double position, duration, volume;
        const char* line;
    };
    const Case cases[] = {
        {Transport::paused, 33.25, 95.0, 0.8, "> 0:33 / 1:35   vol 80%"},
        {Transport::playing, 33.25, 95.0, 0.8, "|| 0:33 / 1:35   vol 80%"},
        {Transport::paused, 59.99, 60.0, 1.0, "> 0:59 / 1:00   vol 100%"},
        {Transport::paused, 0.0, 0.0, 0.0, "> 0:00 / 0:00   vol 0%"},
        {Transport::paused, 3725.9, 95.0, 0.555, "> 62:05 / 1:35   vol 55%"},
        // Beyond 32 bits saturates instead of overflowing; not a number is 0.
        {Transport::paused, 1e300, nan, 1e12, "> 35791394:07 / 0:00   vol 2147483647%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(time_line(c.transport, c.position, c.duration, c.volume), c.line) << c.line;
    }
}

// The line names a backend only when a command can be built for it, which takes a media path and a
// program that can play; otherwise it is the fallback text. The result is cut to 52 characters
// without any mark, so a long path also loses its closing bracket.
TEST(PlayerText, BackendLine) {
    const std::string long_path = "/opt/media-tools/gstreamer-1.0/installed/bin/gst-launch-1.0";
    const std::string long_line = "backend: gstreamer (" + long_path + ")";
    // Without this the cut below would change nothing and the case would pass for a line that is
    // never shortened.
    ASSERT_GT(long_line.size(), 52u);
    const std::string fallback = "fallback: poster only (no decode)";
    struct Case {
        std::string name, path, media, line;
    };
    const Case cases[] = {
        {"gstreamer", "/usr/bin/gst-launch-1.0", "/media/clip.mp4",
         "backend: gstreamer (/usr/bin/gst-launch-1.0)"},
        {"ffmpeg", "/usr/bin/ffplay", "/media/clip.mp4", "backend: ffmpeg (/usr/bin/ffplay)"},
        {"gstreamer", "/usr/bin/gst-launch-1.0", "", fallback},     // the pilot's clip has no path
        {"ffmpeg", "/usr/bin/ffmpeg", "/media/clip.mp4", fallback}, // no command for ffmpeg
        {"", "", "/media/clip.mp4", fallback},
        {"gstreamer", long_path, "/media/clip.mp4", long_line.substr(0, 52)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend_line(c.name, c.path, c.media), c.line) << c.name << " " << c.path;
    }
    EXPECT_EQ(backend_line("gstreamer", long_path, "/m").size(), 52u);
}

// The width is the track's times position over duration, cut to whole pixels: 416 x 33.25 / 95 =
// 145.6 gives 145. The fraction must be above 0.01, so 0.95 of 95 draws nothing and 0.96 gives 4.
// A zero duration or a negative position gives no fill, and a huge result saturates at the largest
// 32-bit value.
TEST(PlayerText, ProgressFillWidth) {
    struct Case {
        double position, duration;
        int32_t width; // -1: no fill
    };
    const Case cases[] = {
        {33.25, 95.0, 145}, {95.0, 95.0, 416}, {190.0, 95.0, 832}, // not clamped
        {0.5, 95.0, -1},    {0.95, 95.0, -1},  {0.96, 95.0, 4},    // above 0.01 only
        {10.0, 0.0, -1},    {-5.0, 95.0, -1},  {1e300, 1.0, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        const auto width = progress_fill_width(416, c.position, c.duration);
        EXPECT_EQ(width.value_or(-1), c.width) << c.position << " of " << c.duration;
    }
}

// The parts keep 16 pixels from the left and right edges, which leaves 448 - 32 = 416 for video
// and track. The video's centre is (964, 579): the triangle's upright side lies 22 to its left,
// its tip 34 to its right, and it reaches 30 up and down.
TEST(PlayerLayout, PilotPlacesItsPartsAndControls) {
    const PlayerLayout layout = player_layout({740, 446, 1188, 748});
    EXPECT_EQ(layout.title, (PlayerPoint{756, 474}));
    EXPECT_EQ(layout.video, (orrery::Box{756, 486, 1172, 672}));
    EXPECT_EQ(layout.play_symbol[0], (PlayerPoint{942, 549}));
    EXPECT_EQ(layout.play_symbol[1], (PlayerPoint{942, 609}));
    EXPECT_EQ(layout.play_symbol[2], (PlayerPoint{998, 579}));
    EXPECT_EQ(layout.track, (orrery::Box{756, 684, 1172, 696}));
    EXPECT_EQ(layout.time_line, (PlayerPoint{756, 720}));
    EXPECT_EQ(layout.backend_line, (PlayerPoint{756, 738}));
}

// Both zones include their right and bottom edges, unlike the drawn boxes: x 1172 still seeks
// although the track's last column is 1171. The seek zone reaches 12 pixels below the track, and
// rows 709 to 711 belong to neither control.
TEST(PlayerLayout, PressesOnTheControls) {
    const PlayerLayout layout = player_layout({740, 446, 1188, 748});
    struct Case {
        int x, y;
        bool seek, play;
    };
    // Seek: x 756 to 1172, y 684 to 708; play: x 756 to 815, y 712 to 736.
    const Case cases[] = {
        {756, 684, true, false},   {1172, 708, true, false}, {755, 690, false, false},
        {1173, 690, false, false}, {900, 683, false, false}, {900, 709, false, false},
        {756, 712, false, true},   {815, 736, false, true},  {816, 720, false, false},
        {770, 737, false, false},  {770, 711, false, false}, {755, 720, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.seek_zone.contains(c.x, c.y), c.seek) << c.x << ", " << c.y;
        EXPECT_EQ(layout.play_zone.contains(c.x, c.y), c.play) << c.x << ", " << c.y;
    }
    // The fraction is the distance from the track's left edge over its width of 416, held between
    // 0 and 1 for presses beyond either end.
    EXPECT_DOUBLE_EQ(seek_fraction(layout, 756), 0.0);
    EXPECT_DOUBLE_EQ(seek_fraction(layout, 800), 44.0 / 416.0);
    EXPECT_DOUBLE_EQ(seek_fraction(layout, 1172), 1.0);
    EXPECT_DOUBLE_EQ(seek_fraction(layout, 2000), 1.0);
    EXPECT_DOUBLE_EQ(seek_fraction(layout, 0), 0.0);
}

// The colours a paint uses, with or without a theme.
struct PlayerColours {
    uint32_t panel, video, accent, track, text, muted;
};
// The themed colours are fixed numbers that have to agree with test_theme(); the argument only
// selects between the two sets and is never read.
PlayerColours colours_for(const Theme* theme) {
    if (theme == nullptr) {
        return {panel_surface,          rgb_pixel(0, 0, 0),
                rgb_pixel(9, 105, 218), rgb_pixel(255, 255, 255),
                rgb_pixel(20, 20, 20),  rgb_pixel(100, 100, 100)};
    }
    return {rgb_pixel(30, 40, 50), rgb_pixel(11, 12, 13),    rgb_pixel(200, 60, 70),
            rgb_pixel(90, 91, 92), rgb_pixel(230, 231, 232), rgb_pixel(140, 141, 142)};
}

class VideoPlayerTest : public PilotWindowPaintTest {
protected:
    void SetUp() override {
        PilotWindowPaintTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so control
        // comes back here. Without this check the player would be placed in a window that may not
        // exist.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        place(player, pilot_rect, "XVideoPlayer");
        // The empty path means that no command can be built, so the backend line is the fallback
        // text until a test sets a path. With a duration of 95, the position 33.25 below fills the
        // track up to column 901.
        player.item = MediaItem{.name = "clip.mp4",
                                .path = "",
                                .width = 1280,
                                .height = 720,
                                .index = 99,
                                .is_video = true,
                                .duration = 95.0};
        player.position = 33.25;
    }

    // Each test gets a fresh player, so fields changed in one do not carry over to another. Within
    // a test they last from one loop round to the next.
    XVideoPlayer player;
};

// The triangle's box and the video area, both right and bottom exclusive.
constexpr ::Box triangle_box{942, 549, 999, 610};
constexpr ::Box video_area{756, 486, 1172, 672};

TEST_F(VideoPlayerTest, VideoAreaTriangleAndTrackAtTheirPlaces) {
    const Theme& theme = test_theme();
    for (const Theme* t : {static_cast<const Theme*>(nullptr), &theme}) {
        set_current_theme(t);
        const PlayerColours c = colours_for(t);
        const char* label = t ? "theme" : "no theme";
        use_fixed_font();      // line height 16: video radius 14
        // 0.5 of 95 is about 0.0053, below the 0.01 a fill needs. That leaves the triangle as the
        // only part in the accent colour, which the count at the end depends on.
        player.position = 0.5; // no fill
        clear();
        player.paint();
        const Pixels pixels = read();

        // Video area (756, 486)-(1172, 672), corners rounded with radius 14.
        // Probes on a filled arc's or polygon's edge hold only under X's
        // fill rule.
        constexpr bool edge = true;
        struct Probe {
            int x, y;
            uint32_t colour;
            bool on_edge = false;
        };
        // Probes come mostly in pairs on either side of an edge. Right and bottom edges are
        // exclusive, so 1171 is the video's last column and 1172 is already panel.
        const Probe probes[] = {
            {770, 486, c.video},
            {770, 485, c.panel},
            {770, 671, c.video},
            {770, 672, c.panel, edge},
            {756, 579, c.video},
            {755, 579, c.panel},
            {1171, 579, c.video},
            {1172, 579, c.panel},
            {756, 486, c.panel}, // corner
            {1171, 671, c.panel},
            {758, 488, c.panel}, // well outside the corner arc
            {800, 600, c.video},
            // Track (756, 684)-(1172, 696), radius 5.
            {800, 684, c.track},
            {800, 683, c.panel},
            {800, 695, c.track},
            {800, 696, c.panel},
            {756, 690, c.track},
            {755, 690, c.panel},
            {1171, 690, c.track},
            {1172, 690, c.panel},
            {756, 684, c.panel}, // corner
            // Triangle (942, 549), (942, 609), (998, 579) in the accent colour.
            {942, 579, c.accent},
            {941, 579, c.video},
            {944, 552, c.accent},
            {944, 606, c.accent},
            {995, 579, c.accent},
            {1000, 579, c.video},
            {944, 546, c.video},
            {944, 612, c.video},
            {970, 560, c.video},
            // Its exact edges by the X fill rule: pixel centres inside, or on
            // a left edge; the top vertex and the right tip are outside.
            {942, 549, c.video, edge},
            {942, 550, c.accent},
            {942, 608, c.accent},
            {942, 609, c.video, edge},
            {997, 579, c.accent},
            {998, 579, c.video, edge},
        };
        for (const Probe& p : probes) {
            // Where filled shapes do not follow the X rule exactly, the pixels on an edge may go
            // either way, so only the clear ones are compared.
            if (p.on_edge && !x_fill_rule) {
                continue;
            }
            EXPECT_EQ(pixels(p.x, p.y), p.colour) << label << " at " << p.x << ", " << p.y;
        }
        // The triangle covers about 60 x 56 / 2 = 1680 pixels, so a minimum of 1000 proves that it
        // is filled and not just outlined, with room for differences at its edges.
        const InkCount accent = count_ink(pixels, pilot_rect, c.accent, {triangle_box});
        EXPECT_GT(accent.inside, 1000) << label;
        EXPECT_EQ(accent.outside, 0) << label;
    }
}

// With the fill kept away by the small position, no pixel of the accent may remain. (960, 579)
// lies inside the place of the triangle and must show the black video area instead.
TEST_F(VideoPlayerTest, PlayingHidesTheTriangle) {
    use_fixed_font();
    player.playing = true;
    player.position = 0.5;
    player.paint();
    const Pixels pixels = read();
    const InkCount accent = count_ink(pixels, pilot_rect, rgb_pixel(9, 105, 218), {});
    EXPECT_EQ(accent.inside + accent.outside, 0);
    EXPECT_EQ(pixels(960, 579), rgb_pixel(0, 0, 0));
}

TEST_F(VideoPlayerTest, ProgressFillFollowsThePosition) {
    const uint32_t accent = rgb_pixel(9, 105, 218);
    struct Case {
        double position;
        int fill_end; // first column after the fill on the bar's middle row; 0: no fill
    };
    // The last case is 416 x 100 / 95 = 437 after the cut, so the fill ends at 756 + 437 = 1193.
    // That is past the track's end at 1172 and even past the panel's at 1188.
    const Case cases[] = {
        {33.25, 901},  // 756 + 145
        {0.5, 0},      // a fraction of about 0.0053
        {95.0, 1172},  // the whole track
        {100.0, 1193}, // past the duration: beyond the track's right end
    };
    use_fixed_font();
    player.playing = true; // keep the accent for the fill alone
    for (const Case& c : cases) {
        player.position = c.position;
        clear();
        player.paint();
        const Pixels pixels = read();
        // The bar's rounded ends are filled arcs.
        const int end = c.fill_end + fill_edge_slack;
        const ::Box fill{756, 684, end, 696 + fill_edge_slack};
        // Counted over the whole canvas, because the longest fill leaves pilot_rect. Inside and
        // outside together cover every pixel, so a case without a fill proves that the accent
        // appears nowhere.
        const InkCount ink = count_ink(pixels, {0, 0, canvas_width, canvas_height}, accent, {fill});
        EXPECT_EQ(ink.outside, 0) << c.position;
        if (c.fill_end == 0) {
            EXPECT_EQ(ink.inside, 0) << c.position;
            continue;
        }
        // The bar covers rows 684 to 695, and these two are its middle. Only there do the rounded
        // ends reach full length, so each column from 756 to the end must be filled.
        for (int y : {689, 690}) {
            int run = 0;
            for (int x = 756; x < c.fill_end; ++x) {
                run += pixels(x, y) == accent;
            }
            EXPECT_EQ(run, c.fill_end - 756) << c.position << ", row " << y;
            // The slack allows for arcs that spill over the exact edge; one column past it the
            // fill must have stopped.
            EXPECT_NE(pixels(end, y), accent) << c.position << ", row " << y;
        }
        EXPECT_NE(pixels(756, 684), accent) << "rounded corner, " << c.position;
    }
}

TEST_F(VideoPlayerTest, TextsInTheirColoursInsideTheirBoxes) {
    const Theme& theme = test_theme();
    const std::string fallback = "fallback: poster only (no decode)";
    const std::string long_path = "/opt/media-tools/gstreamer-1.0/installed/bin/gst-launch-1.0";
    struct Case {
        const Theme* theme;
        bool playing;
        const char* time;
        std::string backend_name, backend_path, media_path;
        std::string backend;
    };
    // The second case has a usable backend but no media path, and the one with ffmpeg has a path
    // but no program that plays, so both show the fallback. In the last case 20 characters go to
    // "backend: gstreamer (" and 32 are left for the path.
    const Case cases[] = {
        {nullptr, false, "> 0:33 / 1:35   vol 80%", "", "", "", fallback},
        {nullptr, true, "|| 0:33 / 1:35   vol 80%", "gstreamer", "/usr/bin/gst-launch-1.0", "",
         fallback},
        {&theme, false, "> 0:33 / 1:35   vol 80%", "", "", "", fallback},
        {nullptr, false, "> 0:33 / 1:35   vol 80%", "gstreamer", "/usr/bin/gst-launch-1.0",
         "/srv/clip.mp4", "backend: gstreamer (/usr/bin/gst-launch-1.0)"},
        {nullptr, false, "> 0:33 / 1:35   vol 80%", "ffmpeg", "/usr/bin/ffmpeg", "/srv/clip.mp4",
         fallback},
        // Cut after the 52nd character.
        {nullptr, false, "> 0:33 / 1:35   vol 80%", "gstreamer", long_path, "/srv/clip.mp4",
         "backend: gstreamer (/opt/media-tools/gstreamer-1.0/i"},
    };
    use_fixed_font();
    for (const Case& c : cases) {
        set_current_theme(c.theme);
        const PlayerColours colours = colours_for(c.theme);
        player.playing = c.playing;
        player.backend_name = c.backend_name;
        player.backend_path = c.backend_path;
        player.item.path = c.media_path;
        const std::string& backend = c.backend;
        clear();
        player.paint();
        const Pixels pixels = read();
        // 12 is the length of "Video player". The boxes are sized by character count, which suits
        // the fixed font set above.
        const ::Box title = text_box(756, 474, 12);
        const ::Box time = text_box(756, 720, std::string(c.time).size());
        const ::Box line = text_box(756, 738, backend.size());
        // Title and time share one colour, so their ink is counted together and must not appear
        // elsewhere. The time's own ink is then taken off to show that the title was drawn too; a
        // single total could hide a missing title.
        const InkCount fg = count_ink(pixels, pilot_rect, colours.text, {title, time});
        const InkCount time_ink = count_ink(pixels, time, colours.text, {time});
        const InkCount muted = count_ink(pixels, pilot_rect, colours.muted, {line});
        EXPECT_EQ(fg.outside, 0) << c.time;
        EXPECT_GT(fg.inside - time_ink.inside, 0) << "title, " << c.time;
        EXPECT_GT(time_ink.inside, 0) << c.time;
        EXPECT_GT(muted.inside, 0) << c.time;
        EXPECT_EQ(muted.outside, 0) << c.time;
        EXPECT_TRUE(text_drawn(pixels, 756, 474, "Video player", colours.text));
        EXPECT_TRUE(text_drawn(pixels, 756, 720, c.time, colours.text));
        EXPECT_TRUE(text_drawn(pixels, 756, 738, backend, colours.muted)) << backend;
    }
}

// No font is chosen here, so text has nothing to be drawn with while the shapes must still come
// out. The position from SetUp puts the end of the fill at 901: column 800 of the track has the
// accent and column 1000 is still white.
TEST_F(VideoPlayerTest, WithoutAFontShapesAreDrawnAndTextsAreNot) {
    player.paint();
    const Pixels pixels = read();
    EXPECT_EQ(pixels(800, 600), rgb_pixel(0, 0, 0));
    EXPECT_EQ(pixels(942, 579), rgb_pixel(9, 105, 218));
    EXPECT_EQ(pixels(800, 690), rgb_pixel(9, 105, 218));
    EXPECT_EQ(pixels(1000, 690), rgb_pixel(255, 255, 255));
    // Without a font the line height is 16 too: the same video radius.
    EXPECT_EQ(pixels(756, 486), panel_surface);
    EXPECT_EQ(pixels(770, 486), rgb_pixel(0, 0, 0));
    // The text colour and the muted colour without a theme; neither may appear anywhere in the
    // panel.
    for (uint32_t ink : {rgb_pixel(20, 20, 20), rgb_pixel(100, 100, 100)}) {
        const InkCount count = count_ink(pixels, pilot_rect, ink, {});
        EXPECT_EQ(count.inside + count.outside, 0) << std::hex << ink;
    }
}

TEST_F(VideoPlayerTest, HiddenPlayerDrawsNothing) {
    use_fixed_font();
    player.visible = false;
    player.paint();
    const Pixels pixels = read();
    // Counts pixels that still have the background colour, and the total must equal the canvas
    // area, so a single pixel painted in any other colour fails the test.
    const InkCount untouched = count_ink(pixels, {0, 0, canvas_width, canvas_height}, background,
                                         {{0, 0, canvas_width, canvas_height}});
    EXPECT_EQ(untouched.inside, canvas_width * canvas_height);
}

} // namespace
