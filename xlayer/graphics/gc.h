// Graphics contexts: the records behind Xlib's GC handles.
//
// A GC only stores drawing attributes; no GDI object exists for it. Each
// drawing call turns the GC into GDI state for the length of that call (the
// realisation). The layer owns every GC from XCreateGC to XFreeGC or the
// closing of the display. Callers hold the layer lock.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// The GC record behind Xlib's opaque GC, with XCreateGC's defaults.
struct _XGC {
    uint32_t foreground = 0;        // pen, brush and text colour
    uint32_t background = 0xFFFFFF; // background colour of the DC
    int32_t line_width = 1;         // below 1 draws as 1
    int32_t line_style = LineSolid; // LineOnOffDash and LineDoubleDash dash the pen
    int32_t cap_style = CapButt;    // ends of wide pens
    int32_t join_style = JoinMiter; // joins of wide pens
    int32_t function = GXcopy;      // raster operation
    int32_t arc_mode = ArcPieSlice; // filled arcs: non-zero pie slice, 0 chord
    Font font = None;               // font selected for text
    Pixmap clip_mask = None;        // pixmap whose non-zero pixels form the clip
    int32_t clip_x_origin = 0;      // offset of the clip mask or rectangles
    int32_t clip_y_origin = 0;
    std::vector<XRectangle> clip_rects; // XSetClipRectangles
    bool has_clip_rects = false;        // clip_rects is the active clip
};

namespace tarn::xlayer {

// True when `gc` is a GC of the open display (made and not yet freed).
bool is_live_gc(GC gc);

// How many GCs exist.
size_t live_gc_count();

// Destroys every GC; the display is closing.
void release_all_gcs();

} // namespace tarn::xlayer
