/*
 * Paints a scrolling grid of thumbnails with a size slider and a status line, and turns presses
 * into changes of scroll, tile size or selection. Painting and hit testing both derive their
 * geometry from layout(), which is computed afresh from the bounds, tile size, scroll and item
 * count, so a press lands on the tile that the same state would draw. A paint first runs the
 * visible range through the thumbnail cache, then reports the cache's size, then draws the tiles.
 * hit() changes state and draws nothing; its result tells whether the press was used.
 */
#include "components/thumbnail_grid.h"
#include "components/theme_rgb.h"

#include "components/painting.h"
#include "components/style_set.h"
#include "components/theme.h"
#include "render/rounded_rect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orrery {

namespace {

// Fallback colours, used when no theme is set.
constexpr ThemeColor default_title{20, 20, 20};
constexpr ThemeColor default_track{255, 255, 255};
constexpr ThemeColor default_accent{9, 105, 218};
constexpr ThemeColor default_muted{100, 100, 100};
constexpr ThemeColor default_highlight_fill{255, 255, 255};
constexpr ThemeColor default_highlight_text{0, 0, 0};

constexpr char title[] = "Thumbnail grid (virtualized, lazy cache)";

// The slider: a 392-pixel track whose knob centre runs from min_thumb at its
// left end to max_thumb at its right end.
constexpr int32_t track_inset = 16;
// Painting and hit testing share these numbers. paint_slider() maps size to position and
// thumb_size_at() maps position back to size, so a change to the span must also reach the 1/256
// factor written out in paint_slider().
constexpr int32_t track_length = 392;
constexpr int32_t min_thumb = 64;
constexpr int32_t thumb_span = 256;
constexpr int32_t knob_size = 16;

// The selection outline's line width, and also how far outside the picture its path runs.
constexpr int32_t outline_width = 3;
constexpr double outline_radius_factor = 0.9;
constexpr int degrees = 64; // Xlib angles are in 1/64 degree

// X reports wheel turns as presses of buttons 4 and 5.
enum WheelButton : uint32_t { wheel_up = 4, wheel_down = 5 };

// Coordinates are summed in 64 bits, where adding an offset to an int32_t edge cannot overflow,
// and saturate here on the way to calls that take 32-bit values.
int32_t clamp_to_int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Xlib's shape structures have 16-bit fields; values are stored as they are.
short s16(int64_t value) {
    return static_cast<short>(value);
}
unsigned short u16(int64_t value) {
    return static_cast<unsigned short>(value);
}

GridBounds bounds_of(const XComponent& component) {
    return {component.left, component.top, component.right, component.bottom};
}

void paint_slider(const XThumbnailGrid& grid) {
    const int64_t left = grid.left;
    const int64_t top = grid.top;
    const Style track = make_style(grid, theme_rgb(ThemeSlot::border, default_track),
                                   theme_rgb(ThemeSlot::fg, default_title), 5);
    fill_rounded_rect(grid.display, grid.window, grid.gc, track, clamp_to_int32(left + track_inset),
                      clamp_to_int32(top + 40), clamp_to_int32(left + track_inset + track_length),
                      clamp_to_int32(top + 52));

    // 0.00390625 is 1/256, the inverse of thumb_span. A size of 192 gives 128 / 256 * 392 = 196.
    const double knob_offset =
        (static_cast<double>(grid.thumb_size) - min_thumb) * 0.00390625 * track_length;
    const auto k = static_cast<int64_t>(std::trunc(knob_offset));
    XSetForeground(grid.display, grid.gc,
                   component_pixel(grid, theme_rgb(ThemeSlot::accent, default_accent)));
    // The arc's box starts at left + 8, half a knob before the track, which puts the knob's centre
    // at left + 16 + k. Size 64 therefore centres it on the track's left end and 320 on its right
    // end.
    XFillArc(grid.display, grid.window, grid.gc, clamp_to_int32(left + 8 + k),
             clamp_to_int32(top + 36), knob_size, knob_size, 0, 360 * degrees);
}

// The accent outline around a selected tile's picture (height h), built as
// the plain rounded outline is: four straight edges and four quarter arcs.
void paint_selection(const XThumbnailGrid& grid, TileOrigin tile, int64_t h) {
    // The corner radius follows the font: a line height of 16 gives 14.4, rounded to 14.
    const auto r = static_cast<int64_t>(std::lround(line_height(grid) * outline_radius_factor));
    Style style = make_style(grid, theme_rgb(ThemeSlot::surface, default_highlight_fill),
                             theme_rgb(ThemeSlot::fg, default_highlight_text), clamp_to_int32(r));
    // make_style() takes the stroke from the theme's border colour, so the accent has to replace
    // it afterwards.
    style.stroke_pixel = component_pixel(grid, theme_rgb(ThemeSlot::accent, default_accent));
    style.line_width = outline_width;
    XSetForeground(grid.display, grid.gc, style.stroke_pixel);
    XGCValues values{};
    values.line_width = style.line_width;
    XChangeGC(grid.display, grid.gc, GCLineWidth, &values);

    // The path is moved out by the line width on all four sides, so a 100-pixel tile gets an
    // outline 106 wide. The height follows h, the picture's real height, rather than the square
    // tile.
    const int64_t left = tile.x - outline_width;
    const int64_t top = tile.y - outline_width;
    const int64_t right = tile.x + grid.thumb_size + outline_width;
    const int64_t bottom = tile.y + h + outline_width;
    if (r < 1) {
        XDrawRectangle(grid.display, grid.window, grid.gc, s16(left), s16(top), u16(right - left),
                       u16(bottom - top));
        return;
    }
    // The edges stop r short of the corners, where the arcs take over.
    std::array<XSegment, 4> edges = {{
        {s16(left + r), s16(top), s16(right - r), s16(top)},
        {s16(right), s16(top + r), s16(right), s16(bottom - r)},
        {s16(left), s16(top + r), s16(left), s16(bottom - r)},
        {s16(left + r), s16(bottom), s16(right - r), s16(bottom)},
    }};
    XDrawSegments(grid.display, grid.window, grid.gc, edges.data(), static_cast<int>(edges.size()));
    const unsigned short d = u16(2 * r);
    const short quarter = s16(90 * degrees);
    // An arc is given by the box of its full circle, 2r on a side, hence the 2 * r taken from the
    // right and bottom. Angles run counter-clockwise from three o'clock: the top-left quarter
    // starts at 90 degrees, the top-right at 0.
    std::array<XArc, 4> corners = {{
        {s16(left), s16(top), d, d, s16(90 * degrees), quarter},
        {s16(right - 2 * r), s16(top), d, d, 0, quarter},
        {s16(right - 2 * r), s16(bottom - 2 * r), d, d, s16(270 * degrees), quarter},
        {s16(left), s16(bottom - 2 * r), d, d, s16(180 * degrees), quarter},
    }};
    XDrawArcs(grid.display, grid.window, grid.gc, corners.data(), static_cast<int>(corners.size()));
}

void paint_tile(XThumbnailGrid& grid, const GridLayout& layout, int64_t index) {
    const TileOrigin tile = tile_origin(layout, index);
    // In the range but below the drawable area.
    if (tile.y + grid.thumb_size >= int64_t{grid.bottom} - 7) {
        return;
    }
    const MediaItem& item = grid.items[static_cast<size_t>(index)];
    const auto x = static_cast<int32_t>(tile.x);
    const auto y = static_cast<int32_t>(tile.y);
    // Without a picture the tile keeps its square height, so the outline and label still have a
    // place.
    int64_t h = grid.thumb_size;
    if (const RgbImage* picture = get_thumbnail(grid.cache, item, grid.thumb_size)) {
        put_rgb_image(grid, *picture, x, y);
        h = picture->height;
    }
    if (index == grid.selected) {
        paint_selection(grid, tile, h);
    }
    // The label hangs 16 pixels below the picture's actual bottom, so it moves up under a picture
    // shorter than the tile.
    draw_label(grid, x, clamp_to_int32(tile.y + h + 16), item.name,
               theme_rgb(ThemeSlot::muted, default_muted));
}

// The tile size for a slider press at x: 64 at the track's left end, 320 at
// its right end.
int32_t thumb_size_at(int64_t x, int64_t left) {
    // Clamping keeps the result within 64 to 320 wherever x lies. A press 196 pixels along the
    // track gives t = 0.5 and a size of 192.
    const double t =
        std::clamp(static_cast<double>(x - left - track_inset) / track_length, 0.0, 1.0);
    return static_cast<int32_t>(std::lround(min_thumb + thumb_span * t));
}

} // namespace

