/*
 * Creates, changes and frees the GC records of the layer, with the layer lock held around each
 * access to them. XChangeGC and the single-attribute setters go through change_gc, which finds the
 * record, checks the masked values and only then stores them. XCreateGC runs the same check before
 * it adds a record. XSetClipRectangles writes its record directly, as rectangles do not travel in
 * XGCValues. Errors are queued on the XRequest made for the call.
 */
#include "graphics/gc.h"
#include "display/boundary.h"

#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"
#include "fonts/font_registry.h"
#include "graphics/gdi/gc_table.h"

#include <algorithm>
#include <cstdint>

namespace tarn::xlayer {

namespace {

// Stores without checking, so value_error must have accepted the same mask and values first.
// Attributes whose bit is clear keep their old value.
void apply_values(_XGC& gc, uint32_t mask, const XGCValues& v) {
    if (mask & GCFunction) {
        gc.function = v.function;
    }
    if (mask & GCForeground) {
        gc.foreground = v.foreground;
    }
    if (mask & GCBackground) {
        gc.background = v.background;
    }
    if (mask & GCLineWidth) {
        gc.line_width = v.line_width;
    }
    if (mask & GCLineStyle) {
        gc.line_style = v.line_style;
    }
    if (mask & GCCapStyle) {
        gc.cap_style = v.cap_style;
    }
    if (mask & GCJoinStyle) {
        gc.join_style = v.join_style;
    }
    if (mask & GCFont) {
        gc.font = v.font;
    }
    if (mask & GCClipXOrigin) {
        gc.clip_x_origin = v.clip_x_origin;
    }
    if (mask & GCClipYOrigin) {
        gc.clip_y_origin = v.clip_y_origin;
    }
    // A mask and a rectangle list replace each other. A mask of None therefore also drops the
    // rectangles and leaves the GC with no clip.
    if (mask & GCClipMask) {
        gc.clip_mask = v.clip_mask;
        gc.has_clip_rects = false;
        gc.clip_rects.clear();
    }
    if (mask & GCArcMode) {
        gc.arc_mode = v.arc_mode;
    }
    if (mask & GCFillRule) {
        gc.fill_rule = v.fill_rule;
    }
}

// An error of a GC's values, X's first in the order of the mask bits: a
// value out of range (BadValue), a clip mask that is no pixmap (BadPixmap)
// or not of one bit (BadMatch), a font not loaded (BadFont).
struct ValueError {
    // Success stands for no error. The resource is the offending value or id that is passed on to
    // the request, and 0 for BadMatch.
    unsigned char code = Success;
    XID resource = 0;
};

// Both ends are included: with LineDoubleDash (2) as the last value, 0 to 2 pass while -1 and 3
// fail.
bool in_range(int32_t value, int32_t last) {
    return value >= 0 && value <= last;
}

// None is valid and means no clipping. Windows and the root come out of the same lookup as
// pixmaps, so they have to be ruled out by hand.
ValueError clip_mask_error(LayerState& state, Pixmap pixmap) {
    if (pixmap == None) {
        return {};
    }
    const DrawableRecord* record = find_live_drawable(state, pixmap);
    if (record == nullptr || record->is_window || record->is_root) {
        return {BadPixmap, pixmap};
    }
    return record->depth == 1 ? ValueError{} : ValueError{BadMatch, 0};
}

ValueError value_error(LayerState& state, uint32_t mask, const XGCValues& v) {
    // Xlib numbers each of these sets from 0 without gaps, so the last constant is enough to
    // describe the range.
    const struct {
        uint32_t bit;
        int32_t value, last;
    } ranges[] = {
        {GCFunction, v.function, GXset},          {GCLineStyle, v.line_style, LineDoubleDash},
        {GCCapStyle, v.cap_style, CapProjecting}, {GCJoinStyle, v.join_style, JoinBevel},
        {GCArcMode, v.arc_mode, ArcPieSlice},
    };
    // The table holds fields the caller may never have set; the mask bit decides whether a value
    // is judged.
    for (const auto& r : ranges) {
        if ((mask & r.bit) && !in_range(r.value, r.last)) {
            return {BadValue, static_cast<XID>(r.value)};
        }
    }
    if ((mask & GCFont) && find_font(state, v.font) == nullptr) {
        return {BadFont, v.font};
    }
    // This returns the mask's result directly, so a check added after it would be skipped whenever
    // GCClipMask is set.
    if (mask & GCClipMask) {
        return clip_mask_error(state, v.clip_mask);
    }
    return {};
}

// The GC's record, or null with BadGC queued on the request.
_XGC* live_gc(LayerState& state, const XRequest& request, GC gc) {
    _XGC* record = find_gc(state, gc);
    if (record == nullptr) {
        request.fail(BadGC, gc_id(gc));
    }
    return record;
}

// One ChangeGC request of the values in `mask`: 0, changing nothing, with
// its error queued when the GC is dead or a value is refused; else 1.
int change_gc(GC gc, uint32_t mask, const XGCValues& values) {
    // Declared first so that it is released last, after the request has been destroyed.
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::change_gc);
    _XGC* record = live_gc(state, request, gc);
    if (record == nullptr) {
        return 0;
    }
    // All values are judged before the first is stored. A mask of GCForeground and GCLineStyle
    // with line style 7 fails with BadValue and 7, and the foreground keeps its old value too.
    if (const ValueError e = value_error(state, mask, values); e.code != Success) {
        request.fail(e.code, e.resource);
        return 0;
    }
    apply_values(*record, mask, values);
    return 1;
}

// A setter: one ChangeGC of the fields `fill` writes into XGCValues. As
// Xlib's, it returns 1 whatever becomes of the request.
template <typename Fill>
int set_fields(GC gc, uint32_t mask, Fill fill) {
    // Fields that `fill` leaves out are zero, so the mask must name only what it writes; an extra
    // bit would store that zero in the GC.
    XGCValues values{};
    fill(values);
    change_gc(gc, mask, values);
    return 1;
}

} // namespace

