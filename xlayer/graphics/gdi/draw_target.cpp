/*
 * Resolves the handles of a drawing call to the records behind them, replacing a null GC with the
 * open display's default.
 */
#include "graphics/gdi/draw_target.h"

#include "display/display.h"
#include "display/layer_state.h"
#include "graphics/gdi/gc_table.h"

namespace tarn::xlayer {

GC gc_or_default(LayerState& layer, GC gc) {
    // A given handle is returned unchecked; find_gc decides whether it is live.
    if (gc) {
        return gc;
    }
    Display* display = layer.display();
    return display ? display->default_gc : nullptr;
}

_XGC* find_gc_or_default(LayerState& layer, GC gc) {
    return find_gc(layer, gc_or_default(layer, gc));
}

DrawTarget resolve_target(LayerState& layer, Drawable drawable, GC gc, const XRequest* request) {
    // The drawable is looked up first, so when both handles are bad only BadDrawable is reported.
    DrawableRecord* record = find_live_drawable(layer, drawable);
    if (!record) {
        if (request) {
            request->fail(BadDrawable, drawable);
        }
        return {};
    }
    _XGC* record_gc = find_gc_or_default(layer, gc);
    if (!record_gc) {
        if (request) {
            request->fail(BadGC, gc_id(gc_or_default(layer, gc)));
        }
        return {};
    }
    return DrawTarget{&layer, record, record_gc};
}

} // namespace tarn::xlayer
