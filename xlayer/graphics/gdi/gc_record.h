// The GC record behind Xlib's opaque GC: the drawing attributes a GC
// stores. No GDI object exists for it; each drawing call turns it into GDI
// state for the length of that call (see gc_realization.h).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// The GC record behind Xlib's opaque GC, with XCreateGC's defaults.
struct _XGC {
    uint32_t foreground = 0;         // pen, brush and text colour
    uint32_t background = 0xFFFFFF;  // background colour of the DC
    int32_t line_width = 1;          // below 1 draws as 1
    int32_t line_style = LineSolid;  // LineOnOffDash and LineDoubleDash dash the pen
    int32_t cap_style = CapButt;     // ends of wide pens
    int32_t join_style = JoinMiter;  // joins of wide pens
    int32_t function = GXcopy;       // raster operation
    int32_t arc_mode = ArcPieSlice;  // filled arcs: non-zero pie slice, 0 chord
    int32_t fill_rule = EvenOddRule; // filled polygons: EvenOddRule or WindingRule
    Font font = None;                // font selected for text
    Pixmap clip_mask = None;         // pixmap whose non-zero pixels form the clip
    int32_t clip_x_origin = 0;       // offset of the clip mask or rectangles
    int32_t clip_y_origin = 0;
    std::vector<XRectangle> clip_rects; // XSetClipRectangles
    bool has_clip_rects = false;        // clip_rects is the active clip
};
