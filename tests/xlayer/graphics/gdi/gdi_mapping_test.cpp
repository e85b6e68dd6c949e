// The GC-to-GDI tables: colours, pen styles, raster operations.
#include <gtest/gtest.h>

#include "graphics/gdi/gdi_mapping.h"

using namespace tarn::xlayer;

namespace {

TEST(GdiMapping, ColoursExchangeRedAndBlue) {
    // An X pixel holds red in bits 16 to 23, while RGB() puts red in the lowest byte, so 0x123456
    // has to become the COLORREF 0x563412.
    EXPECT_EQ(gdi_color(0x123456), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(gdi_color(0xFF123456), RGB(0x12, 0x34, 0x56)); // the top byte is dropped
}

TEST(GdiMapping, PenStyleBits) {
    struct Row {
        int line, cap, join;
        DWORD bits;
    };
    // The numbers are Xlib's constants, so 0, 1, 0 is LineSolid, CapButt, JoinMiter. Both dash
    // styles map to PS_DASH, and a value outside the known ones falls back to its default, as the
    // last row checks for all three at once.
    for (const Row& r : {
             Row{0, 1, 0, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER}, // the defaults
             Row{1, 1, 0, PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER},
             Row{2, 1, 0, PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER},
             Row{3, 1, 0, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER},
             Row{0, 0, 0, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER}, // CapNotLast
             Row{0, 2, 0, PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_MITER},
             Row{0, 3, 0, PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER},
             Row{0, 1, 1, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND},
             Row{0, 1, 2, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL},
             Row{-7, 99, -1, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER},
         }) {
        EXPECT_EQ(pen_style_bits(r.line, r.cap, r.join), r.bits)
            << r.line << " " << r.cap << " " << r.join;
    }
}

TEST(GdiMapping, OnlyPlainOnePixelLinesAreCosmetic) {
    EXPECT_FALSE(needs_geometric_pen(effective_line_width(0), plain_pen_style));
    EXPECT_FALSE(needs_geometric_pen(effective_line_width(1), plain_pen_style));
    EXPECT_FALSE(needs_geometric_pen(effective_line_width(-4), plain_pen_style));
    EXPECT_TRUE(needs_geometric_pen(effective_line_width(2), plain_pen_style));
    // At width 1 the style alone decides: dashes, or a round cap, need a geometric pen.
    EXPECT_TRUE(needs_geometric_pen(1, pen_style_bits(1, 1, 0)));
    EXPECT_TRUE(needs_geometric_pen(1, pen_style_bits(0, 2, 0)));
}

TEST(GdiMapping, RasterOperations) {
    // The index is the X function number. GXclear (0), GXcopy (3), GXnoop (5), GXxor (6), GXinvert
    // (10) and GXset (15) have their own operation; the other ten are expected to act as a plain
    // copy.
    const int expected[16] = {R2_BLACK,   R2_COPYPEN, R2_COPYPEN, R2_COPYPEN,
                              R2_COPYPEN, R2_NOP,     R2_XORPEN,  R2_COPYPEN,
                              R2_COPYPEN, R2_COPYPEN, R2_NOT,     R2_COPYPEN,
                              R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_WHITE};
    for (int function = 0; function < 16; ++function) {
        EXPECT_EQ(raster_operation(function), expected[function]) << function;
    }
    EXPECT_EQ(raster_operation(-1), R2_COPYPEN);
    EXPECT_EQ(raster_operation(16), R2_COPYPEN);
}

} // namespace
