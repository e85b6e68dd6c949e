/*
 * Paints the player back to front: panel and title, video area, play triangle, progress track and
 * fill, then two text lines. Later shapes lie over earlier ones, so the order matters. Positions
 * are fixed pixel offsets from the component's edges, and the drawing calls share one GC, whose
 * foreground colour carries over between them.
 */
#include "components/video_player.h"
#include "components/theme_rgb.h"

#include "components/painting.h"
#include "components/player_text.h"
#include "components/style_set.h"
#include "components/theme.h"
#include "render/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orrery {

namespace {

constexpr ThemeColor default_video_fill{0, 0, 0};
constexpr ThemeColor default_video_text{255, 255, 255};
constexpr ThemeColor default_symbol{9, 105, 218};
constexpr ThemeColor default_track_fill{255, 255, 255};
constexpr ThemeColor default_dark_text{20, 20, 20};
constexpr ThemeColor default_progress_fill{9, 105, 218};
constexpr ThemeColor default_light_text{255, 255, 255};
constexpr ThemeColor default_muted{100, 100, 100};

constexpr double video_radius_factor = 0.9; // of a line height
// Twice this is below the bars' height of 12, which the plain fill in rounded_rect.cpp requires to
// round corners; at 6 it would draw a square bar.
constexpr int32_t bar_radius = 5;
constexpr int32_t inset = 16;

// The play triangle around the centre of the video area.
void fill_play_symbol(const XComponent& c, int32_t cx, int32_t cy) {
    // XPoint has 16-bit fields, hence the casts. CoordModeOrigin makes each point relative to the
    // window, not to the previous point.
    XPoint points[3] = {
        {static_cast<short>(cx - 22), static_cast<short>(cy - 30)},
        {static_cast<short>(cx - 22), static_cast<short>(cy + 30)},
        {static_cast<short>(cx + 34), static_cast<short>(cy)},
    };
    XFillPolygon(c.display, c.window, c.gc, points, 3, Convex, CoordModeOrigin);
}

} // namespace

void XVideoPlayer::paint() {
    if (!visible) {
        return;
    }
    const int32_t l = left, t = top, r = right, b = bottom;
    const Rgb fg_dark = theme_rgb(ThemeSlot::fg, default_dark_text);
    const Rgb fg_light = theme_rgb(ThemeSlot::fg, default_light_text);

    paint_panel(*this, l, t, r, b);
    draw_label(*this, l + inset, t + 28, "Video player", fg_dark);

    const int32_t video_radius =
        static_cast<int32_t>(std::lround(line_height(*this) * video_radius_factor));
    fill_rounded_rect(
        display, window, gc,
        make_style(*this, theme_rgb(ThemeSlot::bg, default_video_fill), fg_light, video_radius),
        l + inset, t + 40, r - inset, b - 76);

    const Rgb accent = theme_rgb(ThemeSlot::accent, default_symbol);
    // Set after the video fill, which can change the GC's foreground; the polygon takes its colour
    // from there.
    XSetForeground(display, gc, component_pixel(*this, accent));
    if (!playing) {
        // The video area runs from t + 40 to b - 76, so its middle is (t + b - 36) / 2: with t = 0
        // and b = 400, 40 to 324 gives 182.
        fill_play_symbol(*this, (l + r) / 2, (t + b - 36) / 2);
    }

    fill_rounded_rect(
        display, window, gc,
        make_style(*this, theme_rgb(ThemeSlot::border, default_track_fill), fg_dark, bar_radius),
        l + inset, b - 64, r - inset, b - 52);
    // The full width is the track's, 400 for a component 432 wide. Without a value only the bare
    // track shows.
    if (const auto fill = progress_fill_width(r - l - 2 * inset, position, item.duration)) {
        // A position far past the duration must not wrap the right edge.
        const int64_t fill_right =
            std::clamp<int64_t>(int64_t{l} + inset + *fill, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
        fill_rounded_rect(display, window, gc,
                          make_style(*this, theme_rgb(ThemeSlot::accent, default_progress_fill),
                                     fg_light, bar_radius),
                          l + inset, b - 64, static_cast<int32_t>(fill_right), b - 52);
    }

    draw_label(*this, l + inset, b - 28,
               time_line(playing ? Transport::playing : Transport::paused, position, item.duration,
                         volume),
               fg_dark);
    draw_label(*this, l + inset, b - 10, backend_line(backend_name, backend_path, item.path),
               theme_rgb(ThemeSlot::muted, default_muted));
}

} // namespace orrery
