// The meaning of GC values on GDI: colours, pen styles and raster
// operations. These tables are the whole mapping; the realisation applies
// them.
#pragma once

#include <X11/X.h>
#include <windows.h>

#include <cstdint>

namespace tarn::xlayer {

// A pixel 0x00RRGGBB as a GDI colour 0x00BBGGRR.
constexpr COLORREF gdi_color(uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// PS_DASH or PS_SOLID, an end cap and a join, from the GC's line style, cap
// style and join style.
constexpr DWORD pen_style_bits(int32_t line_style, int32_t cap_style, int32_t join_style) {
    bool dashed = line_style == LineOnOffDash || line_style == LineDoubleDash;
    DWORD style = dashed ? PS_DASH : PS_SOLID;
    style |= cap_style == CapRound        ? PS_ENDCAP_ROUND
             : cap_style == CapProjecting ? PS_ENDCAP_SQUARE
                                          : PS_ENDCAP_FLAT;
    style |= join_style == JoinRound   ? PS_JOIN_ROUND
             : join_style == JoinBevel ? PS_JOIN_BEVEL
                                       : PS_JOIN_MITER;
    return style;
}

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
constexpr int raster_operation(int32_t function) {
    switch (function) {
    case GXclear:
        return R2_BLACK;
    case GXnoop:
        return R2_NOP;
    case GXxor:
        return R2_XORPEN;
    case GXinvert:
        return R2_NOT;
    case GXset:
        return R2_WHITE;
    default:
        return R2_COPYPEN;
    }
}

} // namespace tarn::xlayer