bool is_live_gc(LayerState& state, GC gc) {
    return find_gc(state, gc) != nullptr;
}

size_t live_gc_count(LayerState& state) {
    return gc_count(state);
}

} // namespace tarn::xlayer

using namespace tarn::xlayer;

extern "C" {

GC XCreateGC(Display* /*display*/, Drawable d, uint32_t valuemask, XGCValues* values) noexcept {
    return boundary(nullptr, [&]() -> GC {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::create_gc);
        // An impossible GC is not made.
        if (find_live_drawable(state, d) == nullptr) {
            request.fail(BadDrawable, d);
            return nullptr;
        }
        // Without values the mask is ignored and the GC keeps what add_gc gave it.
        if (values != nullptr) {
            if (const ValueError e = value_error(state, valuemask, *values); e.code != Success) {
                request.fail(e.code, e.resource);
                return nullptr;
            }
        }
        // Added only after the checks, so a refused request leaves no record behind to remove.
        GC gc = add_gc(state);
        if (_XGC* record = find_gc(state, gc); record != nullptr && values != nullptr) {
            apply_values(*record, valuemask, *values);
        }
        return gc;
    });
}

int XChangeGC(Display* /*display*/, GC gc, uint32_t valuemask, XGCValues* values) noexcept {
    return boundary(0, [&]() -> int {
        // No request is made here, so a null `values` returns 0 without queuing an error.
        if (values == nullptr) {
            return 0;
        }
        return change_gc(gc, valuemask, *values);
    });
}

int XFreeGC(Display* /*display*/, GC gc) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::free_gc);
        if (live_gc(state, request, gc) == nullptr) {
            return 0;
        }
        // The display must forget its default GC before the record goes, or gc_or_default would go
        // on handing out a handle with no record behind it.
        if (Display* display = state.display(); display != nullptr && display->default_gc == gc) {
            display->default_gc = nullptr;
        }
        remove_gc(state, gc);
        return 1;
    });
}

