// The sheet orrery-shapes draws: one column per theme, each with smooth and
// plain panels, bars and boxes of several sizes and radii, filled (the light
// shadow) and painted (the full shadow). No text.
#pragma once

#include "components/framework/theme.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <span>

namespace orrery {

inline constexpr int sheet_width = 1200;
inline constexpr int sheet_height = 760;
inline constexpr int sheet_column_width = 300;

enum class SheetPath { smooth, plain };
enum class SheetStroke { fill, paint }; // fill_rounded_rect or paint_rounded_rect

struct SheetItem {
    SheetPath path;
    SheetStroke stroke;
    int32_t left, top, width, height; // within the column
    // -1: the entry points' own radius (from the style); otherwise drawn by
    // the smooth renderer directly with this radius, or as the plain radius.
    int32_t radius;
    ThemeSlot fill;
    ThemeSlot outline;
};

// The items of every column, top to bottom.
std::span<const SheetItem> sheet_items();

// The themes of the columns, left to right.
std::span<const Theme* const> sheet_themes();

// Paints the whole sheet onto `drawable` through `gc`. The smooth path must
// be switched on for the smooth items to be smooth.
void paint_sheet(Display* display, int screen, Drawable drawable, GC gc);

} // namespace orrery
