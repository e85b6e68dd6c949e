#include "components/grid/thumbnail_grid.h"

#include "components/framework/painting.h"
#include "components/framework/style_set.h"
#include "components/framework/theme.h"
#include "render/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace orrery {

namespace {

constexpr Rgb default_track{255, 255, 255};
constexpr Rgb default_highlight_fill{255, 255, 255};
constexpr Rgb default_highlight_text{0, 0, 0};

constexpr char title[] = "Thumbnail grid (virtualized, lazy cache)";

constexpr int32_t outline_width = 3;
constexpr double outline_radius_factor = 0.9;
constexpr int degrees = 64; // Xlib angles are in 1/64 degree

enum WheelButton : uint32_t { wheel_up = 4, wheel_down = 5 };

int32_t clamp_to_int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void paint_slider(const XThumbnailGrid& grid, const GridHeader& header) {
    const Style track = make_style(grid, theme_color(ThemeSlot::border, default_track),
                                   theme_color(ThemeSlot::fg), 5);
    fill_rounded_rect(grid.display, grid.window, grid.gc, shape_style(track), header.track);

    const Box knob = slider_knob(header, grid.thumb_size);
    XSetForeground(grid.display, grid.gc, component_pixel(grid, theme_color(ThemeSlot::accent)));
    XFillArc(grid.display, grid.window, grid.gc, clamp_to_int32(knob.left),
             clamp_to_int32(knob.top), static_cast<unsigned>(knob.width()),
             static_cast<unsigned>(knob.height()), 0, 360 * degrees);
}

// The accent outline around a selected tile's picture (height h).
void paint_selection(const XThumbnailGrid& grid, TileOrigin tile, int64_t h) {
    const auto r = static_cast<int64_t>(std::lround(line_height(grid) * outline_radius_factor));
    Style style = make_style(grid, theme_color(ThemeSlot::surface, default_highlight_fill),
                             theme_color(ThemeSlot::fg, default_highlight_text), clamp_to_int32(r));
    style.stroke_pixel = component_pixel(grid, theme_color(ThemeSlot::accent));
    style.line_width = outline_width;
    const Box box = selection_outline(tile, grid.thumb_size, h);
    stroke_rounded_rect(grid.display, grid.window, grid.gc, shape_style(style), box);
}

void paint_tile(XThumbnailGrid& grid, const GridLayout& layout, int64_t index) {
    const TileOrigin tile = tile_origin(layout, index);
    if (!tile_drawn(grid.bounds, grid.thumb_size, tile)) {
        return;
    }
    const MediaItem& item = grid.items[static_cast<size_t>(index)];
    int64_t h = grid.thumb_size;
    if (const RgbImage* picture = get_thumbnail(grid.cache, item, grid.thumb_size)) {
        put_rgb_image(grid, *picture, clamp_to_int32(tile.x), clamp_to_int32(tile.y));
        h = picture->height;
    }
    if (index == grid.selected) {
        paint_selection(grid, tile, h);
    }
    const TileOrigin caption = caption_origin(tile, h);
    draw_label(grid, clamp_to_int32(caption.x), clamp_to_int32(caption.y), item.name,
               theme_color(ThemeSlot::muted));
}

} // namespace

std::string grid_status_text(int32_t thumb_size, size_t visible, size_t total, size_t cached) {
    char text[128];
    const int length = std::snprintf(text, sizeof text, "thumb %dpx  visible %zu/%zu  cache %zu",
                                     thumb_size, visible, total, cached);
    if (length < 0) {
        return {};
    }
    return std::string(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

GridLayout XThumbnailGrid::layout() const {
    return grid_layout(bounds, thumb_size, scroll, items.size());
}

void XThumbnailGrid::paint() {
    if (!visible) {
        return;
    }
    paint_panel(*this, bounds);
    const GridHeader header = grid_header(bounds);
    draw_label(*this, clamp_to_int32(header.title.x), clamp_to_int32(header.title.y), title,
               theme_color(ThemeSlot::fg));
    paint_slider(*this, header);

    // Decode the visible range first, so the status line counts it.
    const GridLayout grid = layout();
    for (int64_t i = grid.first; i < grid.end; ++i) {
        get_thumbnail(cache, items[static_cast<size_t>(i)], thumb_size);
    }
    const std::string status = grid_status_text(
        thumb_size, static_cast<size_t>(grid.visible_count()), items.size(), cache.size());
    draw_label(*this, clamp_to_int32(header.status.x), clamp_to_int32(header.status.y), status,
               theme_color(ThemeSlot::muted));

    for (int64_t i = grid.first; i < grid.end; ++i) {
        paint_tile(*this, grid, i);
    }
}

bool XThumbnailGrid::hit(int32_t x, int32_t y, uint32_t button) {
    const int64_t pitch = int64_t{thumb_size} + 28;
    // The offset is kept within the maximum rather than counting on: an
    // unbounded offset would overflow after enough presses, and wheel-up
    // would have to undo every press beyond the end before the view moved.
    // Wheel-up starts from the maximum too, which shrinks when the tiles do.
    const int64_t most = std::max<int64_t>(0, layout().max_scroll);
    if (button == wheel_up) {
        scroll = clamp_to_int32(std::max<int64_t>(0, std::min<int64_t>(scroll, most) - pitch));
        return true;
    }
    if (button == wheel_down) {
        scroll = clamp_to_int32(std::clamp<int64_t>(scroll + pitch, 0, most));
        return true;
    }
    const GridHeader header = grid_header(bounds);
    if (header.slider_zone.contains(x, y)) {
        thumb_size = slider_thumb_size(header, x);
        return true;
    }
    if (const std::optional<int64_t> tile = tile_at(layout(), thumb_size, x, y)) {
        selected = clamp_to_int32(*tile);
        return true;
    }
    return false;
}

} // namespace orrery
