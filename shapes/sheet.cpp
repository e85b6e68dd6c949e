/*
 * Draws one table of shapes once per theme, in columns side by side. For each column paint_sheet
 * fills the background, sets the shared default backdrop to the same colour and passes the items
 * to paint_item. Smooth items with a radius of their own go straight to the smooth renderer; the
 * others, and those the renderer declines, go through the ordinary entry points. The backdrop is
 * process-wide state, so it is put back at the end.
 */
#include "shapes/sheet.h"

#include "app/theme_catalogue.h"
#include "components/framework/pixel_cache.h"
#include "components/framework/style.h"
#include "render/rounded_rect.h"
#include "render/shape_path.h"
#include "render/smooth_rounded_rect.h"
#include "render/smooth_shape_config.h"

#include <array>
#include <string_view>

namespace orrery {

namespace {

using enum SheetPath;
using enum SheetStroke;
using S = ThemeSlot;

// Right edges reach at most 280 of the column's 300 pixels, and the lowest item ends at 668 + 70 =
// 738 of the sheet's 760 rows. In the ladder, radius 25 is half of a 50 pixel side, while 5 is
// more than half of a 3 pixel one.
constexpr SheetItem items[] = {
    // Panels: the large radius factor applies from 90 rows or 300 columns.
    {smooth, paint, 20, 20, 260, 140, -1, S::surface, S::border},
    {smooth, fill, 20, 190, 260, 100, -1, S::surface, S::border},
    // Bars, as progress tracks are drawn.
    {smooth, fill, 20, 318, 260, 12, -1, S::accent, S::border},
    {smooth, paint, 20, 344, 180, 8, -1, S::accent_alt, S::border},
    // Boxes.
    {smooth, paint, 20, 378, 120, 60, -1, S::accent, S::fg},
    {smooth, fill, 160, 378, 120, 60, -1, S::muted, S::border},
    // The radius ladder, drawn by the smooth renderer directly.
    {smooth, paint, 20, 466, 50, 50, 0, S::surface, S::border},
    {smooth, fill, 85, 466, 50, 50, 6, S::accent, S::border},
    {smooth, paint, 150, 466, 50, 50, 14, S::accent_alt, S::fg},
    {smooth, fill, 215, 466, 50, 50, 25, S::muted, S::border},
    {smooth, paint, 20, 540, 24, 16, 4, S::accent, S::border},
    {smooth, fill, 60, 540, 16, 16, 8, S::accent_alt, S::border},
    {smooth, paint, 92, 540, 3, 3, 5, S::fg, S::border},
    // The same kinds of shapes the plain way.
    {plain, paint, 20, 584, 120, 60, 8, S::accent, S::fg},
    {plain, fill, 160, 584, 120, 60, 8, S::muted, S::border},
    {plain, paint, 20, 668, 260, 70, 10, S::surface, S::border},
};

Rgb slot_rgb(const Theme& theme, ThemeSlot slot) {
    return theme.colors[static_cast<int>(slot)];
}

uint32_t slot_pixel(Display* display, int screen, const Theme& theme, ThemeSlot slot) {
    const Rgb c = theme.colors[static_cast<int>(slot)];
    return alloc_pixel(display, screen, c.red, c.green, c.blue);
}

// An unknown id yields the catalogue's first theme, so the result is never null; the catalogue
// must not be empty.
const Theme* theme_named(std::string_view id) {
    for (const Theme& theme : theme_catalogue()) {
        if (id == theme.id) {
            return &theme;
        }
    }
    return &theme_catalogue().front();
}

const std::array<const Theme*, 4>& columns() {
    // Looked up once, on the first call, so the catalogue's themes must stay where they are. Four
    // columns of 300 pixels fill the sheet's width of 1200.
    static const std::array<const Theme*, 4> themes = {
        theme_named("github-dark"), theme_named("nord"), theme_named("gruvbox-dark"),
        theme_named("solarized-light")};
    return themes;
}

void paint_item(Display* display, int screen, Drawable drawable, GC gc, const Theme& theme,
                int32_t column_left, const SheetItem& item) {
    Style style;
    style.fill_rgb = slot_rgb(theme, item.fill);
    style.stroke_rgb = slot_rgb(theme, item.outline);
    style.fill_pixel = slot_pixel(display, screen, theme, item.fill);
    style.stroke_pixel = slot_pixel(display, screen, theme, item.outline);
    style.smooth = item.path == smooth;
    // The -1 of an item without its own radius becomes 0, so no negative radius reaches the style.
    style.radius = item.radius > 0 ? item.radius : 0;
    const int32_t left = column_left + item.left;
    const Box box{left, item.top, left + item.width, item.top + item.height};

    // Zero counts as an explicit radius, so the first ladder item takes this branch too.
    if (item.path == smooth && item.radius >= 0) {
        const SmoothShading shading = smooth_shading(shape_style(style));
        SmoothShapeRequest request;
        request.bounds = box;
        request.radius = item.radius;
        request.top_rgb = shading.top;
        request.bottom_rgb = shading.bottom;
        request.outline_rgb = shading.outline;
        request.strength = item.stroke == paint ? 1.0 : 0.5;
        request.backdrop = slot_rgb(theme, ThemeSlot::bg);
        // On false the item is still drawn, by an entry point below with the same style and box.
        if (smooth_rounded_rect(display, drawable, gc, request)) {
            return;
        }
    }
    if (item.stroke == paint) {
        paint_rounded_rect(display, drawable, gc, shape_style(style), box);
    } else {
        fill_rounded_rect(display, drawable, gc, shape_style(style), box);
    }
}

} // namespace

std::span<const SheetItem> sheet_items() {
    return items;
}

std::span<const Theme* const> sheet_themes() {
    return columns();
}

void paint_sheet(Display* display, int screen, Drawable drawable, GC gc) {
    SmoothShapeConfig& config = smooth_shape_config();
    // A copy, because config refers to the live record that the loop overwrites.
    const Rgb default_backdrop = config.default_backdrop;
    int32_t column_left = 0;
    for (const Theme* theme : columns()) {
        XSetForeground(display, gc, slot_pixel(display, screen, *theme, ThemeSlot::bg));
        XFillRectangle(display, drawable, gc, column_left, 0, sheet_column_width, sheet_height);
        // The entry points blend over the default backdrop: the column's.
        config.default_backdrop = slot_rgb(*theme, ThemeSlot::bg);
        for (const SheetItem& item : items) {
            paint_item(display, screen, drawable, gc, *theme, column_left, item);
        }
        column_left += sheet_column_width;
    }
    config.default_backdrop = default_backdrop;
}

} // namespace orrery
