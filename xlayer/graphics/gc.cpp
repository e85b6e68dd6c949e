#include "graphics/gc.h"

#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "graphics/gdi/gc_table.h"

#include <algorithm>
#include <cstdint>

namespace tarn::xlayer {

namespace {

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
    if (mask & GCClipMask) {
        gc.clip_mask = v.clip_mask;
        gc.has_clip_rects = false;
        gc.clip_rects.clear();
    }
    if (mask & GCArcMode) {
        gc.arc_mode = v.arc_mode;
    }
}

// A clip mask must be a pixmap: a window (the root included, destroyed or
// not) is refused. Unknown ids are kept and clip nothing until they name a
// pixmap.
bool acceptable_clip_mask(LayerState& state, Pixmap pixmap) {
    const DrawableRecord* record = pixmap != None ? find_drawable(state, pixmap) : nullptr;
    return record == nullptr || !(record->is_window || record->is_root);
}

bool acceptable_values(LayerState& state, uint32_t mask, const XGCValues& v) {
    return !(mask & GCClipMask) || acceptable_clip_mask(state, v.clip_mask);
}

// Runs `change` on a live GC under the lock; the setters return 1 always.
template <typename Change>
int set_field(GC gc, Change change) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (_XGC* record = find_gc(state, gc)) {
        change(*record);
    }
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

GC XCreateGC(Display* /*display*/, Drawable /*d*/, uint32_t valuemask, XGCValues* values) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (values != nullptr && !acceptable_values(state, valuemask, *values)) {
        return nullptr; // an impossible GC is not made
    }
    GC gc = add_gc(state);
    if (values != nullptr && valuemask != 0) {
        XChangeGC(nullptr, gc, valuemask, values);
    }
    return gc;
}

int XChangeGC(Display* /*display*/, GC gc, uint32_t valuemask, XGCValues* values) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    _XGC* record = find_gc(state, gc);
    if (record == nullptr || values == nullptr || !acceptable_values(state, valuemask, *values)) {
        return 0;
    }
    apply_values(*record, valuemask, *values);
    return 1;
}

int XFreeGC(Display* /*display*/, GC gc) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    if (!is_live_gc(state, gc)) {
        return 0;
    }
    if (Display* display = state.display(); display != nullptr && display->default_gc == gc) {
        display->default_gc = nullptr;
    }
    remove_gc(state, gc);
    return 1;
}

int XSetForeground(Display* /*display*/, GC gc, uint32_t foreground) {
    return set_field(gc, [&](_XGC& g) { g.foreground = foreground; });
}

int XSetBackground(Display* /*display*/, GC gc, uint32_t background) {
    return set_field(gc, [&](_XGC& g) { g.background = background; });
}

int XSetFunction(Display* /*display*/, GC gc, int function) {
    return set_field(gc, [&](_XGC& g) { g.function = function; });
}

int XSetFont(Display* /*display*/, GC gc, Font font) {
    return set_field(gc, [&](_XGC& g) { g.font = font; });
}

int XSetLineAttributes(Display* /*display*/, GC gc, unsigned int line_width, int line_style,
                       int cap_style, int join_style) {
    return set_field(gc, [&](_XGC& g) {
        g.line_width = static_cast<int32_t>(std::min<unsigned>(line_width, INT32_MAX));
        g.line_style = line_style;
        g.cap_style = cap_style;
        g.join_style = join_style;
    });
}

int XSetClipOrigin(Display* /*display*/, GC gc, int clip_x_origin, int clip_y_origin) {
    return set_field(gc, [&](_XGC& g) {
        g.clip_x_origin = clip_x_origin;
        g.clip_y_origin = clip_y_origin;
    });
}

int XSetClipMask(Display* /*display*/, GC gc, Pixmap pixmap) {
    {
        LayerLock lock = lock_layer();
        if (!acceptable_clip_mask(layer_state(lock), pixmap)) {
            return 0; // the GC keeps its clip
        }
    }
    return set_field(gc, [&](_XGC& g) {
        g.clip_mask = pixmap;
        g.has_clip_rects = false;
        g.clip_rects.clear();
    });
}

int XSetClipRectangles(Display* /*display*/, GC gc, int clip_x_origin, int clip_y_origin,
                       XRectangle* rectangles, int n, int /*ordering*/) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    _XGC* record = find_gc(state, gc);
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
    record->clip_rects.assign(rectangles, rectangles + n);
    record->has_clip_rects = true;
    return 1;
}

} // extern "C"
