// A GC turned into GDI state on a drawable's device context for the length
// of one drawing call: pen, brush, text and background colours, background
// mode, font, clip region and raster operation. The destructor restores
// the DC on every way out of the call.
//
// Pens, brushes and clip regions come from the display's caches; an
// object the caches cannot take is made for the call and deleted at the
// end. A cached pen or brush stays selected after the call, so that the
// next call on the same DC with the same values selects nothing again; the
// DC's clip region, font and raster operation are always put back.
//
// The caller holds the layer lock and has resolved the drawable (it has a
// surface) and the GC (non-null).
#pragma once

#include "display/drawables.h"
#include "graphics/gdi/gc_record.h"

#include <windows.h>

namespace tarn::xlayer {

class LayerState;

// Whether the shape calls fill: the outline calls use the null brush.
enum class Fill { brush, none };
// Whether the shape calls outline: `none` selects the null pen, for fills
// that must go through the raster operation (FillRect ignores it);
// `hairline` a solid one-pixel pen of the foreground whatever the GC's line
// attributes, for points drawn as one-pixel lines.
enum class Outline { pen, none, hairline };

class GcRealization {
public:
    GcRealization(LayerState& layer, DrawableRecord& record, const _XGC& gc, Fill fill,
                  Outline outline = Outline::pen);
    ~GcRealization();
    GcRealization(const GcRealization&) = delete;
    GcRealization& operator=(const GcRealization&) = delete;

    // False when the pen, brush or clip region the call needs could not be
    // made, even after making room: the call then draws nothing (the DC is
    // left as it was) and fails.
    bool ok() const { return !failed_; }

    HDC dc() const { return dc_; }
    // The brush of the foreground colour (null if it could not be made, or
    // with Fill::none the stock null brush).
    HBRUSH brush() const { return brush_; }
    // The GC's foreground as a GDI colour.
    COLORREF color() const { return color_; }
    // The binary raster operation in force.
    int raster_operation() const { return rop2_; }

    // Sets the text alignment to the left edge and the baseline; it is not
    // put back afterwards.
    void align_to_baseline();

private:
    // The pen, brush and colours; false when the pen or brush is missing.
    bool realize_inks(const _XGC& gc, Fill fill, Outline outline);
    // Lets go of the pen and brush of a failed realize_inks.
    void drop_inks();
    bool realize_clip_once(const _XGC& gc);
    void realize_pen(const InkKey& inks);
    void realize_brush(const _XGC& gc, Fill fill);
    void realize_colors(const _XGC& gc);
    void realize_font(const _XGC& gc);
    void realize_clip(const _XGC& gc);
    void realize_raster_operation(const _XGC& gc);

    LayerState& layer_;
    DcState& state_;
    HDC dc_;
    COLORREF color_;
    bool failed_ = false;

    HPEN pen_ = nullptr;
    bool pen_owned_ = false; // made for this call: deleted at the end
    HPEN previous_pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    bool brush_owned_ = false;
    HBRUSH previous_brush_ = nullptr;
    HRGN region_ = nullptr;
    bool region_owned_ = false;
    HGDIOBJ previous_font_ = nullptr; // set only when a font was selected
    int previous_rop2_ = 0;
    int rop2_ = R2_COPYPEN;
};

} // namespace tarn::xlayer
