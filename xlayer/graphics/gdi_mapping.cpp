/*
 * Translates GC line attributes and drawing functions into GDI constants through fixed tables.
 * Values without an entry fall back to a solid line, flat caps, mitre joins or a plain copy.
 */
#include "graphics/gdi_mapping.h"

namespace tarn::xlayer {
namespace {

// Xlib's values of the GC fields the tables read.
enum : int32_t {
    line_on_off_dash = 1,
    line_double_dash = 2,
    cap_round = 2,
    cap_projecting = 3,
    join_round = 1,
    join_bevel = 2,
    gx_clear = 0,
    gx_noop = 5,
    gx_xor = 6,
    gx_invert = 10,
    gx_set = 15,
};

} // namespace

// Line style, cap and join occupy separate bits of a GDI pen style, so they can be combined with
// OR. For example, styles 1, 2 and 2 give PS_DASH, PS_ENDCAP_ROUND and PS_JOIN_BEVEL.
DWORD pen_style_bits(int32_t line_style, int32_t cap_style, int32_t join_style) {
    bool dashed = line_style == line_on_off_dash || line_style == line_double_dash;
    DWORD style = dashed ? PS_DASH : PS_SOLID;
    style |= cap_style == cap_round        ? PS_ENDCAP_ROUND
             : cap_style == cap_projecting ? PS_ENDCAP_SQUARE
                                           : PS_ENDCAP_FLAT;
    style |= join_style == join_round   ? PS_JOIN_ROUND
             : join_style == join_bevel ? PS_JOIN_BEVEL
                                        : PS_JOIN_MITER;
    return style;
}

int raster_operation(int32_t function) {
    switch (function) {
    case gx_clear:
        return R2_BLACK;
    case gx_noop:
        return R2_NOP;
    case gx_xor:
        return R2_XORPEN;
    case gx_invert:
        return R2_NOT;
    case gx_set:
        return R2_WHITE;
    // Function 3 (GXcopy) ends here, and so does 1 (GXand).
    default:
        return R2_COPYPEN;
    }
}

} // namespace tarn::xlayer
