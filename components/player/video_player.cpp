/*
 * Paints the player panel with Xlib from the component's current fields. Each paint derives the
 * layout afresh from the bounds, so a moved or resized player needs no other update. Drawing runs
 * from back to front: the panel comes first, the triangle must follow the video area it lies on,
 * and the progress fill must follow its track. Geometry comes from player_layout, while the texts
 * and the fill width come from the functions of player_text.
 */
#include "components/player/video_player.h"

#include "components/framework/painting.h"
#include "components/framework/style_set.h"
#include "components/framework/theme.h"
#include "components/player/player_layout.h"
#include "components/player/player_text.h"
#include "render/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orrery {

namespace {

constexpr Rgb default_video_fill{0, 0, 0};
constexpr Rgb default_track_fill{255, 255, 255};
constexpr Rgb default_light_text{255, 255, 255};

constexpr double video_radius_factor = 0.9; // of a line height

// Xlib's point structure has 16-bit fields; values are stored as they are.
XPoint x_point(PlayerPoint point) {
    return {static_cast<short>(point.x), static_cast<short>(point.y)};
}

// Layout coordinates have 64 bits; clamping first pins an extreme value to the nearest int32 limit
// instead of letting the cast wrap it.
int32_t to_int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void fill_box(const XComponent& c, const Style& style, const Box& box) {
    fill_rounded_rect(c.display, c.window, c.gc, shape_style(style), box);
}

} // namespace

void XVideoPlayer::paint() {
    if (!visible) {
        return;
    }
    const PlayerLayout layout = player_layout(bounds);
    // Both read the same slot, but fg_light passes white as the default. It goes with the video
    // area and the progress fill, fg_dark with the track and the labels.
    const Rgb fg_dark = theme_color(ThemeSlot::fg);
    const Rgb fg_light = theme_color(ThemeSlot::fg, default_light_text);

    paint_panel(*this, bounds);
    draw_label(*this, to_int32(layout.title.x), to_int32(layout.title.y), "Video player", fg_dark);

    // Rounded to the nearest pixel: a line height of 20 gives a radius of 18.
    const int32_t video_radius =
        static_cast<int32_t>(std::lround(line_height(*this) * video_radius_factor));
    fill_box(
        *this,
        make_style(*this, theme_color(ThemeSlot::bg, default_video_fill), fg_light, video_radius),
        layout.video);

    const Rgb accent = theme_color(ThemeSlot::accent);
    // XFillPolygon uses the foreground held in the gc, which fill_box was also handed, so the
    // colour is set here, after the video area.
    XSetForeground(display, gc, component_pixel(*this, accent));
    if (!playing) {
        XPoint points[3] = {x_point(layout.play_symbol[0]), x_point(layout.play_symbol[1]),
                            x_point(layout.play_symbol[2])};
        // Convex is a promise about the shape that a triangle keeps, whatever its corners.
        XFillPolygon(display, window, gc, points, 3, Convex, CoordModeOrigin);
    }

    fill_box(*this,
             make_style(*this, theme_color(ThemeSlot::border, default_track_fill), fg_dark,
                        player_bar_radius),
             layout.track);
    const auto track_width = to_int32(layout.track.right - layout.track.left);
    if (const auto fill = progress_fill_width(track_width, position, item.duration)) {
        // Not clamped to the track: a position past the duration runs beyond it.
        Box bar = layout.track;
        // With the track's left end at 16 and a fill of 100 the bar ends at 116, exclusive.
        bar.right = bar.left + *fill;
        fill_box(*this,
                 make_style(*this, theme_color(ThemeSlot::accent), fg_light, player_bar_radius),
                 bar);
    }

    draw_label(*this, to_int32(layout.time_line.x), to_int32(layout.time_line.y),
               time_line(playing ? Transport::playing : Transport::paused, position, item.duration,
                         volume),
               fg_dark);
    // An empty item.path gives the fallback text even when a backend was found.
    draw_label(*this, to_int32(layout.backend_line.x), to_int32(layout.backend_line.y),
               backend_line(backend_name, backend_path, item.path), theme_color(ThemeSlot::muted));
}

} // namespace orrery