std::string grid_status_text(int32_t thumb_size, size_t visible, size_t total, size_t cached) {
    char text[128];
    const int length = std::snprintf(text, sizeof text, "thumb %dpx  visible %zu/%zu  cache %zu",
                                     thumb_size, visible, total, cached);
    if (length < 0) {
        return {};
    }
    // With a 32-bit size and three 20-digit counts the line is 98 characters, so it fits the
    // buffer; the cap keeps the copy in bounds if the format grows.
    return std::string(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

GridLayout XThumbnailGrid::layout() const {
    return grid_layout(bounds_of(*this), thumb_size, scroll, items.size());
}

void XThumbnailGrid::paint() {
    if (!visible) {
        return;
    }
    // The panel goes first because the rest is drawn on top of it.
    paint_panel(*this, left, top, right, bottom);
    const int64_t l = left;
    const int64_t t = top;
    draw_label(*this, clamp_to_int32(l + 16), clamp_to_int32(t + 28), title,
               theme_rgb(ThemeSlot::fg, default_title));
    paint_slider(*this);

    // Decode the visible range first, so the status line counts it.
    const GridLayout grid = layout();
    for (int64_t i = grid.first; i < grid.end; ++i) {
        get_thumbnail(cache, items[static_cast<size_t>(i)], thumb_size);
    }
    const std::string status = grid_status_text(
        thumb_size, static_cast<size_t>(grid.visible_count()), items.size(), cache.size());
    draw_label(*this, clamp_to_int32(l + 428), clamp_to_int32(t + 52), status,
               theme_rgb(ThemeSlot::muted, default_muted));

    for (int64_t i = grid.first; i < grid.end; ++i) {
        paint_tile(*this, grid, i);
    }
}

bool XThumbnailGrid::hit(int32_t x, int32_t y, uint32_t button) {
    // One wheel press moves the view by the tile size plus 28 pixels.
    const int64_t pitch = int64_t{thumb_size} + 28;
    // The offset is kept within the maximum rather than counting on: an
    // unbounded offset would overflow after enough presses, and wheel-up
    // would have to undo every press beyond the end before the view moved.
    // Wheel-up starts from the maximum too, which shrinks when the tiles do.
    const int64_t most = std::max<int64_t>(0, layout().max_scroll);
    // Wheel presses are handled before any position test, so they scroll wherever the pointer is.
    // With 100-pixel tiles the pitch is 128: a scroll of 1000 left over from a larger maximum, now
    // 300, goes to 172.
    if (button == wheel_up) {
        scroll = clamp_to_int32(std::max<int64_t>(0, std::min<int64_t>(scroll, most) - pitch));
        return true;
    }
    if (button == wheel_down) {
        // The clamp needs its upper bound not to be below 0, which the max() above ensures when
        // the content is shorter than the view.
        scroll = clamp_to_int32(std::clamp<int64_t>(scroll + pitch, 0, most));
        return true;
    }
    const int64_t l = left;
    const int64_t t = top;
    // The slider is tested before the tiles and accepts x from left + 16 to left + 408 and y from
    // top + 36 to top + 60, a band that covers both track and knob.
    if (l + 15 < x && x <= l + track_inset + track_length && t + 35 < y && y <= t + 60) {
        thumb_size = thumb_size_at(x, l);
        return true;
    }

    // Only the visible range is searched. A press in a gap between tiles or on a label matches no
    // square, returns false and leaves the selection as it was.
    const GridLayout grid = layout();
    for (int64_t i = grid.first; i < grid.end; ++i) {
        const TileOrigin tile = tile_origin(grid, i);
        // The whole square counts, whatever the picture's height.
        if (tile.x <= x && x < tile.x + thumb_size && tile.y <= y && y < tile.y + thumb_size) {
            selected = clamp_to_int32(i);
            return true;
        }
    }
    return false;
}

} // namespace orrery