int XSetForeground(Display* /*display*/, GC gc, uint32_t foreground) noexcept {
    return boundary(0, [&]() -> int {
        return set_fields(gc, GCForeground, [&](XGCValues& v) { v.foreground = foreground; });
    });
}

int XSetBackground(Display* /*display*/, GC gc, uint32_t background) noexcept {
    return boundary(0, [&]() -> int {
        return set_fields(gc, GCBackground, [&](XGCValues& v) { v.background = background; });
    });
}

int XSetFunction(Display* /*display*/, GC gc, int function) noexcept {
    return boundary(0, [&]() -> int {
        return set_fields(gc, GCFunction, [&](XGCValues& v) { v.function = function; });
    });
}

int XSetFont(Display* /*display*/, GC gc, Font font) noexcept {
    return boundary(
        0, [&]() -> int { return set_fields(gc, GCFont, [&](XGCValues& v) { v.font = font; }); });
}

int XSetLineAttributes(Display* /*display*/, GC gc, unsigned int line_width, int line_style,
                       int cap_style, int join_style) noexcept {
    return boundary(0, [&]() -> int {
        // The four attributes form one request: a bad join style also leaves the width, line style
        // and cap style unchanged.
        return set_fields(
            gc, GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle, [&](XGCValues& v) {
                // The stored width is signed. A width of 3000000000 becomes 2147483647 instead of
                // turning negative.
                v.line_width = static_cast<int32_t>(std::min<unsigned>(line_width, INT32_MAX));
                v.line_style = line_style;
                v.cap_style = cap_style;
                v.join_style = join_style;
            });
    });
}

int XSetClipOrigin(Display* /*display*/, GC gc, int clip_x_origin, int clip_y_origin) noexcept {
    return boundary(0, [&]() -> int {
        // Moves the clip that is already set, be it a mask or rectangles, without replacing it.
        return set_fields(gc, GCClipXOrigin | GCClipYOrigin, [&](XGCValues& v) {
            v.clip_x_origin = clip_x_origin;
            v.clip_y_origin = clip_y_origin;
        });
    });
}

// Unlike the other setters, 0 when the mask is refused (the GC keeps its
// clip): a caller can tell that nothing clips as it asked.
int XSetClipMask(Display* /*display*/, GC gc, Pixmap pixmap) noexcept {
    return boundary(0, [&]() -> int {
        XGCValues values{};
        values.clip_mask = pixmap;
        if (change_gc(gc, GCClipMask, values) != 0) {
            return 1;
        }
        // change_gc returns 0 both for a dead GC and for a refused mask, and has released its lock
        // by now. Looking the GC up again tells the two apart: a dead one gives 1, as in the other
        // setters.
        LayerLock lock = lock_layer();
        return find_gc(layer_state(lock), gc) == nullptr ? 1 : 0;
    });
}

int XSetClipRectangles(Display* /*display*/, GC gc, int clip_x_origin, int clip_y_origin,
                       XRectangle* rectangles, int n, int /*ordering*/) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const XRequest request(state, request::set_clip_rectangles);
        _XGC* record = live_gc(state, request, gc);
        // BadGC is already queued, and the result is 1 as it is for set_fields.
        if (record == nullptr) {
            return 1;
        }
        // A negative count, or no list for a positive one, is a caller error:
        // the GC is left as it was.
        if (n < 0 || (n > 0 && rectangles == nullptr)) {
            return 0;
        }
        record->clip_mask = None;
        record->clip_x_origin = clip_x_origin;
        record->clip_y_origin = clip_y_origin;
        // The rectangles are copied, so the caller's array is not needed after the call. A null
        // array with a count of 0 is an empty range.
        record->clip_rects.assign(rectangles, rectangles + n);
        // Set even for an empty list, which clips everything away; the flag is what separates that
        // from having no rectangle clip.
        record->has_clip_rects = true;
        return 1;
    });
}

GContext XGContextFromGC(GC gc) noexcept {
    return boundary(0, [&]() -> GContext { return gc_id(gc); });
}

} // extern "C"
