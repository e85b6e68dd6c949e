// The meaning of GC values on GDI: colours, pen styles and raster
// operations. These tables are the whole mapping; the realisation applies
// them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarn::xlayer {

// A pixel 0x00RRGGBB as a GDI colour 0x00BBGGRR.
constexpr COLORREF gdi_color(uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// PS_DASH or PS_SOLID, an end cap and a join, from the GC's line style, cap
// style and join style.
DWORD pen_style_bits(int32_t line_style, int32_t cap_style, int32_t join_style);

// The style bits of a plain one-pixel line: solid, flat caps, mitre joins.
inline constexpr DWORD plain_pen_style = PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER;

// Line widths below 1 draw as 1.
constexpr int32_t effective_line_width(int32_t line_width) {
    return line_width < 1 ? 1 : line_width;
}

// Whether a GC's line needs a geometric pen (wider than 1, or not plain).
constexpr bool needs_geometric_pen(int32_t line_width, DWORD style_bits) {
    return line_width > 1 || style_bits != plain_pen_style;
}

// The binary raster operation of a GC function; every function outside
// GXclear, GXnoop, GXxor, GXinvert and GXset draws as GXcopy.
int raster_operation(int32_t function);

} // namespace tarn::xlayer
