#include "components/grid/thumbnail_grid.h"

#include "components/framework/painting.h"
#include "components/framework/style_set.h"
#include "components/framework/theme.h"
#include "render/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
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

constexpr Rgb default_placeholder{200, 200, 200};

// A caption may run into the gap after its tile, not into the next one.
constexpr int64_t caption_overhang = 8;

// The picture of a tile whose item names a file, when the workers make
// them: null while it is pending or failed.
const RgbImage* worker_thumbnail(XThumbnailGrid& grid, const MediaItem& item,
                                 std::string& caption) {
    const std::string key = thumbnail_key(item, grid.thumb_size);
    if (const RgbImage* picture = grid.cache.find(key)) {
        return picture;
    }
    if (auto failed = grid.failures.find(key); failed != grid.failures.end()) {
        caption = failed->second;
    }
    return nullptr;
}

bool made_by_workers(const XThumbnailGrid& grid, const MediaItem& item) {
    return grid.workers != nullptr && !item.path.empty();
}

void paint_tile(XThumbnailGrid& grid, const GridLayout& layout, int64_t index) {
    const TileOrigin tile = tile_origin(layout, index);
    if (!tile_drawn(grid.bounds, grid.thumb_size, tile)) {
        return;
    }
    const MediaItem& item = grid.items[static_cast<size_t>(index)];
    int64_t h = grid.thumb_size;
    std::string caption = item.name;
    const RgbImage* picture = made_by_workers(grid, item)
                                  ? worker_thumbnail(grid, item, caption)
                                  : get_thumbnail(grid.cache, item, grid.thumb_size);
    if (picture != nullptr) {
        // A picture narrower than its tile (a portrait one) stands in the
        // middle of it.
        const int64_t inset = std::max<int64_t>(0, (int64_t{grid.thumb_size} - picture->width) / 2);
        grid.shown_pictures.put(grid, thumbnail_key(item, grid.thumb_size), *picture,
                                clamp_to_int32(tile.x + inset), clamp_to_int32(tile.y));
        h = picture->height;
    } else if (made_by_workers(grid, item)) {
        XSetForeground(grid.display, grid.gc,
                       component_pixel(grid, theme_color(ThemeSlot::border, default_placeholder)));
        XFillRectangle(grid.display, grid.window, grid.gc, clamp_to_int32(tile.x),
                       clamp_to_int32(tile.y), static_cast<unsigned>(grid.thumb_size),
                       static_cast<unsigned>(grid.thumb_size));
    }
    if (index == grid.selected) {
        paint_selection(grid, tile, h);
    }
    // File names are cut to their tile; the generated items' names are
    // drawn whole, as they always were.
    const TileOrigin origin = caption_origin(tile, h);
    const std::string_view shown = item.path.empty()
                                       ? std::string_view(caption)
                                       : fit_caption(current_style(grid).font, caption,
                                                     int64_t{grid.thumb_size} + caption_overhang);
    draw_label(grid, clamp_to_int32(origin.x), clamp_to_int32(origin.y), shown,
               theme_color(ThemeSlot::muted));
}

} // namespace

std::string grid_status_text(int32_t thumb_size, size_t visible, size_t total, size_t cached,
                             size_t skipped) {
    char text[160];
    const int length =
        skipped == 0 ? std::snprintf(text, sizeof text, "thumb %dpx  visible %zu/%zu  cache %zu",
                                     thumb_size, visible, total, cached)
                     // Shorter, so the count of skipped files still fits the panel.
                     : std::snprintf(text, sizeof text, "%dpx  %zu/%zu  cache %zu  skipped %zu",
                                     thumb_size, visible, total, cached, skipped);
    if (length < 0) {
        return {};
    }
    return std::string(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

std::string_view fit_caption(const XFontStruct* font, std::string_view text, int64_t width) {
    if (font == nullptr) {
        return text;
    }
    // XTextWidth takes an int length; captions are short.
    auto width_of = [&](size_t n) {
        return XTextWidth(const_cast<XFontStruct*>(font), text.data(),
                          static_cast<int>(std::min<size_t>(n, 4096)));
    };
    if (text.size() <= 4096 && width_of(text.size()) <= width) {
        return text;
    }
    size_t low = 0;
    size_t high = std::min<size_t>(text.size(), 4096);
    // The widths of starts only grow: find the longest within `width`.
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (width_of(middle) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // Never half a UTF-8 character.
    while (low > 0 && low < text.size() && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) {
        --low;
    }
    return text.substr(0, low);
}

bool XThumbnailGrid::take_finished() {
    if (workers == nullptr) {
        return false;
    }
    std::vector<FinishedThumbnail> finished = workers->take_finished();
    for (FinishedThumbnail& done : finished) {
        made.insert(done.key);
        if (done.image.width != 0) {
            cache.put(std::move(done.key), std::move(done.image));
        } else {
            failures[done.key] = std::move(done.error);
        }
    }
    return !finished.empty();
}

GridLayout XThumbnailGrid::layout() const {
    return grid_layout(bounds, thumb_size, scroll, items.size());
}

void XThumbnailGrid::paint() {
    if (!visible) {
        shown_pictures.clear();
        return;
    }
    paint_panel(*this, bounds);
    const GridHeader header = grid_header(bounds);
    draw_label(*this, clamp_to_int32(header.title.x), clamp_to_int32(header.title.y), title,
               theme_color(ThemeSlot::fg));
    paint_slider(*this, header);

    // Decode the visible range first, so the status line counts it; what
    // the workers make is asked for, in tile order.
    const GridLayout grid = layout();
    const ViewKey view{grid.first, grid.end, thumb_size};
    if (!(view == view_)) {
        made.clear();
        view_ = view;
    }
    std::vector<ThumbnailJob> on_screen;
    std::vector<ThumbnailJob> beyond; // the margin rows, asked for after the tiles shown
    for (int64_t i = grid.first; i < grid.end; ++i) {
        const MediaItem& item = items[static_cast<size_t>(i)];
        if (!made_by_workers(*this, item)) {
            get_thumbnail(cache, item, thumb_size);
            continue;
        }
        std::string key = thumbnail_key(item, thumb_size);
        if (cache.find(key) == nullptr && failures.count(key) == 0 && made.count(key) == 0) {
            const bool shown = tile_drawn(bounds, thumb_size, tile_origin(grid, i));
            (shown ? on_screen : beyond).push_back(ThumbnailJob{std::move(key), item, thumb_size});
        }
    }
    std::vector<ThumbnailJob>& jobs = on_screen;
    std::move(beyond.begin(), beyond.end(), std::back_inserter(jobs));
    if (workers != nullptr) {
        workers->want(std::move(jobs));
    }
    const std::string status = grid_status_text(
        thumb_size, static_cast<size_t>(grid.visible_count()), items.size(), cache.size(), skipped);
    draw_label(*this, clamp_to_int32(header.status.x), clamp_to_int32(header.status.y), status,
               theme_color(ThemeSlot::muted));

    for (int64_t i = grid.first; i < grid.end; ++i) {
        paint_tile(*this, grid, i);
    }
    shown_pictures.end_paint();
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
