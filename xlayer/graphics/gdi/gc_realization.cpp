/*
 * Turns a GC into GDI state on a drawable's DC for one drawing call, and undoes the per-call part
 * in the destructor. The constructor works in a fixed order: DC, clip, inks (pen, brush and
 * colours), font, raster operation. A failed clip or ink step is tried once more after
 * free_gdi_room; a second failure sets failed_ and the record's realization_failed. The drawable's
 * DcState notes what its DC holds, and the ink, raster and text alignment steps compare against it
 * to skip GDI calls, so it must stay true to the DC. The owned flags mark objects that the
 * destructor must delete.
 */
#include "graphics/gdi/gc_realization.h"

#include "display/dc_pool.h"
#include "display/layer_state.h"
#include "display/surface.h"
#include "fonts/font_registry.h"
#include "graphics/gdi/clip_region.h"
#include "graphics/gdi/gdi_caches.h"
#include "graphics/gdi/gdi_mapping.h"

#include <span>

namespace tarn::xlayer {
namespace {

// Hands a new pen or brush to its cache; when the cache has no memory for
// it, the object is deleted before the exception passes on, as nothing else
// knows of it yet.
template <typename Cache, typename Key, typename Object>
bool keep_in_cache(Cache& cache, const Key& key, Object object) {
    try {
        return cache.insert(key, object);
    } catch (...) {
        DeleteObject(object);
        throw;
    }
}

HPEN null_pen() {
    static HPEN pen = static_cast<HPEN>(GetStockObject(NULL_PEN));
    return pen;
}

HBRUSH null_brush() {
    static HBRUSH brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return brush;
}

HPEN create_pen(const PenKey& key, COLORREF color) {
    // Width 1 with solid, flat and mitre bits takes the plain CreatePen; width 3, or width 1
    // dashed, goes to ExtCreatePen, which takes the cap, join and dash bits.
    if (!needs_geometric_pen(key.width, key.style)) {
        return CreatePen(PS_SOLID, 1, color);
    }
    LOGBRUSH brush{BS_SOLID, color, 0};
    HPEN pen =
        ExtCreatePen(PS_GEOMETRIC | key.style, static_cast<DWORD>(key.width), &brush, 0, nullptr);
    // When the geometric pen cannot be made, a solid pen of the same width stands in, without the
    // dash, cap and join; null comes back only if both fail.
    return pen ? pen : CreatePen(PS_SOLID, key.width, color);
}

} // namespace

GcRealization::GcRealization(LayerState& layer, DrawableRecord& record, const _XGC& gc, Fill fill,
                             Outline outline)
    : layer_(layer), state_(record.dc_state), dc_(surface_dc(layer, record)),
      color_(gdi_color(gc.foreground)) {
    if (dc_ == nullptr) {
        failed_ = true;
        record.realization_failed = true;
        return;
    }
    // A different DC makes everything noted in state_ untrue, so it is dropped before any step
    // compares against it.
    if (state_.hdc != dc_) {
        state_ = DcState{};
        state_.hdc = dc_;
    }
    // The clip first: making room for the inks below leaves a selected clip
    // alone (the DC holds its own copy of it).
    if (gc.clip_mask != None || gc.has_clip_rects) {
        if (!realize_clip_once(gc)) {
            free_gdi_room(layer_);
            if (!realize_clip_once(gc)) {
                failed_ = true;
                record.realization_failed = true;
                return;
            }
        }
    }
    if (!realize_inks(gc, fill, outline)) {
        drop_inks();
        free_gdi_room(layer_);
        // free_gdi_room resets the DcState of every drawable with a DC, and state_ refers to this
        // one's; without its hdc the next call would discard the new state as another DC's.
        state_.hdc = dc_;
        if (!realize_inks(gc, fill, outline)) {
            drop_inks();
            failed_ = true;
            record.realization_failed = true;
            return; // the destructor puts the clip back
        }
    }
    if (gc.font != None) {
        realize_font(gc);
    }
    // Clip regions are cached under the mask's draw_count, so drawing on a pixmap that serves as a
    // mask must raise it, or a stale region would be found.
    ++record.draw_count;
    realize_raster_operation(gc);
}

bool GcRealization::realize_inks(const _XGC& gc, Fill fill, Outline outline) {
    InkKey inks{gc.foreground, gc.background, gc.line_width,       gc.line_style,
                gc.cap_style,  gc.join_style, fill == Fill::brush, outline != Outline::none};
    // Width 0 becomes 1 in realize_pen, so these values give the plain one-pixel pen even for a GC
    // with width 5 and dashes.
    if (outline == Outline::hairline) {
        // The pen of a GC with the default line attributes.
        inks.line_width = 0;
        inks.line_style = LineSolid;
        inks.cap_style = CapButt;
        inks.join_style = JoinMiter;
    }
    if (state_.inks_valid && state_.inks == inks) {
        // Everything as the last call on this DC left it.
        pen_ = state_.pen;
        brush_ = state_.brush;
        return true;
    }
    realize_pen(inks);
    realize_brush(gc, fill);
    if (!pen_ || !brush_) {
        return false;
    }
    realize_colors(gc);
    state_.inks = inks;
    // An owned pen or brush is deleted in the destructor, so the shortcut above must not reuse its
    // handle in the next call.
    state_.inks_valid = !pen_owned_ && !brush_owned_;
    return true;
}

// Clearing the owned flags here also keeps the destructor from deleting the same objects again.
void GcRealization::drop_inks() {
    if (pen_owned_) {
        SelectObject(dc_, null_pen());
        DeleteObject(pen_);
    }
    if (brush_owned_) {
        SelectObject(dc_, null_brush());
        DeleteObject(brush_);
    }
    pen_ = nullptr;
    brush_ = nullptr;
    pen_owned_ = brush_owned_ = false;
    previous_pen_ = nullptr;
    previous_brush_ = nullptr;
    // What the DC selects is no longer known.
    state_ = DcState{};
    state_.hdc = dc_;
}

void GcRealization::realize_pen(const InkKey& inks) {
    HPEN pen = nullptr;
    bool cached = false;
    PenKey key{inks.foreground, effective_line_width(inks.line_width),
               pen_style_bits(inks.line_style, inks.cap_style, inks.join_style)};
    if (!inks.outline) {
        pen = null_pen();
    } else if (state_.pen_is_cached && state_.pen_key == key) {
        pen = state_.pen;
        cached = true;
    } else if ((pen = pen_cache(layer_).find(key))) {
        cached = true;
    } else if ((pen = create_pen(key, color_))) {
        cached = keep_in_cache(pen_cache(layer_), key, pen);
        pen_owned_ = !cached;
    }
    if (!pen) {
        return; // the realisation fails without one
    }
    pen_ = pen;
    if (pen != state_.pen) {
        previous_pen_ = static_cast<HPEN>(SelectObject(dc_, pen));
        state_.pen = pen;
    }
    // False for the null pen and for an owned one, so a later call with an equal key does not take
    // state_.pen for the cached pen.
    state_.pen_is_cached = cached;
    state_.pen_key = key;
}

void GcRealization::realize_brush(const _XGC& gc, Fill fill) {
    HBRUSH brush = nullptr;
    bool cached = false;
    if (fill == Fill::none) {
        brush = null_brush();
    } else if (state_.brush_is_cached && state_.brush_pixel == gc.foreground) {
        brush = state_.brush;
        cached = true;
    } else if ((brush = brush_cache(layer_).find(gc.foreground))) {
        cached = true;
    } else if ((brush = CreateSolidBrush(color_))) {
        cached = keep_in_cache(brush_cache(layer_), gc.foreground, brush);
        brush_owned_ = !cached;
    }
    if (!brush) {
        return;
    }
    brush_ = brush;
    if (brush != state_.brush) {
        previous_brush_ = static_cast<HBRUSH>(SelectObject(dc_, brush));
        state_.brush = brush;
    }
    state_.brush_is_cached = cached;
    state_.brush_pixel = gc.foreground;
}

void GcRealization::realize_colors(const _XGC& gc) {
    if (state_.text_color != color_) {
        SetTextColor(dc_, color_);
        state_.text_color = color_;
    }
    COLORREF background = gdi_color(gc.background);
    if (state_.bk_color != background) {
        SetBkColor(dc_, background);
        state_.bk_color = background;
    }
    if (state_.bk_mode != TRANSPARENT) {
        SetBkMode(dc_, TRANSPARENT);
        state_.bk_mode = TRANSPARENT;
    }
}

// An unknown font leaves the DC's font as it is, and previous_font_ stays null, so the destructor
// has nothing to put back.
void GcRealization::realize_font(const _XGC& gc) {
    const FontEntry* found = find_font(layer_, gc.font);
    if (found != nullptr && found->font) {
        previous_font_ = SelectObject(dc_, found->font);
    }
}

// A null region_ counts as failure for rectangles and for a live mask with pixels, and the
// constructor then retries; for a mask that is gone it means drawing unclipped.
bool GcRealization::realize_clip_once(const _XGC& gc) {
    realize_clip(gc);
    if (region_ != nullptr) {
        return true;
    }
    // Only an unknown or freed mask clips nothing on purpose.
    if (gc.clip_mask != None) {
        DrawableRecord* mask = find_live_drawable(layer_, gc.clip_mask);
        return !mask || !mask->pixels;
    }
    return false;
}

void GcRealization::realize_clip(const _XGC& gc) {
    if (gc.clip_mask != None) {
        // An unknown or freed mask disables clipping, whatever was cached
        // for its id before.
        DrawableRecord* mask = find_live_drawable(layer_, gc.clip_mask);
        if (!mask || !mask->pixels) {
            return;
        }
        // For a mask at draw_count 7 and origin 4,2 the key is {id, 7, 4, 2}; one more draw on the
        // mask makes the count 8, and the old region no longer matches.
        ClipRegionKey key{gc.clip_mask, mask->draw_count, gc.clip_x_origin, gc.clip_y_origin};
        region_ = find_clip_region(layer_, key);
        if (!region_) {
            flush_gdi(); // the mask's pixels are read directly
            region_ = region_from_mask(MaskPixels{mask->pixels, mask->width, mask->height,
                                                  mask->depth == 1 ? 1u : 0xFFFFFFFFu},
                                       gc.clip_x_origin, gc.clip_y_origin);
            region_owned_ = region_ && !cache_clip_region(layer_, key, region_);
        }
    } else if (gc.has_clip_rects) {
        region_ = region_from_rectangles(gc.clip_rects, gc.clip_x_origin, gc.clip_y_origin);
        region_owned_ = region_ != nullptr;
    }
    if (region_) {
        SelectClipRgn(dc_, region_);
    }
}

void GcRealization::realize_raster_operation(const _XGC& gc) {
    rop2_ = tarn::xlayer::raster_operation(gc.function);
    previous_rop2_ = state_.rop2;
    if (state_.rop2 != rop2_) {
        previous_rop2_ = SetROP2(dc_, rop2_);
        state_.rop2 = rop2_;
    }
}

void GcRealization::align_to_baseline() {
    constexpr UINT baseline = TA_LEFT | TA_BASELINE;
    if (state_.text_align != baseline) {
        SetTextAlign(dc_, baseline);
        state_.text_align = baseline;
    }
}

GcRealization::~GcRealization() {
    if (previous_font_) {
        SelectObject(dc_, previous_font_);
    }
    if (region_) {
        SelectClipRgn(dc_, nullptr);
        if (region_owned_) {
            DeleteObject(region_);
        }
    }
    // A constructor that failed leaves previous_rop2_ at 0, and then the raster operation was not
    // touched.
    if (previous_rop2_ != 0 && previous_rop2_ != rop2_) {
        SetROP2(dc_, previous_rop2_);
        state_.rop2 = previous_rop2_;
    }
    if (pen_owned_) {
        // A selected pen cannot be deleted, so the previous one goes back first. That one may be
        // stock or cached, so pen_is_cached turns false and the next call looks its pen up again.
        if (state_.pen == pen_ && previous_pen_) {
            SelectObject(dc_, previous_pen_);
            state_.pen = previous_pen_;
            state_.pen_is_cached = false;
        }
        DeleteObject(pen_);
    }
    if (brush_owned_) {
        if (state_.brush == brush_ && previous_brush_) {
            SelectObject(dc_, previous_brush_);
            state_.brush = previous_brush_;
            state_.brush_is_cached = false;
        }
        DeleteObject(brush_);
    }
}

} // namespace tarn::xlayer
